#pragma once
// How a script answers each level's rounds. A level whose answers are known in advance writes
// them at once; any other one is looked at: a run that has played everything before the round
// stands at the round's first frame, and its rule reads what the round shows (stepping the run
// on where it must wait for something) and writes the lines that answer it. The run that looks
// sees the same draws as the one that will answer, so the lines hold for it.
//
// Every rule answers a little after the round shows what it needs (12 to 24 frames), so the
// results lie far inside the targets, and the lines check what they rely on as they go.

#include <optional>

#include "game_run.h"

namespace tav::solve {

struct LevelRule {
  int number;  // the level as its scene names it (Level1 is 1)
  // The lines of round `round` (1-based) of `rounds`, known in advance; null for a level that is
  // looked at.
  Lines (*known)(int round, int rounds) = nullptr;
  // The lines that answer round `round`, from `look` standing at the round's first frame.
  Lines (*answer)(GameRun& look, int round) = nullptr;
};

// The rule of a level, by its number; nullopt for a level that has none.
std::optional<LevelRule> RuleOf(int number);

}  // namespace tav::solve
