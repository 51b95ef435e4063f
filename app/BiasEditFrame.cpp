/*
 * Provides a frame that edits a signed offset in whole minutes within ±MaxOffsetMinutes: a sign
 * box on the left and an HH:mm time picker filling the rest. Changes from either child go through
 * Change to the frame's OnChange. The keyboard works across both parts: Right in the sign box
 * selects the picker's hours, + and - in the picker set the sign, and the picker's spin arrows
 * flip the sign while the sign box has the focus. The value is read from the picker's hour and
 * minute with the sign box's sign applied.
 */
#include "BiasEditFrame.h"

#include "app/AdjustResultsText.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The sign box is as wide as the editor is high.
constexpr int DefaultWidth = 115, DefaultHeight = 21;

} // namespace

const TClassInfo &TBiasEditFrame::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TBiasEditFrame>(L"TBiasEditFrame", TFrame::StaticClassInfo()).Build();
    return info;
}

TBiasEditFrame::TBiasEditFrame(TComponent *owner) : TFrame(owner) {
    // The sign box is a DefaultHeight square at the left, leaving 94 px of the default width for
    // the picker.
    SetBounds(0, 0, DefaultWidth, DefaultHeight);
    SignBox = new TOffsetSignBox(this);
    SignBox->SetName(L"SignBox");
    SignBox->SetBounds(0, 0, DefaultHeight, DefaultHeight);
    SignBox->SetAnchors(akLeft | akTop | akBottom);
    SignBox->OnChange = [this](TObject *) { Change(); };
    SignBox->OnKeyDown = [this](TObject *, TKeyEventArgs &args) {
        // Only an unmodified Right arrow moves on. Zeroing the key stops the sign box from
        // handling it as well.
        if (args.Key != VK_RIGHT || args.Shift != 0) return;
        SelectHours();
        args.Key = 0;
    };
    SignBox->SetParent(this);
    TimePicker = new TMyDateTimePicker(this);
    TimePicker->SetName(L"TimePicker");
    TimePicker->SetKind(dtkTime);
    TimePicker->SetDateMode(dmUpDown);
    TimePicker->SetFormat(L"HH:mm");
    TimePicker->SetBounds(DefaultHeight, 0, DefaultWidth - DefaultHeight, DefaultHeight);
    TimePicker->SetAnchors(akLeft | akTop | akRight | akBottom);
    TimePicker->SetTabStop(true);
    TimePicker->OnChange = [this](TObject *) { Change(); };
    TimePicker->OnKeyDown = [this](TObject *, TKeyEventArgs &args) { PickerKeyDown(args); };
    TimePicker->AddMessageHook(TMessageHook(this, &TBiasEditFrame::PickerHook));
    TimePicker->SetParent(this);
    // Starts at a positive zero.
    SetMinutes(0);
}

TBiasEditFrame::TBiasEditFrame(TComponent *owner, const TBiasEditFrameArgs &args)
    : TBiasEditFrame(owner) {
    ApplyControlArgs(*this, args);
    SignBox->SetHint(args.Hint);
    TimePicker->SetHint(args.Hint);
    SetMinutes(args.Minutes);
    // OnChange is assigned after SetMinutes, so if setting the value raises the children's change
    // events, no caller handler sees the initial value.
    OnChange = args.OnChange;
    if (args.Parent) SetParent(args.Parent);
}

int TBiasEditFrame::GetMinutes() const {
    int hour, min, sec, msec;
    // The picker's date part is ignored. For example, 01:30 with a negative sign gives -90.
    DecodeTime(TimePicker->DateTime(), hour, min, sec, msec);
    const int minutes = hour * 60 + min;
    return Positive() ? minutes : -minutes;
}

void TBiasEditFrame::SetMinutes(int minutes) {
    // For example, 2000 becomes 1439, shown as 23:59 positive, and -90 shows 01:30 with a negative
    // sign. Zero counts as positive. floor keeps the picker's date part and replaces only the
    // time.
    const int offset = std::clamp(minutes, -MaxOffsetMinutes, MaxOffsetMinutes);
    const int size = std::abs(offset);
    SignBox->SetPositive(offset >= 0);
    TimePicker->SetDateTime(std::floor(TimePicker->DateTime()) +
                            EncodeTime(size / 60, size % 60, 0, 0));
}

void TBiasEditFrame::Change() {
    if (OnChange) OnChange(this);
}

void TBiasEditFrame::EnabledChanged() {
    SignBox->SetEnabled(Enabled());
    TimePicker->SetEnabled(Enabled());
}

// The frame takes the focus for its sign.
LRESULT TBiasEditFrame::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // The message is answered here without default handling, so the frame itself keeps no focus.
    if (msg == WM_SETFOCUS) {
        SignBox->SetFocus();
        return 0;
    }
    return TFrame::WndProc(msg, wp, lp);
}

void TBiasEditFrame::PickerHook(TObject *, TMessage &message, bool &handled) {
    // Reacts only to the up-down notification of the picker's spin arrows while the sign box has
    // the focus, so the arrows flip the sign instead of changing the hours.
    if (message.Msg != WM_NOTIFY ||
        reinterpret_cast<NMHDR *>(message.LParam)->code != UDN_DELTAPOS ||
        GetFocus() != SignBox->Handle())
        return;
    SignBox->ChooseSign(!SignBox->Positive());
    message.Result = 1; // the picker's fields stay
    handled = true;
}

// The picker that gets the focus by a call keeps no field selected on some systems: a click on
// the hours selects them everywhere.
void TBiasEditFrame::SelectHours() {
    // Half a digit's width plus 3 px from the left edge, vertically centred, lands on the hours,
    // which come first in HH:mm.
    const LPARAM at = MAKELPARAM(TextExtent(TimePicker->Font().Handle(), L"0").cx / 2 + 3,
                                 TimePicker->Height() / 2);
    SendMessageW(TimePicker->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(TimePicker->Handle(), WM_LBUTTONUP, 0, at);
}

void TBiasEditFrame::PickerKeyDown(TKeyEventArgs &args) {
    if (args.Key != VK_ADD && args.Key != VK_SUBTRACT) return;
    // + chooses positive and - chooses negative. Zeroing the key keeps the picker from acting on
    // it too.
    SignBox->ChooseSign(args.Key == VK_ADD);
    args.Key = 0;
}
