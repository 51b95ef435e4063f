#include "support/RealInput.h"

#include "classlib/Application.h"
#include "classlib/SysUtils.h"
#include "support/RunProgram.h"

#include <iterator>

TRealInputLock::TRealInputLock() : FMutex(CreateMutexW(nullptr, FALSE, L"OrvixTestsRealInput")) {
    if (!FMutex) return;
    const DWORD r = WaitForSingleObject(FMutex.Get(), 60000);
    // An abandoned mutex (a test program that died holding it) is ours all the same.
    FOwned = r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
}

TRealInputLock::~TRealInputLock() {
    if (FOwned) ReleaseMutex(FMutex.Get());
}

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

bool PressHostKeys(HWND focus, const std::wstring &keys, const std::function<bool()> &arrived,
                   int attempts) {
    TRealInputLock keyboard;
    // Wine names the X window behind each of its top-level windows. One that cannot take the
    // focus just now still gets the keys pressed, wherever the focus is.
    const auto xWindow = reinterpret_cast<UINT_PTR>(GetPropW(focus, L"__wine_x11_whole_window"));
    std::wstring command = L"start.exe /wait /unix /bin/sh -c \"";
    if (xWindow) command += L"xdotool windowfocus " + std::to_wstring(xWindow) + L" 2>/dev/null; ";
    command += L"xdotool key " + keys + L"\"";
    for (int attempt = 0; attempt < attempts; ++attempt) {
        SetForegroundWindow(focus);
        Application->WaitUntil([] { return false; }, 100);
        if (RunServingMessages(command, 10000) != 0) return false;
        if (Application->WaitUntil(arrived, 2000).Kind == TWaitResult::Stopped) return true;
    }
    return false;
}
