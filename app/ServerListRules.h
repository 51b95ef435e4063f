// The rules of the time server lists and of the server editor, apart from their windows: which
// servers a list shows, how a row is drawn, the questions asked before servers are deleted or
// saved without the protocol in use, and what the editor accepts.
#pragma once

#include <array>
#include <string>

#include "classlib/Graphics.h"
#include "timesync/TimeServers.h"

// How the rows of servers that lack the protocol in use stand out.
enum TDrawScheme {
    dsWithRed,  // those in red
    dsWithBold, // the others in bold
    dsWithGray  // every row grey
};

// The protocol of the synchronization: SNTP unless the settings say DayTime (also without
// settings).
bool SntpInUse();
// Whether the server supports that protocol.
bool SupportsProtocol(const TTimeServer &server, bool useSntp);

// Why a server gets no row in a list.
enum class TServerRowFilter {
    Shown,
    Incompatible, // the list shows compatible servers only and it lacks the protocol in use
    Excluded      // its host is in the exclusion list (letter case aside)
};
TServerRowFilter FilterServerRow(const TTimeServer &server, bool showCompatible, bool useSntp,
                                 const TTimeServers *excluded);

struct TServerRowLook {
    bool Bold = false;
    TColor Color = clBlack;
};
// The font of a row: HasServer false is a row without a server (regular, black).
TServerRowLook ServerRowLook(TDrawScheme scheme, bool hasServer, bool supportsProtocol);

// The captions of the columns: host, location, response time, protocols.
std::array<std::wstring, 4> ServerListColumnCaptions();

// The question before deleting: the host of the one server, or the count of several.
std::wstring ConfirmDeleteServersText(int count, const std::wstring &firstHost);

// What a new server shows before the user edits it.
extern const wchar_t *const NewServerHost;
std::wstring NewServerLocation();

// The editor's OK: a host and at least one protocol.
bool IsServerInputValid(const std::wstring &host, bool sntp, bool dayTime);
// The warning when Host names another server of the list (not Edited itself, which is only
// compared, never followed): empty when the host is free.
std::wstring DuplicateHostWarning(const TTimeServers &list, const std::wstring &host,
                                  const TTimeServer *edited);
// The question when the protocol in use is not ticked; empty when it is.
std::wstring ProtocolNotSupportedQuestion(bool isSntp, bool sntpTicked, bool dayTimeTicked);
