/*
 * Checks how Resources turns a path without extension into a cached object. A load folds the path,
 * refuses one that leaves the root, looks for a file that fits the asked type, runs that type's
 * loader and keeps the result until it is unloaded. The root, the loaders and the cache are shared
 * by the whole process, so the fixture sets a fresh folder before each test and clears the cache
 * afterwards. Further tests cover the default root and templates built in code, which need no
 * file.
 */
#include "platform/resources/resources.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/resources/data_asset.h"
#include "platform/resources/text_asset.h"
#include "platform/scene/instantiate.h"
#include "platform/storage/atomic_file.h"
#include "tests/platform/support/temp_folder.h"

namespace platform {
namespace {

// A data asset as game code writes one.
class BrowStyle : public DataAsset {
 public:
  float arch = 0;

  static std::unique_ptr<BrowStyle> FromJson(const nlohmann::json& json,
                                             std::string_view resourcePath) {
    const auto arch = json.find("arch");
    // The end() test must come first, since the iterator may not be dereferenced there. Whole
    // numbers pass is_number too, so an arch of 1 is accepted.
    if (arch == json.end() || !arch->is_number()) {
      Log::Error(Format("BrowStyle [{0}]: \"arch\" is missing or not a number", resourcePath));
      // Returning null makes the load fail, and Load then adds its own error naming the type.
      return nullptr;
    }
    auto style = std::make_unique<BrowStyle>();
    style->arch = arch->get<float>();
    return style;
  }
};

// A type whose loader refuses every file.
class Blob : public Object {};

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(folder_ / "assets");
    Resources::RegisterDataAsset<BrowStyle>("BrowStyle");
    // This loader returns null for every file, which lets a test tell a failing loader from a
    // missing file or a wrong type.
    Resources::RegisterLoader<Blob>({"blob"}, [](const LoadRequest&) { return nullptr; });
  }
  void TearDown() override {
    Resources::UnloadAll();
    Resources::SetRoot({});
  }
  void Write(const std::string& relative, std::string_view bytes) {
    // A failed ASSERT returns from this helper only: the test is marked as failed but carries on
    // after the call.
    ASSERT_TRUE(WriteFileAtomically(folder_ / "assets" / relative, bytes));
  }

  testing::TempFolder folder_;
  LogCapture log_;
};

TEST_F(ResourcesTest, PathsLeavingTheAssetsFolderAreRefused) {
  Write("inside.txt", "in");
  Write("a/b.txt", "b");
  ASSERT_TRUE(WriteFileAtomically(folder_ / "outside/secret.txt", "secret"));
  // Both links lie inside the assets folder but lead out of it, so a check of the path's text
  // alone would not catch them.
  std::filesystem::create_directory_symlink(folder_ / "outside", folder_ / "assets/escape");
  std::filesystem::create_symlink(folder_ / "outside/secret.txt", folder_ / "assets/link.txt");

  // "a/../inside" ends at a file that exists and is still refused, so ".." is not folded away as
  // "." is. The length 8 keeps the zero byte and the "x" behind it; without it the string would
  // stop at "inside", which is a valid path.
  const std::string cases[] = {
      "../outside/secret", "/etc/passwd", "a/../../outside/secret",
      "a/../inside",       "a\\b",        std::string("inside\0x", 8),
      "escape/secret",     "link",
  };
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    log_.Clear();
    EXPECT_FALSE(Resources::Load<TextAsset>(path));
    const std::string error = Format("Resources->Load: path [{0}] leaves the assets folder", path);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, error));
    EXPECT_FALSE(Resources::Exists(path));
  }
  // Folding "." and doubled slashes is not leaving.
  EXPECT_EQ(Resources::Load<TextAsset>("./a//b")->Text(), "b");
  for (const char* noFile : {"", ".", "a/"}) {
    EXPECT_FALSE(Resources::Load<TextAsset>(noFile)) << noFile;
  }
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "names no file"));
}

