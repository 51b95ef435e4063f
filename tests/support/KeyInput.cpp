/*
 * Presses real keys through the system input queue and confirms that they arrive. TKeyWatch hooks
 * a control's messages for as long as it lives and records the virtual keys that go down and come
 * up. PressKeyOn brings the control's root window to the foreground, gives the control the focus,
 * builds the key events, sends them, and waits until the watch has seen the key come up. The
 * control must outlive any watch, because the watch's destructor removes its hook from that
 * control.
 */
#include "support/KeyInput.h"

#include "classlib/Application.h"

#include <algorithm>

TKeyWatch::TKeyWatch(TWinControl *control) : FControl(control) {
    FControl->AddMessageHook(TMessageHook(this, &TKeyWatch::Hook));
}

TKeyWatch::~TKeyWatch() {
    FControl->RemoveMessageHook(TMessageHook(this, &TKeyWatch::Hook));
}

bool TKeyWatch::WentDown(WORD key) const {
    return std::find(Down.begin(), Down.end(), key) != Down.end();
}

bool TKeyWatch::WentUp(WORD key) const {
    return std::find(Up.begin(), Up.end(), key) != Up.end();
}

// For these four messages WParam is the virtual-key code, and handled is left untouched so the
// control still acts on the key. Any other message fails both tests and is ignored.
void TKeyWatch::Hook(TObject *, TMessage &message, bool &) {
    const auto key = static_cast<WORD>(message.WParam);
    if (message.Msg == WM_KEYDOWN || message.Msg == WM_SYSKEYDOWN) Down.push_back(key);
    if (message.Msg == WM_KEYUP || message.Msg == WM_SYSKEYUP) Up.push_back(key);
}

bool PressKeyOn(TWinControl *control, WORD key, bool shift) {
    const HWND root = GetAncestor(control->Handle(), GA_ROOT);
    SetForegroundWindow(root);
    // The wait counts as a success only when it ends as Stopped within 5000 ms. Any other outcome
    // means the form never took the foreground.
    if (Application->WaitUntil([&] { return GetForegroundWindow() == root; }, 5000).Kind !=
        TWaitResult::Stopped)
        return false;
    control->SetFocus();
    // SetFocus can fail without any sign, so the focus is read back before any key is sent.
    if (GetFocus() != control->Handle()) return false;
    std::vector<INPUT> keys;
    auto add = [&](WORD vk, bool up) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        keys.push_back(in);
    };
    // Shift goes down before the key and comes up after it, which makes four events with Shift and
    // two without.
    if (shift) add(VK_SHIFT, false);
    add(key, false);
    add(key, true);
    if (shift) add(VK_SHIFT, true);
    // The watch hooks in before SendInput so that the key-up cannot arrive before anything records
    // it.
    TKeyWatch watch(control);
    // SendInput returns how many events it inserted. Fewer than were asked for means the input was
    // blocked.
    if (SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT)) != keys.size())
        return false;
    return Application->WaitUntil([&] { return watch.WentUp(key); }, 10000).Kind ==
           TWaitResult::Stopped;
}
