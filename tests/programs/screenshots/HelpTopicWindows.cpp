// The help window on the topics that the main window opens: the window itself, its tray menu,
// hiding and ending the program, what is new, and the keyboard shortcuts. One line per window,
// see Screenshots.h.
#include "Screenshots.h"
#include "ProgramHelp.h"

#include "framework/HelpRequest.h"
#include "framework/HelpViewForm.h"

namespace {

// The program's whole help, as the running program holds it, with the help window on a topic;
// the help window goes with the holder.
class TTopicHolder : public TComponent {
public:
    explicit TTopicHolder(const wchar_t *reference) : TComponent(nullptr) {
        InstallHelpViewForm();
        ShowHelpTopic(reference, NoHelpPoint, true, L"", false);
    }
    ~TTopicHolder() override { delete HelpViewForm(); }

private:
    TProgramHelp FHelp;
};

std::unique_ptr<TComponent> Topic(const wchar_t *reference) {
    return std::make_unique<TTopicHolder>(reference);
}

const TWindowShot HelpMainWindow(L"help-topic-main-window", [] { return Topic(L"!App.Main"); });
const TWindowShot HelpTrayMenu(L"help-topic-tray-menu", [] { return Topic(L"!App.Main.Tray"); });
const TWindowShot HelpEnding(L"help-topic-ending", [] { return Topic(L"!App.Main.End"); });
const TWindowShot HelpWhatsNew(L"help-topic-whats-new", [] { return Topic(L"!App.WhatsNew"); });
const TWindowShot HelpKeyboard(L"help-topic-keyboard",
                               [] { return Topic(L"!App.Dialogs.Options.Keys"); });

} // namespace