TEST_F(ResourcesTest, TextAssetsKeepBytesAndDropTheByteOrderMark) {
  // Three mark bytes and "hi\n" make the 6 bytes that Bytes keeps, while Text starts after the
  // mark.
  Write("texts/hello.txt", "\xEF\xBB\xBFhi\n");
  Write("texts/table.csv", "a,b");
  const Handle<TextAsset> hello = Resources::Load<TextAsset>("texts/hello");
  ASSERT_TRUE(hello);
  EXPECT_EQ(hello->Name(), "hello");
  EXPECT_EQ(hello->Text(), "hi\n");
  EXPECT_EQ(hello->Bytes().size(), 6u);
  EXPECT_EQ(Resources::Load<TextAsset>("texts/table")->Text(), "a,b");
  EXPECT_TRUE(Resources::Exists("texts/table"));
  EXPECT_FALSE(Resources::Exists("texts/nothing"));
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(ResourcesTest, MissingAndWrongTypeNameThePathAndType) {
  Write("pics/face.png", "not really a png");
  Write("pics/note.txt", "text");
  Write("pics/thing.blob", "blob");
  struct Case {
    std::function<bool()> load;
    std::string error;
  };
  // The folder searched is named, so a wrong assets root shows in the message.
  const std::string root = (folder_ / "assets").string();
  // Each call is wrapped to give a bool because the handles differ in type. The cases are a path
  // with no file, two files whose extension belongs to another type, and a file of the right type
  // whose loader returns null.
  const Case cases[] = {
      {[] { return bool(Resources::Load<TextAsset>("pics/absent")); },
       "Resources->Load: can NOT find [pics/absent] of type [TextAsset] in the assets folder [" +
           root + "] (looked for .txt, .csv, .json, .bytes)"},
      {[] { return bool(Resources::Load<TextAsset>("pics/face")); },
       "Resources->Load: [pics/face] is not of type [TextAsset] (found [face.png] in [" + root +
           "])"},
      {[] { return bool(Resources::Load<BrowStyle>("pics/note")); },
       "Resources->Load: [pics/note] is not of type [BrowStyle]"},
      {[] { return bool(Resources::Load<Blob>("pics/thing")); },
       "Resources->Load: [pics/thing] can NOT be loaded as type [Blob]"},
  };
  for (const Case& c : cases) {
    log_.Clear();
    EXPECT_FALSE(c.load()) << c.error;
    EXPECT_TRUE(log_.Contains(LogLevel::Error, c.error)) << c.error;
  }
}

TEST_F(ResourcesTest, DataAssetsCheckTheirTypeAndShape) {
  struct Case {
    const char* json;
    const char* error;  // nullptr: loads
  };
  const Case cases[] = {
      {R"({"type": "BrowStyle", "arch": 0.5})", nullptr},
      {R"({"type": "HairStyle", "arch": 0.5})",
       "[styles/s] has type [HairStyle], expected type [BrowStyle]"},
      {R"({"arch": 0.5})", "[styles/s] has no \"type\" string, expected type [BrowStyle]"},
      {R"({"type": 3})", "[styles/s] has no \"type\" string"},
      {R"({"type": "BrowStyle", "arch": )", "[styles/s] is not valid JSON"},
      {R"(["BrowStyle"])", "[styles/s] is not a JSON object"},
      {R"({"type": "BrowStyle", "arch": "high"})", "BrowStyle [styles/s]: \"arch\" is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // Every case writes the same path, so without this the style loaded by the first case would
    // come back from the cache for the others.
    Resources::UnloadAll();
    log_.Clear();
    Write("styles/s.json", c.json);
    const Handle<BrowStyle> style = Resources::Load<BrowStyle>("styles/s");
    if (c.error == nullptr) {
      ASSERT_TRUE(style);
      EXPECT_FLOAT_EQ(style->arch, 0.5f);
      EXPECT_EQ(style->TypeName(), "BrowStyle");
      EXPECT_EQ(log_.Count(LogLevel::Error), 0);
    } else {
      EXPECT_FALSE(style);
      EXPECT_TRUE(log_.Contains(LogLevel::Error, c.error));
      EXPECT_TRUE(log_.Contains(LogLevel::Error, "can NOT be loaded as type [BrowStyle]"));
    }
  }
  // The same file is still readable as text.
  EXPECT_TRUE(Resources::Load<TextAsset>("styles/s"));
}

TEST_F(ResourcesTest, LoadsAreCachedUntilUnloadAll) {
  Write("cached.txt", "v1");
  const Handle<TextAsset> first = Resources::Load<TextAsset>("cached");
  Write("cached.txt", "v2");
  // "./cached" folds to the same cache entry as "cached", so the new contents of the file are not
  // read.
  const Handle<TextAsset> second = Resources::Load<TextAsset>("./cached");
  ASSERT_TRUE(first);
  EXPECT_TRUE(first == second);
  EXPECT_EQ(second->Text(), "v1");

  Resources::UnloadAll();
  // A handle does not keep its object alive: those still held turn false once the cache drops it.
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  const Handle<TextAsset> reloaded = Resources::Load<TextAsset>("cached");
  ASSERT_TRUE(reloaded);
  EXPECT_EQ(reloaded->Text(), "v2");
}

TEST_F(ResourcesTest, UnloadDropsOnePathAndTheNextLoadReadsItAgain) {
  Write("one.txt", "a");
  Write("two.txt", "b");
  const Handle<TextAsset> one = Resources::Load<TextAsset>("one");
  const Handle<TextAsset> two = Resources::Load<TextAsset>("two");
  ASSERT_TRUE(one && two);
  Write("one.txt", "a2");

  EXPECT_FALSE(Resources::Unload<BrowStyle>("one"));  // another type: nothing loaded there
  EXPECT_TRUE(one);
  // Unload folds its path as Load does. The result tells whether something was dropped, so the
  // second try below returns false.
  EXPECT_TRUE(Resources::Unload<TextAsset>("./one"));
  EXPECT_FALSE(one);
  EXPECT_TRUE(two);  // the rest of the cache stays
  EXPECT_FALSE(Resources::Unload<TextAsset>("one"));
  {
    LogCapture log;
    EXPECT_FALSE(Resources::Unload<TextAsset>("../one"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "../one"));
  }
  const Handle<TextAsset> again = Resources::Load<TextAsset>("one");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Text(), "a2");
}

TEST(ResourcesRoot, DefaultsToTheEnvironmentThenTheSourceAssets) {
  Resources::SetRoot({});
  const char* old = std::getenv("BROWSALON_ASSETS");
  // Copied at once, since a later setenv may invalidate the pointer that getenv returned.
  const std::string saved = old ? old : "";
  setenv("BROWSALON_ASSETS", "/somewhere/assets", 1);
  EXPECT_EQ(Resources::Root(), "/somewhere/assets");
  setenv("BROWSALON_ASSETS", "", 1);
  // The root changes with the variable although SetRoot was not called in between, so Root looks
  // the variable up again instead of keeping its first answer.
  EXPECT_EQ(Resources::Root(), BROWSALON_SOURCE_ASSETS);
  Resources::SetRoot("/chosen");
  EXPECT_EQ(Resources::Root(), "/chosen");
  Resources::SetRoot({});
  // A variable that did not exist before must be removed again, so that later tests in the process
  // see the environment they started with.
  if (old) {
    setenv("BROWSALON_ASSETS", saved.c_str(), 1);
  } else {
    unsetenv("BROWSALON_ASSETS");
  }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(BuiltInResources, TemplatesMadeInCodeLoadByPathAndInstantiate) {
  HeadlessHost host;
  int made = 0;
  Resources::RegisterBuiltIn<Template>("tools/razor", [&made] {
    ++made;
    auto razor = std::make_unique<Template>("razor");
    // The blade hangs below the template's root, so a copy made by Instantiate brings it along.
    GameObject::Create("blade", razor->Root()->GetTransform());
    return razor;
  });
  Handle<Template> razor = Resources::Load<Template>("tools/razor");
  ASSERT_TRUE(razor);
  EXPECT_EQ(Resources::Load<Template>("tools/razor"), razor);  // made once, then cached
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(Resources::Exists("tools/razor"));
  GameObject* copy = Instantiate(razor.Get());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->GetTransform()->Find("blade"), nullptr);

  LogCapture log;
  EXPECT_FALSE(Resources::Load<TextAsset>("tools/razor"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[tools/razor] is not of type [TextAsset]"));
  // A path leading out of the root finds nothing here either, though the template has no file.
  EXPECT_FALSE(Resources::Load<Template>("../tools/razor"));
  Resources::UnloadAll();
  EXPECT_FALSE(razor);
}

}  // namespace
}  // namespace platform
