/*
 * Checks the way from a choice of language to the text shown. LanguageSettings takes the language
 * from the stored preference or else from the device, LocalizationMgr loads the table for it, and
 * a lookup fills in placeholders and turns escaped line breaks into real ones. Preferences,
 * resource root, device language and the loaded language are shared by the whole process, so the
 * fixture sets them up and puts them back around its cases. What survives from one start to the
 * next is checked by running this binary again in a child process. The shipped tables and the
 * update event have their own cases at the end.
 */
#include "game/data/localization_mgr.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "core/instance_container.h"
#include "game/data/language_settings.h"
#include "game/data/localization_utils.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/resources/resources.h"
#include "platform/resources/text_asset.h"
#include "platform/scene/world.h"
#include "platform/storage/player_prefs.h"
#include "tests/platform/support/temp_folder.h"

namespace game {
namespace {

using platform::App;
using platform::LogCapture;
using platform::LogLevel;
using platform::PlayerPrefs;
using platform::Resources;

void WriteFile(const std::filesystem::path& file, std::string_view text) {
  // Binary mode writes line ends exactly as given; the cases depend on which of them are CR LF.
  std::ofstream out(file, std::ios::binary);
  out << text;
}

// A file that cannot be opened gives an empty string, so a run that wrote nothing fails the
// comparison of its result.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A fresh run: its own preferences, its own assets, nothing loaded yet.
class LocalizationTest : public ::testing::Test {
 protected:
  LocalizationTest() {
    std::filesystem::create_directories(folder / "assets");
    // The data root moves first, so that the preferences reopened next belong to this folder.
    // Unload then drops the language kept from an earlier case, and the next request decides anew.
    App::SetDataRoot(folder / "data");
    PlayerPrefs::Reopen();
    Resources::SetRoot(folder / "assets");
    LanguageSettings::Unload();
    // In the file, lines holds a backslash and an n, not a line break. Only the last entry ends in
    // CR LF, and the loader splits at LF, so the CR becomes part of that value.
    WriteFile(
        folder / "assets" / "French.txt",
        "hello = Bonjour\nlines = un\\ndeux\nname = Je suis {script=Player} ({script=Player})\n"
        "unknown = {script=Nobody}\ncr = fin\r\n");
    WriteFile(folder / "assets" / "German.txt", "hello = Hallo\n");
  }
  ~LocalizationTest() override {
    // This runs before the member folder is destroyed, so nothing shared still points into it
    // afterwards. The preferences are reopened last, once the data root has been reset.
    LanguageSettings::Unload();
    Resources::SetRoot({});
    App::SetSystemLanguage({});
    App::SetDataRoot({});
    PlayerPrefs::Reopen();
  }

  // Gives the case a manager of its own, apart from the shared instance. make_unique only
  // constructs the object, so the creation hook is called by hand.
  std::unique_ptr<LocalizationMgr> Create() {
    auto manager = std::make_unique<LocalizationMgr>();
    manager->OnSingletonCreated();
    return manager;
  }

