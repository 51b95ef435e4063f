/*
 * Calls the visual-style functions of uxtheme.dll through procedures looked up by name in a
 * library loaded on first use, so the program still runs where any of them is absent. Each drawing
 * or query call checks Enabled and every procedure it needs. It then opens theme data for the
 * class on the window, uses it once and closes it, so no theme handle is kept between calls. A
 * missing procedure, a null theme handle or a failed HRESULT gives false, and the caller then
 * draws the classic look.
 */
#include "Themes.h"

#include "classlib/SystemProc.h"

namespace {

using HTHEME_ = HANDLE;
using IsAppThemedFn = BOOL WINAPI();
using IsThemeActiveFn = BOOL WINAPI();
using OpenThemeDataFn = HTHEME_ WINAPI(HWND, LPCWSTR);
using CloseThemeDataFn = HRESULT WINAPI(HTHEME_);
using DrawThemeBackgroundFn = HRESULT WINAPI(HTHEME_, HDC, int, int, const RECT *, const RECT *);
using DrawThemeTextFn = HRESULT WINAPI(HTHEME_, HDC, int, int, LPCWSTR, int, DWORD, DWORD,
                                       const RECT *);
using GetThemeColorFn = HRESULT WINAPI(HTHEME_, int, int, int, COLORREF *);
using DrawThemeParentBackgroundFn = HRESULT WINAPI(HWND, HDC, const RECT *);
using GetThemeBackgroundContentRectFn = HRESULT WINAPI(HTHEME_, HDC, int, int, const RECT *,
                                                       RECT *);

// Holds the one library handle and the procedures read from it; each procedure is tested as a bool
// before it is called.
struct TUxTheme {
    TSystemLibrary Library = TSystemLibrary::Load(L"uxtheme.dll");
    TSystemProc<IsAppThemedFn> IsAppThemed{Library, "IsAppThemed"};
    TSystemProc<IsThemeActiveFn> IsThemeActive{Library, "IsThemeActive"};
    TSystemProc<OpenThemeDataFn> Open{Library, "OpenThemeData"};
    TSystemProc<CloseThemeDataFn> Close{Library, "CloseThemeData"};
    TSystemProc<DrawThemeBackgroundFn> Background{Library, "DrawThemeBackground"};
    TSystemProc<DrawThemeTextFn> Text{Library, "DrawThemeText"};
    TSystemProc<GetThemeColorFn> Color{Library, "GetThemeColor"};
    TSystemProc<DrawThemeParentBackgroundFn> Parent{Library, "DrawThemeParentBackground"};
    TSystemProc<GetThemeBackgroundContentRectFn> Content{Library, "GetThemeBackgroundContentRect"};
};

TUxTheme &Ux() {
    // A function-local static is built once, on the first call, and C++ makes that initialization
    // thread-safe.
    static TUxTheme ux;
    return ux;
}

} // namespace

namespace ThemeServices {

namespace {
// False by default; only SetClassicLook changes it.
bool Classic = false;
}

void SetClassicLook(bool classic) {
    Classic = classic;
}

bool Enabled() {
    TUxTheme &ux = Ux();
    // Both the application's theming and the system's active theme must be on. Classic cuts the
    // checks short, although Ux() above has already loaded the library.
    return !Classic && ux.IsAppThemed && ux.IsThemeActive && ux.IsAppThemed() && ux.IsThemeActive();
}

bool DrawParentBackground(HWND wnd, HDC dc, const RECT *rect) {
    // Needs no theme data: only Enabled and the one procedure.
    return Enabled() && Ux().Parent && SUCCEEDED(Ux().Parent(wnd, dc, rect));
}

bool DrawPart(HWND wnd, HDC dc, const wchar_t *classList, int part, int state, const RECT &rect,
              const RECT *clip) {
    TUxTheme &ux = Ux();
    if (!Enabled() || !ux.Open || !ux.Background || !ux.Close) return false;
    HTHEME_ theme = ux.Open(wnd, classList);
    if (!theme) return false;
    bool ok = SUCCEEDED(ux.Background(theme, dc, part, state, &rect, clip));
    // The theme data is closed whether or not the drawing succeeded.
    ux.Close(theme);
    return ok;
}

bool PartColor(HWND wnd, const wchar_t *themeClass, int part, int state, int property,
               COLORREF &color) {
    TUxTheme &ux = Ux();
    if (!Enabled() || !ux.Open || !ux.Color || !ux.Close) return false;
    HTHEME_ theme = ux.Open(wnd, themeClass);
    if (!theme) return false;
    COLORREF value = 0;
    bool ok = SUCCEEDED(ux.Color(theme, part, state, property, &value));
    // Color is written only on success, so on failure the caller's default stands.
    if (ok) color = value;
    ux.Close(theme);
    return ok;
}

bool PartContentRect(HWND wnd, HDC dc, const wchar_t *classList, int part, int state,
                     const RECT &bounds, RECT &content) {
    TUxTheme &ux = Ux();
    if (!Enabled() || !ux.Open || !ux.Content || !ux.Close) return false;
    HTHEME_ theme = ux.Open(wnd, classList);
    if (!theme) return false;
    // Content receives the inner rectangle only if the call succeeds.
    bool ok = SUCCEEDED(ux.Content(theme, dc, part, state, &bounds, &content));
    ux.Close(theme);
    return ok;
}

bool DrawButtonPart(HWND wnd, HDC dc, int part, int state, const RECT &rect, const RECT *clip) {
    return DrawPart(wnd, dc, L"BUTTON", part, state, rect, clip);
}

bool DrawButtonText(HWND wnd, HDC dc, int part, int state, const wchar_t *text, DWORD flags,
                    const RECT &rect) {
    TUxTheme &ux = Ux();
    if (!Enabled() || !ux.Open || !ux.Text || !ux.Close) return false;
    HTHEME_ theme = ux.Open(wnd, L"BUTTON");
    if (!theme) return false;
    // A length of -1 makes the text read up to its null; the 0 is the second flags word.
    bool ok = SUCCEEDED(ux.Text(theme, dc, part, state, text, -1, flags, 0, &rect));
    ux.Close(theme);
    return ok;
}

} // namespace ThemeServices
