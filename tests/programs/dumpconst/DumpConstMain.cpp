// A small program that registers language constants at start-up the way the units of the
// real program do. Run with "-dumpconstants" it writes them beside itself; run with "-lookup"
// it looks them up in the language "Probe" and writes the texts to "lookup.txt" beside itself.
#include "foundation/FileUtils.h"
#include "foundation/LanguageConsts.h"
#include "foundation/LanguageFile.h"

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
    if (FindCmdSwitch(L"lookup")) {
        SetProgramLanguageSource([] { return std::wstring(L"Probe"); });
        std::wstring texts;
        for (const wchar_t *constant : {HelloText, QuoteText, PlainText, TwoLines})
            texts += GetLocalizedText(constant) + L"|";
        WriteTextFile(GetExeFolder() + L"\\lookup.txt", texts);
    }
    return Registered ? 0 : 1;
}
