/*
 * The component side of the options dialog. TOptionsPage2 items describe pages, TOptionsPages2
 * holds them and tells a dialog form when one changes, and TOptionsDialog2 keeps the settings and
 * the lifetime of a single TOptionsDlgNew3 form. The form is made on demand in ExecuteEx, or ahead
 * of time in Loaded, either at once or on the first idle. Component and form point at each other,
 * and whichever deletes the other clears both pointers first, so neither destructor calls back
 * into an object being destroyed. FShowing covers one showing, from ExecuteEx until the form
 * closes.
 */
#include "OptionsDialog.h"

#include "classlib/Application.h"
#include "classlib/Lists.h"
#include "foundation/WindowUtils.h"
#include "framework/OptionsDialogForm.h"

// The defaults given here, Visible true and ImageIndex -1, match the field initialisers.
const TClassInfo &TOptionsPage2::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TOptionsPage2>(L"TOptionsPage2", TCollectionItem::StaticClassInfo())
            .String(L"Title", &TOptionsPage2::Title, &TOptionsPage2::SetTitle)
            .String(L"FrameClass", &TOptionsPage2::FrameClass, &TOptionsPage2::SetFrameClass)
            .Bool(L"Visible", &TOptionsPage2::Visible, &TOptionsPage2::SetVisible, true)
            .Integer(L"ImageIndex", &TOptionsPage2::ImageIndex, &TOptionsPage2::SetImageIndex, -1)
            .String(L"ImageTitle", &TOptionsPage2::ImageTitle, &TOptionsPage2::SetImageTitle)
            .Build();
    return info;
}

TOptionsPage2::TOptionsPage2(TCollection *collection) : TCollectionItem(collection) {}

void TOptionsPage2::SetTitle(const std::wstring &value) {
    // Title, ImageIndex and ImageTitle report Changed(false), which reaches TOptionsPages2::Update
    // and repaints a shown list; the FrameClass and Visible setters report nothing.
    if (value == FTitle) return;
    FTitle = value;
    Changed(false);
}

void TOptionsPage2::SetImageIndex(int value) {
    if (value == FImageIndex) return;
    FImageIndex = value;
    Changed(false);
}

void TOptionsPage2::SetImageTitle(const std::wstring &value) {
    if (value == FImageTitle) return;
    FImageTitle = value;
    Changed(false);
}

void TOptionsPage2::Assign(const TPersistent *source) {
    const auto *page = dynamic_cast<const TOptionsPage2 *>(source);
    // A source that is not a page goes to the base Assign; a page copies all five fields and
    // reports a single change.
    if (!page) {
        TCollectionItem::Assign(source);
        return;
    }
    FTitle = page->FTitle;
    FFrameClass = page->FFrameClass;
    FVisible = page->FVisible;
    FImageIndex = page->FImageIndex;
    FImageTitle = page->FImageTitle;
    Changed(false);
}

const TClassInfo &TOptionsPages2::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TOptionsPages2>(L"TOptionsPages2", TCollection::StaticClassInfo())
            .Build();
    return info;
}

TOptionsPages2::TOptionsPages2(TOptionsDialog2 *owner)
    : TCollection(ItemFactory<TOptionsPage2>(), owner), FDialog(owner) {}

TOptionsPage2 *TOptionsPages2::Add(const std::wstring &title, const std::wstring &frameClass,
                                   const std::wstring &imageTitle) {
    TOptionsPage2 *page = Add();
    page->SetTitle(title);
    page->SetFrameClass(frameClass);
    page->SetImageTitle(imageTitle);
    return page;
}

void TOptionsPages2::Update(TCollectionItem *item) {
    TCollection::Update(item);
    // There may be no dialog form yet, for instance while pages are added before the first
    // showing.
    if (FDialog && FDialog->Form()) FDialog->Form()->PagesChanged();
}

const TClassInfo &TOptionsDialog2::StaticClassInfo() {
    static const TClassInfo info =
        TClassInfoBuilder<TOptionsDialog2>(L"TOptionsDialog2", TComponent::StaticClassInfo())
            .Object(
                L"Pages",
                [](const TOptionsDialog2 &d) { return const_cast<TOptionsPages2 *>(&d.FPages); },
                [](TOptionsDialog2 &d, TObject *pages) {
                    // Assigning FPages to itself is skipped; any other collection is copied into
                    // the member rather than replacing it.
                    if (auto *p = dynamic_cast<TOptionsPages2 *>(pages); p && p != &d.FPages)
                        d.FPages.Assign(p);
                })
            .String(L"Caption", &TOptionsDialog2::Caption, &TOptionsDialog2::SetCaption)
            .Build();
    return info;
}