  platform::testing::TempFolder folder;
};

TEST_F(LocalizationTest, DeviceLanguageChoosesTheTableWithoutAStoredChoice) {
  App::SetSystemLanguage("French");
  LogCapture log;
  const auto manager = Create();
  EXPECT_EQ(LanguageSettings::Language(), LanguageId::French);
  EXPECT_EQ(manager->GetLocalization("hello"), "Bonjour");
  EXPECT_EQ(manager->GetLocalization("lines"), "un\ndeux");
  EXPECT_EQ(manager->GetLocalization("cr"), "fin\r");
  // A key without an entry comes back as it is, escapes and all.
  EXPECT_EQ(manager->GetLocalization("no\\nentry"), "no\\nentry");
  EXPECT_EQ(log.Entries().size(), 0u);
  // Following the device is not a choice, so nothing is stored that would outweigh the device at
  // the next start.
  EXPECT_FALSE(PlayerPrefs::HasKey(LanguageSettings::SAVEKEY));
}

TEST_F(LocalizationTest, TheInstanceLoadsItsTableOnceOnFirstRequest) {
  // The instance stays for the rest of the process and reads its table when it is made, so the
  // language has to be set before the first request.
  App::SetSystemLanguage("German");
  LocalizationMgr* manager = LocalizationMgr::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(LocalizationMgr::Instance(), manager);
  EXPECT_EQ(core::InstanceContainer::Get<LocalizationMgr>(), manager);
  EXPECT_EQ(manager->GetLocalization("hello"), "Hallo");
}

TEST_F(LocalizationTest, PlaceholdersCallRegisteredFunctionsAndOthersStay) {
  App::SetSystemLanguage("French");
  int calls = 0;
  // The function refers to the local counter, so it has to be unregistered before this case ends.
  LocalizationUtils::Register("Player", [&] {
    ++calls;
    return std::string("Ana");
  });
  const auto manager = Create();
  EXPECT_EQ(manager->GetLocalization("name"), "Je suis Ana (Ana)");
  // The first match replaces every occurrence of its text, so the function runs once.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(manager->GetLocalization("unknown"), "{script=Nobody}");
  LocalizationUtils::Unregister("Player");
  // Placeholders are filled at each lookup, not when the table loads, so the raw text is back as
  // soon as the function is gone.
  EXPECT_EQ(manager->GetLocalization("name"), "Je suis {script=Player} ({script=Player})");
}

TEST_F(LocalizationTest, AFunctionTextHoldingItsOwnPlaceholderIsReplacedOnce) {
  LocalizationUtils::Register("Self", [] { return std::string("<{script=Self}>"); });
  // Two matches with the same text are found, and replacing the first fills both places. Replacing
  // again for the second would hit the placeholders just inserted and give <<{script=Self}>>
  // twice.
  EXPECT_EQ(LocalizationMgr::ParseLocalLanguageContent("{script=Self}{script=Self}"),
            "<{script=Self}><{script=Self}>");
  LocalizationUtils::Unregister("Self");
}

TEST_F(LocalizationTest, ReplacementTextIsNotSearchedAgainButItsEscapesBecomeLineBreaks) {
  LocalizationUtils::Register("A", [] { return std::string("{script=B}\\n"); });
  LocalizationUtils::Register("B", [] { return std::string("b"); });
  // Although B is registered, the {script=B} brought in by A stays. The escape is still a
  // backslash and an n here: turning it into a line break is not part of this function.
  EXPECT_EQ(LocalizationMgr::ParseLocalLanguageContent("{script=A}"), "{script=B}\\n");
  LocalizationUtils::Unregister("A");
  LocalizationUtils::Unregister("B");
}

// No table for the language and no English table either: keys show, and one error says so
// however many languages are asked for.
TEST_F(LocalizationTest, WithoutTheLanguagesTableOrAnEnglishOneKeysShowAndOneErrorIsLogged) {
  App::SetSystemLanguage("Thai");
  LogCapture log;
  const auto manager = Create();
  EXPECT_EQ(manager->GetLocalization("hello"), "hello");
  manager->ChangeLanguage(LanguageId::Korean);
  manager->ChangeLanguage(LanguageId::English);
  EXPECT_EQ(manager->GetLocalization("hello"), "hello");
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "LocalizationMgr->InitLocalizationData: NO table for [Thai] and NO "
                           "[English] table in [" +
                               (folder / "assets").string() + "]; texts show their keys"));
}

// A language without a table shows the English one, with a warning naming both and the folder.
TEST_F(LocalizationTest, ALanguageWithoutATableShowsTheEnglishOneWithAWarning) {
  WriteFile(folder / "assets" / "English.txt", "hello = Hello\n");
  App::SetSystemLanguage("Thai");
  LogCapture log;
  const auto manager = Create();
  EXPECT_EQ(manager->GetLocalization("hello"), "Hello");
  EXPECT_EQ(manager->GetLocalization("absent"), "absent");
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(log.Count(LogLevel::Info), 0);
  ASSERT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "LocalizationMgr->InitLocalizationData: NO table for "
                           "[Thai] in [" +
                               (folder / "assets").string() + "], showing [English]"));
}

// A device language that is not known has no table by design: English shows, with an
// information line only.
TEST_F(LocalizationTest, AnUnknownDeviceLanguageShowsEnglishWithoutAWarning) {
  WriteFile(folder / "assets" / "English.txt", "hello = Hello\n");
  App::SetSystemLanguage("Klingon");
  LogCapture log;
  const auto manager = Create();
  EXPECT_EQ(LanguageSettings::Language(), LanguageId::Unknown);
  EXPECT_EQ(manager->GetLocalization("hello"), "Hello");
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "NO table for [Unknown]"));
}

TEST_F(LocalizationTest, UnknownDeviceLanguageIsUnknown) {
  App::SetSystemLanguage("Klingon");
  EXPECT_EQ(LanguageSettings::GetDeviceLanguage(), LanguageId::Unknown);
}

TEST_F(LocalizationTest, SetLanguageIsCurrentAtOnceButTheTableWaitsForTheNextRun) {
  App::SetSystemLanguage("French");
  const auto manager = Create();
  LanguageSettings::SetLanguage(LanguageId::German);
  EXPECT_EQ(LanguageSettings::Language(), LanguageId::German);
  EXPECT_EQ(PlayerPrefs::GetString(LanguageSettings::SAVEKEY), "German");
  // Lookups go by the current language. The loaded table is the French one while German is
  // current, so the key shows and not Bonjour.
  EXPECT_EQ(manager->GetLocalization("hello"), "hello");
}

