/*
 * Checks two link functions. MakeHelpLink keeps a web or mail address as written, adds "mailto:"
 * to a bare mail address and returns empty for anything else. ClassifyHelpLink decides whether
 * following a link navigates to a help topic, opens a web or mail address, or does nothing, and
 * writes the target it found.
 */
#include "framework/HelpLinks.h"

#include <gtest/gtest.h>

TEST(HelpLinks, OnlyWebAndMailAddressesBecomeLinks) {
    struct Case {
        const wchar_t *value;
        const wchar_t *expected;
    } cases[] = {
        {L"http://example.com/", L"http://example.com/"},
        {L"HTTPS://example.com/a", L"HTTPS://example.com/a"},
        {L"Mailto:someone@example.org", L"Mailto:someone@example.org"},
        {L"someone@example.org", L"mailto:someone@example.org"},
        {L"Orvix", L""},
        {L"file:///C:/x.exe", L""},
        {L"", L""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MakeHelpLink(c.value), c.expected) << c.value;
}

TEST(HelpLinks, FollowingALinkNavigatesOrOpensOnlyWebAddresses) {
    struct Case {
        const wchar_t *link;
        THelpLinkAction action;
        const wchar_t *target;
    } cases[] = {
        {L"help:App.Dialogs", hlaNavigate, L"App.Dialogs"},
        {L"HELP:App", hlaNavigate, L"App"},
        {L"http://example.com/a?b=c", hlaOpenWeb, L"http://example.com/a?b=c"},
        {L"HTTPS://example.com", hlaOpenWeb, L"HTTPS://example.com"},
        {L"mailto:someone@example.org", hlaOpenWeb, L"mailto:someone@example.org"},
        {L"help:", hlaNone, L""},
        {L"http://", hlaNone, L""},
        {L"mailto:", hlaNone, L""},
        {L"file:///C:/Windows/notepad.exe", hlaNone, L""},
        {L"C:\\Windows\\notepad.exe", hlaNone, L""},
        {L"\\\\server\\share\\x.exe", hlaNone, L""},
        {L"javascript:alert(1)", hlaNone, L""},
        {L"ftp://example.com/", hlaNone, L""},
        {L"shell:startup", hlaNone, L""},
        {L"http://example.com/a b", hlaNone, L""},
        {L"http://example.com/\" --x", hlaNone, L""},
        {L"http://example.com/\r\nx", hlaNone, L""},
        {L"", hlaNone, L""},
    };
    for (const auto &c : cases) {
        // The target starts as "stale", so a case that expects hlaNone also checks that the call
        // empties the target rather than leaving an earlier value in it. This covers addresses
        // with only a scheme, and ones holding a blank, a quote or a line break.
        std::wstring target = L"stale";
        EXPECT_EQ(ClassifyHelpLink(c.link, target), c.action) << c.link;
        EXPECT_EQ(target, c.target) << c.link;
    }
}
