// Windows of app/: one line per window, see Screenshots.h.
#include "Screenshots.h"

#include "app/BiasEditFrame.h"
#include "classlib/DialogLayout.h"
#include "classlib/StdCtrls.h"
#include "foundation/Localizer.h"

namespace {

// The clock offset editor beside its label, as the options put it.
class TOffsetEditorForm : public TForm {
public:
    explicit TOffsetEditorForm(TComponent *owner) : TForm(owner) {
        SetName(L"OffsetEditorForm");
        SetCaption(L"Clock offset");
        SetBorderStyle(bsDialog);
        SetPosition(poScreenCenter);
        (new TNewLocalizer(this))->SetName(L"Localizer");
        TDialogLayout layout(*this, 190);
        auto row = layout.LabelAndControl(100);
        new TLabel(this, {.Parent = this,
                          .Bounds = row.Label,
                          .Caption = L"Custom clock &offset:",
                          .Name = L"lblOffset"});
        row.Control.Width = 0; // its own width
        new TBiasEditFrame(this, {.Parent = this, .Bounds = row.Control, .Minutes = -90});
        layout.FitContainer();
    }
};

const TWindowShot OffsetEditor(L"editor-offset", [] { return ShownForm<TOffsetEditorForm>(); });

} // namespace