TEST_F(LocalizationTest, ChangeLanguageReadsTheNewTableOnceStoresTheChoiceAndRaisesTheUpdate) {
  App::SetSystemLanguage("French");
  const auto manager = Create();
  // What a view sees when the update reaches it.
  std::vector<std::string> seen;
  // The handler does its own lookup, so the words it records show that the new table is in place
  // before the update is raised.
  manager->OnUpdateLocalization.Subscribe(
      [&] { seen.push_back(manager->GetLocalization("hello")); });
  LogCapture log;
  manager->ChangeLanguage(LanguageId::German);
  EXPECT_EQ(PlayerPrefs::GetString(LanguageSettings::SAVEKEY), "German");
  // Back and forth: tables already read are not read again (that would report every key as a
  // duplicate).
  manager->ChangeLanguage(LanguageId::French);
  manager->ChangeLanguage(LanguageId::German);
  EXPECT_EQ(seen, (std::vector<std::string>{"Hallo", "Bonjour", "Hallo"}));
  EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(LocalizationTest, StoredTextThatNamesNoLanguageFallsBackToTheDevice) {
  App::SetSystemLanguage("French");
  for (const char* stored : {"Klingon", "german", ""}) {
    // The language is read once and then kept. Without this call the second round would return the
    // French kept from the first and log no warning.
    LanguageSettings::Unload();
    PlayerPrefs::SetString(LanguageSettings::SAVEKEY, stored);
    LogCapture log;
    // Names have to match exactly, so german in lower case is refused like Klingon. An empty
    // stored text is also a stored value that names nothing, and it warns too.
    EXPECT_EQ(LanguageSettings::Language(), LanguageId::French) << stored;
    EXPECT_TRUE(log.Contains(
        LogLevel::Warning, std::string("LanguageSettings->LoadLanguage: stored language [") +
                               stored + "] under [VeltLanguageSetting_SAVEKEY] names no language"))
        << stored;
    // The fallback does not write to the preferences: the unusable text stays there as it was.
    EXPECT_EQ(PlayerPrefs::GetString(LanguageSettings::SAVEKEY), stored);
  }
}

TEST_F(LocalizationTest, LanguageIsLoadedOncePerRun) {
  App::SetSystemLanguage("French");
  EXPECT_EQ(LanguageSettings::Language(), LanguageId::French);
  App::SetSystemLanguage("German");
  EXPECT_EQ(LanguageSettings::Language(), LanguageId::French);
}

TEST(LanguageIdTest, NamesRoundTrip) {
  // The ids have to run from 0 to kLanguageIdCount - 1 without gaps, and no two may share a name,
  // or the way back would give a different id.
  for (int32_t i = 0; i < kLanguageIdCount; ++i) {
    const auto id = static_cast<LanguageId>(i);
    EXPECT_EQ(ParseLanguageId(ToText(id)), id);
  }
  EXPECT_EQ(ToText(LanguageId::SerboCroatian), "SerboCroatian");
  EXPECT_EQ(static_cast<int>(LanguageId::Unknown), 42);
  EXPECT_EQ(ParseLanguageId("french"), std::nullopt);
}

// The shipped tables: every language loads without a message and has the English keys.
TEST(ShippedLocalizationTest, TablesAgreeOnTheirKeys) {
  std::set<std::string> englishKeys;
  for (const char* language : {"English", "French", "German", "Spanish"}) {
    // No fixture is used here, so the tables come from the default resource root. That is why
    // cases that move the root have to reset it when they end.
    const auto asset = Resources::Load<platform::TextAsset>(language);
    ASSERT_TRUE(asset) << language;
    LogCapture log;
    LocalizationTable table;
    LoadLocalizationTable(asset->Text(), language, table);
    // Duplicate keys and lines without a separator are logged by the loader, so an empty log rules
    // out both.
    EXPECT_EQ(log.Entries().size(), 0u) << language;
    std::set<std::string> keys;
    for (const auto& [key, value] : table) {
      keys.insert(key);
      EXPECT_FALSE(value.empty()) << language << " " << key;
      // A table saved with CR LF line ends would carry a CR at the end of its values.
      EXPECT_EQ(value.find('\r'), std::string::npos) << language << " " << key;
    }
    // English comes first in the list and sets the keys that the others are compared with.
    if (englishKeys.empty()) englishKeys = keys;
    EXPECT_EQ(keys, englishKeys) << language;
  }
  for (const char* key : {"level_title", "button_next", "final_before", "final_after"}) {
    EXPECT_TRUE(englishKeys.count(key)) << key;
  }
}

TEST(ConcurrentEventTest, SubscriptionsFromManyThreadsAreAllKept) {
  ConcurrentEvent event;
  std::atomic<int> raised{0};
  std::vector<std::thread> threads;
  // The outer vector has its full size before the threads start, and each thread touches only its
  // own inner vector, so the ids need no lock.
  std::vector<std::vector<ConcurrentEvent::Id>> ids(4);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) ids[t].push_back(event.Subscribe([&] { ++raised; }));
      for (int i = 0; i < 100; ++i) event.Unsubscribe(ids[t][i]);
    });
  }
  for (std::thread& thread : threads) thread.join();
  // Each of the 4 threads adds 200 handlers and removes its first 100, which leaves 4 * 100 = 400.
  EXPECT_EQ(event.HandlerCount(), 400u);
  event.Raise();
  EXPECT_EQ(raised.load(), 400);
}

