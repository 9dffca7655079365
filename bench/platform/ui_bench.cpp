// Cost of the UI's per-frame work: layout plus draw lists of a canvas, and text layout, each
// against a floor that does only the unavoidable part.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/host/headless_host.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_draw_list.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/utf8.h"

namespace platform {
namespace {

// A canvas of N elements: rows of panels, each with a radial-filled icon, one in ten a label.
// One element moves every frame, as a follower widget does.
void BM_UiLayout(benchmark::State& state) {
  HeadlessHost host;
  GameObject* canvasObject = GameObject::CreateUI("Canvas");
  Canvas* canvas = canvasObject->AddComponent<Canvas>();
  RectTransform* root = GetRectTransform(canvasObject);
  std::vector<RectTransform*> elements;
  for (int64_t i = 0; i < state.range(0); ++i) {
    RectTransform* t = GetRectTransform(GameObject::CreateUI("element", root));
    t->SetAnchorMin({0, 1});
    t->SetAnchorMax({0, 1});
    t->SetSizeDelta({100, 80});
    t->SetAnchoredPosition({static_cast<float>(60 + (i % 10) * 100), -50.0f - (i / 10) * 90.0f});
    if (i % 10 == 9) {
      Text* text = t->GetGameObject()->AddComponent<Text>();
      text->SetText("Level " + std::to_string(i));
    } else {
      Image* image = t->GetGameObject()->AddComponent<Image>();
      image->SetType(ImageType::Filled);
      image->SetFillAmount(0.1f + 0.08f * static_cast<float>(i % 10));
    }
    elements.push_back(t);
  }
  CanvasDrawList list;
  UiSystem::LayoutAll();
  BuildDrawList(*canvas, list);
  float x = 0.0f;
  for (auto _ : state) {
    x = x > 500.0f ? 0.0f : x + 1.0f;
    elements[0]->SetAnchoredPosition({x, -50.0f});
    UiSystem::LayoutAll();
    BuildDrawList(*canvas, list);
    benchmark::DoNotOptimize(list.vertices.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UiLayout)->Arg(200);

// The floor: the same vertices transformed into one list, nothing else.
void BM_UiLayoutBaselineCopy(benchmark::State& state) {
  std::vector<UiVertex> source(static_cast<size_t>(state.range(0)) * 8);
  std::vector<UiVertex> out;
  Matrix4x4 m(1.0f);
  for (auto _ : state) {
    out.clear();
    for (const UiVertex& v : source) {
      UiVertex w = v;
      w.position = Vector3(m * Vector4(v.position, 1.0f));
      out.push_back(w);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UiLayoutBaselineCopy)->Arg(200);

std::u32string Paragraph(int64_t glyphs) {
  const std::string words = "Épilez les poils rebelles puis tracez les traits du sourcil ";
  std::u32string text;
  std::u32string decoded = DecodeUtf8(words);
  while (static_cast<int64_t>(text.size()) < glyphs) text += decoded;
  text.resize(static_cast<size_t>(glyphs));
  return text;
}

// Wrapping and placing N glyphs in a 900-unit-wide box (glyphs already in the atlas).
void BM_TextLayout(benchmark::State& state) {
  Font* font = Font::Default();
  if (font == nullptr) {
    state.SkipWithError("no UI font");
    return;
  }
  std::u32string text = Paragraph(state.range(0));
  TextSettings settings;
  settings.fontSize = 40;
  LayoutText(*font, text, Rect(0, 0, 900, 2000), settings);
  for (auto _ : state) {
    TextLayoutResult result = LayoutText(*font, text, Rect(0, 0, 900, 2000), settings);
    benchmark::DoNotOptimize(result.quads.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TextLayout)->Arg(1000);

// The floor: one cached glyph lookup per character.
void BM_TextLayoutBaselineGlyphLookups(benchmark::State& state) {
  Font* font = Font::Default();
  if (font == nullptr) {
    state.SkipWithError("no UI font");
    return;
  }
  std::u32string text = Paragraph(state.range(0));
  for (auto _ : state) {
    float pen = 0.0f;
    for (char32_t c : text) pen += font->Glyph(c, 40).advance;
    benchmark::DoNotOptimize(pen);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TextLayoutBaselineGlyphLookups)->Arg(1000);

}  // namespace
}  // namespace platform
