// A shown form for the editor tests, and the ways text reaches an edit: typed (characters
// through the control's key events) and pasted (the clipboard, past the key filter).
#pragma once

#include "classlib/Application.h"
#include "classlib/Clipboard.h"
#include "classlib/Edits.h"
#include "classlib/Forms.h"
#include "classlib/SysUtils.h"
#include "support/GuiInput.h"

#include <memory>
#include <string>

struct TEditorTestForm {
    TEditorTestForm() {
        Form->SetClientWidth(400);
        Form->SetClientHeight(200);
        Other = new TEdit(Form.get(), {.Parent = Form.get(), .Bounds = {300, 10, 80, 21}});
    }
    void Show() {
        Form->FinishLoad();
        Form->Show();
        Application->ProcessMessages();
    }
    // Replaces the edit's text by typing.
    static void Type(TEdit *edit, const std::wstring &text) {
        edit->SelectAll();
        SendChars(edit->Handle(), L"\b" + text);
    }
    // Replaces the edit's text by pasting; false when the clipboard did not take the text or
    // the edit did not show it.
    static bool Paste(TEdit *edit, const std::wstring &text) {
        edit->SelectAll();
        try {
            Clipboard().SetAsText(text);
        } catch (const Exception &) {
            return false;
        }
        SendMessageW(edit->Handle(), WM_PASTE, 0, 0);
        return edit->Text() == text;
    }
    // Moves the focus to another control of the form, so that the editor is left.
    void Leave() {
        Other->SetFocus();
        Application->ProcessMessages();
    }
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TEdit *Other;
};
