#!/usr/bin/env python3
"""The pseudo-translation of scripts/pseudo-translation.py: what grows and what is kept."""

import importlib.util
import os
import re
import tempfile
import unittest

_path = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "pseudo-translation.py")
_spec = importlib.util.spec_from_file_location("pseudo_translation", _path)
pseudo = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(pseudo)

HELP = "Form.ContextHelpEx1.AppHelp"

# Texts with wording: key, English, and what must come through as it is, in this order.
WORDED = [
    ("btnOK.Caption", "OK", []),
    ("btnCancel.Caption", "&Cancel", ["&C"]),
    ("mnuExit.Caption", "E&xit", ["&x"]),
    ("lbl.Caption", "Rock && Roll", ["&&"]),
    ("grpType.Caption", " Time server type: ", []),
    ("lblHost.Caption", "&Host:", ["&H"]),
    ("actOptions.Caption", "&Options...", ["&O"]),
    ("TimeSync.CantStartServer", "Can't start the server on port %s", ["%s"]),
    ("Form.Message", "File %1:s is %d bytes (100%%)", ["%1:s", "%d", "%%"]),
    ("TimeSync.LessThan10", "Less than 1/10s (100ms)", ["1/10s", "(100ms)"]),
    ("lblInfo.Caption", "Ask time.nist.gov or C:\\Time.log at Ctrl+Shift+S", [
        "time.nist.gov", "C:\\Time.log", "Ctrl+Shift+S"]),
    ("TimeSync.PossibleReasons",
     'Possible reasons:\r\n\r\n- no connection\r\nPlease check "Options|Connection"...', []),
    ("Dialog.Pages.Title.0", "Keyboard", []),
    ("Form.Hint", "Synchronize now.|!App.HowToUse.Orvix", ["|!App.HowToUse.Orvix"]),
    ("Form.Hint", "Short.|Long {\\b bold} text.", ["|", "{\\b ", "}"]),
    ("Screenshots.LanguageFiles", "Language files (*.lng)|*.lng|All files (*.*)|*.*",
     ["(*.lng)", "|*.lng|", "(*.*)", "|*.*"]),
    (HELP, "[App]\r\nWelcome to Orvix!\r\n{\\b >appname} is made by us.\r\n!CommonHelp\r\n"
     "See {\\link App.Main.End} and {\\i Test...}.\r\n{?OrvApp Only here.}\r\n"
     "{\\b Open the window}\r\n\\tab {\\ul >homepage}\r\n>linkstochilds",
     ["[App]\r\n", "{\\b >appname}", "\r\n!CommonHelp\r\n", "{\\link App.Main.End}", "{\\i ",
      "{?OrvApp ", "}\r\n{\\b ", "}\r\n\\tab {\\ul >homepage}\r\n>linkstochilds"]),
]

# Texts that are data or mark-up only: they stay as they are.
KEPT = [
    ("Form.Caption", ""),
    ("mnuSep.Caption", "-"),
    ("lblHost.Caption", "time.nist.gov"),
    ("UsernameEdit.Text", "alice"),  # what the user typed
    ("lbCount.Caption", "123"),
    ("lblLog.Caption", "C:\\Program Files\\Orvix\\Time.log"),
    ("lblUrl.Caption", "http://example.com/time"),
    ("TimeSync.LessThan10ms", "< 100ms"),
    ("lblKeys.Caption", "Ctrl+Shift+A"),
    ("lbCurrTime.Caption", "12/15/2026 12:31:31PM"),
    ("TimeLabel.Caption", "12/15/2026 12:44:38 PM"),
    ("pnlStatus.Caption", "12 ms"),
    ("Dialog.Hint", "!App.Dialogs.Sync.Adj"),
    (HELP, "[App.Main]\r\n!Other"),
    (HELP, "{\\link .Main}\r\n>supportemail\r\n>linkstochildsrecursive"),
]

ACCENTED = set("áçéïñöüýÁÇÉÏÑÖÜÝ")


def lines_of(text):
    return text.split("\r\n")


