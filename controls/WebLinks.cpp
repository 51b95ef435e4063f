/*
 * Builds and opens the links the program sends the user to. It holds the product's site address
 * and the pages built on it. It makes mailto addresses and opens them, with localized error
 * messages. OpenLinkWith sends each link kind to its own handler. The error texts are registered
 * as language constants when the program starts.
 */
#include "WebLinks.h"

#include "controls/DialogsEx.h"
#include "controls/LinkKinds.h"
#include "controls/PhoneCall.h"
#include "controls/ShellCommands.h"
#include "foundation/LanguageConsts.h"
#include "foundation/StrUtilsEx.h"
#include "foundation/SysInfo.h"
#include "foundation/VerInfo.h"

// Each constant holds a key and its default text, joined by "=".
const wchar_t *const URLFailedLaunch =
    L"URL.FailedLaunch=Can't open web-site. May be you do not have default browser installed.";
const wchar_t *const URLMailError = L"URL.MailError=Error launching default e-mail client.";
const wchar_t *const URLFeedbackError = L"URL.FeedbackError=Error sending feedback.";
const wchar_t *const URLGotoWebError = L"URL.GotoWebError=Error launching default browser.";

namespace {

// Registers the four constants during static initialisation.
const bool ConstantsRegistered = [] {
    RegisterLanguageConstants({URLFailedLaunch, URLMailError, URLFeedbackError, URLGotoWebError});
    return true;
}();

// Empty until the project has a site of its own: the pages built on it are then empty too,
// and their actions stay disabled.
std::wstring &WebSite() {
    // A function-local static, so it is already constructed when another file's static
    // initialisation reads or sets it.
    static std::wstring address;
    return address;
}

} // namespace

void GotoWebPage(const std::wstring &url) {
    if (!ShellOpen(url, SW_SHOWNORMAL)) ShowError(GetLocalizedText(URLGotoWebError));
}

std::wstring ProductWebSite() {
    return WebSite();
}

void SetProductWebSite(const std::wstring &address) {
    WebSite() = address;
}

std::wstring GetInstallPageURL() {
    if (ProductWebSite().empty()) return {};
    // With base address B, the result is B + "/install/?ver=" + the build number.
    return ProductWebSite() + L"/install/?ver=" + GetAppBuildNumber();
}

std::wstring GetUpdatesPageURL() {
    if (ProductWebSite().empty()) return {};
    return ProductWebSite() + L"/updates/?ver=" + GetAppBuildNumber();
}

// Escaped beyond the usual set (blanks, line breaks, "#", "%", text outside ASCII...): "?", "&",
// "=", "/" and "`", so that no text can end the address or a field or add a header; in a field
// also the parentheses, and "+", which some mail clients read as a blank.
std::wstring MakeMailToURL(const std::wstring &address, const std::wstring &subject,
                           const std::wstring &body) {
    const char *const addressExtra = "&/=?`", *const fieldExtra = "&()+/=?`";
    std::wstring url = L"mailto:" + PercentEncodeEx(address, true, addressExtra) + L"?Subject=" +
                       PercentEncodeEx(subject, true, fieldExtra);
    // An empty body adds no Body field.
    if (!body.empty()) url += L"&Body=" + PercentEncodeEx(body, true, fieldExtra);
    return url;
}

bool OpenMailTo(const std::wstring &address, const std::wstring &subject,
                const std::wstring &body) {
    return ShellOpen(MakeMailToURL(address, subject, body), SW_SHOWNORMAL);
}

void SendMail(const std::wstring &address, const std::wstring &subject, const std::wstring &body) {
    // A failure the shell reports gives the mail error. An exception gives the feedback error plus
    // its message; standard exceptions' texts are read as UTF-8.
    try {
        if (!OpenMailTo(address, subject, body)) ShowError(GetLocalizedText(URLMailError));
    } catch (const Exception &e) {
        ShowError(GetLocalizedText(URLFeedbackError) + L"\n" + e.Message());
    } catch (const std::exception &e) {
        ShowError(GetLocalizedText(URLFeedbackError) + L"\n" + Utf8ToWide(e.what()));
    }
}

void SendMailFmt(const std::wstring &address, const std::wstring &subjectFormat,
                 std::span<const std::wstring> args, const std::wstring &body) {
    SendMail(address, SubstituteSList(subjectFormat, args), body);
}

void SendFeedback(const std::wstring &address) {
    const std::wstring args[] = {GetAppProductName(), GetAppVersionBuildText(),
                                 GetWindowsVersionText()};
    // The three arguments fill the format in order: product name, version and build, Windows
    // version. The empty body adds no Body field.
    SendMailFmt(address, L"%s %s running on %s", args, L"");
}

bool OpenLinkWith(const std::wstring &link, const std::wstring &params, const std::wstring &dir,
                  int showCmd, bool encodeURL) {
    std::wstring target;
    // Params and dir reach only file links and the default case. A mailto link is rebuilt as
    // "mailto:" plus the target GetLinkKind returned.
    switch (GetLinkKind(link, target)) {
    case lkHttp:
        return OpenURLInNewWindow(link, encodeURL, showCmd);
    case lkMailTo:
        return ShellOpen(L"mailto:" + target, showCmd);
    case lkFile:
        return ShellOpenEx(target, params, dir, showCmd);
    case lkPhone:
        return MakePhoneCall(target);
    default:
        // Every other kind, lkNone included, goes whole to the shell.
        return ShellOpenEx(link, params, dir, showCmd);
    }
}

bool OpenLink(const std::wstring &link, int showCmd, bool encodeURL) {
    return OpenLinkWith(link, L"", L"", showCmd, encodeURL);
}
