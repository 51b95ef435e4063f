// The program's icon in the notification area: kept there across shell restarts, its mouse
// notifications turned into events and menus, and the shell's notification balloons with a
// time-out of our own.
#pragma once

#include "classlib/Component.h"
#include "classlib/Controls.h"
#include "classlib/HiddenWindow.h"
#include "classlib/ImageList.h"
#include "classlib/Menus.h"
#include "controls/MyIcons.h"

#include <windows.h>

#include <shellapi.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TCustomForm;

// The message id of the icon's mouse notifications to its window.
constexpr UINT WM_TRAYNOTIFY = WM_USER + 1;

// The registered "TaskbarCreated" message the shell broadcasts when it starts again (0 on a
// shell before 4.70).
UINT TaskbarCreatedMessage();
// Characters of the icon's tip: 127 on shell 5.0 and later, else 63.
int TrayTipLength();
// Notification balloons need shell 5.0 or later.
bool BalloonsSupported();

// The notification area inside the taskbar, and the clock inside it (none when the shell has
// no such windows).
HWND GetNotifyAreaWindow();
HWND GetTrayClockWindow();

// Copies text into a fixed field of the shell's records: at most maxChars characters and never
// more than the field holds with its terminating zero. A cut never splits a surrogate pair.
void CopyToNotifyField(wchar_t *field, size_t fieldChars, const std::wstring &text,
                       size_t maxChars);

// Icon kinds of ShowBalloon.
enum TTrayBalloonKind { tbkNone, tbkWarning, tbkError, tbkInfo };

// A test of a form's class for TTrayIcon::SetFormClasses: IsFormOf<TMyForm>.
using TFormClassTest = bool (*)(const TCustomForm *form);
template <class T> bool IsFormOf(const TCustomForm *form) {
    return dynamic_cast<const T *>(form) != nullptr;
}

// A click on the icon before it shows a menu or fires OnClick; Handled stops both.
using TTrayBeforeClickEvent =
    std::function<void(TObject *Sender, TMouseButton Button, int X, int Y, bool &Handled)>;
using TTrayBalloonClickEvent = std::function<void(TObject *Sender, int BalloonId)>;

// One icon in the notification area. It is put there when loading ends (the owner form's
// FinishLoad, or EndLoading of an icon made at run time) while Active. Published: Active, Hint,
// DisableIfForms, DblClickDefault, ImageIndex.
class TTrayIcon : public TComponent {
    DECLARE_CLASS_INFO
public:
    explicit TTrayIcon(TComponent *owner);
    ~TTrayIcon() override;

    // The window that receives the shell's notifications (a hidden top-level window, so that
    // the "TaskbarCreated" and display-change broadcasts reach it).
    HWND Handle() const { return FWindow->Handle(); }

    bool Active() const { return FActive; }
    void SetActive(bool value);
    // The shown icon; a change of it updates the notification area.
    TMyIcon &Icon() { return FIcon; }
    // The tip text, cut to TrayTipLength.
    const std::wstring &Hint() const { return FHint; }
    void SetHint(const std::wstring &value);
    // The menus of a right and of a left click.
    TPopupMenu *PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu *value);
    TPopupMenu *LeftPopupMenu() const { return FLeftPopupMenu; }
    void SetLeftPopupMenu(TPopupMenu *value);
    // While another form of the program is open, a click shows no menu but brings that form up.
    bool DisableIfForms() const { return FDisableIfForms; }
    void SetDisableIfForms(bool value) { FDisableIfForms = value; }
    // A double click runs the default item of PopupMenu.
    bool DblClickDefault() const { return FDblClickDefault; }
    void SetDblClickDefault(bool value) { FDblClickDefault = value; }
    // With Images set the icon is that list's image ImageIndex (-1: no image).
    TCustomImageList *Images() const { return FImagesLink.Images(); }
    void SetImages(TCustomImageList *value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    // Forms of these classes do not count as another open form (the owner's main window, the
    // help window, the balloon window).
    void SetFormClasses(std::vector<TFormClassTest> classes) { FFormClasses = std::move(classes); }

    // The program's icon group resource (empty: "MAINICON") with all its images; a resource
    // that cannot be loaded leaves the icon as it was.
    void LoadIconResource(const std::wstring &name = L"");

    // A notification balloon over the icon, hidden after timeOutSeconds whatever the shell
    // does; nothing while inactive or without balloon support. Empty texts hide the balloon.
    void ShowBalloon(const std::wstring &text, const std::wstring &title, TTrayBalloonKind kind,
                     int timeOutSeconds, int id);
    void HideBalloon();
    bool BalloonVisible() const { return FBalloonVisible; }
    int LastBalloonId() const { return FLastBalloonId; }

    // True when a visible form of the program that is none of the form classes exists; that
    // form is brought to the foreground.
    bool ActivateOpenForm();

    TNotifyHandler OnClick;
    TNotifyHandler OnDblClick;
    TMouseEvent OnMouseDown, OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TTrayBeforeClickEvent OnBeforeClick;
    TTrayBalloonClickEvent OnBalloonClick;

protected:
    // The record of every icon call: this icon, its callback message, its tip and, withIcon,
    // its image.
    virtual void FillIconData(NOTIFYICONDATAW &data, bool withIcon);
    // The hidden window's messages; true when handled.
    virtual bool WndProc(UINT msg, WPARAM wp, LPARAM lp, LRESULT &result);
    virtual void DblClick();
    virtual void Click(TMouseButton button, int x, int y);
    virtual void MouseDown(TMouseButton button, int x, int y);
    virtual void MouseUp(TMouseButton button, int x, int y);
    virtual void MouseMove(int x, int y);
    virtual void LoadImageListIcon();
    virtual void BalloonClick();
    // The one call into the shell; tests look at the records here.
    virtual bool NotifyShell(DWORD message, NOTIFYICONDATAW &data);

    void Loaded() override;
    void Notification(TComponent *component, TOperation operation) override;

private:
    void FillHeader(NOTIFYICONDATAW &data) const;
    bool Add();
    bool Delete();
    void Modify(bool withIcon);
    bool ShellCallsAllowed() const;
    void IconChanged();
    void TrayNotify(UINT mouseMessage);
    // Shows the menu of a click; true when the click counts as handled.
    bool TryPopupMenu(TMouseButton button, int x, int y);
    void SetMenu(TPopupMenu *&field, TPopupMenu *value);

    std::unique_ptr<THiddenWindow> FWindow;
    bool FActive = true;
    TMyIcon FIcon;
    bool FLoadingImageListIcon = false;
    std::wstring FHint;
    TPopupMenu *FPopupMenu = nullptr;
    TPopupMenu *FLeftPopupMenu = nullptr;
    bool FDisableIfForms = false;
    bool FDblClickDefault = true;
    TChangeLink FImagesLink;
    int FImageIndex = -1;
    std::vector<TFormClassTest> FFormClasses;
    int FPopupDepth = 0;
    bool FBalloonVisible = false;
    int FLastBalloonId = 0;
    // Timers of the window (0: none): the balloon's own time-out, and the refresh that puts the
    // icon back on a shell that does not say when it starts again.
    UINT_PTR FBalloonTimer = 0;
    UINT_PTR FRefreshTimer = 0;
};
