/*
 * Base behaviour of options page frames: a fixed font and their own localizer are set at
 * construction, the frame is scaled after loading, and the help topic is read from the hint.
 */
#include "OptionsPage.h"

#include "controls/FormFunctions.h"
#include "foundation/Localizer.h"

const wchar_t *const OptionsDialogHelpTopic = L"!App.Dialogs.Options";

std::wstring ShortHintOf(const std::wstring &hint) {
    // find returns npos when the hint has no bar, and substr(0, npos) then keeps the whole hint.
    return hint.substr(0, hint.find(L'|'));
}

const TClassInfo &TOptionsPageFrame::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TOptionsPageFrame>(L"TOptionsPageFrame", TFrame::StaticClassInfo())
            .Build();
    return info;
}

TOptionsPageFrame::TOptionsPageFrame(TComponent *owner) : TFrame(owner) {
    SetParentFont(false);
    Font().SetName(L"Tahoma");
    Font().SetSize(8, 96);
    SetTabStop(true);
    FLocalizer = new TNewLocalizer(this);
    FLocalizer->SetName(L"NewLocalizer2");
    FLocalizer->SetForceFrameSave(true);
}

void TOptionsPageFrame::Loaded() {
    TFrame::Loaded();
    ScaleFrameToOwnerForm(this);
}

std::wstring TOptionsPageFrame::GetHelpTopic() {
    const std::wstring &hint = Hint();
    size_t bar = hint.find(L'|');
    // "Fonts|Topics.Fonts" gives "Topics.Fonts"; "Fonts|" and "Fonts" both give an empty topic and
    // so the default.
    std::wstring topic = bar == std::wstring::npos ? std::wstring() : hint.substr(bar + 1);
    return topic.empty() ? OptionsDialogHelpTopic : topic;
}

bool TOptionsPageFrame::CanCloseDialog(int, bool &) {
    // Lets every close through and leaves showThisPage as it was.
    return true;
}
