/*
 * Checks the build configuration, first as a plain object and then as the instance loaded from a
 * JSON asset. The fixture points the resource root at a temporary folder, where a test writes the
 * asset before it asks for the instance. Passwords may also come from environment variables, which
 * win over the asset, so the tests clear the ones they depend on. The last test loads the shipped
 * asset from the default root.
 */
#include "core/build_config.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/core/log.h"
#include "platform/resources/resources.h"
#include "platform/storage/atomic_file.h"
#include "tests/platform/support/temp_folder.h"

namespace core {
namespace {

using platform::LogCapture;
using platform::LogLevel;

TEST(BuildConfigTest, ANewConfigHoldsOneAndroidEntry) {
  BuildConfig config;
  ASSERT_EQ(config.allPlatformItems.size(), 1u);
  const MultiPlatformConfig& android = config.allPlatformItems[0];
  EXPECT_EQ(android.curPlatform, MultiPlatformType::Android);
  EXPECT_EQ(android.bundleVersion, "0.0.1");
  EXPECT_EQ(android.bundleVersionCode, 1);
  EXPECT_TRUE(android.foldout);
  EXPECT_TRUE(android.keystorePass.empty());
  EXPECT_TRUE(android.keyaliasPass.empty());
  EXPECT_EQ(config.GetConfig(MultiPlatformType::iOS), nullptr);
  // GetConfig points into the list itself and not at a copy, so changes made through it reach the
  // configuration.
  EXPECT_EQ(config.GetConfig(MultiPlatformType::Android), &config.allPlatformItems[0]);
  // A bare entry defaults to iOS, so the Android value above is set by the configuration and not
  // by the entry's own default.
  EXPECT_EQ(MultiPlatformConfig().curPlatform, MultiPlatformType::iOS);
}

class BuildConfigAssetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Values left in the environment by the shell or an earlier test would override the ones in
    // the written asset.
    unsetenv("BROWSALON_ANDROID_KEYSTORE_PASS");
    unsetenv("BROWSALON_ANDROID_KEYALIAS_PASS");
    unsetenv("BROWSALON_IOS_KEYSTORE_PASS");
    platform::Resources::SetRoot(folder / "assets");
  }
  void TearDown() override {
    // Drops the loaded configuration so that the next test reads its own file.
    platform::Resources::UnloadAll();
    platform::Resources::SetRoot({});
  }
  void Write(const std::string& json) {
    // A failed assertion here leaves only this helper. The test is marked as failed but runs on.
    ASSERT_TRUE(platform::WriteFileAtomically(folder / "assets/BuildConfig.json", json));
  }
  platform::testing::TempFolder folder;
};

// The game ships the asset: without it there is no configuration, and the one error says which
// asset was missing.
TEST_F(BuildConfigAssetTest, NoAssetGivesNullAndAnErrorNamingIt) {
  LogCapture log;
  EXPECT_EQ(BuildConfig::Instance(), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[BuildConfig]"));
  EXPECT_EQ(log.Entries().size(), 1u);
}

TEST_F(BuildConfigAssetTest, PasswordsComeFromTheEnvironmentOverTheAsset) {
  // The platform may be given by name or by number, here 1 for Android. The iOS entry has no
  // variable set and keeps its password from the asset; the Android entry gets its key store
  // password from the environment and its malformed alias password from the asset.
  Write(R"({"type": "BuildConfig", "allPlatformItems": [
            {"curPlatform": "iOS", "bundleId": "a.b", "keystorePass": "Abcdefgh12345678"},
            {"curPlatform": 1, "bundleVersionCode": 7, "keyaliasPass": "short"}]})");
  setenv("BROWSALON_ANDROID_KEYSTORE_PASS", "Zyxwvuts98765432", 1);
  LogCapture log;
  BuildConfig* config = BuildConfig::Instance();
  ASSERT_NE(config, nullptr);
  // The second call returns the same object, so the asset is not loaded into a new one each time.
  EXPECT_EQ(BuildConfig::Instance(), config);
  MultiPlatformConfig* ios = config->GetConfig(MultiPlatformType::iOS);
  MultiPlatformConfig* android = config->GetConfig(MultiPlatformType::Android);
  ASSERT_NE(ios, nullptr);
  ASSERT_NE(android, nullptr);
  EXPECT_EQ(ios->bundleId, "a.b");
  EXPECT_EQ(ios->keystorePass, "Abcdefgh12345678");
  EXPECT_EQ(android->keystorePass, "Zyxwvuts98765432");
  EXPECT_EQ(android->bundleVersionCode, 7);
  // A malformed password is reported without its value.
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "the key alias password is not 16 letters and digits (from "
                           "BROWSALON_ANDROID_KEYALIAS_PASS or the asset)"));
  // Neither the malformed password nor the valid one from the environment may show up in any log
  // entry.
  for (const platform::LogEntry& entry : log.Entries()) {
    EXPECT_EQ(entry.message.find("short"), std::string::npos);
    EXPECT_EQ(entry.message.find("Zyxwvuts"), std::string::npos);
  }
}

TEST_F(BuildConfigAssetTest, MalformedFilesAreRefusedWithTheirPlace) {
  struct Case {
    const char* json;
    const char* error;
  };
  // One bad entry refuses the whole file, and the instance is null. The large version code is 2^64
  // - 1: it still parses as an unsigned 64-bit integer, so the range check has to catch it and not
  // the JSON parser.
  const Case cases[] = {
      {R"({"type": "BuildConfig", "allPlatformItems": 3})", "\"allPlatformItems\" is not a list"},
      {R"({"type": "BuildConfig", "allPlatformItems": [{"curPlatform": "Web"}]})",
       "allPlatformItems[0]: \"curPlatform\" is not iOS or Android"},
      {R"({"type": "BuildConfig", "allPlatformItems": [{"bundleId": 5}]})",
       "allPlatformItems[0]: \"bundleId\" is not text"},
      {R"({"type": "BuildConfig", "allPlatformItems": [{"bundleVersionCode": 18446744073709551615}]})",
       "\"bundleVersionCode\" is not a 32-bit integer"},
      {R"({"type": "Other"})", "has type [Other], expected type [BuildConfig]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Write(c.json);
    LogCapture log;
    EXPECT_EQ(BuildConfig::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
    // Without this, the next case could be answered from what this one loaded.
    platform::Resources::UnloadAll();
  }
}

TEST(BuildConfigShippedTest, TheShippedConfigHasNoPasswords) {
  // This test does not use the fixture, and a variable set by an earlier test in the same process
  // would fill the password that must be empty.
  unsetenv("BROWSALON_ANDROID_KEYSTORE_PASS");
  unsetenv("BROWSALON_ANDROID_KEYALIAS_PASS");
  platform::Resources::SetRoot({});
  LogCapture log;
  BuildConfig* config = BuildConfig::Instance();
  ASSERT_NE(config, nullptr);
  // Empty passwords pass without a warning, unlike malformed ones.
  EXPECT_EQ(log.Entries().size(), 0u);
  const MultiPlatformConfig* android = config->GetConfig(MultiPlatformType::Android);
  ASSERT_NE(android, nullptr);
  EXPECT_TRUE(android->keystorePass.empty());
  EXPECT_TRUE(android->keyaliasPass.empty());
  platform::Resources::UnloadAll();
}

}  // namespace
}  // namespace core
