/*
 * Adds the program's own settings to the framework's shell options page. The constructor lays out
 * the inherited controls again: the run-at-startup box becomes the heading of a new inner group
 * that holds the two adjust choices, the link boxes move below it, and the tray and splash boxes
 * follow them. LoadOptions and SaveOptions pass the four added boxes to and from OrvCfg after the
 * inherited options, and UpdateStartupControls ties their enabled states to the heading box.
 */
#include "OrvShellOptionsPage.h"

#include "classlib/ClassRegistry.h"
#include "classlib/Graphics.h"
#include "classlib/StdCtrls.h"
#include "controls/CheckBoxEx.h"
#include "foundation/Localizer.h"
#include "timesync/OrvCfg.h"

#include <algorithm>

namespace {

// Runs while the program starts, so the frame can be created by its class name.
const bool Registered = [] {
    RegisterComponentClass<TOrvShellOptionsPageFrame>();
    return true;
}();

// Pixels at 96 dots per inch; the page scales with its dialog.
constexpr int StartGroupHeight = 240;
constexpr int InnerLeft = 16, InnerTop = 27, InnerHeight = 74;
constexpr int HeadingLeft = 24;
constexpr int BoxLeft = 16, BoxStep = 24, FirstBoxTop = 112;
constexpr int MinPageWidth = 300, MinPageHeight = 326;

} // namespace

// Built once; naming the shell page's class information as the base records this frame as a kind
// of shell page.
const TClassInfo &TOrvShellOptionsPageFrame::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TOrvShellOptionsPageFrame>(L"TOrvShellOptionsPageFrame",
                                                     TShellOptionsPageFrame::StaticClassInfo())
            .Build();
    return info;
}

TOrvShellOptionsPageFrame::TOrvShellOptionsPageFrame(TComponent *owner)
    : TShellOptionsPageFrame(owner) {
    (void)Registered;
    Localizer()->SetDesignOwnerName(L"OrvShellOptionsPageFrame");
    Constraints().SetMinWidth(MinPageWidth);
    Constraints().SetMinHeight(MinPageHeight);
    // The shell page sized itself by its client area; so does this one.
    SetClientWidth(std::max(ClientWidth(), MinPageWidth));
    // Sizes only grow to the minimums: an inherited page 280 pixels wide becomes 300, while one
    // 320 pixels wide stays as it is.
    SetClientHeight(std::max(ClientHeight(), MinPageHeight));
    // The group keeps its left margin on both sides, so with Left 8 in a 300-pixel client it is
    // 284 pixels wide.
    GroupBox1->SetBounds(GroupBox1->Left(), GroupBox1->Top(), ClientWidth() - 2 * GroupBox1->Left(),
                         StartGroupHeight);

    // "Run this program when Windows starts" heads an inner group with the two choices that
    // depend on it.
    GroupBox2 = new TGroupBox(
        this, {.Parent = GroupBox1,
               .Bounds = {InnerLeft, InnerTop, GroupBox1->Width() - 2 * InnerLeft, InnerHeight},
               .Name = L"GroupBox2"});
    // Half a text line minus one is taken as the height where the group's frame line runs, and the
    // heading box is centred on it: a 13-pixel line gives 5, so a 17-pixel box goes to 27 + 5 - 8
    // = 24.
    const int frameLine = TextExtent(GroupBox2->Font().Handle(), L"0").cy / 2 - 1;
    chkRunAtStartup->SetBounds(HeadingLeft, InnerTop + frameLine - chkRunAtStartup->Height() / 2,
                               chkRunAtStartup->Width(), chkRunAtStartup->Height());
    // Assigning replaces any click handler the box had before.
    chkRunAtStartup->OnClick = [this](TObject *) { UpdateStartupControls(); };
    chkAdjust = new TCheckBoxEx(
        this, {.Parent = GroupBox2,
               .Bounds = {12, 22, 0, 0},
               .Caption = L"&Adjust at startup and exit",
               .Name = L"chkAdjust",
               .Hint = L"Load this application, synchronize time and exit immediately after this.",
               .OnClick = [this](TObject *) { UpdateStartupControls(); }});
    chkWait = new TCheckBoxEx(this, {.Parent = GroupBox2,
                                     .Bounds = {12, 46, 0, 0},
                                     .Caption = L"&Wait for succesful adjust, until exit",
                                     .Name = L"chkWait",
                                     .Hint = L"Try to synchronize time until success, then exit."});

    int top = FirstBoxTop;
    // The three link boxes are stacked again at tops 112, 136 and 160, which leaves 184 for the
    // tray box and 208 for the splash box.
    for (TCheckBoxEx *box : {chkDesktopIcon, chkStartMenuIcon, chkQuickLaunchIcon}) {
        box->SetBounds(BoxLeft, top, box->Width(), box->Height());
        top += BoxStep;
    }
    chkTrayIcon = new TCheckBoxEx(
        this, {.Parent = GroupBox1,
               .Bounds = {BoxLeft, top, 0, 0},
               .Caption = L"Show &tray icon",
               .Name = L"chkTrayIcon",
               .Hint = L"Show application icon near the clock. Note that if you uncheck this "
                       L"option, then you'll be able to open hidden Orvix window only through "
                       L"keyboard shortcut."});
    chkShowSplash =
        new TCheckBoxEx(this, {.Parent = GroupBox1,
                               .Bounds = {BoxLeft, top + BoxStep, 0, 0},
                               .Caption = L"Show the sp&lash screen while program loads",
                               .Name = L"chkShowSplash",
                               .Hint = L"Show splash screen at program start."});
    // Anchors keep the distances they find, so they come once the places are final.
    GroupBox1->SetAnchors(akLeft | akTop | akRight);
    GroupBox2->SetAnchors(akLeft | akTop | akRight);
}

