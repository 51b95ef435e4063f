#include "Hints.h"

#include "classlib/Application.h"
#include "classlib/SysUtils.h"

#include <commctrl.h>

namespace {

HWND TipWindow = nullptr;

// A tool identified by the control's window: the tool tip shows it when a relayed mouse
// message is for that window.
TOOLINFOW ToolOf(HWND control) {
    TOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.uFlags = TTF_IDISHWND;
    info.hwnd = Application->Handle();
    info.uId = reinterpret_cast<UINT_PTR>(control);
    return info;
}

HWND TipWindowNeeded() {
    if (TipWindow && IsWindow(TipWindow)) return TipWindow;
    // Owned by the application window: no taskbar button, gone with the application.
    TipWindow = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Application->Handle(),
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!TipWindow) RaiseLastOSError();
    // Long hints wrap, and line breaks in a hint break its lines.
    SendMessageW(TipWindow, TTM_SETMAXTIPWIDTH, 0, GetSystemMetrics(SM_CXSCREEN) / 3);
    Application->AddTooltipRelay(TipWindow);
    return TipWindow;
}

bool HasTool(HWND tip, HWND control) {
    TOOLINFOW info = ToolOf(control);
    return SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)) != 0;
}

} // namespace

bool SetHintTool(HWND control, const std::wstring &text) {
    if (text.empty()) {
        RemoveHintTool(control);
        return false;
    }
    HWND tip = TipWindowNeeded();
    TOOLINFOW info = ToolOf(control);
    info.lpszText = const_cast<wchar_t *>(text.c_str());
    if (HasTool(tip, control))
        SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
    else if (!SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)))
        return false;
    return true;
}

void RemoveHintTool(HWND control) noexcept {
    if (!TipWindow || !IsWindow(TipWindow)) return;
    TOOLINFOW info = ToolOf(control);
    SendMessageW(TipWindow, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

HWND HintToolTipWindow() {
    return TipWindow && IsWindow(TipWindow) ? TipWindow : nullptr;
}

std::wstring HintToolText(HWND control) {
    HWND tip = HintToolTipWindow();
    if (!tip || !HasTool(tip, control)) return {};
    // Older tool tips ignore the buffer size and copy up to 1024 characters: give them that.
    std::wstring text(1024, L'\0');
    TOOLINFOW info = ToolOf(control);
    info.lpszText = text.data();
    SendMessageW(tip, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&info));
    text.resize(wcsnlen(text.c_str(), text.size()));
    return text;
}
