#pragma once
// A game played headless inside this program, as `tavrindo --headless --script - --seed N` plays
// it: script lines go through the game's own script runner, and between them the objects on
// screen can be read as they are (their texts, colours, turns and pictures), not as printed text.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/object.h"

namespace tav::solve {

using Lines = std::vector<std::string>;

// What stops a solver: a line that did not play, or a round that showed nothing it can answer.
class SolveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class GameRun {
 public:
  // A game on the records in `dataDir` (made if missing), its draws from `seed` afresh in every
  // scene, opened at `scene`; its first frame has run.
  GameRun(const std::string& dataDir, std::uint64_t seed, const std::string& scene);
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // Plays the lines in order; throws SolveError with the runner's message at the first one that
  // does not pass.
  void Play(const Lines& lines);
  void Play(const std::string& line) { Play(Lines{line}); }

  // The object at PATH as a script names it; throws when there is none.
  Object& Find(const std::string& path);
  std::string TextOf(const std::string& path);  // its own text
  Color ColorOf(const std::string& path);       // its image's colour, else its text's
  float RotationOf(const std::string& path) { return Find(path).rect.rotation; }
  Picture PictureOf(const std::string& path);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

// A number as script lines write it ("0.3", "90", "0.7843").
std::string Num(float f);

}  // namespace tav::solve
