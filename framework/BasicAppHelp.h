// The framework's own help texts: the blocks that describe the general option pages (included
// by the program's option topics) and the help of the shortcut editor. Created at start-up with
// the program's other help modules; its topics exist while it exists.
#pragma once

#include "classlib/Component.h"

class TContextHelpEx;
class TNewLocalizer;

class TBasicAppHelp : public TComponent {
    DECLARE_CLASS_INFO
public:
    explicit TBasicAppHelp(TComponent *owner);

    TContextHelpEx *ContextHelpEx1;
    TNewLocalizer *NewLocalizer1; // translates the help lines ("+AppHelp")
};

// The help lines of TBasicAppHelp, one text with LF between the lines.
extern const wchar_t *const BasicAppHelpText;
