#include "support/RealInput.h"

#include "classlib/Application.h"
#include "classlib/SysUtils.h"
#include "support/RunProgram.h"

#include <iterator>

std::string HeldKeysText(std::initializer_list<int> keys) {
    std::string text;
    auto add = [&](int vk) {
        text += std::to_string(vk) + ":" + std::to_string(GetAsyncKeyState(vk)) + " ";
    };
    for (int vk : {VK_LWIN, VK_RWIN, VK_SHIFT, VK_CONTROL, VK_MENU})
        add(vk);
    for (int vk : keys)
        add(vk);
    wchar_t cls[64] = L"";
    GetClassNameW(GetForegroundWindow(), cls, static_cast<int>(std::size(cls)));
    return text + "foreground " + WideToUtf8(cls);
}

bool PressHostKeys(HWND focus, const std::wstring &keys, const std::function<bool()> &arrived) {
    // Wine names the X window behind each of its top-level windows. One that cannot take the
    // focus just now still gets the keys pressed, wherever the focus is.
    const auto xWindow = reinterpret_cast<UINT_PTR>(GetPropW(focus, L"__wine_x11_whole_window"));
    std::wstring command = L"start.exe /wait /unix /bin/sh -c \"";
    if (xWindow) command += L"xdotool windowfocus " + std::to_wstring(xWindow) + L" 2>/dev/null; ";
    command += L"xdotool key " + keys + L"\"";
    SetForegroundWindow(focus);
    const HWND root = GetAncestor(focus, GA_ROOT);
    if (Application->WaitUntil([&] { return GetForegroundWindow() == root; }, 5000).Kind !=
        TWaitResult::Stopped)
        return false;
    if (RunServingMessages(command, 10000) != 0) return false;
    return Application->WaitUntil(arrived, 5000).Kind == TWaitResult::Stopped;
}
