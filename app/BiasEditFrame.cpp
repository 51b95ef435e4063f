#include "BiasEditFrame.h"

#include "app/AdjustResultsText.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace {

// Posted after a spin button was pressed: by then the picker has told whether it changed a
// field.
constexpr UINT CM_SPINPRESSED = WM_APP + 0x111;

} // namespace

const TClassInfo &TBiasEditFrame::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TBiasEditFrame>(L"TBiasEditFrame", TMyDateTimePicker::StaticClassInfo())
            .Build();
    return info;
}

TBiasEditFrame::TBiasEditFrame(TComponent *owner) : TMyDateTimePicker(owner) {
    SetKind(dtkTime);
    SetDateMode(dmUpDown);
    SetFormat(L"XHH:mm");
    SetBounds(Left(), Top(), 115, 21);
    SetMinutes(0);
}

TBiasEditFrame::TBiasEditFrame(TComponent *owner, const TBiasEditFrameArgs &args)
    : TBiasEditFrame(owner) {
    ApplyControlArgs(*this, args);
    SetMinutes(args.Minutes);
    OnChange = args.OnChange;
    if (args.Parent) SetParent(args.Parent);
}

int TBiasEditFrame::GetMinutes() const {
    int hour, min, sec, msec;
    DecodeTime(DateTime(), hour, min, sec, msec);
    const int minutes = hour * 60 + min;
    return FPositive ? minutes : -minutes;
}

void TBiasEditFrame::SetMinutes(int minutes) {
    const int offset = std::clamp(minutes, -MaxOffsetMinutes, MaxOffsetMinutes);
    const int size = std::abs(offset);
    FPositive = offset >= 0;
    SetDateTime(std::floor(DateTime()) + EncodeTime(size / 60, size % 60, 0, 0));
    Invalidate();
}

void TBiasEditFrame::SetSign(bool positive) {
    FPositive = positive;
    Invalidate();
    Change();
}

void TBiasEditFrame::SignKey(int key) {
    switch (key) {
    case VK_END:
    case VK_SUBTRACT:
        SetSign(false);
        break;
    case VK_HOME:
    case VK_ADD:
        SetSign(true);
        break;
    case VK_UP:
    case VK_DOWN:
        SetSign(!FPositive);
        break;
    default:
        break;
    }
}

void TBiasEditFrame::Change() {
    FValueChanged = true;
    TMyDateTimePicker::Change();
}

LRESULT TBiasEditFrame::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case CN_NOTIFY:
        switch (reinterpret_cast<NMHDR *>(lp)->code) {
        case DTN_FORMATW: {
            auto *format = reinterpret_cast<NMDATETIMEFORMATW *>(lp);
            std::wcscpy(format->szDisplay, FPositive ? L"+" : L"-");
            format->pszDisplay = format->szDisplay;
            break;
        }
        case DTN_FORMATQUERYW:
            reinterpret_cast<NMDATETIMEFORMATQUERYW *>(lp)->szMax =
                TextExtent(Font().Handle(), L"+");
            break;
        case DTN_WMKEYDOWNW:
            SignKey(reinterpret_cast<NMDATETIMEWMKEYDOWNW *>(lp)->nVirtKey);
            break;
        default:
            break;
        }
        TMyDateTimePicker::WndProc(msg, wp, lp);
        return 0;
    case WM_NOTIFY:
        // The picker's own spin buttons: whether they changed a field shows only afterwards.
        if (reinterpret_cast<NMHDR *>(lp)->code == UDN_DELTAPOS) {
            FValueChanged = false;
            PostMessageW(Handle(), CM_SPINPRESSED, 0, 0);
        }
        break;
    case CM_SPINPRESSED:
        // Nothing changed: the sign field is selected, and the spin turns the sign.
        if (FValueChanged)
            FValueChanged = false;
        else
            SetSign(!FPositive);
        return 0;
    default:
        break;
    }
    return TMyDateTimePicker::WndProc(msg, wp, lp);
}
