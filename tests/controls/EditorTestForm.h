// A shown form for the editor tests, and the ways text reaches an edit: typed (characters
// through the control's key events) and pasted (the clipboard, past the key filter).
#pragma once

#include "classlib/Application.h"
#include "classlib/Clipboard.h"
#include "classlib/Edits.h"
#include "classlib/Forms.h"
#include "classlib/SysUtils.h"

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
        SendMessageW(edit->Handle(), WM_CHAR, L'\b', 1);
        for (wchar_t c : text)
            SendMessageW(edit->Handle(), WM_CHAR, c, 1);
    }
    // Replaces the edit's text by pasting. Other test programs use the clipboard too: while
    // one holds it open, or takes it over between the copy and the paste, the paste is tried
    // again a little later.
    static bool Paste(TEdit *edit, const std::wstring &text) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (attempt > 0) Application->WaitUntil([] { return false; }, 50);
            edit->SelectAll();
            try {
                Clipboard().SetAsText(text);
            } catch (const Exception &) {
                continue;
            }
            SendMessageW(edit->Handle(), WM_PASTE, 0, 0);
            if (edit->Text() == text) return true;
        }
        return false;
    }
    // Moves the focus to another control of the form, so that the editor is left.
    void Leave() {
        Other->SetFocus();
        Application->ProcessMessages();
    }
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TEdit *Other;
};
