// Localized text views when the language's texts change. A whole language change (which also
// saves the player's choice to the preferences file), and the views' refresh alone: every view
// looks its key up again and sets its text, against a floor that sets the same texts directly.
// For the refresh and its floor the texts are cleared first, so that each set really changes
// the text in both.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/data/language_settings.h"
#include "game/data/localization_mgr.h"
#include "game/data/text_localization.h"
#include "platform/app/app.h"
#include "platform/host/headless_host.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace {

const char* const kKeys[] = {"button_next",   "step_culling", "step_cream_hint",
                             "final_message", "hold_to_use",  "final_title_happy"};

// The shipped English and French tables; preferences in a folder of the bench's own.
class ViewBench {
 public:
  ViewBench() {
    platform::App::SetDataRoot(folder_);
    platform::PlayerPrefs::Reopen();
    platform::App::SetSystemLanguage("English");
    game::LanguageSettings::Unload();
    canvas_->AddComponent<platform::Canvas>();
  }
  ~ViewBench() {
    platform::App::SetDataRoot({});
    platform::PlayerPrefs::Reopen();
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }
  platform::Transform* Root() { return canvas_->GetTransform(); }
  platform::HeadlessHost& Host() { return host_; }

 private:
  std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / "browsalon_localized_views_bench";
  platform::HeadlessHost host_;
  platform::GameObject* canvas_ = platform::GameObject::CreateUI("Canvas");
};

void BM_LocalizedViewsLanguageChange(benchmark::State& state) {
  ViewBench bench;
  for (int64_t i = 0; i < state.range(0); ++i) {
    platform::GameObject* object = platform::GameObject::CreateUI("label", bench.Root());
    object->AddComponent<game::Text_Localization>(kKeys[i % std::size(kKeys)]);
  }
  bench.Host().Step();  // the views start and subscribe
  game::LocalizationMgr* manager = game::LocalizationMgr::Instance();
  manager->ChangeLanguage(game::LanguageId::French);  // both tables read before timing
  bool french = false;
  for (auto _ : state) {
    french = !french;
    manager->ChangeLanguage(french ? game::LanguageId::French : game::LanguageId::English);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LocalizedViewsLanguageChange)->Arg(100);

void BM_LocalizedViewsRefresh(benchmark::State& state) {
  ViewBench bench;
  std::vector<platform::Text*> texts;
  for (int64_t i = 0; i < state.range(0); ++i) {
    platform::GameObject* object = platform::GameObject::CreateUI("label", bench.Root());
    texts.push_back(object->AddComponent<game::Text_Localization>(kKeys[i % std::size(kKeys)]));
  }
  bench.Host().Step();
  game::LocalizationMgr* manager = game::LocalizationMgr::Instance();
  for (auto _ : state) {
    for (platform::Text* text : texts) text->SetText({});
    manager->OnUpdateLocalization.Raise();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LocalizedViewsRefresh)->Arg(100);

// The floor of the refresh: the same texts, looked up beforehand, set on plain texts.
void BM_LocalizedViewsBaselineSetText(benchmark::State& state) {
  ViewBench bench;
  std::vector<platform::Text*> texts;
  for (int64_t i = 0; i < state.range(0); ++i) {
    platform::GameObject* object = platform::GameObject::CreateUI("label", bench.Root());
    texts.push_back(object->AddComponent<platform::Text>());
  }
  game::LocalizationMgr* manager = game::LocalizationMgr::Instance();
  std::vector<std::string> values;
  for (const char* key : kKeys) values.push_back(manager->GetLocalization(key));
  for (auto _ : state) {
    for (platform::Text* text : texts) text->SetText({});
    for (size_t i = 0; i < texts.size(); ++i) texts[i]->SetText(values[i % std::size(kKeys)]);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LocalizedViewsBaselineSetText)->Arg(100);

}  // namespace
