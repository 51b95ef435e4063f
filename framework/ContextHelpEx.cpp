#include "ContextHelpEx.h"

#include "HelpTopics.h"

const TClassInfo &TContextHelpEx::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TContextHelpEx>(L"TContextHelpEx", TComponent::StaticClassInfo())
            .Object(
                L"AppHelp",
                [](const TContextHelpEx &c) -> TObject * {
                    return &const_cast<TContextHelpEx &>(c).AppHelp();
                },
                &TContextHelpEx::SetAppHelp)
            .Bool(L"ShowContextHelp", &TContextHelpEx::ShowContextHelp,
                  &TContextHelpEx::SetShowContextHelp, true)
            .Build();
    return info;
}

TContextHelpEx::TContextHelpEx(TComponent *owner) : TComponent(owner) {
    FAppHelp.OnChange = [this](TObject *sender) { AppHelpChanged(sender); };
}

TContextHelpEx::~TContextHelpEx() {
    FAppHelp.OnChange = nullptr;
    RemoveFromStore();
}

void TContextHelpEx::SetAppHelp(TObject *lines) {
    if (auto *strings = dynamic_cast<TStrings *>(lines)) FAppHelp.Assign(strings);
}

void TContextHelpEx::ReplaceHelpLine(const std::wstring &oldLine, const std::wstring &newLine) {
    for (int i = 0; i < FAppHelp.Count(); ++i)
        if (SameText(FAppHelp.Get(i), oldLine)) {
            FAppHelp.Put(i, newLine);
            return;
        }
}

void TContextHelpEx::Loaded() {
    TComponent::Loaded();
    UpdateStore();
}

void TContextHelpEx::AppHelpChanged(TObject *) {
    if (!(ComponentState() & csLoading)) UpdateStore();
}

int TContextHelpEx::RemoveFromStore() {
    TStringList &store = GlobalHelpTopics();
    int lowest = -1;
    for (int i = store.Count() - 1; i >= 0; --i)
        if (store.GetObject(i) == this) {
            store.Delete(i);
            lowest = i;
        }
    return lowest;
}

void TContextHelpEx::UpdateStore() {
    TStringList &store = GlobalHelpTopics();
    store.BeginUpdate();
    int at = RemoveFromStore();
    if (at < 0) at = store.Count();
    for (int i = 0; i < FAppHelp.Count(); ++i)
        store.InsertObject(at + i, FAppHelp.Get(i), this);
    store.EndUpdate();
}
