// Windows of controls/: the message dialogs, the open dialog and a form of the small controls.
#include "Screenshots.h"

#include "PictureForm.h"

#include "app/SyncReports.h"
#include "classlib/DialogLayout.h"
#include "classlib/Edits.h"
#include "controls/CheckBoxEx.h"
#include "controls/DialogsEx.h"
#include "controls/GroupBoxEx.h"
#include "controls/LabelEx.h"
#include "controls/ImageListUtils.h"
#include "controls/MenusEx.h"
#include "controls/MyActions.h"
#include "controls/MyButtons.h"
#include "controls/MyIcons.h"
#include "controls/MyPanel.h"
#include "controls/MyStaticText.h"
#include "controls/OpenDialogEx.h"
#include "controls/URLLabel.h"
#include "controls/WebLinks.h"
#include "foundation/LanguageConsts.h"
#include "foundation/LanguageFile.h"
#include "foundation/Localizer.h"
#include "foundation/StrUtilsEx.h"

#include <algorithm>
#include <vector>

namespace {

// The two zeros are passed through unchanged. Only the shots named for a don't-ask or don't-show
// box pass a non-empty dialog id; the plain warning and error pass an empty one.
std::unique_ptr<TComponent> ShownDialog(const std::wstring &text, TMsgDlgType type,
                                        TMsgDlgButtons buttons, const std::wstring &dialogId) {
    return Shown(CreateMessageDialogEx(text, type, buttons, 0, 0, dialogId));
}

// One string holds a key before '=' and the English text after it, which is filter pairs of
// description and pattern separated by '|'. The same constant is both registered and looked up, so
// the key and the text cannot drift apart.
const wchar_t *const LanguageFilesFilter =
    L"Screenshots.LanguageFiles=Language files (*.lng)|*.lng|All files (*.*)|*.*";
// Written into the template with the program's constants (-dumpconstants).
const bool Registered = [] {
    // This lambda runs once, during this file's static initialization, and the bool only exists to
    // give it a place to run. The filter is therefore registered before any shot is taken or the
    // constants are dumped.
    RegisterLanguageConstants({LanguageFilesFilter});
    return true;
}();

// The dialog is a local, so nothing is left for the caller to own, and the function always returns
// nullptr. The two open-dialog shots differ only in placesBar.
std::nullptr_t ShownOpenDialog(bool placesBar) {
    TOpenDialogEx dialog(nullptr);
    dialog.ShowPlacesBar = placesBar;
    dialog.Filter = GetLocalizedText(LanguageFilesFilter);
    dialog.InitialDir = GetExeFolder();
    dialog.Execute();
    return nullptr;
}

// The small controls together, translated through the form's localizer.
class TControlsForm : public TPictureForm {
public:
    // Unlike the other forms, this one places its controls in pixels with RECTs inside a fixed 380
    // by 238 client area, not in dialog units.
    explicit TControlsForm(TComponent *owner) : TPictureForm(owner) {
        SetName(L"ControlsForm");
        SetCaption(L"Controls");
        SetBorderStyle(bsDialog);
        SetPosition(poScreenCenter);
        SetClientWidth(380);
        SetClientHeight(238);
        (new TNewLocalizer(this))->SetName(L"Localizer");

        // The group box spans x 10 to 370. The coordinates of its children, such as {12, 24}, are
        // relative to the group box because it is their parent.
        auto *group = Add<TGroupBoxEx>(this, L"grpServer", L"Time server", {10, 8, 360, 84});
        auto *lblHost = Add<TLabelEx>(group, L"lblHost", L"Host:", {12, 24, 0, 0});
        auto *host = Add<TMyStaticText>(group, L"", L"time.nist.gov", {110, 24, 200, 17});
        host->Font().SetStyle(fsBold);
        Pair(lblHost, host);
        auto *lblLog = Add<TLabelEx>(group, L"lblLog", L"Log file:", {12, 52, 0, 0});
        // This label has a fixed size of 236 by 15 and AutoSize off, so the long path cannot widen
        // it. SetShowPath is applied to that fixed width.
        auto *path =
            Add<TLabelEx>(group, L"", L"C:\\Program Files\\Orvix\\Logs\\Synchronization\\orvix.log",
                          {110, 52, 236, 15});
        path->SetAutoSize(false);
        path->SetShowPath(true);
        Pair(lblLog, path);

        // Add returns the typed control, which lets SetChecked be chained onto the call.
        Add<TCheckBoxEx>(this, L"chkAutoSync", L"&Synchronize the clock automatically",
                         {12, 104, 0, 0})
            ->SetChecked(true);
        Add<TCheckBoxEx>(this, L"chkLog", L"&Write a log file", {12, 128, 0, 0});
        auto *status =
            Add<TMyPanel>(this, L"pnlStatus", L"Local clock inaccuracy: 12 ms", {10, 158, 360, 30});
        status->SetBevelOuter(bvLowered);

        // The buttons are 75 wide. OK spans 214 to 289, then a 6-pixel gap, and Cancel spans 295
        // to 370, leaving 10 pixels before the right edge at 380, the same as the group box's left
        // margin.
        auto *ok = Add<TButton>(this, L"btnOK", L"OK", {214, 202, 75, 25});
        ok->SetDefault(true);
        ok->SetModalResult(mrOk);
        auto *cancel = Add<TButton>(this, L"btnCancel", L"Cancel", {295, 202, 75, 25});
        cancel->SetCancel(true);
        cancel->SetModalResult(mrCancel);
    }

private:
    // Width or height 0 leaves the control's own size.
    template <class T>
    T *Add(TWinControl *parent, const wchar_t *name, const wchar_t *caption, RECT bounds) {
        auto *control = new T(this);
        control->SetName(name);
        control->SetParent(parent);
        control->SetCaption(caption);
        // RECT is reused here: right holds the width and bottom the height, not the far edges. A 0
        // in either is replaced by Width() or Height() read after the parent and caption are set,
        // so {12, 24, 0, 0} keeps the control's own size.
        control->SetBounds(bounds.left, bounds.top, bounds.right ? bounds.right : control->Width(),
                           bounds.bottom ? bounds.bottom : control->Height());
        return control;
    }
};

const TWindowShot Controls(L"controls", [] { return ShownForm<TControlsForm>(); });

// Action buttons with images from their actions (one disabled, one latched), a link label, and
// an edit with its drop-down button.
class TButtonsForm : public TForm {
public:
    explicit TButtonsForm(TComponent *owner) : TForm(owner) {
        SetName(L"ButtonsForm");
        SetCaption(L"Buttons");
        SetBorderStyle(bsDialog);
        SetPosition(poScreenCenter);
        SetClientWidth(556);
        SetClientHeight(112);
        (new TNewLocalizer(this))->SetName(L"Localizer");
        auto *images = new TNewImageList(this);
        // The lower-cased resource names ("sync", "options", "homepage") become the image titles.
        // The actions below refer to their images by exactly these titles.
        for (const wchar_t *name : {L"SYNC", L"OPTIONS", L"HOMEPAGE"}) {
            auto icon = std::make_unique<TMyIcon>();
            icon->LoadFromResource(GetModuleHandleW(nullptr), name, true);
            TImageListItem *item = images->Images().Add();
            item->SetTitle(LowerCase(name));
            item->Picture().SetGraphic(std::move(icon));
        }
        auto *actions = new TActionList(this);
        actions->SetImages(images);
        struct {
            const wchar_t *Name, *Caption, *Image;
        } made[] = {{L"actSync", L"&Synchronize", L"sync"},
                    {L"actOptions", L"&Options...", L"options"},
                    {L"actWebSite", L"&Web site", L"homepage"},
                    {L"actClose", L"Close", L""}};
        // The buttons sit at x = 8 + i·136, which is 8, 144, 280 and 416. Each is 130 wide,
        // leaving a 6-pixel gap. Options (i 1) is the only disabled one, and Web site (i 2) is the
        // only one allowed down and set down. Close has an empty image name.
        for (int i = 0; i < 4; ++i) {
            auto *action = new TMyAction(this);
            action->SetName(made[i].Name);
            action->SetActionList(actions);
            action->SetCaption(made[i].Caption);
            action->SetImageName(made[i].Image);
            action->OnExecute = [](TObject *) {};
            action->SetEnabled(i != 1);
            auto *button = new TMyActionBitBtn(this, {.Parent = this,
                                                      .Bounds = {8 + i * 136, 8, 130, 28},
                                                      .Action = action,
                                                      .AllowDown = i == 2});
            button->SetDown(i == 2);
            FButtons.push_back(button);
        }
        // The drop-down button is given the edit as its DropDownControl, AutoPosition on, and
        // zeros for everything in Bounds except its height of 22.
        auto *edit = new TEdit(this, {.Parent = this, .Bounds = {8, 48, 120, 22}, .Text = L"5"});
        auto *menu = new TPopupMenu(this);
        new TDropDownButton(this, {.Parent = this,
                                   .Bounds = {0, 0, 0, 22},
                                   .DropDownMenu = menu,
                                   .DropDownControl = edit,
                                   .AutoPosition = true});
        new TURLLabel(this, {.Parent = this,
                             .Bounds = {8, 84},
                             .Caption = L"Pelmora Software",
                             .Name = L"lnkMaker",
                             .URL = L"http://pelmora.test/"});
    }

protected:
    // A translation's longer captions widen their buttons, and the window with them. The
    // buttons keep the size they were built with, which the form scaled.
    void DoShow() override {
        // Starts from the first button's left edge and lays the buttons out again in order. Each
        // button only grows, to max(current width, the caption's width), and the next one starts
        // after a scaled gap of 6. If ScaleDesigned leaves 6 and 2 unchanged and no caption is
        // wider, left ends at 552, and max(556, 554) keeps the client width at 556.
        int left = FButtons.front()->Left();
        for (TMyActionBitBtn *button : FButtons) {
            button->SetBounds(left, button->Top(),
                              std::max(button->Width(), ButtonWidthForCaption(*button)),
                              button->Height());
            left += button->Width() + ScaleDesigned(6);
        }
        SetClientWidth(std::max(ClientWidth(), left + ScaleDesigned(2)));
        // The base DoShow runs only after the buttons and the window have been resized.
        TForm::DoShow();
    }

private:
    // The buttons in creation order; front() is the Synchronize button, and its left edge anchors
    // the layout.
    std::vector<TMyActionBitBtn *> FButtons;
};

const TWindowShot Buttons(L"buttons", [] { return ShownForm<TButtonsForm>(); });

// The warning takes its text from NoAnswerMessage, while the other three messages take theirs from
// GetLocalizedText.
const TWindowShot Warning(L"message-warning", [] {
    return ShownDialog(NoAnswerMessage(), mtWarning, MsgDlgBtn(mbOK), L"");
});
const TWindowShot Error(L"message-error", [] {
    return ShownDialog(GetLocalizedText(URLFailedLaunch), mtError, MsgDlgBtn(mbOK), L"");
});
// The removed file name is substituted into the localized text. The Yes/No buttons are passed as
// mbYesNo directly instead of through MsgDlgBtn.
const TWindowShot DontAsk(L"message-dont-ask", [] {
    return ShownDialog(SubstituteS(GetLocalizedText(RemoveReopenItemText), L"C:\\Time.log"),
                       mtConfirmation, mbYesNo, L"RemoveReopenItem");
});
const TWindowShot DontShow(L"message-dont-show", [] {
    return ShownDialog(GetLocalizedText(SNoAdjustNeeded), mtInformation, MsgDlgBtn(mbOK),
                       L"NoAdjustNeeded");
});

const TWindowShot OpenDialog(L"open-dialog", [] { return ShownOpenDialog(true); });
const TWindowShot OpenDialogPlain(L"open-dialog-no-places-bar",
                                  [] { return ShownOpenDialog(false); });

} // namespace
