// One running copy: what a second copy's message may hold, the hand-over from a real second
// process, and messages from other processes that fail a check.
#include "classlib/Application.h"
#include "classlib/Handles.h"
#include "framework/InstanceMessage.h"
#include "framework/SingleInstance.h"
#include "support/RunProgram.h"
#include "support/TestUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Fixed id for the parsing tests. The hand-over tests build their own ids from the process id
// instead.
const std::wstring Id = L"{D1A6F0E2-0000-4000-8000-TEST}";

// Raw bytes of the string's characters without a terminating zero. With 2-byte wchar_t, L"ab"
// gives 4 bytes.
std::vector<uint8_t> Bytes(const std::wstring &text) {
    const auto *p = reinterpret_cast<const uint8_t *>(text.data());
    return std::vector<uint8_t>(p, p + text.size() * sizeof(wchar_t));
}

// Takes the left side by value so it can append to it and return it.
std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// cbData is given separately, so a test can declare fewer bytes than the buffer holds.
TInstanceMessage Parse(const std::vector<uint8_t> &bytes, size_t cbData) {
    COPYDATASTRUCT data{0, static_cast<DWORD>(cbData), const_cast<uint8_t *>(bytes.data())};
    return ParseInstanceMessage(Id, &data);
}

TInstanceMessage Parse(const std::vector<uint8_t> &bytes) {
    return Parse(bytes, bytes.size());
}

TEST(InstanceMessage, DataThatFailsACheckIsNothing) {
    const std::vector<uint8_t> command = Bytes(InstanceCommandLinePrefix(Id) + L"orvix.exe");
    const std::vector<uint8_t> custom = Bytes(InstanceCustomDataPrefix(Id));
    // A name with its ":" placed so that a declared size can cut the text off before the colon.
    const std::vector<uint8_t> colonAfterEnd = custom + Bytes(L"Name:data");
    // Widened to 8-bit bytes further down, one byte per character, so the prefix bytes no longer
    // match the UTF-16 form.
    const std::wstring narrow = InstanceCommandLinePrefix(Id) + L"x";
    // SIZE_MAX marks rows whose declared size is the whole buffer.
    constexpr size_t All = SIZE_MAX;
    // Rows: the "a short buffer" size is one byte short of the whole prefix. In the colonAfterEnd
    // row, 8 bytes cover "Name", so the ":" lies just past the declared end. The "beyond 1024
    // bytes" row has 512 characters, which is 1024 bytes, so its ":" starts at byte 1024 after the
    // prefix.
    struct TCase {
        const char *What;
        std::vector<uint8_t> Data;
        size_t Size;
    } cases[] = {
        {"no bytes", command, 0},
        {"a short buffer", command, InstanceCommandLinePrefix(Id).size() * 2 - 1},
        {"half a prefix", command, 10},
        {"another id", Bytes(InstanceCommandLinePrefix(L"{OTHER}") + L"x"), All},
        {"the prefix in 8-bit characters", std::vector<uint8_t>(narrow.begin(), narrow.end()), All},
        {"custom data without a name's end", custom + Bytes(L"Name"), All},
        {"a \":\" only after the declared end", colonAfterEnd, custom.size() + 8},
        {"a \":\" beyond 1024 bytes", custom + Bytes(std::wstring(512, L'n') + L":x"), All},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(Parse(c.Data, c.Size == All ? c.Data.size() : c.Size).Kind,
                  TInstanceMessage::None);
    }
    // A null COPYDATASTRUCT, and a null lpData with a nonzero size, must both give None.
    EXPECT_EQ(ParseInstanceMessage(Id, nullptr).Kind, TInstanceMessage::None);
    COPYDATASTRUCT nullData{0, 100, nullptr};
    EXPECT_EQ(ParseInstanceMessage(Id, &nullData).Kind, TInstanceMessage::None);
}

