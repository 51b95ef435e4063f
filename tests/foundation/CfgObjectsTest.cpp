/*
 * Tests the configuration objects through TSample, a sample from CfgSample.h, with the program's
 * global settings store pointed at a registry key of this test process. Saving and loading go
 * through AppIni in the Options section. Nested objects store their properties under a dotted
 * prefix. The sample counts its hook calls, so the tests can check which hooks ran and how often.
 * A last test checks which TCommonAppCfg the global AppCfg points to.
 */
#include "CfgSample.h"

#include "foundation/AppIni.h"

#include <gtest/gtest.h>

namespace {

// The program's store pointed at a key of this test process.
class CfgObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FKey = L"\\OrvixTests\\Cfg" + IntToStr(GetCurrentProcessId());
        AppIni->SetAppKey(FKey);
    }
    void TearDown() override {
        AppIni->Close();
        RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software" + FKey).c_str());
    }
    std::wstring FKey;
};

} // namespace

TEST_F(CfgObjectsTest, SaveAndLoadThroughTheSettingsStore) {
    TSample saved;
    saved.Port = 1313;
    saved.AllowedIPs.clear();
    saved.Advanced.CreateLog = true;
    saved.Save();
    EXPECT_EQ(saved.Advanced.BeforeSaves, 1);
    EXPECT_EQ(AppIni->ReadString(L"Options", L"Port", L""), L"1313");
    // The nested object's property is stored under Advanced.CreateLog, and a boolean is stored as
    // the text True.
    EXPECT_EQ(AppIni->ReadString(L"Options", L"Advanced.CreateLog", L""), L"True");
    EXPECT_TRUE(AppIni->ValueExists(L"Options", L"AllowedIPs"));
    EXPECT_FALSE(AppIni->ValueExists(L"Options", L"Flag"));

    TSample loaded;
    EXPECT_FALSE(loaded.Loaded());
    loaded.Load();
    EXPECT_TRUE(loaded.Loaded());
    EXPECT_EQ(loaded.Port, 1313);
    EXPECT_EQ(loaded.AllowedIPs, L""); // stays locked down after a restart
    EXPECT_TRUE(loaded.Advanced.CreateLog);
    EXPECT_EQ(loaded.Advanced.AfterLoads, 1);
    EXPECT_EQ(loaded.Advanced.Defaults, 0);
    EXPECT_EQ(loaded.NotLoadedCalls, 0);
}

TEST_F(CfgObjectsTest, LoadOfOnePropertyByName) {
    AppIni->WriteString(L"Options", L"CreateLog", L"True");
    AppIni->WriteString(L"Options", L"Port", L"99");
    AppIni->WriteString(L"Options", L"Advanced.CreateLog", L"True");
    TSample s;
    // The name matches without regard to case and loads only that property: Port keeps 13, and
    // neither the nested object nor its after-load hook is touched.
    s.Load(L"createlog");
    EXPECT_TRUE(s.CreateLog);
    EXPECT_EQ(s.Port, 13);
    EXPECT_FALSE(s.Advanced.CreateLog);
    EXPECT_EQ(s.Advanced.AfterLoads, 0);

    s.Port = 5;
    s.Name = L"n";
    // Saving by name writes only Port; Name, although changed, is not stored.
    s.Save(L"PORT");
    EXPECT_EQ(AppIni->ReadString(L"Options", L"Port", L""), L"5");
    EXPECT_FALSE(AppIni->ValueExists(L"Options", L"Name"));
}

TEST_F(CfgObjectsTest, ManagerThatCannotLoadSetsDefaultsAndSaves) {
    AppIni->WriteString(L"Options", L"Port", L"99");
    TSample s;
    s.AllowLoad = false;
    s.Port = 77;
    // With loading refused, Load sets defaults, still runs the after-load hook and a save, and
    // Loaded stays false.
    s.Load();
    EXPECT_FALSE(s.Loaded());
    EXPECT_EQ(s.Advanced.Defaults, 1);
    EXPECT_EQ(s.Advanced.AfterLoads, 1);
    EXPECT_EQ(s.Port, 99); // plain properties still load
    // NotLoaded once for the load, then once after each property the save walks.
    EXPECT_EQ(s.NotLoadedCalls, 1 + static_cast<int>(s.ClassInfo().Properties().size()));
    EXPECT_EQ(s.Advanced.BeforeSaves, 1);
}

TEST(CfgObjects, FirstApplicationConfigurationIsAppCfg) {
    // AppCfg is set by the first TCommonAppCfg alive and cleared when that one is destroyed. The
    // second TCommonAppCfg does not replace it.
    ASSERT_EQ(AppCfg, nullptr);
    {
        TCommonAppCfg first(L"Options");
        TCommonAppCfg second(L"Other");
        EXPECT_EQ(AppCfg, &first);
        EXPECT_EQ(first.Section(), L"Options");
        TCommonCfgObject sub(&first);
        EXPECT_EQ(sub.GetOwner(), &first);
    }
    EXPECT_EQ(AppCfg, nullptr);
}
