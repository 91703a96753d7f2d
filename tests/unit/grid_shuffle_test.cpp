// The grid shuffle of the search and counting levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/random.h"
#include "levels/counting_levels.h"
#include "levels/search_levels.h"

namespace tav {
namespace {

struct Board {
  explicit Board(size_t n) {
    for (size_t i = 0; i < n; ++i) {
      Object& b = root.AddChild("B" + std::to_string(i));
      b.rect.position = {1000, 1000};
      b.SetShown(false);
      buttons.push_back(&b);
    }
  }
  Object root{"Grid"};
  std::vector<Object*> buttons;
};

std::set<std::pair<float, float>> CellSet(std::span<const float> values) {
  std::set<std::pair<float, float>> s;
  for (Vec2 c : GridCells(values)) s.insert({c.x, c.y});
  return s;
}

TEST(GridCells, RunXOutsideAndYInside) {
  std::vector<Vec2> cells = GridCells(kSearchGridValues);
  std::vector<Vec2> expected = {{-60, -60}, {-60, 0}, {-60, 60}, {0, -60}, {0, 0},
                                {0, 60},    {60, -60}, {60, 0},  {60, 60}};
  EXPECT_EQ(cells, expected);
  std::vector<Vec2> counting = GridCells(kCountingGridValues);
  ASSERT_EQ(counting.size(), 16u);
  EXPECT_EQ(counting[1], (Vec2{-75, -25}));
  EXPECT_EQ(counting[4], (Vec2{-25, -75}));
  EXPECT_EQ(counting[15], (Vec2{75, 75}));
}

// Over many seeds, every shuffle puts exactly one button on every cell and shows them all.
TEST(PlaceButtonsOnGrid, FillsEveryCellOnceOverManySeeds) {
  struct Case {
    size_t buttons;
    std::span<const float> values;
  };
  for (Case c : {Case{9, kSearchGridValues}, Case{16, kCountingGridValues}}) {
    auto expected = CellSet(c.values);
    for (std::uint64_t seed = 0; seed < 2000; ++seed) {
      Board board(c.buttons);
      GeneratorSeeds seeds(seed);
      PlaceButtonsOnGrid(board.buttons, c.values, seeds);
      std::set<std::pair<float, float>> used;
      for (Object* b : board.buttons) {
        used.insert({b->rect.position.x, b->rect.position.y});
        EXPECT_TRUE(b->shownSelf());
      }
      ASSERT_EQ(used, expected) << c.buttons << " buttons, seed " << seed;
    }
  }
}

// Every button lands on every cell about equally often (a fixed set of seeds, so no flakiness):
// a shuffle that favours the first free cells or ties buttons to cells fails here.
TEST(PlaceButtonsOnGrid, SpreadsEachButtonEvenlyOverTheCells) {
  constexpr int kRuns = 9000;
  std::map<std::pair<size_t, std::pair<float, float>>, int> counts;
  for (int run = 0; run < kRuns; ++run) {
    Board board(9);
    GeneratorSeeds seeds(static_cast<std::uint64_t>(run) * 7919u + 11u);
    PlaceButtonsOnGrid(board.buttons, kSearchGridValues, seeds);
    for (size_t i = 0; i < 9; ++i)
      ++counts[{i, {board.buttons[i]->rect.position.x, board.buttons[i]->rect.position.y}}];
  }
  ASSERT_EQ(counts.size(), 81u);  // every button was seen on every cell
  for (auto& [key, n] : counts) {
    EXPECT_GT(n, 850) << "button " << key.first;  // 1000 expected
    EXPECT_LT(n, 1150) << "button " << key.first;
  }
}

// Two shuffles differ (a fresh generator per drawing, seeded anew each time).
TEST(PlaceButtonsOnGrid, EachShuffleDrawsAfresh) {
  Board board(9);
  GeneratorSeeds seeds(5);
  std::set<std::vector<std::pair<float, float>>> arrangements;
  for (int i = 0; i < 20; ++i) {
    PlaceButtonsOnGrid(board.buttons, kSearchGridValues, seeds);
    std::vector<std::pair<float, float>> a;
    for (Object* b : board.buttons) a.push_back({b->rect.position.x, b->rect.position.y});
    arrangements.insert(a);
  }
  EXPECT_GT(arrangements.size(), 15u);
}

// A list that does not match the grid never reads past the cells: extra buttons keep their
// places, a short list takes distinct cells, and empty slots are skipped.
TEST(PlaceButtonsOnGrid, MismatchedListsStayInsideTheGrid) {
  auto cells = CellSet(kSearchGridValues);
  for (std::uint64_t seed = 0; seed < 200; ++seed) {
    Board longer(11);
    GeneratorSeeds seeds(seed);
    PlaceButtonsOnGrid(longer.buttons, kSearchGridValues, seeds);
    std::set<std::pair<float, float>> used;
    for (size_t i = 0; i < 9; ++i) used.insert({longer.buttons[i]->rect.position.x, longer.buttons[i]->rect.position.y});
    EXPECT_EQ(used, cells);
    EXPECT_EQ(longer.buttons[9]->rect.position, (Vec2{1000, 1000}));
    EXPECT_TRUE(longer.buttons[10]->shownSelf());

    Board shorter(4);
    shorter.buttons.insert(shorter.buttons.begin() + 1, nullptr);
    PlaceButtonsOnGrid(shorter.buttons, kSearchGridValues, seeds);
    std::set<std::pair<float, float>> placed;
    for (Object* b : shorter.buttons)
      if (b) {
        EXPECT_TRUE(cells.count({b->rect.position.x, b->rect.position.y}));
        placed.insert({b->rect.position.x, b->rect.position.y});
      }
    EXPECT_EQ(placed.size(), 4u);
  }
}

}  // namespace
}  // namespace tav