TEST(InstanceMessage, CommandLineIsTheWholeUtf16Text) {
    const std::wstring prefix = InstanceCommandLinePrefix(Id);
    struct TCase {
        const char *What;
        std::vector<uint8_t> Data;
        std::wstring CommandLine;
    } cases[] = {
        {"quoted path and switches",
         Bytes(prefix + L"\"C:\\Program Files\\Orvix\\orvix.exe\" -tray x"),
         L"\"C:\\Program Files\\Orvix\\orvix.exe\" -tray x"},
        {"beyond Latin-1", Bytes(prefix + L"orvix.exe \x0417\x0435\x0438\x0442 \xD83D\xDD52"),
         L"orvix.exe \x0417\x0435\x0438\x0442 \xD83D\xDD52"},
        {"ends at a zero character", Bytes(prefix + std::wstring(L"a b\0c", 5)), L"a b"},
        {"an odd last byte is left out", Bytes(prefix + L"ab") + std::vector<uint8_t>{'c'}, L"ab"},
        {"nothing after the prefix", Bytes(prefix), L""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        TInstanceMessage m = Parse(c.Data);
        EXPECT_EQ(m.Kind, TInstanceMessage::CommandLine);
        EXPECT_EQ(m.Text, c.CommandLine);
    }
    // the other process's buffer need not be aligned
    std::vector<uint8_t> odd = std::vector<uint8_t>{0} + Bytes(prefix + L"-tray");
    COPYDATASTRUCT data{0, static_cast<DWORD>(odd.size() - 1), odd.data() + 1};
    EXPECT_EQ(ParseInstanceMessage(Id, &data).Text, L"-tray");
    // The built message is exactly the prefix followed by the text, with no terminator.
    EXPECT_EQ(MakeCommandLineMessage(Id, L"-tray"), Bytes(prefix + L"-tray"));
}

TEST(InstanceMessage, CustomDataIsNamedAndSized) {
    const std::vector<uint8_t> prefix = Bytes(InstanceCustomDataPrefix(Id));
    // Custom data is laid out as prefix, name, ":", then raw bytes. Size counts only the bytes
    // after the ":".
    TInstanceMessage m = Parse(prefix + Bytes(L"Sync:") + std::vector<uint8_t>{1, 2, 3});
    EXPECT_EQ(m.Kind, TInstanceMessage::CustomData);
    EXPECT_EQ(m.Text, L"Sync");
    ASSERT_EQ(m.Size, 3u);
    EXPECT_EQ(std::vector<uint8_t>(m.Data, m.Data + 3), (std::vector<uint8_t>{1, 2, 3}));
    // the name's ":" at the last place allowed, no data after it
    m = Parse(prefix + Bytes(std::wstring(511, L'n') + L":"));
    EXPECT_EQ(m.Kind, TInstanceMessage::CustomData);
    EXPECT_EQ(m.Text.size(), 511u);
    EXPECT_EQ(m.Size, 0u);
    // the first ":" ends the name
    m = Parse(prefix + Bytes(L":a:b"));
    EXPECT_EQ(m.Text, L"");
    EXPECT_EQ(m.Size, 6u);
}

// Runs a program to its end while this process handles its messages; its exit code.
DWORD RunAndServe(const std::wstring &exe, const std::wstring &args, std::wstring &commandLine) {
    // The path is quoted so a folder with spaces stays one argument. The caller gets the full line
    // back to compare with what the instance received.
    commandLine = L"\"" + exe + L"\" " + args;
    return RunServingMessages(commandLine, 20000);
}

TEST(SingleInstance, ASecondCopyHandsOverItsCommandLineAndEnds) {
    const std::wstring id = L"{OrvixTest-Instance-" + std::to_wstring(GetCurrentProcessId()) + L"}";
    // Set in this process's environment, which a child process started afterwards inherits.
    SetEnvironmentVariableW(L"ORVIX_TEST_INSTANCE_ID", id.c_str());
    const std::wstring second = BuildPath("tests/programs/instance.exe");
    std::wstring sent;
    // The child's exit code tells the outcome: 2 when no copy runs, 0 after a hand-over, and 1
    // when a copy exists but has no receiving window.
    EXPECT_EQ(RunAndServe(second, L"-tray x", sent), 2u) << "no copy runs yet";

    // Runs before any TMySingleInstance is created, as in the other tests. The window-mark test
    // below derives its property name from the same id.
    ASSERT_FALSE(CheckPreviousLocalInstance(id));
    auto instance = std::make_unique<TMySingleInstance>(nullptr);
    instance->SetNoAutoActivate(true);
    // the window a second copy looks for is top-level: EnumWindows lists it
    EXPECT_EQ(GetAncestor(instance->Handle(), GA_PARENT), GetDesktopWindow());
    std::vector<std::wstring> received;
    instance->OnInstanceLaunch = [&](TObject *sender, const std::wstring &cmdLine) {
        EXPECT_EQ(sender, instance.get());
        received.push_back(cmdLine);
    };
    EXPECT_EQ(RunAndServe(second, L"-tray x", sent), 0u);
    // The text received is the child's whole command line, quoted path included.
    EXPECT_EQ(received, std::vector<std::wstring>{sent});

    // a copy that runs without a receiving window gets no hand-over
    instance.reset();
    EXPECT_EQ(MarkedInstanceWindow(), nullptr);
    EXPECT_EQ(RunAndServe(second, L"-tray x", sent), 1u);
}

TEST(SingleInstance, OnlyTheLatestWindowCarriesTheMark) {
    CheckPreviousLocalInstance(L"{OrvixTest-Mark-" + std::to_wstring(GetCurrentProcessId()) + L"}");
    auto first = std::make_unique<TMySingleInstance>(nullptr);
    auto second = std::make_unique<TMySingleInstance>(nullptr);
    // Creating a second window moves the mark to it. The property checks below show the first
    // window lost it.
    EXPECT_EQ(MarkedInstanceWindow(), second->Handle());
    const std::wstring name = InstanceWindowPropertyName(
        L"{OrvixTest-Mark-" + std::to_wstring(GetCurrentProcessId()) + L"}");
    EXPECT_EQ(GetPropW(first->Handle(), name.c_str()), nullptr);
    EXPECT_NE(GetPropW(second->Handle(), name.c_str()), nullptr);
    first.reset();
    EXPECT_EQ(MarkedInstanceWindow(), second->Handle()) << "freeing an unmarked one keeps the mark";
}

class TMainForm : public TForm {
public:
    using TForm::TForm;
};

TEST(SingleInstance, MessagesThatFailACheckChangeNothing) {
    CheckPreviousLocalInstance(Id);
    TMySingleInstance instance(nullptr);
    // Set as the application's main form so a sound message has something to bring up. It is
    // cleared at the end, so later code does not keep a pointer to a destroyed form.
    auto main = std::make_unique<TMainForm>(nullptr);
    main->FinishLoad();
    Application->SetMainForm(main.get());
    int launches = 0, data = 0;
    instance.OnInstanceLaunch = [&](TObject *, const std::wstring &) { ++launches; };
    instance.OnCustomDataReceived = [&](TObject *, const std::wstring &, const void *, size_t) {
        ++data;
    };
    // SendMessageW handles the message before returning, so the counters are up to date right
    // after each send.
    auto send = [&](DWORD size, const void *bytes) {
        COPYDATASTRUCT cds{0, size, const_cast<void *>(bytes)};
        SendMessageW(instance.Handle(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
    };
    const std::vector<uint8_t> command = MakeCommandLineMessage(Id, L"orvix.exe -tray x");
    const std::vector<uint8_t> wrong = MakeCommandLineMessage(L"{OTHER}", L"orvix.exe");
    std::vector<uint8_t> custom = Bytes(InstanceCustomDataPrefix(Id) + L"NoEnd");
    // Rejected inputs: zero size, null data, a 10-byte cut-off, another id, custom data with no
    // ":", and a WM_COPYDATA with no lParam at all.
    send(0, command.data());
    send(100, nullptr);
    send(10, command.data());
    send(static_cast<DWORD>(wrong.size()), wrong.data());
    send(static_cast<DWORD>(custom.size()), custom.data());
    SendMessageW(instance.Handle(), WM_COPYDATA, 0, 0);
    EXPECT_EQ(launches, 0);
    EXPECT_EQ(data, 0);
    EXPECT_FALSE(main->Visible()) << "the program stays where it was";
    // a sound message brings the program up
    send(static_cast<DWORD>(command.size()), command.data());
    EXPECT_EQ(launches, 1);
    EXPECT_TRUE(main->Visible());
    Application->SetMainForm(nullptr);
}

} // namespace
