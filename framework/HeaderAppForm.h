// The common application form with a header strip: the program icon, the title with the
// version and a one-line description that descendants replace.
#pragma once

#include "framework/CommonAppForm.h"

class TImage;
class TLabel;
class TMyDisplayChangeMonitor;
class TMyPanel;
class TPanel;

class THeaderAppForm : public TCommonAppForm {
    DECLARE_CLASS_INFO
public:
    explicit THeaderAppForm(TComponent *owner);

    TMyPanel *Panel1;
    TImage *AppImage;
    TLabel *AppLabel;
    TLabel *AppInfoLabel; // "Brief description"
    TPanel *Bevel1;       // the line under the header
    TMyDisplayChangeMonitor *MyDisplayChangeMonitor1;

    // The program icon ("MAINICON") at the size of AppImage.
    void LoadAppIcon();

protected:
    void CreateParams(TCreateParams &params) override;
    void UpdateCaption() override;
    void FormCreate() override;
};
