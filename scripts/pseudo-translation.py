#!/usr/bin/env python3
"""Makes a pseudo-translation from English language files.

    pseudo-translation.py -o OUT.lng TEMPLATE.lng [MORE.lng ...]

Every text comes out longer as translations grow, short texts most (up to 10 characters by
100 %, to 20 by 80 %, to 30 by 60 %, to 50 by 40 %, longer ones by 30 %), by words of the widest
letters translations use, with accented letters and in brackets, so that a window shows where a translation of that length would not fit,
where a text never reaches the language file (it stays plain English), and where a text is cut
(its bracket is missing). What the program or the translator must not change stays as it is:
accelerators and the letter after "&", placeholders, help mark-up, data such as host names,
numbers, paths and file patterns, leading and trailing blanks, a trailing colon or "...", the
lines of a multi-line text. A help variable that a blank follows gets a punctuation mark straight
after its name, as translations put one there (">appname, even"), and the pictures show that
the name still expands. The first file that has a key gives its text. The output is
deterministic: sections and keys sorted as the program writes them back, UTF-8, LF.
"""

import argparse
import math
import re
import sys

# Latin-1 letters only: Wine's Tahoma and DejaVu Sans both have them.
ACCENTS = str.maketrans("aceinouyACEINOUY", "áçéïñöüýÁÇÉÏÑÖÜÝ")
# The growth is made of the widest letters that translations use (Cyrillic ш, щ, ж, ю, м, ф,
# ы, Latin W and m), so that a text grows in pixels as much as in a wide language, not only in
# letters: narrow accented letters alone would let through what a Cyrillic translation cuts.
WIDE_LETTERS = "шщжюмфыWm"
FILLER = "шмыж щюфм жыш мюфщ Wшм фыж щюм ышфW жмю мщыф "

# Sections that hold settings, not wording.
KEPT_SECTIONS = {"LOCALE INFO", "TEMPLATE SECTION"}

# A help variable: ">" and a name of letters A to Z, digits and "_", which ends at any other
# character; ">linkstochilds" and ">linkstochildsrecursive" are lists of links.
VARIABLE = re.compile(r">[A-Za-z0-9_]+")
LINK_LISTS = {">linkstochilds", ">linkstochildsrecursive"}
# What translations put straight after a name, taken in turn by where the name stands.
NAME_MARKS = ",»;:!?\"')"

# Protected pieces of a line, tried in this order where a piece may start: in every text,
# accelerators (the letter after "&" stays plain) and placeholders (%s, %d, %1:s, %-5.2f).
PLAIN = r"&[^&]|&&|%%|%(?:\d+:)?-?\d*(?:\.\d+)?[A-Za-z]"
# In help texts also the mark-up: a link with its target (a topic name), escapes and control
# words, conditions and groups, included topics and help variables.
MARKUP = {
    False: re.compile(PLAIN),
    True: re.compile(PLAIN + r"|\\link [^\s{}\\]*"
                     r"|\\[\\{}]|\\'[0-9A-Fa-f]{2}|\\[a-zA-Z]+(?:-?\d+)? ?|\\[~\-_*:|]|\\"
                     r"|\{\?[^\s}]*\s?|[{}]|>![^\s}]*|" + VARIABLE.pattern),
}
# A blank-separated word that is data: it holds a digit, a path, an address or a pattern, or
# a dot, colon or plus between two letters or digits (a host or file name, a key combination).
DATA_WORD = re.compile(r"\d|[\\*@]|://|\w[.:+_]\w")
# What a line keeps at its end after the text: a colon or "...", and blanks.
TAIL = re.compile(r"(?:\.\.\.|…|:)?\s*$")


def comma_list_to_lines(value):
    """The lines of a stored value, read as the program reads a comma list."""
    lines, i, n = [], 0, len(value)

    def blank(k):
        return k < n and "\x01" <= value[k] <= " "

    while blank(i):
        i += 1
    while i < n and value[i] != "\0":
        if value[i] == '"':
            item, i = [], i + 1
            while i < n:
                if value[i] == '"':
                    if i + 1 < n and value[i + 1] == '"':
                        item.append('"')
                        i += 2
                        continue
                    i += 1
                    break
                item.append(value[i])
                i += 1
            item = "".join(item)
        else:
            start = i
            while i < n and value[i] > " " and value[i] != ",":
                i += 1
            item = value[start:i]
        lines.append(item)
        while blank(i):
            i += 1
        if i < n and value[i] == ",":
            if i + 1 == n:
                lines.append("")
            i += 1
            while blank(i):
                i += 1
    return lines


