/*
 * Answers message dialogs from a repeating 50 ms timer. On each tick, Answer takes every visible
 * TMessageForm not yet tagged 1, tags it, records the caption of its "Message" label in a static
 * list, and posts a click to its first TButton component. A new catcher clears that shared list.
 */
#include "MessageCatcher.h"

#include "classlib/Application.h"
#include "classlib/Dialogs.h"
#include "classlib/StdCtrls.h"

namespace {

std::vector<std::wstring> &Seen() {
    static std::vector<std::wstring> seen;
    return seen;
}

void Answer() {
    for (int i = 0; i < Screen->FormCount(); ++i) {
        auto *form = dynamic_cast<TMessageForm *>(Screen->Forms(i));
        if (!form || !form->Visible() || form->Tag() == 1) continue;
        form->SetTag(1); // answered
        auto *text = dynamic_cast<TLabel *>(form->FindComponent(L"Message"));
        Seen().push_back(text ? text->Caption() : L"");
        for (int c = 0; c < form->ComponentCount(); ++c)
            if (auto *button = dynamic_cast<TButton *>(form->Components(c))) {
                PostMessageW(button->Handle(), BM_CLICK, 0, 0);
                break;
            }
    }
}

} // namespace

TMessageCatcher::TMessageCatcher() {
    Seen().clear();
    FTimers.StartRepeatingTimer(50, Answer);
}

const std::vector<std::wstring> &TMessageCatcher::Texts() const {
    return Seen();
}