// The order matters: chkWait reads the enabled state of chkAdjust that was just set, so unticking
// run-at-startup disables both boxes even while Adjust stays ticked.
void TOrvShellOptionsPageFrame::UpdateStartupControls() {
    chkAdjust->SetEnabled(chkRunAtStartup->Checked());
    chkWait->SetEnabled(chkAdjust->Enabled() && chkAdjust->Checked());
}

// Nothing is reordered until both windows exist, which is why PageShown calls this and the
// constructor does not.
void TOrvShellOptionsPageFrame::KeepTabOrder() {
    // The inner group comes right after its heading, before the links below it.
    if (chkRunAtStartup->HandleAllocated() && GroupBox2->HandleAllocated())
        SetWindowPos(GroupBox2->Handle(), chkRunAtStartup->Handle(), 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TOrvShellOptionsPageFrame::PageShown() {
    // The shell page may tick "Run this program when Windows starts" on finding the link.
    TShellOptionsPageFrame::PageShown();
    // This comes after the base call, so the enabled states follow a tick the base may have just
    // set.
    UpdateStartupControls();
    KeepTabOrder();
}

// Without OrvCfg the four boxes keep their marks, but their enabled states still follow whatever
// the inherited load set.
void TOrvShellOptionsPageFrame::LoadOptions() {
    TShellOptionsPageFrame::LoadOptions();
    if (OrvCfg) {
        chkTrayIcon->SetChecked(OrvCfg->ShowTrayIcon);
        chkShowSplash->SetChecked(OrvCfg->ShowSplash);
        chkAdjust->SetChecked(OrvCfg->AdjustOnStartupAndExit);
        chkWait->SetChecked(OrvCfg->WaitForSuccessfulAdjust);
    }
    UpdateStartupControls();
}

void TOrvShellOptionsPageFrame::SaveOptions() {
    TShellOptionsPageFrame::SaveOptions();
    if (!OrvCfg) return;
    OrvCfg->ShowTrayIcon = chkTrayIcon->Checked();
    OrvCfg->ShowSplash = chkShowSplash->Checked();
    OrvCfg->AdjustOnStartupAndExit = chkAdjust->Checked();
    OrvCfg->WaitForSuccessfulAdjust = chkWait->Checked();
}
