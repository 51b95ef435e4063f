// Links and mail: the mailto: URL and its escaping, the messages handed to the registered mail
// client, links sent where their kind goes, and the pages of the product's site.
#include "controls/WebLinks.h"

#include "classlib/HiddenWindow.h"
#include "foundation/StrUtilsEx.h"
#include "foundation/SysInfo.h"
#include "foundation/VerInfo.h"
#include "support/FakeBrowser.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A mailto: URL as a strict reader takes it apart: the address before the first "?", then the
// fields split at "&", each at its first "=", every part percent-decoded as UTF-8. Characters
// left unescaped where some reader could take them for a delimiter (or a "+" in a field for a
// space) are collected in Stray.
struct TMailTo {
    std::wstring Address;
    std::vector<std::pair<std::wstring, std::wstring>> Fields;
    std::wstring Stray;
};

// The decoded part; a character outside Allowed (and not a whole escape) goes to Stray.
std::wstring DecodedPart(const std::wstring &part, const wchar_t *allowed, std::wstring &stray) {
    std::string bytes;
    for (size_t i = 0; i < part.size(); ++i) {
        const wchar_t c = part[i];
        if (c == L'%' && i + 2 < part.size() && iswxdigit(part[i + 1]) && iswxdigit(part[i + 2])) {
            bytes += static_cast<char>(std::stoi(part.substr(i + 1, 2), nullptr, 16));
            i += 2;
            continue;
        }
        const bool plain = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') ||
                           (c >= L'0' && c <= L'9') || std::wcschr(L"-._~", c) ||
                           (c != 0 && std::wcschr(allowed, c));
        if (!plain) stray += c;
        bytes += WideToUtf8(std::wstring(1, c));
    }
    return Utf8ToWide(bytes);
}

TMailTo ParseMailTo(const std::wstring &url) {
    TMailTo mail;
    if (url.rfind(L"mailto:", 0) != 0) {
        mail.Stray = L"not a mailto: URL";
        return mail;
    }
    const size_t query = url.find(L'?');
    mail.Address = DecodedPart(url.substr(7, query == std::wstring::npos ? query : query - 7),
                               L"!$'()*+,;:@", mail.Stray);
    if (query == std::wstring::npos) return mail;
    const std::wstring fields = url.substr(query + 1);
    for (size_t at = 0; at <= fields.size();) {
        size_t end = fields.find(L'&', at);
        if (end == std::wstring::npos) end = fields.size();
        const std::wstring field = fields.substr(at, end - at);
        const size_t equals = field.find(L'=');
        const std::wstring name = field.substr(0, equals);
        const std::wstring value = equals == std::wstring::npos ? L"" : field.substr(equals + 1);
        mail.Fields.emplace_back(DecodedPart(name, L"", mail.Stray),
                                 DecodedPart(value, L"!$'()*,;:@", mail.Stray));
        at = end + 1;
    }
    return mail;
}

using TFields = std::vector<std::pair<std::wstring, std::wstring>>;

TFields MessageFields(const std::wstring &subject, const std::wstring &body) {
    TFields fields{{L"Subject", subject}};
    if (!body.empty()) fields.emplace_back(L"Body", body);
    return fields;
}

// What the registered mail client received from Send: its URL taken apart.
TMailTo Sent(TFakeBrowser &client, const std::function<void()> &send) {
    // The error box of a send that could not start the mail client is closed and counted, so
    // that the test fails instead of waiting for a click.
    int errorBoxes = 0;
    {
        THiddenWindow timers(nullptr);
        timers.StartRepeatingTimer(200, [&] {
            if (HWND box = GetActiveWindow()) {
                ++errorBoxes;
                PostMessageW(box, WM_CLOSE, 0, 0);
            }
        });
        send();
    }
    EXPECT_EQ(errorBoxes, 0) << "the send showed an error";
    const std::vector<std::wstring> args = client.NextArguments();
    if (args.size() != 2) {
        ADD_FAILURE() << "the mail client received " << args.size() << " arguments";
        return {};
    }
    return ParseMailTo(args[1]);
}

} // namespace

