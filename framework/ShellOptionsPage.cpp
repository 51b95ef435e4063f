/*
 * Keeps the program's links in four shell folders in step with four check boxes, one box per
 * folder. The constructor builds the page and pairs each box with a user-folder link kind and a
 * common-folder kind in FBoxes, where -1 means the box has no common folder. LoadOptions only
 * clears FLinksRead. The next PageShown reads into the boxes which folders exist and which links
 * exist. SaveOptions acts only after that read: it creates or deletes links wherever a box differs
 * from the disk, and gathers every failure into one warning.
 */
#include "ShellOptionsPage.h"

#include "classlib/ClassRegistry.h"
#include "classlib/DialogLayout.h"
#include "controls/CheckBoxEx.h"
#include "controls/DialogsEx.h"
#include "foundation/LanguageConsts.h"
#include "foundation/Localizer.h"
#include "foundation/StrUtilsEx.h"
#include "framework/ShellLinks.h"

#include <vector>

const wchar_t *const ShellOptionsLinkNotCreated =
    L"ShellOptions.LinkNotCreated=The shortcut %s could not be created.";
const wchar_t *const ShellOptionsLinkNotDeleted =
    L"ShellOptions.LinkNotDeleted=The shortcut %s could not be removed.";

namespace {

// Puts a newline between lines but none at the end, so {"a", "b"} gives "a\nb" and an empty vector
// gives an empty string.
std::wstring JoinLines(const std::vector<std::wstring> &lines) {
    std::wstring text;
    for (const std::wstring &line : lines)
        text += (text.empty() ? L"" : L"\n") + line;
    return text;
}

// Runs while the module's statics are initialized: it registers the class and makes the two
// warning texts known to the language constants.
const bool Registered = [] {
    RegisterComponentClass<TShellOptionsPageFrame>();
    RegisterLanguageConstants({ShellOptionsLinkNotCreated, ShellOptionsLinkNotDeleted});
    return true;
}();

} // namespace

const TClassInfo &TShellOptionsPageFrame::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TShellOptionsPageFrame>(L"TShellOptionsPageFrame",
                                                  TOptionsPageFrame::StaticClassInfo())
            .Build();
    return info;
}

TShellOptionsPageFrame::TShellOptionsPageFrame(TComponent *owner) : TOptionsPageFrame(owner) {
    Localizer()->SetDesignOwnerName(L"ShellOptionsPageFrame");
    SetHint(L"Application shell integration settings.|!App.Dialogs.Options.Shell");
    Constraints().SetMinWidth(245);
    Constraints().SetMinHeight(202);

    TDialogLayout layout(*this, 150);
    TitleLabel = new TLabel(this, {.Parent = this,
                                   .Bounds = layout.Row(10),
                                   .Caption = L"Shell options",
                                   .Name = L"TitleLabel"});
    TitleLabel->Font().SetStyle(fsBold);
    layout.Skip(2);

    const TDialogUnits &u = layout.Units();
    const int checkRows = 4;
    // The group is 12 units for its caption plus one check row of CheckHeight + 3 per box, so with
    // a CheckHeight of 10 it is 12 + 4 * 13 = 64 units high.
    TBounds group = layout.Row(12 + checkRows * (TDialogLayout::CheckHeight + 3));
    GroupBox1 = new TGroupBox(this, {.Parent = this,
                                     .Bounds = group,
                                     .Caption = L" Starting the program ",
                                     .Name = L"GroupBox1",
                                     .Anchors = akLeft | akTop | akRight});
    struct TBoxText {
        const wchar_t *Name, *Caption, *Hint;
    };
    const TBoxText texts[] = {
        {L"chkRunAtStartup", L"&Run this program when Windows starts",
         L"Start application automatically at Windows startup."},
        {L"chkDesktopIcon", L"Create a &desktop icon",
         L"Create an icon at the desktop to launch this application."},
        {L"chkStartMenuIcon", L"Create a &Start menu icon",
         L"Create an icon in the start menu to launch this application."},
        {L"chkQuickLaunchIcon", L"Create a &Quick launch icon",
         L"Create an icon in the Quick Launch taskbar panel to launch this application."},
    };
    TCheckBoxEx *boxes[checkRows];
    // Box i sits 12 + i * (CheckHeight + 3) units down inside the group, which is the same spacing
    // the group's height was computed from.
    for (int i = 0; i < checkRows; ++i)
        boxes[i] = new TCheckBoxEx(
            this, {.Parent = GroupBox1,
                   .Bounds = {u.X(8), u.Y(12 + i * (TDialogLayout::CheckHeight + 3)), 0, 0},
                   .Caption = texts[i].Caption,
                   .Name = texts[i].Name,
                   .Hint = texts[i].Hint});
    chkRunAtStartup = boxes[0];
    chkDesktopIcon = boxes[1];
    chkStartMenuIcon = boxes[2];
    chkQuickLaunchIcon = boxes[3];
    // The order matches the boxes. Quick Launch gets -1 because it has no common folder, and every
    // use of CommonKind first tests it against zero.
    FBoxes = {{{chkRunAtStartup, lfStartup, lfCommonStartup},
               {chkDesktopIcon, lfDesktop, lfCommonDesktop},
               {chkStartMenuIcon, lfStartMenu, lfCommonStartMenu},
               {chkQuickLaunchIcon, lfQuickLaunch, -1}}};
    layout.FitContainer();
}

