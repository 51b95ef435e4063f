/*
 * Converts between shortcut values (a key plus modifiers), key-message state and menu-style texts.
 * The Modifiers table pairs each shortcut bit with its shift-state flag and its text prefix. Every
 * conversion walks that table, so the bit mapping and the prefix order live in one place. KeyName
 * gets a key's text from fixed names, character ranges or the system. TextToShortCut inverts it by
 * searching every key code for a name that matches.
 */
#include "ShortCuts.h"

#include "classlib/SysUtils.h"

#include <iterator>

namespace {

struct TModifier {
    TShortCut Bit;
    TShiftState Shift;
    const wchar_t *Prefix;
};

// In the order the texts write them.
constexpr TModifier Modifiers[] = {{scShift, ssShift, L"Shift+"},
                                   {scCtrl, ssCtrl, L"Ctrl+"},
                                   {scAlt, ssAlt, L"Alt+"},
                                   {scWin, ssWin, L"Win+"}};

// Short names for keys whose system names vary. Any other key gets null, and KeyName then names it
// by range or asks the system.
const wchar_t *FixedKeyName(BYTE key) {
    static const wchar_t *const PageKeys[] = {L"Space", L"PgUp", L"PgDn",  L"End", L"Home",
                                              L"Left",  L"Up",   L"Right", L"Down"};
    switch (key) {
    case VK_BACK:
        return L"BkSp";
    case VK_TAB:
        return L"Tab";
    case VK_RETURN:
        return L"Enter";
    case VK_PAUSE:
        return L"Pause";
    case VK_ESCAPE:
        return L"Esc";
    case VK_INSERT:
        return L"Ins";
    case VK_DELETE:
        return L"Del";
    default:
        break;
    }
    // VK_SPACE through VK_DOWN are nine consecutive codes, in the same order as PageKeys. For
    // example, VK_HOME (0x24) gives index 4, "Home".
    if (key >= VK_SPACE && key <= VK_DOWN) return PageKeys[key - VK_SPACE];
    return nullptr;
}

// Removes prefix from the front of text, compared by SameText, and reports whether it was there.
// If it was not, text is left as it was.
bool TakePrefix(std::wstring &text, const wchar_t *prefix) {
    size_t n = std::char_traits<wchar_t>::length(prefix);
    if (text.size() < n || !SameText(text.substr(0, n), prefix)) return false;
    text.erase(0, n);
    return true;
}

} // namespace

TShortCut ShortCut(WORD key, TShiftState shift) {
    // Keys above 255 have no shortcut. Example: VK_F5 (0x74) with ssShift and ssCtrl gives 0x74 |
    // scShift | scCtrl = 0x6074.
    if (key > 0xFF) return scNone;
    TShortCut result = key;
    for (const TModifier &m : Modifiers)
        if (shift & m.Shift) result |= m.Bit;
    return result;
}

void ShortCutToKey(TShortCut shortCut, WORD &key, TShiftState &shift) {
    // Returns the whole 12-bit key field, although ShortCut only ever stores the low byte there.
    key = shortCut & scKeyMask;
    shift = 0;
    for (const TModifier &m : Modifiers)
        if (shortCut & m.Bit) shift |= m.Shift;
}

std::wstring KeyName(BYTE key) {
    if (const wchar_t *name = FixedKeyName(key)) return name;
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return std::wstring(1, static_cast<wchar_t>(key));
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        return std::wstring(1, static_cast<wchar_t>(L'0' + key - VK_NUMPAD0));
    if (key >= VK_F1 && key <= VK_F24) return L"F" + IntToStr(key - VK_F1 + 1);
    UINT scanCode = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
    if (scanCode == 0) return {};
    wchar_t name[256];
    int length =
        GetKeyNameTextW(static_cast<LONG>(scanCode << 16), name, static_cast<int>(std::size(name)));
    return length > 0 ? std::wstring(name, static_cast<size_t>(length)) : std::wstring();
}

std::wstring ShortCutToText(TShortCut shortCut) {
    // Only the low byte names the key. A key without a name makes the whole text empty, modifiers
    // included.
    std::wstring name = KeyName(static_cast<BYTE>(shortCut & 0xFF));
    if (name.empty()) return {};
    std::wstring text;
    for (const TModifier &m : Modifiers)
        if (shortCut & m.Bit) text += m.Prefix;
    return text + name;
}

TShortCut TextToShortCut(const std::wstring &text) {
    std::wstring rest = text;
    TShortCut modifiers = 0;
    // Passes repeat until one takes nothing, so prefixes match in any order, and a repeated prefix
    // only sets its bit again. For "^Shift+a", the first pass takes "^", the second takes
    // "Shift+", the third takes nothing, and "a" is left.
    for (bool found = true; found;) {
        found = false;
        for (const TModifier &m : Modifiers)
            if (TakePrefix(rest, m.Prefix)) {
                modifiers |= m.Bit;
                found = true;
            }
        if (TakePrefix(rest, L"^")) {
            modifiers |= scCtrl;
            found = true;
        }
    }
    // Keys without a name have an empty text: an empty rest names no key.
    if (rest.empty()) return scNone;
    // The lowest key code whose name matches wins. So "5" gives the main-row key '5' (0x35), never
    // VK_NUMPAD5, which KeyName also writes as "5".
    for (unsigned key = VK_BACK; key <= 0xFF; ++key)
        if (SameText(rest, KeyName(static_cast<BYTE>(key))))
            return static_cast<TShortCut>(key | modifiers);
    return scNone;
}

TShortCut ShortCutOfKeyMessage(const MSG &msg) {
    // Masking the shift state drops ssWin, so the Win key never adds scWin here.
    return ShortCut(static_cast<WORD>(msg.wParam),
                    KeyboardShiftState(msg.lParam) & (ssShift | ssAlt | ssCtrl));
}
