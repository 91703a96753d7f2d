#include "level_rules.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <sstream>
#include <string_view>

namespace tav::solve {
namespace {

std::string N(int n) { return std::to_string(n); }

// "1 0 0.5 1", as a colour is written in a line.
std::string Written(const Color& c) { return Num(c.r) + " " + Num(c.g) + " " + Num(c.b) + " " + Num(c.a); }

// Seconds with two decimals, as a `wait` line takes them.
std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", s);
  return text;
}

// A whole number written in `text` (no sign, no blanks); nullopt for anything else.
std::optional<int> Whole(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

int WholeOrFail(std::string_view text, const std::string& what) {
  std::optional<int> n = Whole(text);
  if (!n) throw SolveError(what + " shows \"" + std::string(text) + "\", no number");
  return *n;
}

// A result text ("1:05") as hundredths (105).
std::optional<int> Hundredths(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::optional<int> s = Whole(text.substr(0, colon)), h = Whole(text.substr(colon + 1));
  if (!s || !h || text.size() - colon - 1 != 2) return std::nullopt;
  return *s * 100 + *h;
}

// ---- Level1 and Level24: sixteen numbers in order, up and down.

Lines Upward(int, int) {
  Lines lines{"expect Play/Grid/Number1 shown true"};
  for (int n = 1; n <= 16; ++n) lines.push_back("tap Play/Grid/Number" + N(n));
  return lines;
}

Lines Downward(int, int) {
  Lines lines{"expect Play/Grid/Number16 shown true"};
  for (int n = 16; n >= 1; --n) lines.push_back("tap Play/Grid/Number" + N(n));
  return lines;
}

// ---- Level2: the frame turns red; a quarter of a second later, a tap.

Lines RedFrame(int, int) { return {"wait-until Play/Frame color \"1 0 0 1\" 5", "frames 15", "tap Play/Frame"}; }

// ---- Level3: the larger of two numbers, shown after at most 5.99 s.

Lines Larger(GameRun& look, int) {
  const std::string leftPath = "Play/LeftNumber/Number1", rightPath = "Play/RightNumber/Number2";
  look.Play("wait 6.1");
  const std::string left = look.TextOf(leftPath), right = look.TextOf(rightPath);
  const int l = WholeOrFail(left, leftPath), r = WholeOrFail(right, rightPath);
  if (l == r) throw SolveError("both numbers are " + left);
  return {"wait-until " + leftPath + " text \"" + left + "\" 7", "expect " + rightPath + " text \"" + right + "\"",
          "frames 18", std::string("tap Play/") + (l > r ? "LeftNumber" : "RightNumber")};
}

// ---- Level4: the number written as a word; a tap on it, or its key.

Lines NumberWord(GameRun& look, int round) {
  static constexpr std::array<std::string_view, 9> kWords = {"One", "Two",   "Three", "Four", "Five",
                                                             "Six", "Seven", "Eight", "Nine"};
  const std::string word = look.TextOf("Play/Target/NumberText");
  const auto at = std::find(kWords.begin(), kWords.end(), word);
  if (at == kWords.end()) throw SolveError("the word \"" + word + "\" is no number from One to Nine");
  const int n = static_cast<int>(at - kWords.begin()) + 1;
  return {"frames 12", "expect Play/Target/NumberText text " + word,
          round % 2 == 1 ? "tap Play/Grid/Number" + N(n) : "key " + N(n)};
}

// ---- Level5 and Level7: a sound or a vibration a script cannot sense. The look taps 4.5 s into
// the round, after the latest stimulus (3.99 s), and reads the round's result: the stimulus came
// that long before the tap. The answer taps 0.3 s after it.

Lines Stimulus(GameRun& look, int) {
  look.Play(Lines{"wait 4.5", "tap Play/TapField"});
  const std::string shown = look.TextOf("TopBar/RoundResult");
  const std::optional<int> late = Hundredths(shown);
  if (!late || *late < 1 || *late > 250) throw SolveError("the tap 4.5 s in shows \"" + shown + "\"");
  return {"wait " + Seconds(4.5 - *late / 100.0 + 0.3), "tap Play/TapField"};
}

// ---- Level6: six dots turn red at their own moments, within 6 s. The script taps the six in
// turn, over and over (a tap on a grey dot costs nothing), so every red dot is tapped within a
// fifth of a second. The points are the dots' centres as fractions of the screen; a tap there
// after the last round lands on the end panel's card or scrim, which has no control there.

Lines SixDots(int round, int rounds) {
  if (round != rounds) return {};  // the taps run on through all the rounds
  Lines lines;
  const int passes = rounds * 100 / 3;  // 0.2 s a pass: 6.7 s a round, more than its 6 s
  for (int n = 0; n < passes; ++n)
    for (const char* y : {"0.19010", "0.54427", "0.89844"}) {
      lines.push_back(std::string("tap-at 0.12963 ") + y);
      lines.push_back(std::string("tap-at 0.87037 ") + y);
    }
  return lines;
}

// ---- Level8: a sum against a number; the sign between them, by its key, its button or its arrow.

Lines Compare(GameRun& look, int round) {
  const std::string calc = look.TextOf("Play/TaskCard/Calculation");
  const std::string refText = look.TextOf("Play/TaskCard/ReferenceValue");
  const size_t plus = calc.find('+');
  const std::optional<int> a = Whole(std::string_view(calc).substr(0, plus));
  const std::optional<int> b = plus == std::string::npos ? std::nullopt : Whole(std::string_view(calc).substr(plus + 1));
  const std::optional<int> ref = Whole(refText);
  if (!a || !b || !ref) throw SolveError("no sum to compare in \"" + calc + "\" and \"" + refText + "\"");
  const int sum = *a + *b;
  struct Sign { const char *key, *button, *arrow; };
  const Sign sign = sum < *ref ? Sign{"<", "Smaller", "Left"} : sum == *ref ? Sign{"=", "Equal", "Down"}
                                                                             : Sign{">", "Greater", "Right"};
  const std::string press = round % 3 == 1   ? std::string("key ") + sign.key
                            : round % 3 == 2 ? std::string("tap Play/") + sign.button
                                             : std::string("key ") + sign.arrow;
  return {"frames 12", press};
}

// ---- Level9: a colour word in a colour, a new pair every 1.3 s until the word names its own
// colour. The look reads each pair in the middle of its 1.3 s; the answer waits into the pair
// before the match, then for what tells the match from it (its colour, or else its word).

Lines OwnColour(GameRun& look, int) {
  static const std::map<std::string, Color> kNamed = {{"GREEN", {0, 0.7843f, 0, 1}}, {"RED", {1, 0, 0, 1}},
                                                      {"BLACK", {0, 0, 0, 1}},      {"BLUE", {0, 0, 1, 1}},
                                                      {"GREY", {0.5f, 0.5f, 0.5f, 1}}};
  const std::string path = "Play/Screen/ColorText";
  struct Pair { std::string word; Color color; };
  std::vector<Pair> pairs;
  look.Play("wait 0.65");
  for (int i = 0; i < 40; ++i) {
    if (i > 0) look.Play("wait 1.3");
    Pair shown{look.TextOf(path), look.ColorOf(path)};
    pairs.push_back(shown);
    const auto named = kNamed.find(shown.word);
    if (named != kNamed.end() && named->second.Near(shown.color)) break;
  }
  const Pair& now = pairs.back();
  const auto named = kNamed.find(now.word);
  if (named == kNamed.end() || !named->second.Near(now.color))
    throw SolveError("no word in its own colour in " + N(static_cast<int>(pairs.size())) + " pairs");
  const int match = static_cast<int>(pairs.size()) - 1;
  Lines lines;
  if (match > 0) {
    const Pair& before = pairs[match - 1];
    lines.push_back("wait " + Seconds(1.3 * (match - 1) + 0.65));
    lines.push_back(before.color.Near(now.color) ? "wait-until " + path + " text " + now.word + " 1.3"
                                                 : "wait-until " + path + " color \"" + Written(now.color) + "\" 1.3");
  }
  lines.push_back("expect " + path + " text " + now.word);
  lines.push_back("expect " + path + " color \"" + Written(now.color) + "\"");
  lines.push_back("frames 18");
  lines.push_back("tap Play/Screen");
  return lines;
}

// ---- Level10 and Level25: sixteen cards show four red dots for a second, then their backs (the
// turning board turns first); the four are uncovered a little after they may be.

Lines RedCards(GameRun& look, int) {
  Lines taps;
  for (int card = 0; card < 16; ++card)
    if (look.ColorOf("Play/Board/Card" + N(card) + "/Face/Mark").Near({1, 0, 0, 1}))
      taps.push_back("tap Play/Board/Card" + N(card));
  if (taps.size() != 4) throw SolveError(N(static_cast<int>(taps.size())) + " red dots show, not four");
  look.Play(Lines{"wait-until Play/Board/Card0/Face shown false 2", "wait 3.1"});
  const float turn = look.RotationOf("Play/Board");
  Lines lines{"wait-until Play/Board/Card0/Face shown false 2"};
  if (turn != 0) lines.push_back("wait-until Play/Board rotation " + Num(turn) + " 4");
  lines.push_back("frames 12");
  lines.insert(lines.end(), taps.begin(), taps.end());
  return lines;
}

// ---- Level11: two 6 x 6 patterns; does a turn of the first give the second?

Lines Turned(GameRun& look, int) {
  std::array<std::array<bool, 6>, 6> a{}, b{};
  for (int i = 0; i < 36; ++i) {
    a[i / 6][i % 6] = look.ColorOf("Play/Image1/Cell" + N(i)).Near({0, 1, 0, 1});
    b[i / 6][i % 6] = look.ColorOf("Play/Image2/Cell" + N(i)).Near({0, 1, 0, 1});
  }
  bool found = false;
  for (int t = 1; t <= 3; ++t) {
    bool same = true;
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 6; ++c) {
        const bool v = t == 1 ? a[5 - c][r] : t == 2 ? a[5 - r][5 - c] : a[c][5 - r];
        same = same && v == b[r][c];
      }
    found = found || same;
  }
  return {"frames 24", std::string("tap Play/") + (found ? "MatchButton" : "NoMatchButton")};
}

// ---- Level12: sixteen triangles; the two that point another way.

Lines OddTriangles(GameRun& look, int) {
  std::array<float, 16> turn{};
  std::map<float, int> count;
  for (int i = 0; i < 16; ++i) ++count[turn[i] = look.RotationOf("Play/Cell" + N(i) + "/Triangle")];
  const auto common = std::max_element(count.begin(), count.end(),
                                       [](const auto& x, const auto& y) { return x.second < y.second; });
  Lines lines{"frames 24"};
  for (int i = 0; i < 16; ++i)
    if (turn[i] != common->first) lines.push_back("tap Play/Cell" + N(i));
  if (lines.size() != 3) throw SolveError(N(static_cast<int>(lines.size()) - 1) + " triangles point another way, not two");
  return lines;
}

// ---- Level13: a direction word; a swipe that way (y of the points grows downward).

Lines Swipe(GameRun& look, int) {
  static const std::map<std::string, std::pair<const char*, const char*>> kSwipes = {
      {"Up", {"0.5 0.6", "0.5 0.45"}},
      {"Right", {"0.4 0.5", "0.6 0.5"}},
      {"Down", {"0.5 0.45", "0.5 0.6"}},
      {"Left", {"0.6 0.5", "0.4 0.5"}}};
  const std::string word = look.TextOf("Play/DirectionCard/Direction");
  const auto swipe = kSwipes.find(word);
  if (swipe == kSwipes.end()) throw SolveError("\"" + word + "\" is no direction");
  return {"frames 12", "expect Play/DirectionCard/Direction text " + word,
          std::string("touch down ") + swipe->second.first, std::string("touch up ") + swipe->second.second};
}

// ---- Level14: "_+3=4"; the digit in place of the "_", by its key or its button.

Lines MissingDigit(GameRun& look, int round) {
  const std::string task = look.TextOf("Play/TaskCard/Task");
  const size_t equals = task.find('=');
  if (task.size() < 5 || task[0] != '_' || equals == std::string::npos || equals < 3)
    throw SolveError("no task in \"" + task + "\"");
  const int k = WholeOrFail(std::string_view(task).substr(2, equals - 2), "the task");
  const int r = WholeOrFail(std::string_view(task).substr(equals + 1), "the task");
  int a = -1;
  switch (task[1]) {
    case '/': a = k * r; break;
    case '*': a = k != 0 && r % k == 0 ? r / k : -1; break;
    case '+': a = r - k; break;
    case '-': a = r + k; break;
  }
  if (a < 0 || a > 9) throw SolveError("no digit answers \"" + task + "\"");
  return {"frames 12", (round % 2 == 1 ? "key " : "tap-text ") + N(a)};
}

// ---- Level15: a colour to find among nine buttons named by their colours.

Lines NamedColour(GameRun& look, int) {
  static const std::pair<Color, const char*> kButtons[] = {
      {{1, 0, 0, 1}, "Red"},   {{1, 1, 0, 1}, "Yellow"}, {{1, 0, 1, 1}, "Magenta"},
      {{0, 1, 0, 1}, "Green"}, {{0, 0, 0, 1}, "Black"},  {{0, 1, 1, 1}, "Cyan"},
      {{0, 0, 1, 1}, "Blue"},  {{1, 0.5f, 0, 1}, "Orange"}, {{0.5f, 0.5f, 0.5f, 1}, "Grey"}};
  const Color shown = look.ColorOf("Play/Target/ColorViewer");
  for (const auto& [color, name] : kButtons)
    if (color.Near(shown)) return {"frames 12", std::string("tap Play/Grid/") + name};
  throw SolveError("the colour " + Written(shown) + " names no button");
}

// ---- Level16: sixteen boxes of one colour, one of a slightly different shade.

Lines OddShade(GameRun& look, int) {
  std::array<Color, 16> shade;
  for (int i = 0; i < 16; ++i) shade[i] = look.ColorOf("Play/Box" + N(i));
  std::vector<int> odd;
  for (int i = 0; i < 16; ++i)
    if (std::count_if(shade.begin(), shade.end(), [&](const Color& c) { return c == shade[i]; }) == 1) odd.push_back(i);
  if (odd.size() != 1) throw SolveError(N(static_cast<int>(odd.size())) + " boxes have a shade of their own, not one");
  return {"frames 12", "tap Play/Box" + N(odd.front())};
}

// ---- Level17: the dots on the card; their number, by its key or its button.

Lines CountDots(GameRun& look, int round) {
  int count = 0;
  for (int i = 0; i < 15; ++i) count += look.ColorOf("Play/DotCard/DotGrid/Dot" + N(i)).a == 1 ? 1 : 0;
  if (count < 3) throw SolveError(N(count) + " dots show, fewer than three");
  return {"frames 12", (round % 2 == 1 ? "key " : "tap-text ") + N(count)};
}

// ---- Level18: one of four fields turns blue-grey within 2.99 s; a tap on it.

Lines BlueGreyField(GameRun& look, int) {
  const Color blueGrey{0.3f, 0.3f, 0.5f, 1};
  look.Play("wait 3.1");
  for (int f = 0; f < 4; ++f) {
    const std::string path = "Play/Field" + N(f);
    if (look.ColorOf(path).Near(blueGrey))
      return {"wait-until " + path + " color \"" + Written(blueGrey) + "\" 4", "frames 15", "tap " + path};
  }
  throw SolveError("no field turned blue-grey within 3.1 s");
}

// The digits of "4 9 1" (or "491").
std::vector<int> Digits(const std::string& text, const std::string& what) {
  std::vector<int> digits;
  for (char c : text) {
    if (c >= '0' && c <= '9') digits.push_back(c - '0');
    else if (c != ' ') throw SolveError(what + " shows \"" + text + "\", not digits");
  }
  if (digits.empty()) throw SolveError(what + " shows no digits");
  return digits;
}

// One wrong digit (it only costs time), then the digits, by keys in an odd round and by the
// buttons in an even one.
Lines EnterDigits(const std::vector<int>& digits, int wrong, int round) {
  Lines lines;
  const std::string press = round % 2 == 1 ? "key " : "tap Play/Digit";
  lines.push_back(press + N(wrong));
  for (int d : digits) lines.push_back(press + N(d));
  return lines;
}

// ---- Level19: nine digits to remember; hide them, one wrong digit, then all nine.

Lines Memorize(GameRun& look, int round) {
  const std::vector<int> digits = Digits(look.TextOf("Play/NumberCard/NumberText"), "the number card");
  Lines lines{"frames 12", round % 2 == 1 ? "key Return" : "tap Play/HideButton"};
  const Lines entered = EnterDigits(digits, digits.front() % 9 + 1, round);
  lines.insert(lines.end(), entered.begin(), entered.end());
  return lines;
}

// ---- Level20: five numbers; the first place of the largest, by its key or a tap.

Lines Highest(GameRun& look, int round) {
  int best = -1, place = 0;
  for (int i = 1; i <= 5; ++i) {
    const std::string path = "Play/Number" + N(i) + "/Label";
    const int n = WholeOrFail(look.TextOf(path), path);
    if (n > best) best = n, place = i;
  }
  return {"frames 12", round % 2 == 1 ? "key " + N(place) : "tap Play/Number" + N(place)};
}

// ---- Level21: the watch shows the time for three seconds; a press at ten seconds by the button,
// Space and Return. The round's first frame is the one its start was pressed in.

Lines TenSeconds(int round, int) {
  static constexpr const char* kPress[] = {"tap Play/PressButton", "key Space", "key Return"};
  return {"expect Play/WatchFace/Stopwatch shown true", "frames 180", "expect Play/WatchFace/Stopwatch shown false",
          "frames 418", kPress[(round - 1) % 3]};
}

// ---- Level22: eight of nine fields flash red for 0.1 s each within 5.09 s; the one that never
// did is tapped a little after the last flash ends. The look reads the fields every frame.

Lines NeverRed(GameRun& look, int) {
  const Color red{1, 0, 0, 1};
  std::array<int, 9> firstRed;
  firstRed.fill(-1);
  for (int frame = 0; frame < 330; ++frame) {
    for (int f = 0; f < 9; ++f)
      if (firstRed[f] < 0 && look.ColorOf("Play/Field" + N(f)).Near(red)) firstRed[f] = frame;
    look.Play("frames 1");
  }
  const int never = static_cast<int>(std::count(firstRed.begin(), firstRed.end(), -1));
  if (never != 1) throw SolveError(N(never) + " fields never turned red, not one");
  const int unflashed = static_cast<int>(std::find(firstRed.begin(), firstRed.end(), -1) - firstRed.begin());
  const int last = static_cast<int>(std::max_element(firstRed.begin(), firstRed.end()) - firstRed.begin());
  const std::string lastPath = "Play/Field" + N(last);
  return {"wait-until " + lastPath + " color \"1 0 0 1\" 6", "wait-until " + lastPath + " color \"0.9 0.9 0.9 1\" 1",
          "frames 15", "tap Play/Field" + N(unflashed)};
}

// ---- Level23: six digits shown one after another; one wrong digit, then the six in order.

Lines Sequence(GameRun& look, int round) {
  std::vector<int> digits;
  for (int i = 0; i < 6; ++i) {
    const std::string path = "Play/SequenceCard/Shown" + N(i);
    const std::vector<int> one = Digits(look.TextOf(path), path);
    if (one.size() != 1) throw SolveError(path + " shows more than one digit");
    digits.push_back(one.front());
  }
  Lines lines{"frames 12"};
  const Lines entered = EnterDigits(digits, digits.front() % 6 + 1, round);
  lines.insert(lines.end(), entered.begin(), entered.end());
  return lines;
}

// ---- Level26: a shape to find among nine buttons that show one each.

Lines SameShape(GameRun& look, int) {
  const Picture given = look.PictureOf("Play/Target/GivenShape");
  Lines lines{"frames 12"};
  for (int n = 1; n <= 9; ++n)
    if (look.PictureOf("Play/Grid/Shape" + N(n) + "/Face/Picture") == given) lines.push_back("tap Play/Grid/Shape" + N(n));
  if (lines.size() != 2) throw SolveError(N(static_cast<int>(lines.size()) - 1) + " buttons show the given shape, not one");
  return lines;
}

constexpr LevelRule kRules[] = {
    {1, Upward, nullptr},         {2, RedFrame, nullptr},       {3, nullptr, Larger},
    {4, nullptr, NumberWord},     {5, nullptr, Stimulus},       {6, SixDots, nullptr},
    {7, nullptr, Stimulus},       {8, nullptr, Compare},        {9, nullptr, OwnColour},
    {10, nullptr, RedCards},      {11, nullptr, Turned},        {12, nullptr, OddTriangles},
    {13, nullptr, Swipe},         {14, nullptr, MissingDigit},  {15, nullptr, NamedColour},
    {16, nullptr, OddShade},      {17, nullptr, CountDots},     {18, nullptr, BlueGreyField},
    {19, nullptr, Memorize},      {20, nullptr, Highest},       {21, TenSeconds, nullptr},
    {22, nullptr, NeverRed},      {23, nullptr, Sequence},      {24, Downward, nullptr},
    {25, nullptr, RedCards},      {26, nullptr, SameShape},
};

}  // namespace

std::optional<LevelRule> RuleOf(int number) {
  for (const LevelRule& rule : kRules)
    if (rule.number == number) return rule;
  return std::nullopt;
}

}  // namespace tav::solve
