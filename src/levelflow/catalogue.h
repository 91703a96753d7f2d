#pragma once
// The training levels: id, scene, class, target, break rule and fail penalty, in id order,
// and the rules of a result. The menu, the level scenes, the score server and the tests all read
// this one table; it needs nothing of the level flow, so a program without scenes links it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

struct LevelInfo {
  int id;
  std::string_view scene;
  std::string_view className;
  int achievementToReach;  // hundredths of a second
  bool breakPossible;
  int failPenalty;  // 0: the level never fails a round
};

// A new level is a row at the end: every count of levels comes from this table.
inline constexpr auto kLevels = std::to_array<LevelInfo>({
    {0, "Level1", "Counting", 900, false, 0},
    {1, "Level2", "ColorChange", 45, true, 100},
    {2, "Level3", "PeripheralView", 90, true, 100},
    {3, "Level4", "NumberSearch", 100, true, 100},
    {4, "Level5", "Sound", 70, true, 100},
    {5, "Level6", "ColorDot", 150, true, 0},
    {6, "Level7", "Vibration", 60, true, 100},
    {7, "Level8", "Compare", 150, false, 250},
    {8, "Level9", "ColorText", 75, true, 125},
    {9, "Level10", "VisualMemory", 80, false, 0},
    {10, "Level11", "Rotated", 90, false, 150},
    {11, "Level12", "ExcessCells", 200, false, 0},
    {12, "Level13", "Swipe", 65, true, 0},
    {13, "Level14", "Maths", 175, false, 225},
    {14, "Level15", "ColorSearch", 80, false, 125},
    {15, "Level16", "DifferentColor", 100, false, 150},
    {16, "Level17", "CountDots", 100, false, 200},
    {17, "Level18", "FastClick", 60, true, 100},
    {18, "Level19", "MemorizeNumbers", 600, false, 0},
    {19, "Level20", "HighestNumber", 100, false, 150},
    {20, "Level21", "Stopwatch", 30, false, 0},
    {21, "Level22", "Undyed", 65, true, 100},
    {22, "Level23", "NumberSequence", 350, false, 0},
    {23, "Level24", "CountingBackwards", 900, false, 0},
    {24, "Level25", "RotatedPoints", 100, false, 0},
    {25, "Level26", "ShapeSearch", 90, true, 100},
});

inline constexpr int kLevelAmount = static_cast<int>(kLevels.size());

// The id of the level whose class is `className` (a level class takes its id from here), or -1.
constexpr int LevelIdOf(std::string_view className) {
  for (const LevelInfo& l : kLevels)
    if (l.className == className) return l.id;
  return -1;
}

// The number that names and titles show: level id 0 is "Level 1", in the scene "Level1". The
// records keep the 0-based id.
constexpr int LevelNumber(int levelId) { return levelId + 1; }

// The skill a level trains, for the statistics' profile and the badges of a family of levels.
enum class Skill { Reaction, Attention, Memory, Calculation, Perception, Timing };
inline constexpr int kSkills = 6;
constexpr Skill SkillOf(int levelId) {
  switch (levelId) {
    // A change, a sound, a buzz, a direction: react at once.
    case 1: case 4: case 5: case 6: case 12: case 17: return Skill::Reaction;
    // Find the one that differs, or the next in order, among many.
    case 0: case 2: case 3: case 8: case 14: case 15: case 21: case 23: case 25: return Skill::Attention;
    case 9: case 18: case 22: case 24: return Skill::Memory;
    case 7: case 13: return Skill::Calculation;
    // Judge quantities, sizes and turned shapes at a glance.
    case 10: case 11: case 16: case 19: return Skill::Perception;
    case 20: return Skill::Timing;
    default: return Skill::Reaction;
  }
}
inline const LevelInfo& Level(int id) { return kLevels.at(static_cast<size_t>(id)); }

// v / 100, ":", and the rest with a leading "0" when at most 9: 45 is 0:45, 1234 is 12:34.
std::string ResultText(int value);

// floor(t * 100) with the product in single precision: the result of a time in hundredths.
int ResultOfTime(float seconds);

// The attempt's result: the rounds' sum as 32-bit integers add (wrapping, never overflowing)
// divided by the repetitions, truncating toward zero. The repetitions equal the rounds' count
// when the attempt ends; below 1 counts as 1.
std::int32_t AttemptAverage(const std::vector<std::int32_t>& rounds, std::int32_t repetitions);

// "Menu", "DailyReactionTest", "Level1" ... "Level26": the scenes in build order.
std::array<std::string, 2 + kLevelAmount> SceneBuildList();

}  // namespace tav
