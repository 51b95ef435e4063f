#include "HelpRequest.h"

#include <utility>

namespace {

THelpRequestHandler &Handler() {
    static THelpRequestHandler handler;
    return handler;
}

} // namespace

void ShowHelpTopic(const std::wstring &reference, POINT point, bool windowMode,
                   const std::wstring &context, bool modal) {
    // A copy: the handler may install another one while it runs.
    if (THelpRequestHandler handler = Handler())
        handler({reference, point, windowMode, context, modal});
}

THelpRequestHandler SetHelpRequestHandler(THelpRequestHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}
