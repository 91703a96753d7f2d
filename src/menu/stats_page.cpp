/*
 * Fills two pages from the round log: the statistics of one level, and the skill profile with the
 * daily runs. Opening a page only shows it and marks its figures as due; Update reads the log a
 * frame later, keeps the results in members and hands them to the Show methods, which write texts,
 * charts and bars. The level page's bars are shared by two views, the player's own rounds and the
 * other players, and TogglePlayers switches between them. Answers about other players arrive by
 * callback and count only for the opening that asked.
 */
#include "menu/stats_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/profile.h"
#include "common/daily_allowance.h"
#include "i18n/score_texts.h"
#include "ui/style.h"
#include "ui/widgets.h"
#include "engine/layout.h"
#include "levelflow/catalogue.h"
#include "menu/menu_texts.h"
#include "menu/rounds_export.h"
#include "menu/stats_texts.h"
#include "persistence/round_log.h"
#include "engine/runtime.h"

namespace tav {

using namespace statstext;

namespace {

void SetTextOf(Object* o, const std::string& s) {
  if (o) o->SetText(s);
}
void Show(Object* o, bool shown) {
  if (o) o->SetShown(shown);
}
// A figure without a value is shown as a dash; More then says how many results are still needed,
// or nothing when that number is 0.
std::string Value(const Figure& f) { return f.value ? ResultText(*f.value) : "–"; }
std::string More(const Figure& f, int lang) {
  return f.value || f.needed == 0 ? "" : FillIn(kMore[lang], "{n}", std::to_string(f.needed));
}
constexpr float kPi = 3.14159265f;

}  // namespace

// Axis k starts at 90° and falls by a full turn divided by kSkills each step, so with y counted
// upward axis 0 points up and the rest follow clockwise. The score sets the distance from the
// centre (0.5, 0.5): half of kMaxScore on axis 0 gives (0.5, 0.75). Scores beyond the range end on
// the centre or the rim.
Vec2 RadarPoint(int k, float score) {
  const float f = std::clamp(score / static_cast<float>(SkillProfile::kMaxScore), 0.0f, 1.0f);
  const float a = kPi / 2 - 2 * kPi * static_cast<float>(k) / kSkills;
  return {0.5f + 0.5f * f * std::cos(a), 0.5f + 0.5f * f * std::sin(a)};
}

// A set logPath wins over the active log's path. The reader stays owned by this page and is
// replaced when the path changes or it is unavailable, so a returned pointer should not be kept
// across calls. The result is not null, even with no path at all.
RoundStatsReader* StatsPage::Reader() {
  std::string path = logPath;
  if (path.empty() && RoundLog::Active()) path = RoundLog::Active()->path();
  // A log that was not there (or not readable) when last asked is looked for again.
  if (!reader_ || readerPath_ != path || !reader_->available()) {
    reader_ = std::make_unique<RoundStatsReader>(path.empty() ? std::string() : path);
    readerPath_ = path;
  }
  return reader_.get();
}

void StatsPage::Open(int levelId) {
  levelId_ = std::clamp(levelId, 0, kLevelAmount - 1);
  // The page shows at once with its captions (the menu keeps them in the player's language); the
  // figures come in the frame after it first showed, so that opening it never waits for the log.
  if (levelName && sourceTitle && sourceTitle->text) levelName->SetText(sourceTitle->text->text);
  Show(figures, false);
  Show(empty, false);
  statsDue_ = {true, false};
  playersShown_ = playersAsked_ = false;
  players_.reset();
  // Each opening gets a new number, which makes an answer still on its way for an earlier opening
  // recognisable as stale in TogglePlayers.
  ++playersAsk_;
  Show(page, true);
  rt().NeedFrameWithin(0);
}

// Each due page takes two passes: the first notes that the page was shown and asks for another
// frame, the second clears the mark and loads. Clearing it means one opening loads once.
void StatsPage::Update(float) {
  for (Due* due : {&statsDue_, &profileDue_}) {
    if (!due->due) continue;
    if (!due->shown) {
      // This frame shows the page as it opened; the next one reads.
      due->shown = true;
      rt().NeedFrameWithin(0);
      continue;
    }
    *due = {};
    if (due == &statsDue_) {
      LoadStats();
    } else {
      LoadProfile();
    }
  }
}

void StatsPage::LoadStats() {
  const int lang = Profile::LanguageOrEnglish();
  // The figures have to be in stats_ before ShowStats runs, since it and the chart and histogram
  // methods read them from there.
  stats_ = ComputeLevelStats(*Reader(), levelId_, Level(levelId_).achievementToReach);
  if (levelName && sourceTitle && sourceTitle->text)
    levelName->SetText(sourceTitle->text->text + (stats_.kept ? " · " + std::string(menutext::kAttempts[lang]) + ": " +
                                                                    std::to_string(stats_.attempts)
                                                              : std::string()));
  ShowStats(lang);
}

// Also closes the profile page. Clearing statsDue_ stops a load that has not run yet, and the
// raised playersAsk_ makes a late answer about other players fall away.
void StatsPage::Close() {
  CloseProfile();
  statsDue_ = {};
  playersShown_ = false;
  ++playersAsk_;
  Show(page, false);
}

// Either the figures or the empty notice is shown, never both; without a kept log nothing further
// is written, as the figures are hidden.
void StatsPage::ShowStats(int lang) {
  Show(figures, stats_.kept);
  Show(empty, !stats_.kept);
  if (!stats_.kept) return;
  const LevelStats& s = stats_;
  const std::array<const Figure*, 3> tiles = {&s.best, &s.median, &s.mean};
  for (std::size_t i = 0; i < 3; ++i) {
    SetTextOf(tileValues[i], Value(*tiles[i]));
    SetTextOf(tileMore[i], More(*tiles[i], lang));
  }
  // The band needs both of its ends; if either is missing, the text says how many more results the
  // lower one needs.
  SetTextOf(bandText, std::string(kBand[lang]) + ": " +
                          (s.p10.value && s.p90.value ? ResultText(*s.p10.value) + "–" + ResultText(*s.p90.value)
                                                      : More(s.p10, lang)));
  std::string verdict;
  switch (s.consistency) {
    case Consistency::Steady: verdict = kSteady[lang]; break;
    case Consistency::FairlySteady: verdict = kFairlySteady[lang]; break;
    case Consistency::VariesALot: verdict = kVariesALot[lang]; break;
    case Consistency::Unknown: verdict = FillIn(kRoundsNeeded[lang], "{n}", std::to_string(s.spread.needed)); break;
  }
  // Whole-number division: a spread of 254 gives 259 / 20 = 12, and 255 gives 13.
  if (s.spread.value) verdict += " (±" + std::to_string((*s.spread.value + 5) / 20) + " %)";
  SetTextOf(consistencyText, std::string(kConsistency[lang]) + ": " + verdict);
  std::string trend;
  // Three cases: no trend yet, no change, or a change whose sign picks the word (negative is
  // faster, as smaller results are better). The sign is then dropped from the number, because the
  // word already carries it.
  if (!s.trend.value) {
    trend = FillIn(kMore[lang], "{n}", std::to_string(s.trend.needed));
  } else if (*s.trend.value == 0) {
    trend = kSame[lang];
  } else {
    trend = FillIn(*s.trend.value < 0 ? kFaster[lang] : kSlower[lang], "{t}", ResultText(std::abs(*s.trend.value)));
  }
  SetTextOf(trendText, std::string(kTrend[lang]) + ": " + trend);
  ShowChart(lang);
  ShowHistogram(lang);
  for (std::size_t p = 0; p < kDayParts; ++p) {
    const Figure& f = s.dayParts[p];
    SetTextOf(dayValues[p], f.value ? ResultText(*f.value) : FillIn(kMore[lang], "{n}", std::to_string(f.needed)));
    // What a part of the day still needs is said quietly; a median stands out.
    if (Object* v = dayValues[p]; v && v->text) {
      v->text->fontSize = ui::TextSize(*v, f.value ? style::kLabel : style::kCaption);
      v->text->color = f.value ? style::kText : style::kTextMuted;
      v->text->bold = f.value.has_value();
    }
  }
}

void StatsPage::ShowChart(int lang) {
  const LevelStats& s = stats_;
  SetTextOf(chartTitle, FillIn(kChartTitle[lang], "{n}", std::to_string(s.chart.size())));
  SetTextOf(chartTargetText, FillIn(kTargetIs[lang], "{t}", ResultText(s.target)));
  const float bottom = static_cast<float>(s.chartBottom);
  // From here on top is the height of the value range, not its upper end. It is at least 1, so an
  // empty range cannot cause a division by zero. With chartBottom 200 and chartTop 400, a result
  // of 300 lands at 0.5.
  const float top = std::max(bottom + 1, static_cast<float>(s.chartTop)) - bottom;
  const std::size_t n = s.chart.size();
  // Attempts are spread evenly from 0 to 1; a single one sits in the middle, where n - 1 would be
  // zero.
  auto x = [n](std::size_t i) { return n <= 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(n - 1); };
  std::vector<Vec2> points, median;
  std::vector<float> clippedAt;
  for (std::size_t i = 0; i < n; ++i) {
    const float y = (static_cast<float>(s.chart[i]) - bottom) / top;
    // A result above the range is drawn at the upper edge, and its x is remembered so that a mark
    // can be put there.
    if (y > 1) clippedAt.push_back(x(i));
    points.push_back({x(i), std::min(y, 1.0f)});
    median.push_back({x(i), std::clamp((static_cast<float>(s.chartMedian[i]) - bottom) / top, 0.0f, 1.0f)});
  }
  if (chartPoints && chartPoints->image) chartPoints->image->points = points;
  // The median moves slowly: a point for every few attempts draws the same line.
  std::vector<Vec2> medianLine;
  // Rounded up, so the loop below takes at most kMedianPoints points.
  const std::size_t step = (n + kMedianPoints - 1) / kMedianPoints;
  for (std::size_t i = 0; n >= 2 && i < n; i += std::max<std::size_t>(1, step)) medianLine.push_back(median[i]);
  // The stride can step over the last attempt; adding it makes the line reach the right edge.
  if (n >= 2 && medianLine.back().x < 1) medianLine.push_back(median.back());
  if (chartMedian && chartMedian->image) chartMedian->image->points = medianLine;
  // Points inside the chart images are fractions from 0 to 1, but the target line and the clip
  // marks are objects of their own and need positions in the area's units.
  const Vec2 area = chartArea ? ComputePlacement(*chartArea).size : Vec2{0, 0};
  if (chartTarget) {
    chartTarget->SetShown(n > 0);
    chartTarget->rect.position.y = std::clamp((static_cast<float>(s.target) - bottom) / top, 0.0f, 1.0f) * area.y;
  }
  // The marks are a fixed set: unused ones are hidden, and clipped results beyond their number get
  // none. Their x counts from the area's middle, so fraction 0 becomes minus half the width.
  for (std::size_t i = 0; i < clipMarks.size(); ++i) {
    Object* m = clipMarks[i];
    if (!m) continue;
    m->SetShown(i < clippedAt.size());
    if (i < clippedAt.size()) m->rect.position.x = (clippedAt[i] - 0.5f) * area.x;
  }
  SetTextOf(clippedText, s.clipped > 0 ? FillIn(kClipped[lang], "{n}", std::to_string(s.clipped)) : "");
}

namespace {
// The order matters: Comparing() is asked only once a service is active, and TogglePlayers relies
// on that when it uses Active() without a further check.
bool Comparing() { return ScoreService::Active() && ScoreService::Comparing(); }
}  // namespace

// Ignored while the page is hidden, has no figures or is still reading. The other players are
// asked for at most once per opening; switching back and forth afterwards reuses players_.
void StatsPage::TogglePlayers() {
  if (!page || !page->shownSelf() || !stats_.kept || reading()) return;
  playersShown_ = !playersShown_ && Comparing();
  if (playersShown_ && !playersAsked_) {
    playersAsked_ = true;
    // Copied by value, so the callback compares the number of the opening that asked with the
    // current one.
    const std::uint64_t ask = playersAsk_;
    ScoreService::Active()->AskLevelPlayers(levelId_, [this, ask](const PlayersHistogram& h) {
      // An answer for a page since closed, or opened for another level, is not this one's.
      if (ask != playersAsk_) return;
      // Kept even if the player has switched back to the rounds meanwhile; the next switch then
      // shows it without asking again.
      players_ = h;
      if (playersShown_) ShowHistogram(Profile::LanguageOrEnglish());
    });
  }
  ShowHistogram(Profile::LanguageOrEnglish());
}

// Draws counts as bars scaled to the largest one, with the width shared by slots. Counts 2 and 8
// in an area 100 high give bars of 25 and 100. Bars without a count are hidden, which also clears
// what the other view left.
void StatsPage::ShowBars(const std::vector<std::int64_t>& counts, std::size_t slots) {
  const Vec2 area = barsArea ? ComputePlacement(*barsArea).size : Vec2{0, 0};
  // Starting at 1 keeps the division below valid when all counts are zero or there are none.
  std::int64_t most = 1;
  for (std::int64_t n : counts) most = std::max(most, n);
  const float slot = slots == 0 ? 0 : area.x / static_cast<float>(slots);
  for (std::size_t i = 0; i < bars.size(); ++i) {
    Object* bar = bars[i];
    if (!bar) continue;
    const bool there = i < counts.size() && i < slots && counts[i] > 0;
    bar->SetShown(there);
    if (!there) continue;
    // A bar that holds anything is never thinner than a line.
    bar->rect.size.y = std::max(8.0f, area.y * static_cast<float>(counts[i]) / static_cast<float>(most));
    // Positions count from the area's middle: with 4 slots in a width of 400, the first bar's
    // centre is at 100 * 0.5 - 200 = -150.
    bar->rect.position.x = slot * (static_cast<float>(i) + 0.5f) - area.x / 2;
  }
}

// Takes the place as a share of the bars' whole width, 0 at the left and 1 at the right, and keeps
// it inside the area.
void StatsPage::MarkMedian(float share, const std::string& text) {
  const Vec2 area = barsArea ? ComputePlacement(*barsArea).size : Vec2{0, 0};
  Show(medianMark, true);
  if (medianMark) medianMark->rect.position.x = std::clamp(share, 0.0f, 1.0f) * area.x - area.x / 2;
  SetTextOf(medianText, text);
}

void StatsPage::ShowHistogram(int lang) {
  const LevelStats& s = stats_;
  const bool comparing = Comparing();
  Show(playersButton, comparing);
  // The button names the view it leads to, not the one on show.
  SetTextOf(playersLabel, std::string((playersShown_ ? kRoundsTab : kPlayersTab)[lang]));
  if (playersShown_ && comparing) {
    ShowPlayers(lang);
    return;
  }
  // Undoes what ShowPlayers may have left behind, its note and the muted colour, since both views
  // use the same objects.
  Show(playersNote, false);
  if (failsText && failsText->text) failsText->text->color = style::kDangerText;
  SetTextOf(roundsTitle, FillIn(kRoundsTitle[lang], "{n}", std::to_string(s.rounds)));
  SetTextOf(failsText, FillIn(kFails[lang], "{n}", std::to_string(s.failedRounds)));
  std::vector<std::int64_t> counts;
  for (const HistogramBin& b : s.histogram) counts.push_back(b.n);
  // The width is divided by the number of bars, not of bins, so fewer bins fill only the left
  // part. The share further down divides by bars.size() for the same reason.
  ShowBars(counts, bars.size());
  const bool any = !s.histogram.empty() && s.roundMedian.value;
  Show(medianMark, any);
  Show(binsFrom, any);
  Show(binsTo, any);
  SetTextOf(medianText, "");
  if (!any) return;
  // The median's place: its bin, and how far into it (the bins are equally wide but the last).
  const HistogramBin& first = s.histogram.front();
  // A bin includes both its ends, hence the + 1. With a first bin of 200 to 249 the width is 50,
  // so a median of 262 is 62 in: bin 1, fraction 12 / 50 = 0.24, and with 10 bars a share of
  // 0.124. The last bin may be wider, so the bin index and the fraction are both capped.
  const std::int64_t width = static_cast<std::int64_t>(first.to) - first.from + 1;
  const std::int64_t off = static_cast<std::int64_t>(*s.roundMedian.value) - first.from;
  const std::int64_t bin = std::min<std::int64_t>(off / width, static_cast<std::int64_t>(s.histogram.size()) - 1);
  const float frac = std::clamp(static_cast<float>(off - bin * width) / static_cast<float>(width), 0.0f, 1.0f);
  const float share = (static_cast<float>(bin) + frac) / static_cast<float>(bars.empty() ? 1 : bars.size());
  MarkMedian(share, std::string(kMedian[lang]) + " " + ResultText(*s.roundMedian.value));
  SetTextOf(binsFrom, ResultText(first.from));
  SetTextOf(binsTo, ResultText(s.histogram.back().to));
}

// The group's players by their best result, in the same bars (several of the service's bins to
// a bar), with the player's median attempt marked.
void StatsPage::ShowPlayers(int lang) {
  // Everything the rounds view shows is cleared first, so that the early return below leaves no
  // bars or marks of it beside the note.
  if (failsText && failsText->text) failsText->text->color = style::kTextMuted;
  SetTextOf(failsText, "");
  for (Object* bar : bars) Show(bar, false);
  Show(medianMark, false);
  Show(binsFrom, false);
  Show(binsTo, false);
  SetTextOf(medianText, "");
  using Outcome = PlayersHistogram::Outcome;
  const bool shown = players_ && players_->outcome == Outcome::Shown;
  Show(playersNote, !shown);
  if (!shown) {
    SetTextOf(roundsTitle, std::string(kPlayersTab[lang]));
    // No answer yet, too few players, and any other outcome each have their own note.
    SetTextOf(playersNote, std::string((!players_                              ? kPlayersAsking
                                        : players_->outcome == Outcome::TooFew ? kPlayersTooFew
                                                                               : kPlayersNoAnswer)[lang]));
    return;
  }
  const PlayersHistogram& h = *players_;
  SetTextOf(roundsTitle, FillIn(kPlayersTitle[lang], "{n}", scoretext::Grouped(h.players, lang)));
  if (bars.empty()) return;
  // From the quickest players' bin to the slowest, so that the bars fill the panel.
  std::size_t lo = 0, hi = h.bins.size() - 1;
  while (lo < hi && h.bins[lo] == 0) ++lo;
  while (hi > lo && h.bins[hi] == 0) --hi;
  // Empty bins at both ends are cut off, then neighbours are joined until they fit the bars. Bins
  // 3 to 30 with 10 bars: span 28, group 37 / 10 = 3, used 30 / 3 = 10. The last bar then reaches
  // to bin 33, past hi, which is why the right caption is taken from lo + used * group.
  const std::size_t span = hi - lo + 1;
  const std::size_t group = (span + bars.size() - 1) / bars.size();
  const std::size_t used = (span + group - 1) / group;
  std::vector<std::int64_t> sums(used, 0);
  for (std::size_t i = lo; i <= hi; ++i) sums[(i - lo) / group] += h.bins[i];
  ShowBars(sums, used);
  // Gives a bin's lower edge as text, computed in 64 bits and capped to what the 32-bit result can
  // hold.
  const auto at = [&](std::size_t bin) {
    return ResultText(static_cast<std::int32_t>(
        std::min<std::int64_t>(INT32_MAX, static_cast<std::int64_t>(h.binWidth) * static_cast<std::int64_t>(bin))));
  };
  Show(binsFrom, true);
  Show(binsTo, true);
  SetTextOf(binsFrom, at(lo));
  // The service's last bin holds everything slower.
  SetTextOf(binsTo, hi + 1 == h.bins.size() ? at(hi) + "+" : at(lo + used * group));
  if (!stats_.median.value) return;
  // Uses the median of the attempts, not of single rounds as the other view does. In the example
  // above, with a binWidth of 50, a median of 650 is bin 13, so 10 after lo, and its share is 10 /
  // 30.
  const double bin = static_cast<double>(*stats_.median.value) / h.binWidth - static_cast<double>(lo);
  MarkMedian(static_cast<float>(bin / static_cast<double>(group * used)),
             FillIn(kYourMedian[lang], "{t}", ResultText(*stats_.median.value)));
}

// Works like Open: the page appears with its figures hidden, and LoadProfile runs from Update a
// frame later.
void StatsPage::OpenProfile() {
  Show(profileFigures, false);
  Show(profileEmpty, false);
  profileDue_ = {true, false};
  Show(profilePage, true);
  rt().NeedFrameWithin(0);
}

void StatsPage::LoadProfile() {
  const int lang = Profile::LanguageOrEnglish();
  RoundStatsReader* reader = Reader();
  const std::int64_t now = rt().services().clock ? rt().services().clock->NowUtc().time_since_epoch().count() : 0;
  profile_ = ComputeSkillProfile(*reader, now);
  std::vector<DailyPoint> runs;
  // If the daily runs cannot be read, default statistics replace those of an earlier opening.
  daily_ = reader->DailyRuns(runs) ? ComputeDailyStats(runs) : DailyStats{};
  ShowProfile(lang);
}

void StatsPage::CopyRounds(int levelId) {
  std::string path = logPath;
  if (path.empty() && RoundLog::Active()) path = RoundLog::Active()->path();
  // The log is read by folder, so the file name and the separator before it are cut off: a path of
  // 20 characters with a name of 9 leaves the first 10. A path no longer than the name gives no
  // folder, and nothing is read.
  const std::string dir = path.size() > std::string_view(RoundLog::kFileName).size()
                              ? path.substr(0, path.size() - std::string_view(RoundLog::kFileName).size() - 1)
                              : std::string();
  std::string csv = RoundsCsvHeader();
  RoundLog::Read read;
  if (!dir.empty())
    read = RoundLog::ReadRounds(dir, levelId, [&](const RoundRow& row) { csv += RoundCsvRow(row, levelNames); });
  Clipboard* clipboard = rt().services().clipboard;
  // Counts as copied only if the log was read, was there, and the clipboard took the text.
  const bool copied = read.ok && !read.missing && clipboard && clipboard->SetText(csv);
  const int lang = Profile::LanguageOrEnglish();
  if (Notice* notice = rt().services().notice)
    notice->Show(copied ? std::string(kRoundsCopied[lang])
                        : std::string(read.ok || dir.empty() ? kNoRounds[lang] : menutext::kHistoryCopyFailed[lang]));
}

void StatsPage::CloseProfile() {
  profileDue_ = {};
  Show(profilePage, false);
}

void StatsPage::ShowProfile(int lang) {
  Show(profileFigures, profile_.kept);
  Show(profileEmpty, !profile_.kept);
  std::vector<Vec2> now, month;
  bool anyMonth = false;
  for (int k = 0; k < kSkills; ++k) {
    // The radar has its own order of axes: k is the place on the drawing and kRadarOrder gives the
    // skill there. The texts further down go by the skill's own number.
    const SkillScore& at = profile_.skills[static_cast<std::size_t>(kRadarOrder[static_cast<std::size_t>(k)])];
    // A skill without a score is drawn at the centre, which keeps the outline's number of corners;
    // its text shows a dash instead of 0.
    now.push_back(RadarPoint(k, static_cast<float>(at.now.value_or(0))));
    month.push_back(RadarPoint(k, static_cast<float>(at.monthAgo.value_or(0))));
    anyMonth = anyMonth || at.monthAgo.has_value();
  }
  for (int k = 0; k < kSkills; ++k) {
    const SkillScore& sc = profile_.skills[static_cast<std::size_t>(k)];
    SetTextOf(skillScores[static_cast<std::size_t>(k)], sc.now ? std::to_string(*sc.now) : "–");
    std::string change;
    if (!sc.now) {
      change = kNoScore[lang];
    } else if (sc.monthAgo) {
      // The sign is written separately so that no change reads ±0: 95 now after 100 gives −5. With
      // no score a month ago the text stays empty.
      const int d = *sc.now - *sc.monthAgo;
      change = FillIn(kMonthChange[lang], "{n}", (d > 0 ? "+" : d < 0 ? "−" : "±") + std::to_string(std::abs(d)));
    }
    SetTextOf(skillChanges[static_cast<std::size_t>(k)], change);
  }
  // Closed lines: back to the first skill.
  now.push_back(now.front());
  month.push_back(month.front());
  if (radarNow && radarNow->image) radarNow->image->points = now;
  // Without a single old score the outline would shrink to a dot in the centre, so it gets no
  // points.
  if (radarMonth && radarMonth->image) radarMonth->image->points = anyMonth ? month : std::vector<Vec2>{};
  std::vector<Vec2> growth;
  const std::size_t raises = daily_.recordGrowth.size();
  // Heights are fractions of the record; a record of 0 adds no points, which avoids dividing by
  // it.
  for (std::size_t i = 0; i < raises && daily_.record > 0; ++i)
    growth.push_back({raises == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(raises - 1),
                      static_cast<float>(daily_.recordGrowth[i]) / static_cast<float>(daily_.record)});
  if (recordChart && recordChart->image) recordChart->image->points = growth;
  if (daily_.kept && daily_.runs > 0) {
    char perDay[32];
    // The number is held times 100 and cut, not rounded, to one decimal: 325 gives 3.2.
    std::snprintf(perDay, sizeof perDay, "%d.%d", daily_.runsPerDayTimes100 / 100, daily_.runsPerDayTimes100 % 100 / 10);
    SetTextOf(dailyRuns, FillIn(kRunsPerDay[lang], "{n}", perDay));
    SetTextOf(dailyRecord, FillIn(FillIn(kRecordGrowth[lang], "{n}", std::to_string(daily_.recordGrowth.size())),
                                  "{t}", TimerFormatter::Format(daily_.record)));
  } else {
    SetTextOf(dailyRuns, std::string(kNoRuns[lang]));
    SetTextOf(dailyRecord, "");
  }
}

// The names are plain strings that nothing ties to the members at compile time, so renaming a
// member means changing its string by hand. The arrays of tiles, bars and day values are not
// listed.
void StatsPage::ListBindings(Bindings& b) const {
  b.Field("page", page);
  b.Field("figures", figures);
  b.Field("empty", empty);
  b.Field("consistencyText", consistencyText);
  b.Field("trendText", trendText);
  b.Field("chartArea", chartArea);
  b.Field("chartPoints", chartPoints);
  b.Field("chartMedian", chartMedian);
  b.Field("chartTarget", chartTarget);
  b.Field("barsArea", barsArea);
  b.Field("medianMark", medianMark);
  b.Field("profilePage", profilePage);
  b.Field("radarNow", radarNow);
  b.Field("radarMonth", radarMonth);
  b.Field("dailyRuns", dailyRuns);
}

}  // namespace tav