class PseudoText(unittest.TestCase):
    def test_worded_texts_grow_and_keep_what_the_program_needs(self):
        for key, english, kept in WORDED:
            with self.subTest(english=english):
                result = pseudo.pseudo_value(key, english)
                # Kept pieces, in order.
                pos = 0
                for piece in kept:
                    found = result.find(piece, pos)
                    self.assertGreaterEqual(found, 0, f"{piece!r} in {result!r}")
                    pos = found + len(piece)
                # No English word of three letters or more is left, outside what is kept.
                rest = result
                for piece in kept:
                    rest = rest.replace(piece, " ")
                self.assertFalse(
                    [w for w in re.findall(r"[A-Za-z]{3,}", rest)
                     if w in english], result)
                self.assertTrue(ACCENTED & set(result), result)
                # The wording at least 30 % longer (the least any length grows); never less
                # than the brackets and two.
                wording = len(english) - sum(map(len, kept))
                grown = len(result) - sum(map(len, kept))
                self.assertGreaterEqual(grown, wording * 1.3, result)
                self.assertGreaterEqual(grown, wording + 4, result)
                # Lines, leading and trailing blanks, a colon or "..." at the end.
                self.assertEqual(len(lines_of(result)), len(lines_of(english)))
                for theirs, ours in zip(lines_of(english), lines_of(result)):
                    self.assertEqual(theirs == "", ours == "")
                    self.assertEqual(len(theirs) - len(theirs.lstrip()),
                                     len(ours) - len(ours.lstrip()), ours)
                    for end in ("...", ": ", ":", " "):
                        if theirs.endswith(end):
                            self.assertTrue(ours.endswith(end), ours)
                            break

    def test_growth_is_graded_by_length(self):
        # Characters of a plain line, and how much it grows at least (brackets aside), as
        # translations grow: up to 10 by 100 %, to 20 by 80 %, to 30 by 60 %, to 50 by 40 %,
        # longer by 30 %.
        cases = [(1, 2), (2, 2), (6, 6), (10, 10), (11, 9), (20, 16), (21, 13), (30, 18),
                 (31, 13), (50, 20), (51, 16), (200, 60)]
        for length, least in cases:
            with self.subTest(length=length):
                english = ("word " * length)[:length - 1] + "x"
                result = pseudo.pseudo_value("lbl.Caption", english)
                grown = len(result) - len(english) - len("[]")
                self.assertGreaterEqual(grown, least, result)
                self.assertLessEqual(grown, least + 2, result)  # the filler ends on a letter
                # It grows by wide letters, as a Cyrillic translation does in pixels.
                growth = result[len("[") + len(english):-len("]")]
                self.assertTrue(growth.replace(" ", ""), result)
                self.assertLessEqual(set(growth.replace(" ", "")), set("шщжюмфыWm"), result)
                # A multi-line text grows line by line.
                two = pseudo.pseudo_value("lbl.Caption", english + "\r\n" + english)
                first, second = two.split("\r\n")
                self.assertGreaterEqual(len(first) - len(english) - 1, least, two)
                self.assertGreaterEqual(len(second) - len(english) - 1, least, two)

    def test_each_shown_text_is_in_brackets_before_its_ending(self):
        cases = [  # key, English, the shape of the result
            ("btnOK.Caption", "OK", r"\[ÖK [^]]+\]"),
            ("grpType.Caption", " Time server type: ", r" \[Tïmé [^]]+\]: "),
            ("actOptions.Caption", "&Options...", r"\[&Optïöñs [^]]+\]\.\.\."),
            ("btnSync.Hint", "Synchronize now.|!App.Sync", r"\[[^]|]+\]\|!App\.Sync"),
            ("Form.Hint", "Short.|Long.", r"\[Shört\. [^]|]+\]\|\[Löñg\. [^]|]+\]"),
            ("Screenshots.LanguageFiles", "Language files (*.lng)|*.lng|All files (*.*)|*.*",
             r"\[Láñgüágé fïlés \(\*\.lng\) [^]|]+\]\|\*\.lng\|"
             r"\[Áll fïlés \(\*\.\*\) [^]|]+\]\|\*\.\*"),
            ("cbServerType.Items", "SNTP\r\nDay&Time",
             r"\[SÑTP [^]\r]+\]\r\n\[Dáý&Tïmé [^]\r]+\]"),
            ("TimeSync.PossibleReasons", 'Possible reasons:\r\n\r\n- none\r\nSee "A|B"...',
             r'\[Pössïblé [^]\r]+:\r\n\r\n- ñöñé [^]\r]+\r\nSéé "Á\|B" [^]\r]+\]\.\.\.'),
        ]
        for key, english, shape in cases:
            with self.subTest(english=english):
                self.assertRegex(pseudo.pseudo_value(key, english), "^" + shape + "$")

    def test_help_lines_keep_headers_and_none_begins_with_a_bracket(self):
        result = pseudo.pseudo_value(HELP, WORDED[-1][1])
        for ours, theirs in zip(lines_of(result), lines_of(WORDED[-1][1])):
            if theirs.startswith("["):
                self.assertEqual(ours, theirs)
            else:
                self.assertFalse(ours.startswith("["), ours)  # it would start a topic

    def test_a_bold_heading_grows_inside_its_group_and_a_link_keeps_its_target(self):
        heading = pseudo.pseudo_value(HELP, "{\\b Open the window}")
        self.assertRegex(heading, r"^\{\\b [^{}]+\}$")
        link = pseudo.pseudo_value(HELP, "See {\\link App.Main.End}")
        self.assertRegex(link, r"\{\\link App\.Main\.End\}")

    def test_names_before_a_blank_meet_punctuation_and_stay_names(self):
        english = ("Start >appname now, ask >appname, >appname. then {\\b >appname} and "
                   ">appname\r\nor >homepage ok\r\n>linkstochilds")
        result = pseudo.pseudo_value(HELP, english)
        after = re.findall(r">([A-Za-z]+)(.?)", result, re.DOTALL)
        self.assertEqual([name for name, _ in after], ["appname"] * 5 + ["homepage",
                                                                      "linkstochilds"], result)
        marks = [mark for _, mark in after]
        # Before a blank: a mark, one of them in turn; a name that has its own mark, ends a
        # group or its line's wording, or a list of links keeps what follows it.
        self.assertIn(marks[0], pseudo.NAME_MARKS)
        self.assertIn(marks[5], pseudo.NAME_MARKS)
        self.assertNotEqual(marks[0], marks[5], result)
        self.assertEqual(marks[1:5], [",", ".", "}", " "], result)
        self.assertEqual(marks[6], "", result)
        # A name ends at the first character that is not a letter, digit or "_": what follows
        # is wording.
        self.assertIn(">appname,théñ", pseudo.pseudo_value(HELP, "ask >appname,then now"))

    def test_data_and_markup_only_stay(self):
        for key, english in KEPT:
            with self.subTest(english=english):
                self.assertEqual(pseudo.pseudo_value(key, english), english)

    def test_the_accelerated_letter_stays_plain(self):
        for english in ("&Options", "N&o to All", "Day&Time", "&ûber"):
            with self.subTest(english=english):
                result = pseudo.pseudo_value("x.Caption", english)
                at = english.index("&")
                self.assertIn(english[at:at + 2], result)