TOptionsDialog2::TOptionsDialog2(TComponent *owner) : TComponent(owner), FPages(this) {
    // Changes in the image list repaint the page list only while the dialog is showing.
    FImagesLink.OnChange = [this](TObject *) {
        if (FForm && FShowing) FForm->ListBox1->Invalidate();
    };
}

TOptionsDialog2::~TOptionsDialog2() {
    Destroying();
    // A pending idle hook is removed so FirstIdle cannot run after the component is gone.
    if (FIdleHooked) Application->RemoveIdleHandler(TIdleEvent(this, &TOptionsDialog2::FirstIdle));
    if (FForm) {
        // Both pointers are cleared before the delete, so the form's destructor does not call
        // FormClosed on this component.
        TOptionsDlgNew3 *form = FForm;
        FForm = nullptr;
        form->FDialog = nullptr;
        delete form;
    }
}

void TOptionsDialog2::SetImages(TCustomImageList *value) {
    if (value == FImages) return;
    // The free notification lets Notification drop FImages when the image list is freed first.
    if (FImages) RemoveFreeNotification(FImages);
    FImages = value;
    if (FImages) FreeNotification(FImages);
    FImagesLink.SetImages(value);
    if (FForm) FForm->ListBox1->Invalidate();
}

void TOptionsDialog2::Notification(TComponent *component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == FImages) {
        FImages = nullptr;
        FImagesLink.SetImages(nullptr);
    }
}

void TOptionsDialog2::Loaded() {
    TComponent::Loaded();
    // OnInitPages runs before any form is made in advance, so pages it adds are included when the
    // form builds its pages.
    if (OnInitPages) OnInitPages(this);
    if (!FPreCreateDialog || FForm) return;
    if (FPreCreateOnIdle) {
        // FIdleHooked records the pending handler so the destructor can remove it.
        FIdleHooked = true;
        Application->AddIdleHandler(TIdleEvent(this, &TOptionsDialog2::FirstIdle));
    } else {
        CreateForm();
    }
}

void TOptionsDialog2::FirstIdle(TObject *, bool &) {
    FIdleHooked = false;
    // The handler removes itself so it runs once; ExecuteEx may already have made the form.
    Application->RemoveIdleHandler(TIdleEvent(this, &TOptionsDialog2::FirstIdle));
    if (!FForm) CreateForm();
}

void TOptionsDialog2::CreateForm() {
    // The form is owned by Application, not by this component.
    auto *form = new TOptionsDlgNew3(Application, this);
    FForm = form;
    try {
        form->FinishLoad();
    } catch (...) {
        FForm = nullptr;
        form->FDialog = nullptr;
        delete form;
        throw;
    }
}

void TOptionsDialog2::FormClosed() {
    // Called from the form's destructor, so the component holds no pointer to a freed form.
    FShowing = false;
    FForm = nullptr;
}

bool TOptionsDialog2::Execute() {
    return ExecuteEx(FShowOnTaskbar);
}

bool TOptionsDialog2::ExecuteEx(bool ownTaskbarButton) {
    // A repeat call during a showing only brings the form to the front.
    if (FShowing && FForm) {
        ForceForegroundWindow(FForm->Handle(), true);
        return false;
    }
    if (!FForm) CreateForm();
    TOptionsDlgNew3 *form = FForm;
    form->SetPopupMode(FPopupMode);
    FShowing = true;
    if (!FCaption.empty()) form->SetCaption(FCaption);
    form->SetOwnTaskbarButton(ownTaskbarButton);
    // Each showing decides anew between saving and restoring: an earlier OK must not count.
    form->SetModalResult(mrNone);
    if (FModal) {
        // A modal showing passes empty overrides, so the form starts on the page stored in the
        // settings.
        form->SetStartPageOverride(L"", L"");
        bool accepted = false;
        try {
            accepted = form->ShowModal() == mrOk;
        } catch (...) {
            // FShowing is cleared on an exception too, so a later call is not taken for a repeat.
            FShowing = false;
            throw;
        }
        FShowing = false;
        // Without PreCreateDialog the form is freed after each modal showing; the comparison skips
        // the delete when FForm no longer points at this form.
        if (!FPreCreateDialog && FForm == form) delete form;
        return accepted;
    }
    // Only a non-modal showing honours StartPageTitle and StartPageFrameClass.
    form->SetStartPageOverride(FStartPageTitle, FStartPageFrameClass);
    // A form that is still visible is only brought forward.
    if (form->Visible()) {
        ForceForegroundWindow(form->Handle(), true);
        BringWindowToTop(form->Handle());
        return false;
    }
    form->Show();
    // Briefly made topmost and then not topmost, which raises it above other windows without
    // leaving it always on top; the foreground is forced after each step.
    SetWindowPos(form->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ForceForegroundWindow(form->Handle(), true);
    SetWindowPos(form->Handle(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ForceForegroundWindow(form->Handle(), true);
    return false;
}
