/*
 * Exercises the RAS dial-up layer against TFakeRas, installed through SetRasApi for the length of
 * each DialUp test. The fake holds connections, phone-book entries and entries with saved
 * credentials in vectors, and answers enumerations with the buffer-size handshake. It records
 * dialled entries, notifier arguments and hung-up handles, so the tests can check what the layer
 * asked for. TRasDialer turns the dial event message sent to its window into OnNotify, OnConnect
 * and OnDisconnect calls, which TEventLog writes down as strings. The last test loads the system's
 * RAS and checks only that the calls return normally.
 */
#include "timesync/DialUp.h"

#include "classlib/Application.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One active connection: the entry it belongs to and the state GetConnectStatus reports for it.
struct TFakeConnection {
    std::string entry;
    RASCONNSTATE state;
};

// RAS as a list of connections and phone-book entries; enumerations honour the buffer size
// the caller offers, as RAS does.
class TFakeRas : public TRasApi {
public:
    bool available = true;
    std::vector<TFakeConnection> connections;
    std::vector<std::string> entries;
    std::vector<std::string> dialable; // entries with saved credentials
    // Returned by Dial, so a test can make the dial be refused.
    DWORD dialResult = 0;
    // Counts calls to both enumerations, including those answered with ERROR_BUFFER_TOO_SMALL.
    int enumCalls = 0;
    std::vector<HRASCONN> hungUp;
    std::string dialedEntry;
    DWORD dialNotifierType = 0;
    void *dialNotifier = nullptr;

    // Connection handles are the vector index plus 0x100, so they are never null and
    // GetConnectStatus can map them back.
    static HRASCONN HandleOf(size_t i) { return reinterpret_cast<HRASCONN>(i + 0x100); }

    bool Available() override { return available; }
    // The caller must have set dwSize in the first record. When the offered size is too small, the
    // method reports the size needed and returns ERROR_BUFFER_TOO_SMALL without writing, so the
    // caller must retry with a larger buffer.
    DWORD EnumConnections(RASCONNA *conns, DWORD *size, DWORD *count) override {
        ++enumCalls;
        EXPECT_EQ(conns[0].dwSize, sizeof(RASCONNA));
        DWORD needed = static_cast<DWORD>(connections.size() * sizeof(RASCONNA));
        if (*size < needed) {
            *size = needed;
            return ERROR_BUFFER_TOO_SMALL;
        }
        for (size_t i = 0; i < connections.size(); ++i) {
            conns[i].dwSize = sizeof(RASCONNA);
            conns[i].hrasconn = HandleOf(i);
            std::strcpy(conns[i].szEntryName, connections[i].entry.c_str());
        }
        *count = static_cast<DWORD>(connections.size());
        return 0;
    }
    DWORD GetConnectStatus(HRASCONN conn, RASCONNSTATUSA *status) override {
        EXPECT_EQ(status->dwSize, sizeof(RASCONNSTATUSA));
        size_t i = reinterpret_cast<size_t>(conn) - 0x100;
        if (i >= connections.size()) return ERROR_INVALID_HANDLE;
        status->rasconnstate = connections[i].state;
        return 0;
    }
    // Same size handshake as EnumConnections, for phone-book entry names, but without the dwSize
    // check.
    DWORD EnumEntries(RASENTRYNAMEA *list, DWORD *size, DWORD *count) override {
        ++enumCalls;
        DWORD needed = static_cast<DWORD>(entries.size() * sizeof(RASENTRYNAMEA));
        if (*size < needed) {
            *size = needed;
            return ERROR_BUFFER_TOO_SMALL;
        }
        for (size_t i = 0; i < entries.size(); ++i)
            std::strcpy(list[i].szEntryName, entries[i].c_str());
        *count = static_cast<DWORD>(entries.size());
        return 0;
    }
    // Only entries listed in dialable get a password, and Dial checks that password, so a dial
    // passes only after the credentials were read.
    DWORD GetEntryDialParams(RASDIALPARAMSA *params, BOOL *hasPassword) override {
        EXPECT_EQ(params->dwSize, sizeof(RASDIALPARAMSA));
        for (const auto &e : dialable)
            if (e == params->szEntryName) {
                std::strcpy(params->szPassword, "secret");
                *hasPassword = TRUE;
                return 0;
            }
        return ERROR_CANNOT_FIND_PHONEBOOK_ENTRY;
    }
    // Hands back handle 0x999 even when dialResult reports failure, so a caller must release it on
    // a refused dial.
    DWORD Dial(RASDIALPARAMSA *params, DWORD notifierType, void *notifier,
               HRASCONN *conn) override {
        dialedEntry = params->szEntryName;
        EXPECT_STREQ(params->szPassword, "secret");
        dialNotifierType = notifierType;
        dialNotifier = notifier;
        *conn = reinterpret_cast<HRASCONN>(0x999);
        return dialResult;
    }
    DWORD HangUp(HRASCONN conn) override {
        hungUp.push_back(conn);
        return 0;
    }
};

