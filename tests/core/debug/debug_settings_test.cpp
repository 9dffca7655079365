/*
 * Checks the debug settings: a JSON asset with a master switch and two lists of typed entries, one
 * for modules and one for editor-only data. Static readers such as InGodMode go through the
 * settings instance to their module and then keep its record, so a test must write the asset
 * before the first read and forget the instance before it writes another. The tests also fix what
 * is read when the asset, a module or a valid entry is missing. The last part adds an editor-only
 * type of its own to show that both families work alike.
 */
#include "core/debug/debug_settings.h"

#include <gtest/gtest.h>

#include "core/debug/common_debug_data.h"
#include "core/debug/safe_area_debug_setting_data.h"
#include "core/instance_container.h"
#include "platform/core/log.h"
#include "platform/resources/resources.h"
#include "platform/storage/atomic_file.h"
#include "tests/platform/support/temp_folder.h"

namespace other {
// Shares the short name of the game's module but is another class.
class CommonDebugData : public core::ModuleDebugDataBase {};
}  // namespace other

namespace core {
namespace {

using platform::LogCapture;
using platform::LogLevel;

class DebugSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::Resources::SetRoot(folder / "assets"); }
  void TearDown() override {
    // Both the instance and the loaded asset have to go. If either stayed, a later test could see
    // these settings instead of its own file.
    DebugSettings::ForgetInstance();
    platform::Resources::UnloadAll();
    platform::Resources::SetRoot({});
  }
  void WriteSettings(const std::string& json) {
    ASSERT_TRUE(platform::WriteFileAtomically(folder / "assets/debug/debug_settings.json", json));
  }
  // Wraps a settings object as one entry for the module list, tagged with the type name that
  // selects the class to build.
  static std::string Module(const std::string& settings) {
    return R"({"type": "CommonDebugData", "settings": )" + settings + "}";
  }
  platform::testing::TempFolder folder;
};

TEST_F(DebugSettingsTest, WithoutTheAssetEverySwitchIsOffAfterTheWarning) {
  LogCapture log;
  // The first read triggers the load, so the log capture has to be in place before it.
  EXPECT_FALSE(CommonDebugData::InGodMode());
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "DebugSettingsSingletonProvider->ProvideSingleton: can NOT load from "
                           "resource path debug/debug_settings, provide default."));
  // A missing asset gives a default object and not null, so readers need no special case for it.
  DebugSettings* settings = DebugSettings::Instance();
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(settings->IsEnabled());
  EXPECT_TRUE(settings->ModuleDatas().empty());
  EXPECT_TRUE(settings->EditorOnlyDatas().empty());
}

TEST_F(DebugSettingsTest, TheMasterSwitchOffHidesTheModuleWithoutLookingItUp) {
  WriteSettings(R"({"type": "DebugSettings", "isEnabled": false, "moduleDatas": [)" +
                Module(R"({"godMode": true})") + "]}");
  EXPECT_FALSE(CommonDebugData::InGodMode());
  // The module in the file has godMode on, yet the read gave false. The container still holds no
  // module, which shows that the master switch was tested before any lookup.
  EXPECT_EQ(InstanceContainer::Get<CommonDebugData>(), nullptr);
}

