// The rating's measures and rules on small hand-made shapes: traces against a line, the brow
// region and its filling, the perceptual pigment distance, the scores and stars at their
// thresholds, and the best stars kept in the preferences.
#include <gtest/gtest.h>

#include "game/rating/best_stars.h"
#include "game/rating/brow_region.h"
#include "game/rating/colour_distance.h"
#include "game/rating/level_rating.h"
#include "game/rating/trace_measure.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/storage/player_prefs.h"
#include "tests/platform/support/temp_folder.h"

namespace game::rating {
namespace {

using platform::Vector2;

// A straight 40 mm line along x.
const std::vector<Vector2> kLine = {{0.0f, 0.0f}, {0.02f, 0.0f}, {0.04f, 0.0f}};

TEST(TraceMeasure, MeasuresTheMeanDistanceAndTheShareOfTheLineRunAlong) {
  struct Case {
    const char* name;
    float offsetY;   // metres off the line
    float from, to;  // the stretch of x traced
    float meanMm, coverage;
  };
  const Case cases[] = {
      {"on the line end to end", 0.0f, 0.0f, 0.04f, 0.0f, 1.0f},
      {"1 mm off, end to end", 0.001f, 0.0f, 0.04f, 1.0f, 1.0f},
      {"on the line, first half", 0.0f, 0.0f, 0.02f, 0.0f, 0.525f},
      {"5 mm off: close to nothing", 0.005f, 0.0f, 0.04f, 5.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TraceMeasure trace(kLine);
    for (int i = 0; i <= 50; ++i)
      trace.AddSample({c.from + (c.to - c.from) * i / 50.0f, c.offsetY});
    EXPECT_NEAR(trace.MeanDistanceMm(), c.meanMm, 0.01f);
    EXPECT_NEAR(trace.Coverage(), c.coverage, 0.03f);
  }
  // Sparse samples along the line still cover what lies between them.
  TraceMeasure sparse(kLine);
  sparse.AddSample({0.0f, 0.0f});
  sparse.AddSample({0.04f, 0.0f});
  EXPECT_FLOAT_EQ(sparse.Coverage(), 1.0f);
  // A tap leaves nothing traced; a degenerate line measures nothing.
  TraceMeasure tap(kLine);
  EXPECT_EQ(tap.MeanDistanceMm(), TraceMeasure::kNoTraceMm);
  EXPECT_EQ(tap.Coverage(), 0.0f);
  TraceMeasure empty({{0.01f, 0.01f}});
  empty.AddSample({0.01f, 0.01f});
  EXPECT_EQ(empty.Coverage(), 0.0f);
}

TEST(BrowRegion, SpansBetweenTheLowestAndHighestLineAndFillsAsStrokesLand) {
  // An arched band 4 mm high: lower and upper edges, the upper one in two pieces.
  const std::vector<Vector2> lower = {{0.0f, 0.0f}, {0.02f, 0.004f}, {0.04f, 0.0f}};
  const std::vector<Vector2> upperA = {{0.0f, 0.004f}, {0.02f, 0.008f}};
  const std::vector<Vector2> upperB = {{0.02f, 0.008f}, {0.04f, 0.004f}};
  BrowRegion region({lower, upperA, upperB});
  ASSERT_FALSE(region.Empty());
  EXPECT_TRUE(region.Contains({0.02f, 0.006f}));
  EXPECT_TRUE(region.Contains({0.005f, 0.003f}));
  EXPECT_FALSE(region.Contains({0.02f, 0.002f})) << "under the arch";
  EXPECT_FALSE(region.Contains({0.02f, 0.012f})) << "the forehead";
  EXPECT_FALSE(region.Contains({0.05f, 0.003f})) << "past the tail";
  EXPECT_EQ(region.FilledShare(), 0.0f);
  region.Fill({0.0f, 0.002f}, {0.04f, 0.002f});  // along the lower part of the ends only
  const float partial = region.FilledShare();
  EXPECT_GT(partial, 0.0f);
  EXPECT_LT(partial, 0.5f);
  for (int i = 0; i < BrowRegion::kColumns; ++i) {
    const float x = 0.04f * (i + 0.5f) / BrowRegion::kColumns;
    region.Fill({x, 0.0f}, {x, 0.008f});
  }
  EXPECT_FLOAT_EQ(region.FilledShare(), 1.0f);
  region.ClearFill();
  EXPECT_EQ(region.FilledShare(), 0.0f);
  EXPECT_TRUE(BrowRegion({{{0.01f, 0.0f}}}).Empty());
}

TEST(ColourDistance, MatchesOkLabReferenceValues) {
  const OkLab white = ToOkLab({1.0f, 1.0f, 1.0f});
  EXPECT_NEAR(white.L, 1.0f, 1e-3f);
  EXPECT_NEAR(white.a, 0.0f, 1e-3f);
  const OkLab red = ToOkLab({1.0f, 0.0f, 0.0f});  // published: 0.6279, 0.2249, 0.1258
  EXPECT_NEAR(red.L, 0.6279f, 1e-3f);
  EXPECT_NEAR(red.a, 0.2249f, 1e-3f);
  EXPECT_NEAR(red.b, 0.1258f, 1e-3f);
  EXPECT_NEAR(OkLabDistance({0, 0, 0}, {1, 1, 1}), 1.0f, 1e-3f);
  EXPECT_EQ(OkLabDistance({0.3f, 0.2f, 0.1f}, {0.3f, 0.2f, 0.1f}), 0.0f);
  // Two browns are nearer each other than a brown and a grey-blue of the same lightness.
  EXPECT_LT(OkLabDistance({0.35f, 0.22f, 0.15f}, {0.40f, 0.26f, 0.18f}),
            OkLabDistance({0.35f, 0.22f, 0.15f}, {0.22f, 0.26f, 0.33f}));
}

TEST(LevelRating, ScoresMeetTheirThresholdsAndCombineIntoStars) {
  using R = LevelRating;
  EXPECT_EQ(R::TraceLineScore(R::kTraceGoodMm, R::kCoverGood), 1.0f);
  EXPECT_EQ(R::TraceLineScore(TraceMeasure::kNoTraceMm, 0.0f), 0.0f);
  EXPECT_NEAR(R::TraceLineScore(0.5f, (R::kCoverGood + R::kCoverBad) / 2), 0.5f, 1e-5f);
  EXPECT_EQ(R::ShavingScore(35, 40, 10.0f), 1.0f);
  EXPECT_EQ(R::ShavingScore(35, 40, 600.0f), R::kShaveSlowScore);
  EXPECT_EQ(R::ShavingScore(0, 40, 10.0f), 0.0f);
  EXPECT_EQ(R::PigmentScore(0.1f, 0.1f, 0.4f), 1.0f);
  EXPECT_EQ(R::PigmentScore(0.4f, 0.1f, 0.4f), 0.0f);
  EXPECT_EQ(R::PigmentScore(-1.0f, 0.1f, 0.4f), 0.0f) << "no pigment picked";
  EXPECT_EQ(R::MicrobladingScore(0.9f, 1.0f), 1.0f);
  EXPECT_EQ(R::MicrobladingScore(0.1f, 1.0f), 0.0f);
  EXPECT_EQ(R::CreamScore(0.54f, 0.1f), 1.0f);
  EXPECT_EQ(R::CreamScore(0.0f, 1.0f), 0.0f);

  struct Case {
    StepScores scores;
    int stars;
  };
  const Case cases[] = {
      {{}, 3},
      {{1.0f, 1.0f, 1.0f, 1.0f}, 3},
      {{0.9f, {}, 0.9f, 0.8f}, 3},
      {{1.0f, 1.0f, 0.5f, 1.0f}, 2},  // one weak step
      {{0.0f, 1.0f, 1.0f, 1.0f}, 1},  // a step left undone
      {{0.4f, 0.4f, 0.4f, 0.4f}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(R::Stars(c.scores), c.stars);
}

TEST(BestStars, KeepsTheBestPerLevelAcrossReopeningAndReadsBadValuesAsNone) {
  platform::testing::TempFolder folder;
  platform::App::SetDataRoot(folder.Path());
  platform::PlayerPrefs::Reopen();
  EXPECT_EQ(BestStars::Get(3), 0);
  EXPECT_EQ(BestStars::Record(3, 2), 2);
  EXPECT_EQ(BestStars::Record(3, 1), 2) << "a worse rating keeps the best";
  EXPECT_EQ(BestStars::Record(4, 3), 3);
  platform::PlayerPrefs::Reopen();  // as a restart does
  EXPECT_EQ(BestStars::Get(3), 2);
  EXPECT_EQ(BestStars::Get(4), 3);
  platform::PlayerPrefs::SetInt(BestStars::Key(5), 42);
  platform::LogCapture log;
  EXPECT_EQ(BestStars::Get(5), 0);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1);
  EXPECT_EQ(BestStars::Record(5, 1), 1);
  platform::App::SetDataRoot({});
  platform::PlayerPrefs::Reopen();
}

}  // namespace
}  // namespace game::rating
