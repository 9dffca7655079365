/*
 * Checks where the application keeps its files and which language it reports. Both answers come
 * from process-wide state, namely environment variables and overrides set on App, so the tests
 * change variables through a scoped helper and clear the data root when done.
 */
#include "platform/app/app.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/platform/support/temp_folder.h"

namespace platform {
namespace {

// Sets an environment variable (or unsets it for nullopt) and restores the old value at exit.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied into a string because the pointer from getenv may not survive the setenv that
    // follows. If the variable was unset, old_ stays empty and the destructor unsets it again.
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  ~ScopedEnv() { Set(old_); }

 private:
  void Set(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_, value->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // Only the pointer is kept, so the name must outlive this object; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(AppFolders, DataRootHoldsDataAndCache) {
  testing::TempFolder root;
  App::SetDataRoot(root.Path());
  EXPECT_EQ(App::PersistentDataPath(), root / "data");
  EXPECT_EQ(App::TemporaryCachePath(), root / "cache");
  // Nobody made these folders beforehand: asking for a path also creates it.
  EXPECT_TRUE(std::filesystem::is_directory(root / "data"));
  EXPECT_TRUE(std::filesystem::is_directory(root / "cache"));
  App::SetDataRoot({});
}

TEST(AppFolders, SystemDataFolderFollowsXdgAndTreatsEmptyAsUnset) {
  testing::TempFolder root;
  App::SetDataRoot({});
  {
    ScopedEnv xdg("XDG_DATA_HOME", (root / "xdg").string());
    EXPECT_EQ(App::PersistentDataPath(), root / "xdg/BrowSalon/BrowSalon");
  }
  App::SetDataRoot({});  // forget the cached folder
  {
    ScopedEnv xdg("XDG_DATA_HOME", "");
    ScopedEnv home("HOME", (root / "home").string());
    EXPECT_EQ(App::PersistentDataPath(), root / "home/.local/share/BrowSalon/BrowSalon");
  }
  EXPECT_TRUE(std::filesystem::is_directory(root / "home/.local/share/BrowSalon/BrowSalon"));
  App::SetDataRoot({});
}

TEST(AppLanguage, LocalesMapToEnglishLanguageNames) {
  struct Case {
    const char* locale;
    const char* language;
  };
  // Language and region may be joined by an underscore or a hyphen, letter case is ignored, and an
  // encoding or @ suffix is dropped. Chinese also depends on the region or script: TW and Hant
  // give Traditional.
  const Case cases[] = {
      {"en_US.UTF-8", "English"},
      {"fr_FR", "French"},
      {"de", "German"},
      {"pt-BR", "Portuguese"},
      {"es_ES@euro", "Spanish"},
      {"ja_JP", "Japanese"},
      {"zh_CN.UTF-8", "ChineseSimplified"},
      {"zh-Hans", "ChineseSimplified"},
      {"zh", "ChineseSimplified"},
      {"zh_TW", "ChineseTraditional"},
      {"zh-Hant-HK", "ChineseTraditional"},
      {"RU_ru", "Russian"},
      {"C", "Unknown"},
      {"POSIX", "Unknown"},
      {"", "Unknown"},
      {"xx_YY", "Unknown"},
  };
  for (const Case& c : cases) EXPECT_EQ(LanguageNameForLocale(c.locale), c.language) << c.locale;
}

TEST(AppLanguage, ReadsTheEnvironmentAndCanBeOverridden) {
  // These three would take precedence over LANG, so they are unset to let it decide.
  ScopedEnv language("LANGUAGE", std::nullopt);
  ScopedEnv all("LC_ALL", std::nullopt);
  ScopedEnv messages("LC_MESSAGES", std::nullopt);
  ScopedEnv lang("LANG", "it_IT.UTF-8");
  EXPECT_EQ(App::SystemLanguage(), "Italian");
  App::SetSystemLanguage("Korean");
  EXPECT_EQ(App::SystemLanguage(), "Korean");
  App::SetSystemLanguage("");
  EXPECT_EQ(App::SystemLanguage(), "Italian");
}

}  // namespace
}  // namespace platform
