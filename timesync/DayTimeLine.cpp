/*
 * Parses the DayTime line and collects a server's answer as it arrives. TDayTimeAnswerReader
 * appends each piece up to MaxDayTimeAnswer, and Judge decides in stages. It checks whether the
 * text is a proxy's HTTP answer, whether its status is 2xx, where the headers end and whether the
 * "*" marker has come. Saved offsets let each stage resume where it stopped. ParseDayTimeLine
 * turns the kept line into a UTC moment, which is compared with PreciseNowUTC.
 */
#include "DayTimeLine.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/DateUtilsEx.h"

namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool AllDigits(const std::string &s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!IsDigit(c)) return false;
    return true;
}

// Only spaces split tokens, and runs of spaces give no empty tokens; tabs and line breaks stay
// inside tokens.
std::vector<std::string> SplitAtBlanks(const std::string &text) {
    std::vector<std::string> tokens;
    std::string token;
    for (char c : text) {
        if (c == ' ') {
            if (!token.empty()) tokens.push_back(std::move(token));
            token.clear();
        } else
            token += c;
    }
    if (!token.empty()) tokens.push_back(std::move(token));
    return tokens;
}

// Digits with at most one "." or "," (either may stand for the decimal point), at least one
// digit; anything else (signs, exponents, "inf", "nan", hex) is refused.
bool ParseMsAdvance(const std::string &text, double &value) {
    // Examples: "45.0" gives 45 and "1,5" gives 1.5. "1000" is refused once the whole part reaches
    // 1000, and "." and "1.2.3" are refused.
    double whole = 0, fraction = 0, scale = 1;
    bool separator = false, digit = false;
    for (char c : text) {
        if (c == '.' || c == ',') {
            if (separator) return false;
            separator = true;
        } else if (IsDigit(c)) {
            digit = true;
            if (separator) {
                scale /= 10;
                fraction += (c - '0') * scale;
            } else {
                whole = whole * 10 + (c - '0');
                if (whole >= 1000) return false;
            }
        } else
            return false;
    }
    if (!digit) return false;
    value = whole + fraction;
    return std::isfinite(value) && value >= 0 && value < 1000;
}

bool MjdToDate(const std::string &digits, TDateTime &date) {
    // Nine digits always fit std::stoll.
    if (digits.size() > 9) return false; // far beyond year 9999
    return TryFromModifiedJulianDate(static_cast<double>(std::stoll(digits)), date);
}
} // namespace

bool ParseTimeOfDay(const std::string &Text, TDateTime &Time) {
    if (Text.size() != 8 || Text[2] != ':' || Text[5] != ':') return false;
    int parts[3];
    for (int i = 0; i < 3; ++i) {
        // Example: "12:34:56" takes the pairs at offsets 0, 3 and 6, giving 12, 34 and 56;
        // TryEncodeTime decides whether the time is valid.
        std::string pair = Text.substr(static_cast<size_t>(i * 3), 2);
        if (!AllDigits(pair)) return false;
        parts[i] = (pair[0] - '0') * 10 + (pair[1] - '0');
    }
    return TryEncodeTime(parts[0], parts[1], parts[2], 0, Time);
}

bool ParseDayTimeLine(const std::string &Text, TDateTime &UTC) {
    if (Text.find("UTC(NIST)") == std::string::npos) return false;
    std::vector<std::string> tokens = SplitAtBlanks(Text);
    if (tokens.size() < 9 || tokens[8][0] != '*') return false;
    const std::string &mjdToken = tokens[0];
    // The first token can carry the line break that starts the answer, since only spaces split
    // tokens.
    size_t start = mjdToken.find_first_not_of("\t\n\r ");
    if (start == std::string::npos || !AllDigits(mjdToken.substr(start))) return false;
    TDateTime date, time;
    double msAdvance;
    if (!MjdToDate(mjdToken.substr(start), date) || !ParseTimeOfDay(tokens[2], time) ||
        !ParseMsAdvance(tokens[6], msAdvance))
        return false;
    // Example: msADV 45 subtracts 45 / 86400000, about 5.2e-7 days.
    UTC = date + time - msAdvance / 86400000.0;
    return true;
}