class CommaLists(unittest.TestCase):
    CASES = [  # stored value, lines, the value as the program writes them back
        ("OK", ["OK"], "OK"),
        ('""', [""], '""'),
        ('"Time server"', ["Time server"], '"Time server"'),
        ("two words", ["two", "words"], "two,words"),
        ('"a ""b"", c"', ['a "b", c'], '"a ""b"", c"'),
        ('"Two lines:",,"- one"', ["Two lines:", "", "- one"], '"Two lines:",,"- one"'),
        ("a,", ["a", ""], "a,"),
        ("[ÖK]", ["[ÖK]"], "[ÖK]"),
    ]

    def test_read_and_written_as_the_program_does(self):
        for value, lines, written in self.CASES:
            with self.subTest(value=value):
                self.assertEqual(pseudo.comma_list_to_lines(value), lines)
                self.assertEqual(pseudo.lines_to_comma_list(lines), written)


class LanguageFiles(unittest.TestCase):
    def test_first_file_wins_names_ignore_case_and_data_is_left_out(self):
        with tempfile.TemporaryDirectory() as folder:
            def write(name, text):
                path = os.path.join(folder, name)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
                return path

            template = write("Template.lng", "[TimeSync]\nVia=via\n[Form]\nCaption=Window\n"
                             "btn.Caption=First\nbtn.Caption=Second\n"
                             "lbTime.Caption=12:31:31\n[Data]\nedHost.Text=time.nist.gov\n")
            default = write("Default.lng", "; comment\n[timesync]\nvia=other\nError=Error\n"
                            "[Locale info]\nFont charset=204\n[Empty]\n")
            out = os.path.join(folder, "Pseudo.lng")
            self.assertEqual(pseudo.main(["-o", out, template, default]), 0)
            with open(out, encoding="utf-8") as f:
                text = f.read()
        body = [line for line in text.split("\n") if line and not line.startswith(";")]
        self.assertTrue(text.startswith(";"))
        self.assertEqual([line.split("=")[0] for line in body],
                         ["[Form]", "btn.Caption", "Caption", "[Locale info]", "Font charset",
                          "[TimeSync]", "Error", "Via"])
        values = dict(line.split("=", 1) for line in body if "=" in line)
        self.assertTrue(values["btn.Caption"].startswith('"[Fïrst '), values)
        self.assertTrue(values["Via"].startswith('"[vïá '), values)
        self.assertEqual(values["Font charset"], "204")


if __name__ == "__main__":
    unittest.main()