// SetUp installs a fresh fake and TearDown restores the previous API, so later tests see the API
// they had before.
class DialUp : public testing::Test {
protected:
    void SetUp() override { FPrevious = SetRasApi(&ras); }
    void TearDown() override { SetRasApi(FPrevious); }
    TFakeRas ras;

private:
    TRasApi *FPrevious = nullptr;
};

// Records the dialer's events in the order they arrive.
class TEventLog : public TObject {
public:
    std::vector<std::string> events;
    void Notify(TObject *, DWORD state, DWORD error) {
        events.push_back("notify " + std::to_string(state) + " " + std::to_string(error));
    }
    void Connect(TObject *) { events.push_back("connect"); }
    void Disconnect(TObject *) { events.push_back("disconnect"); }
};

} // namespace

// An empty entry name matches any entry; a named one must match exactly, and its connection must
// report RASCS_Connected. handle starts non-null, so a failed search is seen to reset it to
// nullptr.
TEST_F(DialUp, FindsTheFirstConnectedConnectionOfTheEntry) {
    ras.connections = {{"Work", RASCS_Authenticate},
                       {"Home", RASCS_Connected},
                       {"Work", RASCS_Connected},
                       {"Office", RASCS_Connected}};
    struct Case {
        const wchar_t *entry;
        bool found;
        size_t index;
    } cases[] = {
        {L"", true, 1},      // any entry: the first that is connected
        {L"Work", true, 2},  // the first Work record is still dialling
        {L"work", false, 0}, // entry names compare exactly
        {L"Other", false, 0},
    };
    for (const auto &c : cases) {
        HRASCONN handle = reinterpret_cast<HRASCONN>(1);
        EXPECT_EQ(FindActiveRasConnection(handle, c.entry), c.found) << c.entry;
        EXPECT_EQ(handle, c.found ? TFakeRas::HandleOf(c.index) : nullptr) << c.entry;
    }
    // Four records do not fit the first buffer of one: every search enumerated twice.
    EXPECT_EQ(ras.enumCalls, 8);
}

// GetRasEntries replaces the list's contents rather than appending to them. A name of the full
// RAS_MaxEntryName length is kept whole, and the list is left empty when the phone book is.
TEST_F(DialUp, ListsAllPhoneBookEntries) {
    TStringList list;
    list.Add(L"stale");
    ras.entries = {"Home", "Work", std::string(RAS_MaxEntryName, 'x')};
    GetRasEntries(list);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Get(0), L"Home");
    EXPECT_EQ(list.Get(1), L"Work");
    EXPECT_EQ(list.Get(2), std::wstring(RAS_MaxEntryName, L'x'));
    ras.entries.clear();
    GetRasEntries(list);
    EXPECT_EQ(list.Count(), 0);
}

// When Available is false, every call fails or returns nothing before touching the fake: enumCalls
// stays zero although the fake holds a connection, an entry and credentials.
TEST_F(DialUp, WithoutRasEverythingFails) {
    ras.available = false;
    ras.connections = {{"Home", RASCS_Connected}};
    ras.entries = {"Home"};
    ras.dialable = {"Home"};
    HRASCONN handle = nullptr;
    EXPECT_FALSE(IsRasAvailable());
    EXPECT_FALSE(FindActiveRasConnection(handle, L""));
    TStringList list;
    list.Add(L"stale");
    GetRasEntries(list);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(RasDialEntry(L"Home", handle, nullptr));
    TRasDialer dialer(nullptr);
    EXPECT_FALSE(dialer.Dial());
    EXPECT_FALSE(dialer.HangUp());
    EXPECT_EQ(ras.enumCalls, 0);
}

