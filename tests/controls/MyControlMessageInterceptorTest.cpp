// Interceptors of a control's messages: the one that joined last is asked first, Handled ends
// the message, and however the interceptors and the control are freed, nothing crashes and the
// control's own behaviour comes back.
#include "classlib/Application.h"
#include "controls/MyControlMessageInterceptor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT WM_PROBE = WM_APP + 5;

// A form that answers WM_PROBE with 100 and counts what reached it.
class TProbeForm : public TForm {
public:
    explicit TProbeForm(TComponent *owner) : TForm(owner) { FinishLoad(); }
    int Probes = 0;

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_PROBE) {
            ++Probes;
            return 100;
        }
        return TForm::WndProc(msg, wp, lp);
    }
};

// An interceptor that logs WM_PROBE under its name and may take it.
TMyControlMessageInterceptor *Watch(TComponent *owner, TWinControl *target, std::string name,
                                    std::vector<std::string> &log, bool take = false) {
    auto *interceptor = new TMyControlMessageInterceptor(owner);
    interceptor->OnWindowProc = [&log, name, take](TObject *, TMessage &m, bool &handled,
                                                   const TWndMethod &) {
        if (m.Msg != WM_PROBE) return;
        log.push_back(name);
        if (take) {
            m.Result = 7;
            handled = true;
        }
    };
    interceptor->SetTargetControl(target);
    return interceptor;
}

LRESULT Probe(TWinControl *control) {
    return SendMessageW(control->Handle(), WM_PROBE, 0, 0);
}

TEST(ControlMessageInterceptor, LaterOneFirstAndHandledStopsTheChain) {
    TProbeForm form(nullptr);
    form.Show();
    std::vector<std::string> log;
    TComponent owner(nullptr);
    auto *earlier = Watch(&owner, &form, "earlier", log);
    auto *later = Watch(&owner, &form, "later", log);
    EXPECT_EQ(Probe(&form), 100);
    EXPECT_EQ(log, (std::vector<std::string>{"later", "earlier"}));
    EXPECT_EQ(form.Probes, 1);

    log.clear();
    form.Probes = 0;
    later->OnWindowProc = [&](TObject *sender, TMessage &m, bool &handled, const TWndMethod &) {
        EXPECT_EQ(sender, later);
        log.push_back("later");
        if (m.Msg == WM_PROBE) m.Result = 7, handled = true;
    };
    EXPECT_EQ(Probe(&form), 7);
    EXPECT_EQ(log, std::vector<std::string>{"later"});
    EXPECT_EQ(form.Probes, 0);

    // The control's own procedure, called by the handler: the form answers, the handler adds.
    log.clear();
    later->OnWindowProc = [&](TObject *, TMessage &m, bool &handled,
                              const TWndMethod &controlWindowProc) {
        if (m.Msg != WM_PROBE) return;
        controlWindowProc(m);
        m.Result += 1;
        handled = true;
    };
    EXPECT_EQ(Probe(&form), 101);
    EXPECT_EQ(form.Probes, 1);
    EXPECT_TRUE(log.empty()); // the earlier one was not asked
    (void)earlier;
}

TEST(ControlMessageInterceptor, FreedInEveryOrderWithoutCrashAndTheFormComesBack) {
    enum TOrder { EarlierFirst, LaterFirst, FormFirst, OwnedByTheForm };
    for (TOrder order : {EarlierFirst, LaterFirst, FormFirst, OwnedByTheForm}) {
        SCOPED_TRACE(order);
        std::vector<std::string> log;
        auto *form = new TProbeForm(nullptr);
        form->Show();
        const LONG_PTR proc = GetWindowLongPtrW(form->Handle(), GWLP_WNDPROC);
        TComponent *owner = order == OwnedByTheForm ? form : nullptr;
        auto *earlier = Watch(owner, form, "earlier", log, true);
        auto *later = Watch(owner, form, "later", log);
        EXPECT_EQ(Probe(form), 7);
        EXPECT_EQ(form->Probes, 0);
        switch (order) {
        case EarlierFirst:
        case LaterFirst:
            delete (order == EarlierFirst ? earlier : later);
            EXPECT_EQ(Probe(form), order == EarlierFirst ? 100 : 7);
            delete (order == EarlierFirst ? later : earlier);
            // The last one left: the form answers alone again, through its own procedure.
            log.clear();
            EXPECT_EQ(Probe(form), 100);
            EXPECT_TRUE(log.empty());
            EXPECT_EQ(GetWindowLongPtrW(form->Handle(), GWLP_WNDPROC), proc);
            delete form;
            break;
        case FormFirst:
            delete form;
            EXPECT_EQ(earlier->TargetControl(), nullptr);
            EXPECT_EQ(later->TargetControl(), nullptr);
            delete later;
            delete earlier;
            break;
        case OwnedByTheForm:
            delete form;
            break;
        }
    }
}

TEST(ControlMessageInterceptor, HandlerThatFreesItsInterceptorOrTheLastOne) {
    TProbeForm form(nullptr);
    form.Show();
    std::vector<std::string> log;
    auto *earlier = Watch(nullptr, &form, "earlier", log);
    auto *later = new TMyControlMessageInterceptor(nullptr);
    later->OnWindowProc = [&](TObject *sender, TMessage &m, bool &, const TWndMethod &) {
        if (m.Msg != WM_PROBE) return;
        log.push_back("later");
        delete sender;
    };
    later->SetTargetControl(&form);
    // The later one leaves during the message; the earlier one and the form still see it.
    EXPECT_EQ(Probe(&form), 100);
    EXPECT_EQ(log, (std::vector<std::string>{"later", "earlier"}));

    // The last one leaves during the message: the proxy goes once the message has passed.
    log.clear();
    earlier->OnWindowProc = [&](TObject *sender, TMessage &m, bool &, const TWndMethod &) {
        if (m.Msg != WM_PROBE) return;
        log.push_back("earlier");
        delete sender;
    };
    form.Probes = 0;
    EXPECT_EQ(Probe(&form), 100);
    EXPECT_EQ(Probe(&form), 100);
    EXPECT_EQ(log, std::vector<std::string>{"earlier"});
    EXPECT_EQ(form.Probes, 2);
}

TEST(ControlMessageInterceptor, SurvivesANewWindowAndWaitsForTheLoadToJoin) {
    TProbeForm form(nullptr);
    form.Show();
    std::vector<std::string> log;
    TComponent owner(nullptr);
    auto *interceptor = Watch(&owner, nullptr, "loaded", log, true);
    owner.BeginLoading();
    interceptor->SetTargetControl(&form);
    EXPECT_EQ(Probe(&form), 100); // not joined while loading
    owner.EndLoading();
    EXPECT_EQ(Probe(&form), 7);
    form.SetBorderStyle(bsDialog); // the window is made again
    EXPECT_EQ(Probe(&form), 7);

    // Moving to another control leaves the first.
    TProbeForm other(nullptr);
    other.Show();
    interceptor->SetTargetControl(&other);
    EXPECT_EQ(Probe(&form), 100);
    EXPECT_EQ(Probe(&other), 7);
}

} // namespace
