/*
 * Gives a label two switches mapped onto its ellipsis position: an end ellipsis for long texts, or
 * a path ellipsis for file paths.
 */
#include "LabelEx.h"

const TClassInfo &TLabelEx::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TLabelEx>(L"TLabelEx", TLabel::StaticClassInfo())
            .Bool(L"ShowEllipsis", &TLabelEx::ShowEllipsis, &TLabelEx::SetShowEllipsis)
            .Bool(L"ShowPath", &TLabelEx::ShowPath, &TLabelEx::SetShowPath)
            .Build();
    return info;
}

TLabelEx::TLabelEx(TComponent *owner) : TLabel(owner) {}

void TLabelEx::SetShowEllipsis(bool value) {
    if (value != ShowEllipsis()) SetEllipsisPosition(value ? epEndEllipsis : epNone);
}

void TLabelEx::SetShowPath(bool value) {
    // Turning ShowPath off keeps an end ellipsis instead of removing the ellipsis.
    if (value != ShowPath()) SetEllipsisPosition(value ? epPathEllipsis : epEndEllipsis);
}