TDayTimeAnswer TDayTimeAnswerReader::Add(std::string_view piece) {
    if (FVerdict != TDayTimeAnswer::Incomplete) return FVerdict;
    // Example: with 40 bytes of room, a 100-byte piece keeps 40. If those 40 do not complete the
    // answer it is TooLong; if they do, it is Complete despite the dropped bytes.
    const size_t take = std::min(piece.size(), Room());
    FText.append(piece.data(), take);
    FVerdict = Judge();
    if (FVerdict == TDayTimeAnswer::Incomplete && take < piece.size())
        FVerdict = TDayTimeAnswer::TooLong;
    return FVerdict;
}

std::string TDayTimeAnswerReader::Line() const {
    if (FVerdict != TDayTimeAnswer::Complete) return {};
    return FText.substr(FBodyStart);
}

TDayTimeAnswer TDayTimeAnswerReader::Judge() {
    static constexpr std::string_view HttpPrefix = "HTTP/";
    if (!FDecided) {
        const size_t n = std::min(FText.size(), HttpPrefix.size());
        // Example: "HT" may still become "HTTP/", so it waits; "HTX" is decided at once as a plain
        // answer.
        if (FText.compare(0, n, HttpPrefix, 0, n) == 0 && n < HttpPrefix.size())
            return TDayTimeAnswer::Incomplete; // may still become a status line
        FDecided = true;
        FHttp = n == HttpPrefix.size() && FText.compare(0, n, HttpPrefix) == 0;
        if (!FHttp) FBodyStart = 0;
    }
    if (FHttp && !FStatusChecked) {
        const size_t lineEnd = FText.find('\n', FStatusFrom);
        if (lineEnd == std::string::npos) {
            FStatusFrom = FText.size();
            return TDayTimeAnswer::Incomplete;
        }
        // "HTTP/1.1 200 OK": the status is the three digits after the first blank, followed by
        // a blank or the end of the line.
        const size_t blank = std::string_view(FText).substr(0, lineEnd).find(' ');
        // Examples: "HTTP/1.1 200 OK" passes. "HTTP/1.1 404 Not Found", "HTTP/1.1 2000" and a line
        // without a blank are refused.
        if (blank == std::string::npos || blank + 3 >= lineEnd ||
            !AllDigits(FText.substr(blank + 1, 3)) ||
            (blank + 4 < lineEnd && FText[blank + 4] != ' ' && FText[blank + 4] != '\r') ||
            FText[blank + 1] != '2')
            return TDayTimeAnswer::Refused;
        FStatusChecked = true;
    }
    if (FBodyStart == std::string::npos) {
        // A match that began before FHeaderEndFrom would have been found by an earlier search.
        const size_t crlf = FText.find("\r\n\r\n", FHeaderEndFrom);
        const size_t lf = FText.find("\n\n", FHeaderEndFrom);
        if (crlf == std::string::npos && lf == std::string::npos) {
            // The last three bytes are searched again, because "\r\n\r\n" may be split across
            // pieces.
            FHeaderEndFrom = FText.size() >= 3 ? FText.size() - 3 : 0;
            return TDayTimeAnswer::Incomplete;
        }
        // Whichever ending comes first wins: "\r\n\r\n" skips four bytes and "\n\n" skips two.
        FBodyStart =
            crlf != std::string::npos && (lf == std::string::npos || crlf < lf) ? crlf + 4 : lf + 2;
        FStarFrom = FBodyStart;
    }
    if (FText.find('*', FStarFrom) != std::string::npos) return TDayTimeAnswer::Complete;
    FStarFrom = FText.size();
    return TDayTimeAnswer::Incomplete;
}

TDateTime PreciseNowUTC() {
    // File times count from 1601-01-01; the date-time scale's day 0 is 1899-12-30.
    static const int64_t dayZero = DateToFileTime(1899, 12, 30);
    return FileTimeSpanToDays(GetUtcFileTime() - dayZero);
}