def lines_to_comma_list(lines):
    """A comma list as the program writes one: quoted where an item needs it."""
    if lines == [""]:
        return '""'
    items = []
    for line in lines:
        if any(c <= " " or c in '",' for c in line):
            items.append('"' + line.replace('"', '""') + '"')
        else:
            items.append(line)
    return ",".join(items)


def tokens(line, help_text):
    """The line as (kind, text) pieces: "text", "data" (words kept as they are), "markup"."""
    pieces, pos = [], 0
    for match in MARKUP[help_text].finditer(line):
        if match.start() > pos:
            pieces += words(line[pos:match.start()])
        pieces.append(("markup", match.group()))
        pos = match.end()
    return pieces + words(line[pos:])


def words(text):
    pieces = []
    for part in re.split(r"(\s+)", text):
        if part:
            kind = "data" if part.strip() and DATA_WORD.search(part) else "text"
            pieces.append((kind, part))
    return pieces


def marked_names(pieces):
    """The pieces with a punctuation mark straight after each help variable that a blank
    follows."""
    marked, offset = [], 0
    for index, (kind, text) in enumerate(pieces):
        following = pieces[index + 1][1] if index + 1 < len(pieces) else ""
        if (kind == "markup" and VARIABLE.fullmatch(text) and text.lower() not in LINK_LISTS
                and following[:1].isspace()):
            text += NAME_MARKS[offset % len(NAME_MARKS)]
        marked.append((kind, text))
        offset += len(text)
    return marked


def has_wording(pieces):
    """Whether a line has words to translate. Beside numbers, words of one or two letters are
    units or marks of the data ("12 ms", a clock's "12:44:38 PM"); alone they are wording
    ("OK")."""
    worded = [text for kind, text in pieces if kind == "text" and any(c.isalpha() for c in text)]
    if any(kind == "data" and any(c.isdigit() for c in text) for kind, text in pieces):
        return any(sum(c.isalpha() for c in text) > 2 for text in worded)
    return bool(worded)


def is_topic_line(line):
    """A help line the help reads as a topic header "[Name]" or an include "!Name"."""
    return line.startswith("!") or re.fullmatch(r"\[.*\]", line) is not None


def visible_length(pieces):
    """Characters a line shows: markup and the "&" of an accelerator do not count."""
    length = 0
    for kind, text in pieces:
        if kind != "markup":
            length += len(text)
        elif text[0] in "&%":
            length += len(text) - 1
    return length


# How much a text of up to so many characters grows, as translations grow: short texts most.
GROWTH = [(10, 1.0), (20, 0.8), (30, 0.6), (50, 0.4), (math.inf, 0.3)]