// With a window, the dialer passes its handle as the notifier, so RAS reports progress by message;
// the notifier type is checked against the value the test expects.
TEST_F(DialUp, DialsWithSavedCredentialsAndNotifiesItsWindow) {
    ras.dialable = {"Home"};
    TRasDialer dialer(nullptr);
    ASSERT_NE(dialer.Handle(), nullptr);
    dialer.SetEntryName(L"Home");
    ASSERT_TRUE(dialer.Dial());
    EXPECT_EQ(ras.dialedEntry, "Home");
    EXPECT_EQ(ras.dialNotifierType, 0xFFFFFFFFu);
    EXPECT_EQ(ras.dialNotifier, dialer.Handle());
    EXPECT_EQ(dialer.Connection(), reinterpret_cast<HRASCONN>(0x999));

    // No window: RAS dials synchronously.
    HRASCONN handle = nullptr;
    EXPECT_TRUE(RasDialEntry(L"Home", handle, nullptr));
    EXPECT_EQ(ras.dialNotifierType, 0u);
    EXPECT_EQ(ras.dialNotifier, nullptr);

    // No saved credentials: nothing is dialled.
    ras.dialedEntry.clear();
    dialer.SetEntryName(L"Work");
    EXPECT_FALSE(dialer.Dial());
    EXPECT_TRUE(ras.dialedEntry.empty());

    // A refused dial frees the handle RAS gave.
    ras.dialResult = ERROR_PORT_NOT_AVAILABLE;
    EXPECT_FALSE(RasDialEntry(L"Home", handle, nullptr));
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(ras.hungUp, std::vector<HRASCONN>{reinterpret_cast<HRASCONN>(0x999)});
}

TEST_F(DialUp, ProgressMessagesBecomeEvents) {
    TRasDialer dialer(nullptr);
    TEventLog log;
    std::vector<std::string> &events = log.events;
    dialer.OnNotify = [&](TObject *sender, DWORD state, DWORD error) {
        EXPECT_EQ(sender, &dialer);
        log.Notify(sender, state, error);
    };
    dialer.OnConnect = [&](TObject *sender) { log.Connect(sender); };
    dialer.OnDisconnect = [&](TObject *sender) { log.Disconnect(sender); };
    // wParam carries the state and lParam the error, and both reach OnNotify unchanged. The
    // Connected state adds an OnConnect call after its notify.
    const UINT msg = RasDialEventMessage();

    SendMessageW(dialer.Handle(), msg, RASCS_OpenPort, 0);
    SendMessageW(dialer.Handle(), msg, RASCS_Connected, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"notify 0 0", "notify 8192 0", "connect"}));

    // An error forgets the connection and reports the disconnect; then the failed dial's
    // handle is released and what is still connected of the entry hung up.
    events.clear();
    ras.dialable = {"Home"};
    ras.connections = {{"Work", RASCS_Connected}, {"Home", RASCS_Connected}};
    dialer.SetEntryName(L"Home");
    ASSERT_TRUE(dialer.Dial());
    SendMessageW(dialer.Handle(), msg, RASCS_Authenticate, 691);
    EXPECT_EQ(events, (std::vector<std::string>{"notify 5 691", "disconnect"}));
    EXPECT_EQ(dialer.Connection(), nullptr);
    EXPECT_TRUE(ras.hungUp.empty());
    // Hang-ups run only once the message queue is processed: first the failed dial's handle 0x999,
    // then the Home connection at index 1, while the Work connection stays up.
    Application->ProcessMessages();
    EXPECT_EQ(ras.hungUp,
              (std::vector<HRASCONN>{reinterpret_cast<HRASCONN>(0x999), TFakeRas::HandleOf(1)}));
    EXPECT_EQ(dialer.Connection(), nullptr);
}

// The checks hold whether or not LoadRasApi succeeds, and they expect no active connections and no
// entries.
TEST(DialUpSystem, RasOfTheSystemStartsCleanly) {
    // Where rasapi32 exists it may report nothing; either way the calls return normally.
    HRASCONN handle = nullptr;
    bool loaded = LoadRasApi();
    EXPECT_EQ(IsRasAvailable(), loaded);
    EXPECT_FALSE(FindActiveRasConnection(handle, L""));
    TStringList list;
    GetRasEntries(list);
    EXPECT_EQ(list.Count(), 0);
    TRasDialer dialer(nullptr);
    EXPECT_FALSE(dialer.HangUp());
}
