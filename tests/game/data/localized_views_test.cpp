/*
 * Checks the components that show a localized text or picture, in two shapes: an add-on beside a
 * text or image, and a text or image that localizes itself. Elements are built inactive, given
 * their key and then activated, which makes the views look up their value; later language changes
 * reach them through the manager's update event. Tables of small factory functions run the same
 * checks over both shapes. The fixture makes fresh tables and pictures for its cases, but the
 * manager is shared by the whole process, so the behavior before it exists is checked in child
 * processes.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <functional>
#include <string>
#include <vector>

#include "core/instance_container.h"
#include "game/data/image_localization.h"
#include "game/data/language_settings.h"
#include "game/data/localization_mgr.h"
#include "game/data/localization_view_image.h"
#include "game/data/localization_view_text.h"
#include "game/data/text_localization.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/render/render_resources.h"
#include "platform/render/sprite.h"
#include "platform/render/texture2d.h"
#include "platform/resources/resources.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/world.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/platform/support/temp_folder.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Resources;
using platform::Vector2;

// A run on an Italian device with Italian and Japanese tables and a flag picture per language.
// The localization manager lives for the whole process: when an earlier case of this process
// made it already, it is switched to Italian, which reads this run's Italian table if it has none.
class LocalizedViewTest : public ::testing::Test {
 protected:
  LocalizedViewTest() {
    platform::RegisterRenderResources();
    platform::App::SetDataRoot(folder.Path() / "data");
    platform::PlayerPrefs::Reopen();
    Resources::SetRoot(folder.Path() / "assets");
    platform::App::SetSystemLanguage("Italian");
    // Drops the language kept from an earlier case, so that it is decided again from the Italian
    // device.
    LanguageSettings::Unload();
    Write("Italian.txt",
          "title = Ciao\nflag = flags/it\nbroken = flags/none\nblank = \nlines = uno\\ndue\n");
    Write("Japanese.txt", "title = Konnichiwa\nflag = flags/ja\n");
    WritePng("flags/it.png", 4, 2);
    WritePng("flags/ja.png", 8, 6);
    WritePng("flags/other.png", 16, 16);
    canvas->UpdateLayout();
    // This comes last because the switch may read the table, so the files and the resource root
    // have to be in place. Get only looks for the manager; Instance would create it and spoil the
    // cases that need a process without one.
    if (core::InstanceContainer::Get<LocalizationMgr>() != nullptr) {
      LocalizationMgr::Instance()->ChangeLanguage(LanguageId::Italian);
    }
  }
  ~LocalizedViewTest() override {
    LanguageSettings::Unload();
    // The next case uses the same paths, such as flags/it, in a folder of its own and has to load
    // its own pictures.
    Resources::UnloadAll();
    Resources::SetRoot({});
    platform::App::SetSystemLanguage({});
    platform::App::SetDataRoot({});
    platform::PlayerPrefs::Reopen();
  }

  void Write(const char* name, const std::string& text) {
    platform::WriteFileAtomically(folder.Path() / "assets" / name, text);
  }
  // What the picture shows does not matter, as the cases tell pictures apart by size: 4 x 2 is
  // Italian, 8 x 6 is Japanese and 16 x 16 is the one placed beforehand.
  void WritePng(const char* name, int width, int height) {
    auto texture =
        platform::Texture2D::Create(width, height, platform::TextureFormat::RGBA32, false);
    const std::vector<uint8_t> png = texture->EncodeToPNG();
    Write(name, std::string(png.begin(), png.end()));
  }
  // A UI element under the canvas, inactive so that its views can be set up before they wake.
  GameObject* Element(const char* name) {
    GameObject* object = GameObject::CreateUI(name, platform::GetRectTransform(canvasObject));
    object->SetActive(false);
    return object;
  }
  static Vector2 Size(const GameObject* object) {
    return platform::GetRectTransform(object)->SizeDelta();
  }

  platform::testing::TempFolder folder;
  // Members are built in the order written here, so the host is there when the canvas object is
  // created, and the canvas can be added to an object that exists. On the way out the order is
  // reversed, and the folder goes last.
  platform::HeadlessHost host;
  GameObject* canvasObject = GameObject::CreateUI("Canvas");
  platform::Canvas* canvas = canvasObject->AddComponent<platform::Canvas>();
};

// Both text views, the add-on and the text itself, behind one face.
struct TextView {
  const char* kind;
  // Returns the text component that shows the value: a separate one for the add-on, the view
  // itself for Text_Localization. The checks can then read both in the same way.
  std::function<platform::Text*(GameObject*, const std::string&)> add;
};
const TextView kTextViews[] = {
    {"Localization_View_Text",
     [](GameObject* object, const std::string& key) {
       platform::Text* text = object->AddComponent<platform::Text>();
       object->AddComponent<Localization_View_Text>(key);
       return text;
     }},
    {"Text_Localization",
     [](GameObject* object, const std::string& key) -> platform::Text* {
       return object->AddComponent<Text_Localization>(key);
     }},
};

TEST_F(LocalizedViewTest, TextViewsShowTheirEntryAndFollowALanguageChange) {
  for (const TextView& view : kTextViews) {
    SCOPED_TRACE(view.kind);
    // The previous round ended in Japanese, so each round has to go back to Italian first.
    LocalizationMgr::Instance()->ChangeLanguage(LanguageId::Italian);
    GameObject* title = Element("title");
    platform::Text* titleText = view.add(title, "title");
    GameObject* lines = Element("lines");
    platform::Text* linesText = view.add(lines, "lines");
    GameObject* missing = Element("missing");
    platform::Text* missingText = view.add(missing, "no_such_key");
    GameObject* blank = Element("blank");
    platform::Text* blankText = view.add(blank, "blank");
    blankText->SetText("as placed");
    for (GameObject* object : {title, lines, missing, blank}) object->SetActive(true);
    EXPECT_EQ(titleText->GetText(), "Ciao");
    EXPECT_EQ(linesText->GetText(), "uno\ndue");
    EXPECT_EQ(missingText->GetText(), "no_such_key");
    EXPECT_EQ(blankText->GetText(), "as placed");  // an empty value changes nothing
    // Views subscribe to the update when they start, which happens in this step. Without it the
    // language change below would not reach them.
    host.Step();

    LocalizationMgr::Instance()->ChangeLanguage(LanguageId::Japanese);
    // No step lies between the change and this check: the views are refreshed within the call to
    // ChangeLanguage.
    EXPECT_EQ(titleText->GetText(), "Konnichiwa");
    EXPECT_EQ(linesText->GetText(), "lines");  // no Japanese entry: the key shows

    // Enabling shows the value again.
    title->SetActive(false);
    titleText->SetText("changed meanwhile");
    title->SetActive(true);
    EXPECT_EQ(titleText->GetText(), "Konnichiwa");
    for (GameObject* object : {title, lines, missing, blank}) platform::DestroyImmediate(object);
  }
}

// Both image views behind one face.
struct ImageView {
  const char* kind;
  // The last argument says whether the element takes on the size of its sprite (true) or keeps its
  // own (false).
  std::function<platform::Image*(GameObject*, const std::string&, bool)> add;
};
const ImageView kImageViews[] = {
    {"Localization_View_Image",
     [](GameObject* object, const std::string& key, bool reset) {
       platform::Image* image = object->AddComponent<platform::Image>();
       object->AddComponent<Localization_View_Image>(key, reset);
       return image;
     }},
    {"Image_Localization",
     [](GameObject* object, const std::string& key, bool reset) -> platform::Image* {
       return object->AddComponent<Image_Localization>(key, reset);
     }},
};

TEST_F(LocalizedViewTest, ImageViewsShowTheSpriteOfTheirEntryAndFollowALanguageChange) {
  for (const ImageView& view : kImageViews) {
    SCOPED_TRACE(view.kind);
    LocalizationMgr::Instance()->ChangeLanguage(LanguageId::Italian);
    GameObject* resized = Element("resized");
    platform::Image* resizedImage = view.add(resized, "flag", true);
    GameObject* kept = Element("kept");
    platform::Image* keptImage = view.add(kept, "flag", false);
    platform::GetRectTransform(kept)->SetSizeDelta({300, 200});
    resized->SetActive(true);
    kept->SetActive(true);
    host.Step();
    ASSERT_NE(resizedImage->GetSprite(), nullptr);
    EXPECT_EQ(resizedImage->GetSprite()->TextureRect(), platform::Rect(0, 0, 4, 2));
    EXPECT_EQ(Size(resized), Vector2(4, 2));
    // Both views ask for the same path and get the same sprite object, so comparing pointers is
    // enough here.
    EXPECT_EQ(keptImage->GetSprite(), resizedImage->GetSprite());
    EXPECT_EQ(Size(kept), Vector2(300, 200));

    LocalizationMgr::Instance()->ChangeLanguage(LanguageId::Japanese);
    EXPECT_EQ(resizedImage->GetSprite()->TextureRect(), platform::Rect(0, 0, 8, 6));
    // The new sprite brings its size along: 4 x 2 becomes 8 x 6. The kept element shows the same
    // sprite and stays at 300 x 200.
    EXPECT_EQ(Size(resized), Vector2(8, 6));
    EXPECT_EQ(keptImage->GetSprite(), resizedImage->GetSprite());
    EXPECT_EQ(Size(kept), Vector2(300, 200));
    platform::DestroyImmediate(resized);
    platform::DestroyImmediate(kept);
  }
}

TEST_F(LocalizedViewTest, AnImageViewWhoseValueNamesNoSpriteKeepsItsSpriteAndSize) {
  for (const ImageView& view : kImageViews) {
    SCOPED_TRACE(view.kind);
    // Three ways to end up without a sprite: broken has a path that leads to no picture, blank has
    // an empty value, and flags/none is not a key of the table, so the lookup returns it unchanged
    // and it is tried as a path.
    for (const char* key : {"broken", "blank", "flags/none"}) {
      SCOPED_TRACE(key);
      GameObject* object = Element("flag");
      platform::Image* image = view.add(object, key, true);
      const platform::Handle<platform::Sprite> placed =
          Resources::Load<platform::Sprite>("flags/other");
      image->SetSprite(placed);
      // The size differs from the 16 x 16 of the placed sprite, and the view is allowed to resize.
      // A failed lookup that still applied the sprite's size would therefore show.
      platform::GetRectTransform(object)->SetSizeDelta({300, 200});
      platform::LogCapture log;
      object->SetActive(true);
      host.Step();
      EXPECT_EQ(image->GetSprite(), placed.Get());
      EXPECT_EQ(Size(object), Vector2(300, 200));
      // The path that names nothing is reported by the loader; an empty value is not a path.
      EXPECT_EQ(log.Contains("flags/none"), std::string(key) != "blank");
      platform::DestroyImmediate(object);
    }
  }
}

TEST_F(LocalizedViewTest, AnAddOnWithoutItsGraphicWarnsAndDoesNothingElse) {
  GameObject* object = Element("bare");
  object->AddComponent<Localization_View_Text>("title");
  object->AddComponent<Localization_View_Image>("flag");
  platform::LogCapture log;
  object->SetActive(true);
  host.Step();
  // OnLocalize runs on enabling and again on start, so the warning can come more than once. Only
  // its presence is checked, not its count.
  EXPECT_TRUE(
      log.Contains(platform::LogLevel::Warning,
                   "Localization_View_Text->OnLocalize: no UI text on [bare] to show [title]"));
  EXPECT_TRUE(
      log.Contains(platform::LogLevel::Warning,
                   "Localization_View_Image->OnLocalize: no UI image on [bare] to show [flag]"));
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 0);
}

// Counts its refreshes, to see which ones reach it.
class CountingTextView : public Localization_View_Text {
 public:
  explicit CountingTextView(int* calls) : Localization_View_Text("title"), calls_(calls) {}
  // A copy has to be of this type again, or its refreshes would not be counted. The pointer is
  // copied with it, so the original and the copy add to the same counter.
  std::unique_ptr<platform::Component> Clone() const override { return CloneAs(*this); }
  void OnLocalize() override {
    ++*calls_;
    Localization_View_Text::OnLocalize();
  }

 private:
  // Not owned: it points to a local variable of the test, which has to outlive the view and its
  // copies.
  int* calls_;
};

TEST_F(LocalizedViewTest, ADestroyedViewGetsNoFurtherUpdatesAndACopyHasItsOwnSubscription) {
  int calls = 0;
  GameObject* original = Element("original");
  original->AddComponent<platform::Text>();
  original->AddComponent<CountingTextView>(&calls);
  original->SetActive(true);
  host.Step();
  EXPECT_EQ(calls, 2);  // enabled, then started
  ConcurrentEvent& event = LocalizationMgr::Instance()->OnUpdateLocalization;
  // The original has started by now, so its own handler is part of this number.
  const size_t handlersBefore = event.HandlerCount();

  GameObject* copy = platform::Instantiate(original);
  host.Step();
  EXPECT_EQ(event.HandlerCount(), handlersBefore + 1);
  // The copy has been refreshed by its own enabling and start, so the count begins anew before the
  // raise.
  calls = 0;
  event.Raise();
  // One refresh for the original and one for the copy; a subscription shared between them or made
  // twice would give another number.
  EXPECT_EQ(calls, 2);

  // The copy goes: the original still follows.
  platform::Destroy(copy);
  // Destroy takes effect during the step, unlike DestroyImmediate, so the handlers are counted
  // after it.
  host.Step();
  EXPECT_EQ(event.HandlerCount(), handlersBefore);
  calls = 0;
  LocalizationMgr::Instance()->ChangeLanguage(LanguageId::Japanese);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(original->GetComponent<platform::Text>()->GetText(), "Konnichiwa");

  platform::Destroy(original);
  host.Step();
  calls = 0;
  event.Raise();
  EXPECT_EQ(calls, 0);
  // handlersBefore included the original, so with both views gone the count is one lower.
  EXPECT_EQ(event.HandlerCount(), handlersBefore - 1);
}

// --- The first views of a run ----------------------------------------------------------------
//
// The localization manager lives for the whole process, so what the first views of a run do is
// seen only in a process that has none yet: each case below runs alone in a new process of this
// test binary (started by LocalizedViewFreshRunTest with kFreshRun set), whatever ran before.

constexpr const char* kFreshRun = "BROWSALON_LOCALIZED_VIEW_RUN";

TEST_F(LocalizedViewTest,
       DISABLED_AnEmptyKeyTouchesNothingAndOnlyTheStartSubscriptionMakesTheManager) {
  if (std::getenv(kFreshRun) == nullptr)
    GTEST_SKIP() << "runs only inside LocalizedViewFreshRunTest";
  // The fixture has already run and must not have made the manager, or the checks below would
  // prove nothing.
  ASSERT_EQ(core::InstanceContainer::Get<LocalizationMgr>(), nullptr);
  GameObject* text = Element("text");
  platform::Text* plain = text->AddComponent<platform::Text>();
  plain->SetText("as placed");
  text->AddComponent<Localization_View_Text>();
  Text_Localization* own = Element("own")->AddComponent<Text_Localization>();
  own->SetText("as placed");
  GameObject* image = Element("image");
  image->AddComponent<platform::Image>();
  image->AddComponent<Localization_View_Image>();
  Image_Localization* ownImage = Element("ownImage")->AddComponent<Image_Localization>();
  for (GameObject* object : {text, own->GetGameObject(), image, ownImage->GetGameObject()}) {
    object->SetActive(true);
  }
  // Four views are active by now. Their keys are empty, so none of them has looked anything up,
  // and the manager does not exist yet.
  EXPECT_EQ(core::InstanceContainer::Get<LocalizationMgr>(), nullptr);
  host.Step();
  ASSERT_NE(core::InstanceContainer::Get<LocalizationMgr>(), nullptr);
  // One handler for each of the four views: an empty key does not keep a view from subscribing.
  // The language change below does reach them, and they still leave text and sprite alone.
  EXPECT_EQ(LocalizationMgr::Instance()->OnUpdateLocalization.HandlerCount(), 4u);
  LocalizationMgr::Instance()->ChangeLanguage(LanguageId::Japanese);
  EXPECT_EQ(plain->GetText(), "as placed");
  EXPECT_EQ(own->GetText(), "as placed");
  EXPECT_EQ(image->GetComponent<platform::Image>()->GetSprite(), nullptr);
  EXPECT_EQ(ownImage->GetSprite(), nullptr);
}

TEST_F(LocalizedViewTest, DISABLED_TheFirstViewMakesTheManagerWithTheCurrentLanguagesTable) {
  if (std::getenv(kFreshRun) == nullptr)
    GTEST_SKIP() << "runs only inside LocalizedViewFreshRunTest";
  ASSERT_EQ(core::InstanceContainer::Get<LocalizationMgr>(), nullptr);
  Text_Localization* title = Element("title")->AddComponent<Text_Localization>("title");
  title->GetGameObject()->SetActive(true);
  // There is no step before this check. With a key set, activation alone does the lookup, which
  // makes the manager and reads the Italian table of this case.
  EXPECT_NE(core::InstanceContainer::Get<LocalizationMgr>(), nullptr);
  EXPECT_EQ(title->GetText(), "Ciao");
}

// Runs `testName` of this binary alone in a new process; true when it passed. Its output goes to
// `log`.
bool PassesInAFreshProcess(const std::string& testName, const std::filesystem::path& log) {
  const pid_t pid = fork();
  if (pid == 0) {
    // Set in the child only, so the guarded cases still skip when this process comes to run them
    // itself.
    setenv(kFreshRun, "1", 1);
    // The file is emptied on opening because both rounds use the same one, and the second must not
    // find the output of the first.
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
      dup2(out, STDOUT_FILENO);
      dup2(out, STDERR_FILENO);
    }
    const std::string filter = "--gtest_filter=" + testName;
    // The filter names a disabled case, which the test library runs only with the extra flag. The
    // argument list has to end with a null pointer.
    execl("/proc/self/exe", "game_tests", "--gtest_also_run_disabled_tests", filter.c_str(),
          nullptr);
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit code to read, so WIFEXITED is asked first.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(LocalizedViewFreshRunTest, TheFirstViewsOfARunMakeTheManager) {
  platform::testing::TempFolder folder;
  for (const char* name :
       {"LocalizedViewTest.DISABLED_"
        "AnEmptyKeyTouchesNothingAndOnlyTheStartSubscriptionMakesTheManager",
        "LocalizedViewTest.DISABLED_TheFirstViewMakesTheManagerWithTheCurrentLanguagesTable"}) {
    const std::filesystem::path log = folder.Path() / "run.txt";
    const bool passed = PassesInAFreshProcess(name, log);
    // A log that cannot be read counts as empty output, and the search for the OK line below then
    // fails.
    const std::string output = platform::ReadWholeFile(log).value_or("");
    EXPECT_TRUE(passed) << name << ":\n" << output;
    // It ran (a filter that matches nothing passes too), and was not skipped.
    EXPECT_NE(output.find(std::string("[       OK ] ") + name), std::string::npos) << output;
    EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
  }
}

}  // namespace
}  // namespace game
