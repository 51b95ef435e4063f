#include "OptionsTestSteps.h"

#include "controls/DialogsEx.h"

TDialogScript::TStep AnswerMessage(const wchar_t *button, std::wstring *text) {
    return [=] {
        TMyMessageForm *box = ShownMessage();
        if (!box) return false;
        if (text) *text = MessageText(box);
        ClickButton(box, button);
        return true;
    };
}

std::unique_ptr<TOrvCfg> SavedAndLoaded(TOrvCfg &cfg) {
    cfg.Save();
    // The new configuration takes over the process-wide pointers; the old one gets them back.
    auto loaded = std::make_unique<TOrvCfg>();
    loaded->Load();
    OrvCfg = &cfg;
    SyncCfg = &cfg.Sync;
    AdvancedCfg = &cfg.Advanced;
    OrvAppearanceCfg = &cfg.Appearance;
    return loaded;
}
