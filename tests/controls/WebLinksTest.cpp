#include "controls/WebLinks.h"

#include "foundation/StrUtilsEx.h"
#include "support/FakeBrowser.h"

#include <gtest/gtest.h>

TEST(WebLinks, MailToURLEncodesSubjectAndBody) {
    struct Case {
        const wchar_t *subject;
        const wchar_t *body;
        const wchar_t *url;
    } cases[] = {
        {L"x&y(z)", L"", L"mailto:a@b?Subject=x%26y%28z%29"},
        // "&" and the parentheses cannot end the body early, nor a line break the message.
        {L"Hi", L"Tom & Jerry (1940)\r\n&Cc=x",
         L"mailto:a@b?Subject=Hi&Body=Tom%20%26%20Jerry%20%281940%29%0D%0A%26Cc=x"},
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