def padding(length):
    """Filler for a line of this many characters, at least as long as the growth of its length
    (brackets aside), and never less than two ("OK" grows by two, and by four with brackets)."""
    rate = next(rate for limit, rate in GROWTH if length <= limit)
    count = max(math.ceil(length * rate), 2)
    text = (" " + FILLER * (count // len(FILLER) + 2))[:count + 1]
    # A blank before the bracket would look cut: end on the next letter instead.
    return (text[:count] if text[count - 1] != " " else text).translate(ACCENTS)


def end_of_wording(pieces):
    """The index of the piece before which the line's wording ends: before its trailing
    blanks, ":" or "..." (the piece that holds them is split), inside the groups it closes
    last (a bold heading grows in bold), but after a link."""
    open_groups, closes_link = [], {}
    for index, (kind, text) in enumerate(pieces):
        if kind != "markup":
            continue
        if text == "{":
            open_groups.append(False)
        elif text.startswith("\\link ") and open_groups:
            open_groups[-1] = True
        elif text == "}":
            closes_link[index] = open_groups.pop() if open_groups else False
    end = len(pieces)
    while end > 0:
        kind, text = pieces[end - 1]
        if kind == "text" and not text.strip():
            end -= 1
        elif kind == "markup" and text == "}" and not closes_link[end - 1]:
            end -= 1
        else:
            break
    if end > 0 and pieces[end - 1][0] == "text":
        text = pieces[end - 1][1]
        tail = TAIL.search(text).group()
        if tail == text:
            return end - 1
        if tail:
            pieces[end - 1:end] = [("text", text[:-len(tail)]), ("text", tail)]
    return end


def pseudo_line(line, help_text, open_bracket, close_bracket):
    """One line, longer and accented, with the brackets asked for. In help, a topic header
    stays, and so does the name of an include."""
    if help_text and is_topic_line(line):
        if not line.startswith("!"):
            return line
        name = re.match(r"![^\s}]*", line).group()
        return name + pseudo_line(line[len(name):], help_text, False, False)
    pieces = tokens(line, help_text)
    if not has_wording(pieces):
        return line
    if help_text:
        pieces = marked_names(pieces)
    length = visible_length(pieces)
    end = end_of_wording(pieces)
    out = [text.translate(ACCENTS) if kind == "text" else text for kind, text in pieces]
    out.insert(end, padding(length) + ("]" if close_bracket else ""))
    text = "".join(out)
    if open_bracket:
        lead = len(text) - len(text.lstrip())
        text = text[:lead] + "[" + text[lead:]
    return text


def pseudo_text(text, help_text=False, brackets=True):
    """A text of CR LF separated lines, each line with wording made longer, the whole in
    brackets. A help text holds help mark-up. A text without wording (data, mark-up only, empty)
    stays as it is."""
    lines = text.split("\r\n")
    worded = [i for i, line in enumerate(lines)
              if has_wording(tokens(line, help_text)) and not (help_text and is_topic_line(line))]
    if not worded:
        return text
    return "\r\n".join(
        pseudo_line(line, help_text, brackets and i == worded[0], brackets and i == worded[-1])
        for i, line in enumerate(lines))


def is_filter(parts):
    """Description|pattern pairs, as an open dialog's filter is written."""
    return len(parts) % 2 == 0 and all("*" in p and " " not in p for p in parts[1::2])


def pseudo_value(key, text):
    """The pseudo-translation of the text of a key (a constant or Component.Property[.Id])."""
    names = key.split(".")
    prop = names[-2] if len(names) > 1 and names[-1].isdigit() else names[-1]
    if prop == "Text":  # what the user typed or chose in a box: data
        return text
    if prop == "AppHelp":  # topics and paragraphs: a header line must not get a bracket
        return pseudo_text(text, help_text=True, brackets=False)
    if prop == "Items":  # one choice per line, each shown on its own
        return "\r\n".join(pseudo_text(line) for line in text.split("\r\n"))
    if prop == "Hint":  # a short hint, then help (a reference or a text) after the first "|"
        if "|" not in text:
            return pseudo_text(text, help_text=True)
        short, long = text.split("|", 1)
        return pseudo_text(short) + "|" + pseudo_text(long, help_text=True)
    parts = text.split("|")
    if len(parts) > 1 and is_filter(parts):
        return "|".join(p if i % 2 else pseudo_text(p) for i, p in enumerate(parts))
    return pseudo_text(text)


def read_language_file(path, sections):
    """Adds the sections and keys of a language file that SECTIONS lacks; names compare
    without regard to case, and the first of a name wins, as the program reads them."""
    section = None
    with open(path, encoding="utf-8-sig", newline="") as f:
        for line in f.read().replace("\r\n", "\n").replace("\r", "\n").split("\n"):
            if not line or line.startswith(";"):
                continue
            if line.startswith("[") and line.endswith("]"):
                name = line[1:-1]
                section = sections.setdefault(name.upper(), (name, {}))[1]
                continue
            if section is None:
                continue
            key, _, value = line.partition("=")
            section.setdefault(key.strip().upper(), (key.strip(), value.strip()))


def pseudo_file(sections):
    """The lines of the pseudo language file for the read sections."""
    out = []
    for upper in sorted(sections):
        name, keys = sections[upper]
        lines = []
        for key_upper in sorted(keys):
            key, value = keys[key_upper]
            if upper not in KEPT_SECTIONS:
                text = "\r\n".join(comma_list_to_lines(value))
                pseudo = pseudo_value(key, text)
                if pseudo == text:  # data: without a key the program keeps it as it is
                    continue
                value = lines_to_comma_list(pseudo.split("\r\n"))
            lines.append(key + "=" + value)
        if lines:
            out += ["[" + name + "]"] + lines
    return out


HEADER = """\
; Pseudo-translation for the pictures: every English text longer as translations grow (short
; ones most), accented and in brackets, so that the pictures show texts that do not fit, are
; cut, or stay English.
; Generated by scripts/pseudo-translation.py from the English texts of the pictures; do not
; edit. scripts/screenshots.sh makes it anew on a full run and fails while this file differs:
;   cp build/screenshots/Pseudo.lng tests/programs/screenshots/
"""


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("-o", "--output", required=True, help="the pseudo language file")
    parser.add_argument("english", nargs="+", help="English language files, the first wins")
    args = parser.parse_args(argv)
    sections = {}
    for path in args.english:
        read_language_file(path, sections)
    with open(args.output, "w", encoding="utf-8", newline="\n") as f:
        f.write(HEADER + "\n".join(pseudo_file(sections)) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
