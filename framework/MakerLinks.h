// The maker's notice and web site as the about box and the splash window show them.
#pragma once

#include <string>

class TComponent;
class TPopupMenu;
class TURLLabel;

// The maker's notice in the program's language, with the years of the copyright from the
// version resource. One language constant for both windows: its "%s" keeps the years out of
// the translation.
std::wstring MakerNotice();
// The hint of the labels that lead to the maker's site.
extern const wchar_t *const MakerSiteHint;

// Where the maker's labels lead: the product's web site (a setting) when it is a web or mail
// address (http, https, mailto), else none, and a label then opens nothing.
std::wstring MakerSiteLink(const std::wstring &site);

// Points a label at the maker's site (MakerSiteLink of the product's site); without a link
// its hint, which invites a click, its hover colour and its hand cursor go.
void LinkToMakerSite(TURLLabel *label);

// "Open..." (the default item) and "Copy URL": they open or copy the link of the label the menu
// was opened on.
TPopupMenu *NewLinkMenu(TComponent *owner);