// A hidden box is skipped and keeps its state. A box is enabled when either of its folders has a
// path, and checked when the link exists in either one.
void TShellOptionsPageFrame::PageShown() {
    // Without this guard, coming back to the page would overwrite boxes the user changed but has
    // not saved yet.
    if (FLinksRead) return;
    for (const TLinkBox &box : FBoxes) {
        if (!box.CheckBox->Visible()) continue;
        const bool common = box.CommonKind >= 0;
        box.CheckBox->SetEnabled(!GetShellFolder(box.UserKind).empty() ||
                                 (common && !GetShellFolder(box.CommonKind).empty()));
        box.CheckBox->SetChecked(LinkExists(box.UserKind) ||
                                 (common && LinkExists(box.CommonKind)));
    }
    FLinksRead = true;
}

void TShellOptionsPageFrame::LoadOptions() {
    FLinksRead = false;
}

void TShellOptionsPageFrame::SaveOptions() {
    // Until PageShown has read the links, the boxes do not show the disk, so saving them would
    // create or delete links on stale data.
    if (!FLinksRead) return;
    std::vector<std::wstring> failures;
    // Names the link path, or LinkFileName when there is no path, which happens when the folder is
    // missing.
    auto notCreated = [&](int kind) {
        std::wstring path = GetLinkPath(kind);
        failures.push_back(SubstituteS(GetLocalizedText(ShellOptionsLinkNotCreated),
                                       path.empty() ? std::wstring(LinkFileName) : path));
    };
    // A kind of -1 is skipped, so removing Quick Launch's common link does nothing.
    auto remove = [&](int kind) {
        if (kind >= 0 && !DeleteLink(kind))
            failures.push_back(
                SubstituteS(GetLocalizedText(ShellOptionsLinkNotDeleted), GetLinkPath(kind)));
    };
    for (const TLinkBox &box : FBoxes) {
        if (!box.CheckBox->Visible()) continue;
        const bool common = box.CommonKind >= 0;
        // Existence is checked again at save time, so links made or removed on disk since the page
        // was shown are taken into account.
        const bool exists = LinkExists(box.UserKind) || (common && LinkExists(box.CommonKind));
        if (box.CheckBox->Checked() && !exists) {
            // A link is only ever created in the user's folder. The second argument is true only
            // for the Startup kind.
            if (!CreateLink(box.UserKind, box.UserKind == lfStartup)) notCreated(box.UserKind);
        } else if (!box.CheckBox->Checked() && exists) {
            // Clearing a box removes the link from both folders, and each link that fails to go
            // adds its own line.
            remove(box.UserKind);
            remove(box.CommonKind);
        }
    }
    // The box stays as the user left it; the warning says which link is not as it shows.
    if (!failures.empty()) ShowWarning(JoinLines(failures));
}
