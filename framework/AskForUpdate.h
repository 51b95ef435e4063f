// The prompt that offers, every so many days, to open the product's updates page.
#pragma once

#include "classlib/Forms.h"
#include "classlib/StdCtrls.h"

#include <string>

class TCheckBoxEx;
class TGroupBoxEx;
class TNewLocalizer;

// Whether an address may be opened as the updates page: an http or https address.
bool IsUpdatesPageAddress(const std::wstring &url);

// "Check for new versions": opens the updates page on "&Yes", and on closing stores "Never"
// when its box is checked. It frees itself when closed.
class TAskForUpdateDialog : public TForm {
public:
    explicit TAskForUpdateDialog(TComponent *owner);

    // The page "&Yes" opens (GetUpdatesPageURL at first); "&Yes" is disabled unless it is an
    // http or https address.
    const std::wstring &UpdatesPageURL() const { return FURL; }
    void SetUpdatesPageURL(const std::wstring &url);

    TGroupBoxEx *GroupBox1;
    TLabel *Label1;
    TCheckBoxEx *NeverAskCheck;
    TButton *OKBtn;
    TButton *CancelBtn;
    TNewLocalizer *NewLocalizer1;

protected:
    void DoShow() override;
    // Opens the page in the browser (an error message when it cannot).
    virtual void OpenUpdatesPage(const std::wstring &url);

private:
    void Answer(int result);

    std::wstring FURL;
};

// Shows the prompt when its day has come (see NextUpdatePromptStep), as a window owned by the
// application or by none, modal or stay-on-top and left open. Nothing while the product has no
// updates page (GetUpdatesPageURL) or when the user chose "Never"; the first call only plants
// the date. Failures are swallowed.
void AskForUpdate(int days, bool ownedByApplication, bool modal);