TEST_F(DebugSettingsTest, WithTheMasterSwitchOnEachSwitchReadsItsField) {
  // Pairs a field name in the file with the static reader that should reflect it.
  struct Case {
    const char* field;
    bool (*read)();
  };
  const Case cases[] = {
      {"godMode", &CommonDebugData::InGodMode},
      {"m_IsSkipRVPopupEnabled", &CommonDebugData::SkipRVPopupEnabled},
      {"m_IsFpsHudEnable", &CommonDebugData::FpsHUDEable},
      {"m_IsNotificationTestModeEnabled", &CommonDebugData::NotificationTestModeEnabled},
      {"m_IsSkipInterstitialEnabled", &CommonDebugData::SkipInterstitialEnabled},
      {"m_IsDebugStoreMode", &CommonDebugData::DebugStoreMode},
      {"m_IsFlurryLogEnabled", &CommonDebugData::FlurryEnableEnabled},
      {"m_IsDebugLogEnabled", &CommonDebugData::DebugLogEnabled},
  };
  // Each round turns on a single field and then reads all eight switches, so a reader bound to the
  // wrong field fails twice: in its own round and in the other field's.
  for (const Case& on : cases) {
    SCOPED_TRACE(on.field);
    WriteSettings(
        R"({"type": "DebugSettings", "isEnabled": true, "moduleDatas": [)" +
        Module(std::string(R"({"m_FPSHudStartPos": [3, 4], ")") + on.field + R"(": true})") + "]}");
    // Comparing addresses asks whether both loops stand on the same row of the table. In the
    // godMode round, for example, only InGodMode may return true.
    for (const Case& c : cases) EXPECT_EQ(c.read(), &c == &on) << c.field;
    EXPECT_EQ(CommonDebugData::FpsStartPos(), platform::Vector2(3, 4));
    // Later reads use the cached record of the bound module.
    const CommonDebugData::Settings* cached = CommonDebugData::SettingsInstance();
    EXPECT_EQ(CommonDebugData::SettingsInstance(), cached);
    // In contrast to the test with the master switch off, reading has now put the module into the
    // container.
    EXPECT_NE(InstanceContainer::Get<CommonDebugData>(), nullptr);
    // The next round writes a different file, which is read only if the instance and the asset of
    // this one are dropped.
    DebugSettings::ForgetInstance();
    platform::Resources::UnloadAll();
  }
}

TEST_F(DebugSettingsTest, TheFirstModuleOfAClassWinsAndNamesMatchOnlyTheirOwnClass) {
  WriteSettings(R"({"type": "DebugSettings", "isEnabled": true, "moduleDatas": [)" +
                Module(R"({"godMode": true})") + "," + Module(R"({"godMode": false})") + "]}");
  EXPECT_TRUE(CommonDebugData::InGodMode());
  DebugSettings* settings = DebugSettings::Instance();
  // The list keeps both entries; only the lookup by class settles on the first, whose godMode is
  // true.
  EXPECT_EQ(settings->ModuleDatas().size(), 2u);
  EXPECT_EQ(settings->GetModuleData<CommonDebugData>(), settings->ModuleDatas()[0].get());
  // The short names are equal, so matching on the name alone would return an object of the wrong
  // class here.
  EXPECT_EQ(settings->GetModuleData<other::CommonDebugData>(), nullptr);
}

TEST_F(DebugSettingsTest, TheNameMapIsBuiltOnceFromTheList) {
  DebugSettings settings;
  // This lookup finds nothing, but it builds the map from the list as it stands, which is empty.
  // Modules therefore have to be added before the first lookup, as is done with the second object
  // below.
  EXPECT_EQ(settings.GetModuleData<CommonDebugData>(), nullptr);
  settings.AddModuleData(std::make_unique<CommonDebugData>());
  EXPECT_EQ(settings.GetModuleData<CommonDebugData>(), nullptr);  // the first lookup's map stays
  DebugSettings fresh;
  fresh.AddModuleData(std::make_unique<CommonDebugData>());
  EXPECT_NE(fresh.GetModuleData<CommonDebugData>(), nullptr);
}

TEST_F(DebugSettingsTest, AMissingModuleIsAnErrorAndReadsFalse) {
  WriteSettings(R"({"type": "DebugSettings", "isEnabled": true, "moduleDatas": []})");
  // Here the master switch is on, so the reader does look for its module, and the failure is
  // logged as an error instead of passing silently.
  LogCapture log;
  EXPECT_FALSE(CommonDebugData::InGodMode());
  EXPECT_EQ(CommonDebugData::SettingsInstance(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "SingletonUtil->Create: can NOT create singleton [CommonDebugData] by "
                           "provider [ModuleDebugDataProvider<CommonDebugData>]"));
  // Without a module the position reads as zero, just as the switches read as false.
  EXPECT_EQ(CommonDebugData::FpsStartPos(), platform::Vector2(0, 0));
}

TEST_F(DebugSettingsTest, BadFilesAndEntriesAreReportedWithTheirPlace) {
  struct Case {
    std::string json;
    const char* error;
    bool loads;  // the file is used (with the bad entry left out)
  };
  // The first three files are wrong as a whole and are replaced by the defaults. In the other four
  // only an entry is bad: it is left out, and the rest of the file is used.
  const Case cases[] = {
      {"[]", "[debug/debug_settings] is not a JSON object", false},
      {R"({"type": "DebugSettings", "isEnabled": 1})", "\"isEnabled\" is not true or false", false},
      {R"({"type": "DebugSettings", "moduleDatas": {}})", "\"moduleDatas\" is not a list", false},
      {R"({"type": "DebugSettings", "moduleDatas": [{"type": "Nope"}]})",
       "moduleDatas[0] has unknown type [Nope]; the entry is left out", true},
      {R"({"type": "DebugSettings", "moduleDatas": [7]})", "moduleDatas[0] has no \"type\"", true},
      {R"({"type": "DebugSettings", "moduleDatas": [)" + Module(R"({"godMode": "yes"})") + "]}",
       "CommonDebugData [debug/debug_settings moduleDatas[0]]: \"godMode\" is not true or false",
       true},
      {R"({"type": "DebugSettings", "moduleDatas": [)" + Module(R"({"m_FPSHudStartPos": [1]})") +
           "]}",
       "\"m_FPSHudStartPos\" is not [x, y]", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    WriteSettings(c.json);
    LogCapture log;
    DebugSettings* settings = DebugSettings::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
    // The warning about defaults has to appear exactly when the file was refused, so a bad entry
    // alone must not cause it.
    EXPECT_EQ(log.Contains(LogLevel::Warning, "provide default"), !c.loads);
    // Holds for both kinds of case: the defaults have no modules, and in the files that load the
    // only entry was left out.
    EXPECT_TRUE(settings->ModuleDatas().empty());
    DebugSettings::ForgetInstance();
    platform::Resources::UnloadAll();
  }
}

TEST(DebugSettingsAssetTest, TheShippedSettingsLoadCleanly) {
  platform::Resources::SetRoot({});
  LogCapture log;
  DebugSettings* settings = DebugSettings::Instance();
  ASSERT_NE(settings, nullptr);
  // Even a warning counts here, so the shipped file has to exist and every entry in it has to
  // parse.
  EXPECT_EQ(log.Entries().size(), 0u);
  EXPECT_NE(settings->GetModuleData<CommonDebugData>(), nullptr);
  EXPECT_FALSE(CommonDebugData::InGodMode());
  // This differs from the (0, 0) that is read when the module is missing, so a failed lookup would
  // show.
  EXPECT_EQ(CommonDebugData::FpsStartPos(), platform::Vector2(16, 16));
  DebugSettings::ForgetInstance();
  platform::Resources::UnloadAll();
}

TEST(SafeAreaDebugSettingDataTest, IsOneObject) {
  EXPECT_NE(SafeAreaDebugSettingData::Instance(), nullptr);
  EXPECT_EQ(SafeAreaDebugSettingData::Instance(), SafeAreaDebugSettingData::Instance());
}

}  // namespace
}  // namespace core

