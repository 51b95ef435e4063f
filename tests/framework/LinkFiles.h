// Link files read back through the shell's link object, and link folders of a test's own.
#pragma once

#include "support/TestUtils.h"

#include <map>
#include <string>

struct TLinkContents {
    bool Read = false; // the file loaded as a link
    std::wstring Target, Arguments;
};
TLinkContents ReadLinkFile(const std::wstring &path);

// Every link kind gets a folder "kind<n>" of a temporary folder while the object lives (none for
// the kinds in Missing); the shell's folders come back afterwards.
class TTestLinkFolders {
public:
    explicit TTestLinkFolders(std::initializer_list<int> missing = {});
    ~TTestLinkFolders();
    TTestLinkFolders(const TTestLinkFolders &) = delete;
    TTestLinkFolders &operator=(const TTestLinkFolders &) = delete;
    // The folder of a kind; empty for a missing one.
    std::wstring Folder(int kind) const;
    std::wstring Link(int kind) const { return Folder(kind) + L"\\Orvix.lnk"; }

private:
    TTempDir FRoot;
    std::map<int, std::wstring> FFolders;
};