TEST(WebLinks, MailToURLEncodesSubjectAndBody) {
    struct Case {
        const wchar_t *subject;
        const wchar_t *body;
        const wchar_t *url;
    } cases[] = {
        {L"x&y(z)", L"", L"mailto:a@b?Subject=x%26y%28z%29"},
        // "&" and the parentheses cannot end the body early, nor a line break the message.
        {L"Hi", L"Tom & Jerry (1940)\r\n&Cc=x",
         L"mailto:a@b?Subject=Hi&Body=Tom%20%26%20Jerry%20%281940%29%0D%0A%26Cc%3Dx"},
        {L"100% #1", L"", L"mailto:a@b?Subject=100%25%20%231"},
        // Text outside ASCII goes as its UTF-8 bytes.
        {L"\u041F\u0440\u0438\u0432\u0435\u0442", L"",
         L"mailto:a@b?Subject=%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MakeMailToURL(L"a@b", c.subject, c.body), c.url) << c.subject;
}

TEST(WebLinks, LinksGoWhereTheirKindSendsThem) {
    TFakeBrowser browser;
    // A "www." link reaches the browser as written, a web link encoded when asked to.
    ASSERT_TRUE(OpenLink(L"WWW.Example.test/a b"));
    std::vector<std::wstring> args = browser.NextArguments();
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[1], L"WWW.Example.test/a b");
    ASSERT_TRUE(OpenLink(L"http://a.test/a b", SW_SHOWNORMAL, true));
    args = browser.NextArguments();
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[1], UrlEncode(L"http://a.test/a b"));
    // A file link opens the path after its prefix; a missing file fails without a message.
    EXPECT_FALSE(OpenLink(L"file://C:\\orvix-missing\\none.orvixnone"));
}

// No site of our own yet: the pages built on it stay empty rather than pointing anywhere.
TEST(WebLinks, PagesOfAnEmptySiteAreEmpty) {
    const std::wstring saved = ProductWebSite();
    SetProductWebSite(L"");
    EXPECT_EQ(GetInstallPageURL(), L"");
    EXPECT_EQ(GetUpdatesPageURL(), L"");
    SetProductWebSite(L"https://site.test");
    EXPECT_EQ(GetUpdatesPageURL().rfind(L"https://site.test/updates/?ver=", 0), 0u);
    SetProductWebSite(saved);
}

// Whatever the text holds, the mail client gets the address and each field whole: nothing in
// the subject, the body or the address can end its part early, add a header or a recipient, or
// start a fragment.
TEST(WebLinks, SendMailHandsTheClientEveryPartWhole) {
    TFakeBrowser client;
    struct {
        const wchar_t *Address, *Subject, *Body;
    } cases[] = {
        {L"support@orvix.test", L"Orvix question", L""},
        {L"support@orvix.test", L"Q&A: 100% sure? a=b #1 C++ 1+1", L"line 1\r\nline 2\nend"},
        {L"support@orvix.test", L"x&Cc=spy@evil.test", L"y?Bcc=spy@evil.test&To=spy@evil.test"},
        {L"support@orvix.test", L"#top", L"%41%20 stays as typed\r\nBcc: spy@evil.test"},
        {L"support@orvix.test", L"=?utf-8?q?x?=", L"a/b\\c \"d\" <e> [f] {g} |h| ^i^ `j` ~k~"},
        {L"first+orvix@orvix.test",
         L"\u041F\u0440\u0438\u0432\u0435\u0442 \u00FC \u20AC \U0001F600",
         L"\u00E9t\u00E9\r\n\u65E5\u672C"},
        // an address brings no header and no second address of its own
        {L"support@orvix.test?Bcc=spy@evil.test&Subject=other", L"s", L"b"},
        {L"support@orvix.test#x&y=z%41", L"s", L""},
    };
    for (const auto &c : cases) {
        const TMailTo mail = Sent(client, [&] { SendMail(c.Address, c.Subject, c.Body); });
        EXPECT_EQ(mail.Address, c.Address) << c.Subject;
        EXPECT_EQ(mail.Fields, MessageFields(c.Subject, c.Body)) << c.Subject;
        EXPECT_EQ(mail.Stray, L"") << c.Subject;
    }
}

TEST(WebLinks, SendMailFmtFillsTheSubjectBeforeEscaping) {
    TFakeBrowser client;
    const std::wstring args[] = {L"1.2 & 1.3", L"Cc=spy@evil.test?x#y %s"};
    const TMailTo mail = Sent(client, [&] {
        SendMailFmt(L"support@orvix.test", L"Orvix %s on %s (100%% sure)", args, L"a\r\nb");
    });
    EXPECT_EQ(mail.Address, L"support@orvix.test");
    EXPECT_EQ(mail.Fields,
              MessageFields(L"Orvix 1.2 & 1.3 on Cc=spy@evil.test?x#y %s (100% sure)", L"a\r\nb"));
    EXPECT_EQ(mail.Stray, L"");
}

// The feedback message names the product, its version and build and the system, without a body.
TEST(WebLinks, SendFeedbackNamesTheProgramAndTheSystem) {
    TFakeBrowser client;
    const TMailTo mail = Sent(client, [] { SendFeedback(L"support@orvix.test"); });
    EXPECT_EQ(mail.Address, L"support@orvix.test");
    const std::wstring subject = GetAppProductName() + L" " + GetAppVersionBuildText() +
                                 L" running on " + GetWindowsVersionText();
    EXPECT_EQ(mail.Fields, MessageFields(subject, L""));
    EXPECT_EQ(mail.Stray, L"");
}