namespace core {
namespace {

// The editor-only family works like the module family, over its own list and readers.
struct InspectorSettings : EditorOnlyDebugDataBase::SettingsBase {
  // Stays 0 when the entry has no "columns" or holds something other than an integer there.
  int columns = 0;
};
// The class passes itself to its base as a template argument, which lets the static readers of the
// base know the type they look up.
class InspectorDebugData : public EditorOnlyDebugData<InspectorDebugData, InspectorSettings> {
 public:
  // Builds the object from one list entry. The second argument is not used. A value of the wrong
  // kind is passed over without a log entry, unlike in the module tests above.
  static std::unique_ptr<InspectorDebugData> FromJson(const nlohmann::json& json,
                                                      std::string_view) {
    auto data = std::make_unique<InspectorDebugData>();
    if (json.contains("columns") && json["columns"].is_number_integer()) {
      data->settings.columns = json["columns"].get<int>();
    }
    return data;
  }
};

TEST_F(DebugSettingsTest, EditorOnlyDataIsFoundInItsOwnList) {
  // Has to come before the settings are loaded, because the type name in the file is turned into a
  // class at that point.
  DebugDataTypes<EditorOnlyDebugDataBase>::Register<InspectorDebugData>("InspectorDebugData");
  WriteSettings(R"({"type": "DebugSettings", "moduleDatas": [],
                    "editorOnlyDatas": [{"type": "InspectorDebugData", "columns": 3}]})");
  DebugSettings* settings = DebugSettings::Instance();
  ASSERT_EQ(settings->EditorOnlyDatas().size(), 1u);
  EXPECT_EQ(settings->GetEditorData<InspectorDebugData>(), settings->EditorOnlyDatas()[0].get());
  // The module list is empty, and the editor-only entry must not turn up in a module lookup.
  EXPECT_EQ(settings->GetModuleData<CommonDebugData>(), nullptr);
  const InspectorSettings* record = InspectorDebugData::SettingsInstance();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->columns, 3);
  // After the asset is gone the record is looked up again, not read from freed memory.
  DebugSettings::ForgetInstance();
  // The pointer in record is not used past this point, since what it referred to went with the
  // asset.
  platform::Resources::UnloadAll();
  WriteSettings(R"({"type": "DebugSettings",
                    "editorOnlyDatas": [{"type": "InspectorDebugData", "columns": 5}]})");
  ASSERT_NE(InspectorDebugData::SettingsInstance(), nullptr);
  // Reading 5 and not 3 proves that the record comes from the second file.
  EXPECT_EQ(InspectorDebugData::SettingsInstance()->columns, 5);
}

}  // namespace
}  // namespace core
