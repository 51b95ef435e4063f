/*
 * Publishes the balloon's properties with their defaults and turns each Show into a fresh
 * TBalloonWindow. Show first retires the window shown before, then copies every setting into a new
 * window and shows it with or without activation.
 */
#include "BalloonHint.h"

#include "framework/BalloonWindow.h"

namespace {

const TEnumInfo &MsgDlgTypeEnumInfo() {
    static const TEnumInfo info{
        {L"mtWarning", L"mtError", L"mtInformation", L"mtConfirmation", L"mtCustom"}, 0};
    return info;
}

} // namespace

const TClassInfo &TBalloon::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TBalloon>(L"TBalloon", TComponent::StaticClassInfo())
            .String(L"Title", &TBalloon::Title, &TBalloon::SetTitle)
            .String(L"Text", &TBalloon::Text, &TBalloon::SetText)
            .Integer(L"TimeOut", &TBalloon::TimeOut, &TBalloon::SetTimeOut, 2)
            .Enum(L"IconKind", MsgDlgTypeEnumInfo(), &TBalloon::IconKind, &TBalloon::SetIconKind,
                  mtWarning)
            .Integer(L"OffsetX", &TBalloon::OffsetX, &TBalloon::SetOffsetX, 0)
            .Integer(L"OffsetY", &TBalloon::OffsetY, &TBalloon::SetOffsetY, 0)
            .Bool(L"ShowAtRight", &TBalloon::ShowAtRight, &TBalloon::SetShowAtRight, false)
            .Bool(L"ShowAtBottom", &TBalloon::ShowAtBottom, &TBalloon::SetShowAtBottom, false)
            .Build();
    return info;
}

TBalloon::TBalloon(TComponent *owner) : TComponent(owner) {}

TBalloon::~TBalloon() {
    delete FWindow;
}

void TBalloon::Show(bool activate) {
    if (FWindow) {
        FWindow->Hide();
        FWindow->Release();
        // The pointer is cleared at once, so that neither the destructor nor a later Show deletes
        // the released window again.
        FWindow = nullptr;
    }
    // The old balloon is already gone here, so an invalid target leaves no balloon and
    // BalloonWindow returns none.
    if (!IsWindow(FTargetWindow)) return;
    // The window has no owner; the destructor deletes the last one.
    FWindow = new TBalloonWindow(nullptr);
    FWindow->FinishLoad();
    FWindow->Title = FTitle;
    FWindow->Text = FText;
    FWindow->TargetWindow = FTargetWindow;
    FWindow->ShowAtRight = FShowAtRight;
    FWindow->ShowAtBottom = FShowAtBottom;
    FWindow->TimeOut = FTimeOut;
    FWindow->IconKind = FIconKind;
    FWindow->OffsetX = FOffsetX;
    FWindow->OffsetY = FOffsetY;
    if (activate)
        FWindow->Show();
    else
        FWindow->ShowNoActivate();
}
