#include "support/RealInput.h"

#include "classlib/SysUtils.h"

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
    GetClassNameW(GetForegroundWindow(), cls, 64);
    return text + "foreground " + WideToUtf8(cls);
}
