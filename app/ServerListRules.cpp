/*
 * The rules of the time server lists and the editor, kept apart from any window. They decide which
 * servers get a row, the font and colour of a row, the localized column captions, the delete
 * question, the editor's validity and duplicate check, and the missing-protocol question. Every
 * text is a key=text constant registered with the language table once, during static
 * initialization. Each function that reads a text looks it up through GetLocalizedText.
 */
#include "ServerListRules.h"

#include "foundation/LanguageConsts.h"
#include "foundation/StrUtilsEx.h"
#include "timesync/OrvCfg.h"

#include "classlib/SysUtils.h"

#include <array>

namespace {

const wchar_t SLocation[] = L"TsListView.Location=Location";
const wchar_t SHost[] = L"TsListView.Host=Host";
const wchar_t SPing[] = L"TsListView.Ping=Time (ms)";
const wchar_t SProtocols[] = L"TsListView.Protocols=Protocols";
const wchar_t SConfirmTsDelete[] =
    L"TsListView.ConfirmTsDelete=Do you really want to delete server \"%s\" from the list?";
const wchar_t SDefaultLocation[] = L"TsListView.DefaultLocation=Country, State, City, Location";
const wchar_t SConfirmDeleteServers[] =
    L"TsListView.ConfirmDeleteServers=Do you really want to delete %s servers from the list?";
const wchar_t SProtocolNotSupported[] =
    L"TsListView.ProtocolNotSupported=You have specified that this server does not support %s "
    L"protocol, currently selected for synchronization. As a result this server will not "
    L"appear in the list of available time servers.\n\nDo you want to correct this?";
const wchar_t SServerExists[] =
    L"TsListView.ServerExists=The server with this URL is already present in the time server "
    L"list. Please enter another server.";

// The lambda runs once when this file's statics are initialized, registering every text key before
// any function here looks one up.
const bool Registered = [] {
    RegisterLanguageConstants({SConfirmTsDelete, SLocation, SDefaultLocation, SConfirmDeleteServers,
                               SHost, SPing, SProtocols, SLocation});
    RegisterLanguageConstants({SProtocolNotSupported, SServerExists});
    return true;
}();

} // namespace

const wchar_t *const NewServerHost = L"time.example.com";

bool SntpInUse() {
    // Without settings, SNTP is assumed.
    return SyncCfg ? SyncCfg->UseSntp : true;
}

bool SupportsProtocol(const TTimeServer &server, bool useSntp) {
    return useSntp ? server.SupportSNTP() : server.SupportDayTime();
}

TServerRowFilter FilterServerRow(const TTimeServer &server, bool showCompatible, bool useSntp,
                                 const TTimeServers *excluded) {
    // Incompatibility is tested before exclusion, so a server that both lacks the protocol and is
    // excluded reports Incompatible. A null excluded list skips the host search.
    if (showCompatible && !SupportsProtocol(server, useSntp)) return TServerRowFilter::Incompatible;
    if (excluded && excluded->FindByHost(server.Host())) return TServerRowFilter::Excluded;
    return TServerRowFilter::Shown;
}

TServerRowLook ServerRowLook(TDrawScheme scheme, bool hasServer, bool supportsProtocol) {
    // A row with no server is always regular and black, whatever the scheme.
    if (!hasServer) return {};
    switch (scheme) {
    case dsWithRed:
        // Red marks the servers that lack the protocol; all rows stay regular.
        return {false, supportsProtocol ? clBlack : clRed};
    case dsWithBold:
        // Bold marks the servers that do support the protocol; all rows stay black.
        return {supportsProtocol, clBlack};
    case dsWithGray:
        return {false, clGrayText};
    }
    // Reached only for a scheme value outside the three enumerators.
    return {};
}

std::wstring ConfirmDeleteServersText(int count, const std::wstring &firstHost) {
    // Exactly one server names its host, and any other count, zero included, uses the plural text.
    // Example: count 3 substitutes "3".
    if (count == 1) return SubstituteS(GetLocalizedText(SConfirmTsDelete), firstHost);
    return SubstituteS(GetLocalizedText(SConfirmDeleteServers), IntToStr(count));
}

std::array<std::wstring, 4> ServerListColumnCaptions() {
    (void)Registered;
    return {GetLocalizedText(SHost), GetLocalizedText(SLocation), GetLocalizedText(SPing),
            GetLocalizedText(SProtocols)};
}

std::wstring NewServerLocation() {
    return GetLocalizedText(SDefaultLocation);
}

bool IsServerInputValid(const std::wstring &host, bool sntp, bool dayTime) {
    return !host.empty() && (sntp || dayTime);
}

std::wstring DuplicateHostWarning(const TTimeServers &list, const std::wstring &host,
                                  const TTimeServer *edited) {
    (void)Registered;
    const TTimeServer *found = list.FindByHost(host);
    // Only the pointer is compared, so the edited entry may already be freed. A match against the
    // edited server itself means the host is free.
    if (!found || found == edited) return {};
    return GetLocalizedText(SServerExists);
}

std::wstring ProtocolNotSupportedQuestion(bool isSntp, bool sntpTicked, bool dayTimeTicked) {
    // Example: isSntp true with SNTP unticked yields the question with "SNTP" substituted. With
    // SNTP ticked it yields an empty string, whatever DayTime is.
    if (isSntp ? sntpTicked : dayTimeTicked) return {};
    return SubstituteS(GetLocalizedText(SProtocolNotSupported), isSntp ? L"SNTP" : L"DayTime");
}