TEST(ConcurrentEventTest, HandlersOfDestroyedObjectsAreSkipped) {
  platform::HeadlessHost host;
  ConcurrentEvent event;
  platform::GameObject* view = platform::GameObject::Create("view");
  int calls = 0;
  event.Subscribe(view, [&] { ++calls; });
  const ConcurrentEvent::Id free = event.Subscribe([&] { calls += 10; });
  event.Raise();
  platform::DestroyImmediate(view);
  event.Raise();
  event.Unsubscribe(free);
  event.Raise();
  // The first raise calls both handlers, 1 + 10. With the view destroyed only the free one
  // answers, which makes 21, and after it is unsubscribed the third raise adds nothing.
  EXPECT_EQ(calls, 21);
}

// --- The language choice across two starts of the app -------------------------------------
//
// Each start is this test binary run again in a new process, which runs only the disabled case
// below with BROWSALON_LANGUAGE_RUN="<data folder>;<device language>;<language to choose or
// empty>". The run writes what it saw to <data folder>/seen.txt.

TEST(LanguageStartTest, DISABLED_OneRun) {
  const char* run = std::getenv("BROWSALON_LANGUAGE_RUN");
  if (!run) GTEST_SKIP() << "runs only inside LanguageAcrossStartsTest";
  std::string runArgs = run;
  // For "/tmp/x;French;German", a and b are the positions of the two semicolons, so the folder
  // path must not contain one. With nothing to choose, b is the last character, and substr(b + 1)
  // is still valid and gives an empty string.
  const size_t a = runArgs.find(';');
  const size_t b = runArgs.find(';', a + 1);
  const std::filesystem::path data = runArgs.substr(0, a);
  App::SetDataRoot(data);
  PlayerPrefs::Reopen();
  App::SetSystemLanguage(runArgs.substr(a + 1, b - a - 1));
  const std::string choose = runArgs.substr(b + 1);

  // The resource root is not moved in this run, so the texts come from the shipped tables.
  LocalizationMgr manager;
  manager.OnSingletonCreated();
  std::string seen =
      ToText(LanguageSettings::Language()) + "|" + manager.GetLocalization("button_next");
  if (!choose.empty()) {
    // The name has to be one that ParseLanguageId knows, as its result is used directly.
    LanguageSettings::SetLanguage(*ParseLanguageId(choose));
    seen +=
        "|" + ToText(LanguageSettings::Language()) + "|" + manager.GetLocalization("button_next");
    // The next start is another process and sees only what has been written to disk.
    ASSERT_TRUE(PlayerPrefs::Save());
  }
  WriteFile(data / "seen.txt", seen);
}

// Forks and replaces the child with this same binary, so the new start shares no loaded language,
// table or instance with this process. Only the files in the data folder connect one start with
// the next.
std::string StartApp(const std::filesystem::path& data, const std::string& device,
                     const std::string& choose) {
  const std::string env = data.string() + ";" + device + ";" + choose;
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("BROWSALON_LANGUAGE_RUN", env.c_str(), 1);
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) dup2(devNull, STDOUT_FILENO);
    execl("/proc/self/exe", "game_tests", "--gtest_also_run_disabled_tests",
          "--gtest_filter=LanguageStartTest.DISABLED_OneRun", nullptr);
    // Reached only when execl fails. _exit skips the exit handlers and buffered output copied from
    // the parent, and 127 makes the check on the exit status fail.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Starts that share a folder write to the same seen.txt, so the text of an earlier run could
  // still be there. The exit status shows that this run got to its end.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "run with " << env;
  return ReadFile(data / "seen.txt");
}

TEST(LanguageAcrossStartsTest, TheStoredChoiceWinsOverTheDeviceFromTheNextStartOn) {
  platform::testing::TempFolder folder;
  // First start: no choice yet, the device speaks French. Choosing German is current at once,
  // but the French-time table stays the only one loaded, so lookups show keys.
  EXPECT_EQ(StartApp(folder.Path(), "French", "German"), "French|Suivant|German|button_next");
  // Second start on a Spanish device: the stored German wins and its table is loaded.
  EXPECT_EQ(StartApp(folder.Path(), "Spanish", ""), "German|Weiter");
}

}  // namespace
}  // namespace game
