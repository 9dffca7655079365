// The headless autoplay run: the built-in player plays a number of levels of the game scene on
// the offscreen renderer, through pointer input only, or a recording of an earlier run's pointer
// input is replayed instead. The run writes into the output folder each level's before and after
// photos ("level<N>_before.png", "level<N>_after.png", N the stored level number), a screenshot
// of every step ("level<N>_<step>.png") and report.json; with --record it also saves the pointer
// input. Preferences and the app's own files go under the data folder (--data-dir, or the app's
// own), nothing anywhere else.
#pragma once

#include "app/command_line.h"

namespace app {

// Runs it; the process exit code: 0 when every level was played to its end, 1 when the run
// could not finish (a stuck step, a replay that ran out, no renderer) or its report or recording
// could not be written, 2 for bad input found before anything plays (an unwritable --out,
// --data-dir or --record folder, a malformed recording or one made in another set-up or from
// another stored level). Problems are printed to stderr, naming what and where, after the
// warnings and errors logged before them (which say why); a run that stops early counts that as
// an error in report.json.
int RunAutoplay(const Options& options);

}  // namespace app
