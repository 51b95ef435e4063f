// Web pages, mail messages and links as the user reaches them from the program: the product's
// pages, a new mail message to an address, and a link handed to the program its kind calls for.
#pragma once

#include "classlib/SysUtils.h"

#include <windows.h>

#include <span>
#include <string>

// Raised by a link that could not be opened and has no handler for that.
class EURLError : public Exception {
public:
    using Exception::Exception;
};

// Language constants of the messages shown when a page or message cannot be opened.
extern const wchar_t *const URLFailedLaunch;  // "URL.FailedLaunch=..."
extern const wchar_t *const URLMailError;     // "URL.MailError=..."
extern const wchar_t *const URLFeedbackError; // "URL.FeedbackError=..."
extern const wchar_t *const URLGotoWebError;  // "URL.GotoWebError=..."

// The page in the default browser; an error message when it cannot be opened.
void GotoWebPage(const std::wstring &url);

// The base address of the product's web site, without a trailing "/"; empty (the default)
// while the product has none.
std::wstring ProductWebSite();
void SetProductWebSite(const std::wstring &address);
// Base address + "/install/?ver=" or "/updates/?ver=" + the running program's build number;
// empty while the base address is.
std::wstring GetInstallPageURL();
std::wstring GetUpdatesPageURL();

// "mailto:" Address "?Subject=" ... ["&Body=" ...]: address, subject and body are percent-encoded
// as UTF-8, with every separator a mail client may read ("?", "&", "=", "#", "%", "+" and the
// like) among the encoded characters, so that no text can end its part or add a header.
std::wstring MakeMailToURL(const std::wstring &address, const std::wstring &subject,
                           const std::wstring &body);
// A new message in the default mail client; True when the shell opened it.
bool OpenMailTo(const std::wstring &address, const std::wstring &subject, const std::wstring &body);
// As OpenMailTo, with an error message when it fails.
void SendMail(const std::wstring &address, const std::wstring &subject, const std::wstring &body);
// Each "%s" of the subject format takes the next of args.
void SendMailFmt(const std::wstring &address, const std::wstring &subjectFormat,
                 std::span<const std::wstring> args, const std::wstring &body);
// A message whose subject names the product, its version and build, and the Windows version.
void SendFeedback(const std::wstring &address);

// The link opened by the program its kind calls for (see ClassifyLink): the browser, the mail
// client, the telephony call request, or the shell. True when it was opened.
bool OpenLinkWith(const std::wstring &link, const std::wstring &params, const std::wstring &dir,
                  int showCmd, bool encodeURL);
bool OpenLink(const std::wstring &link, int showCmd = SW_SHOWNORMAL, bool encodeURL = false);
