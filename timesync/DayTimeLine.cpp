#include "DayTimeLine.h"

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
    if (digits.size() > 9) return false; // far beyond year 9999
    return TryFromModifiedJulianDate(static_cast<double>(std::stoll(digits)), date);
}
} // namespace

bool ParseTimeOfDay(const std::string &Text, TDateTime &Time) {
    if (Text.size() != 8 || Text[2] != ':' || Text[5] != ':') return false;
    int parts[3];
    for (int i = 0; i < 3; ++i) {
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
    size_t start = mjdToken.find_first_not_of("\t\n\r ");
    if (start == std::string::npos || !AllDigits(mjdToken.substr(start))) return false;
    TDateTime date, time;
    double msAdvance;
    if (!MjdToDate(mjdToken.substr(start), date) || !ParseTimeOfDay(tokens[2], time) ||
        !ParseMsAdvance(tokens[6], msAdvance))
        return false;
    UTC = date + time - msAdvance / 86400000.0;
    return true;
}

TDayTimeAnswer CheckDayTimeAnswer(const std::string &Received, std::string &Line) {
    static const std::string HttpPrefix = "HTTP/";
    if (Received.compare(0, HttpPrefix.size(), HttpPrefix, 0, Received.size()) == 0 &&
        Received.size() < HttpPrefix.size())
        return TDayTimeAnswer::Incomplete; // may still become a status line
    if (Received.compare(0, HttpPrefix.size(), HttpPrefix) != 0) {
        Line = Received;
        return Line.find('*') != std::string::npos ? TDayTimeAnswer::Complete
                                                   : TDayTimeAnswer::Incomplete;
    }
    size_t lineEnd = Received.find('\n');
    if (lineEnd == std::string::npos) return TDayTimeAnswer::Incomplete;
    // "HTTP/1.1 200 OK": the status is the three digits after the first blank.
    size_t blank = Received.find(' ');
    if (blank == std::string::npos || blank > lineEnd || blank + 4 > Received.size() ||
        !AllDigits(Received.substr(blank + 1, 3)) ||
        (blank + 4 < lineEnd && Received[blank + 4] != ' ' && Received[blank + 4] != '\r'))
        return TDayTimeAnswer::Refused;
    if (Received[blank + 1] != '2') return TDayTimeAnswer::Refused;
    size_t crlf = Received.find("\r\n\r\n"), lf = Received.find("\n\n");
    size_t bodyStart = std::string::npos;
    if (crlf != std::string::npos && (lf == std::string::npos || crlf < lf))
        bodyStart = crlf + 4;
    else if (lf != std::string::npos)
        bodyStart = lf + 2;
    if (bodyStart == std::string::npos) return TDayTimeAnswer::Incomplete;
    Line = Received.substr(bodyStart);
    return Line.find('*') != std::string::npos ? TDayTimeAnswer::Complete
                                               : TDayTimeAnswer::Incomplete;
}

TDateTime PreciseNowUTC() {
    // File times count from 1601-01-01; the date-time scale's day 0 is 1899-12-30.
    static const int64_t dayZero = DateToFileTime(1899, 12, 30);
    return FileTimeSpanToDays(GetUtcFileTime() - dayZero);
}
