// A small program that registers language constants at start-up the way the units of the
// real program do; run with "-dumpconstants" it writes them beside itself.
#include "foundation/LanguageConsts.h"

namespace {

const wchar_t *const HelloText = L"Probe.Hello=Hello world";
const wchar_t *const QuoteText = L"Probe.Quote=Say \"hi\", then go";
const wchar_t *const PlainText = L"PlainConstant=Plain";
const wchar_t *const TwoLines = L"Probe.Lines=one\r\ntwo";

const bool Registered = [] {
    if (IsDumpConstantsMode())
        RegisterLanguageConstants({HelloText, QuoteText, PlainText, TwoLines});
    return true;
}();

} // namespace

int wmain() {
    return Registered ? 0 : 1;
}
