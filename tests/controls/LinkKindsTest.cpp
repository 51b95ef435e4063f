#include "controls/LinkKinds.h"

#include <gtest/gtest.h>

#include <string>

TEST(LinkKinds, ClassifyLinkTable) {
    // One row of the table: assumeWeb is passed as ClassifyLink's last argument, and prefix and
    // target are the exact strings expected in its output parameters.
    struct Case {
        const wchar_t *link;
        bool assumeWeb;
        TLinkKind kind;
        const wchar_t *prefix;
        const wchar_t *target;
    } cases[] = {
        {L"", true, lkNone, L"", L""},
        {L"HTTP://Example.org/a", false, lkHttp, L"http://", L"Example.org/a"},
        {L"MailTo:a@b.c", false, lkMailTo, L"mailto:", L"a@b.c"},
        {L"file://C:\\Logs\\x.txt", false, lkFile, L"file://", L"C:\\Logs\\x.txt"},
        {L"phone:+1 555 0100", false, lkPhone, L"phone:", L"+1 555 0100"},
        {L"ftp://host/p", false, lkFtp, L"ftp://", L"host/p"},
        {L"telnet:host", false, lkTelnet, L"telnet:", L"host"},
        {L"news:comp.lang", false, lkNews, L"news:", L"comp.lang"},
        {L"https://host/", false, lkHttps, L"https://", L"host/"},
        {L"about:blank", false, lkAbout, L"about:", L"blank"},
        {L"res://x.dll/1", false, lkRes, L"res://", L"x.dll/1"},
        {L"Gopher://host/x", false, lkOtherScheme, L"Gopher://", L"host/x"},
        // Only letters make a scheme; anything else before "://" is no link, web or not.
        {L"ms2://x", true, lkNone, L"", L""},
        {L"a b://x", true, lkNone, L"", L""},
        {L"WWW.Example.org", false, lkHttp, L"http://", L"WWW.Example.org"},
        {L"Ftp.example.org/pub", false, lkFtp, L"ftp://", L"Ftp.example.org/pub"},
        // An address inside a sentence is cut out of it.
        {L"Write to john.doe@example.org today", false, lkMailTo, L"mailto:",
         L"john.doe@example.org"},
        {L"a`b\x7F"
         L"c@d",
         false, lkMailTo, L"mailto:",
         L"a`b\x7F"
         L"c@d"},
        // No address characters around the "@": still mail, the whole text as target.
        {L"(@)", false, lkMailTo, L"mailto:", L"(@)"},
        // "mailto:" further inside: the address after it, and only when there is one.
        {L"see MAILTO:x@y.z now", false, lkMailTo, L"mailto:", L"x@y.z"},
        {L"a@b mailto: @", false, lkNone, L"", L""},
        {L"a@b mailto: @", true, lkHttp, L"http://", L"a@b mailto: @"},
        {L"example.org", false, lkNone, L"", L""},
        {L"example.org", true, lkHttp, L"http://", L"example.org"},
    };
    for (const auto &c : cases) {
        // Both outputs start as "old", so rows expecting empty strings show that ClassifyLink
        // overwrites them even when it finds no link.
        std::wstring prefix = L"old", target = L"old";
        // Streaming the link text names the failing row in each message.
        EXPECT_EQ(ClassifyLink(c.link, prefix, target, c.assumeWeb), c.kind) << c.link;
        EXPECT_EQ(prefix, c.prefix) << c.link;
        EXPECT_EQ(target, c.target) << c.link;
    }
}

TEST(LinkKinds, GetLinkKindAssumesNoWebAddress) {
    std::wstring target;
    EXPECT_EQ(GetLinkKind(L"example.org", target), lkNone);
    EXPECT_EQ(GetLinkKind(L"www.example.org", target), lkHttp);
    EXPECT_EQ(target, L"www.example.org");
}
