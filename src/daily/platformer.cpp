#include "daily/platformer.h"

#include <algorithm>
#include <cmath>

#include "common/daily_allowance.h"
#include "daily/daily_test_ui.h"
#include "habit/badges.h"
#include "persistence/round_log.h"
#include "persistence/save_system.h"
#include "common/profile.h"
#include "common/score_service.h"
#include "engine/runtime.h"

namespace tav {
namespace {

// Frame times a hair short of a whole step (a display's timing wobbles) still make one step;
// the clock may then run a little below zero.
constexpr double kStepTolerance = 0.0005;
// At most one second of gravity is caught up after a stalled frame.
constexpr int kMaxGravitySteps = 60;

int WholeSeconds(float seconds) { return static_cast<int>(std::floor(seconds)); }

// The obstacle's picture may sit on a child (drawn at its own scale); every image takes the colour.
void PaintImages(Object& o, Color c) {
  if (o.image) o.image->color = c;
  for (const auto& child : o.children()) PaintImages(*child, c);
}

}  // namespace

// ---- Game ----

void Game::Update(float dt) {
  if (!gameIsRunning) return;
  rt().NeedFrameWithin(0);
  // Move.
  for (Object* o : obstacles) o->rect.position.x += speed * kObstacleSpeed * dt;
  // Remove what has left the screen on the left.
  float leftEdge = rt().input().screenWidth() / -1.5f;
  for (std::size_t i = obstacles.size(); i-- > 0;) {
    if (obstacles[i]->rect.position.x < leftEdge) {
      obstacles[i]->Destroy();
      obstacles.erase(obstacles.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  internalTime += dt;
  time += dt;
  if (timer) timer->SetText(TimerFormatter::Format(WholeSeconds(time)));
  speed += dt * kSpeedGrowth;
  if (internalTime >= timeToSpawn / static_cast<double>(speed)) {
    internalTime = 0;
    for (PlatformPlayer* lane : {platformPlayer1, platformPlayer2, platformPlayer3})
      if (lane) NewObstacleSpawned(lane->SpawnRandomObstacles());
  }
}

void Game::StartGame() {
  gameIsRunning = true;
  runInProgress_ = true;
  for (Object* o : obstacles) o->Destroy();
  for (PlatformPlayer* lane : {platformPlayer1, platformPlayer2, platformPlayer3})
    if (lane) lane->Reset();
  obstacles.clear();
  time = 0;
  internalTime = 1.5;
  speed = 1.0f;
  if (timer) timer->SetText(TimerFormatter::Format(0));
  // While the player compares, every player of the group meets the same course that day: the
  // spikes come from a generator of their own, seeded by the UTC day (or by --seed).
  course_.reset();
  if (ScoreService* scores = ScoreService::Active(); scores && ScoreService::Comparing()) {
    const std::int64_t seconds = rt().services().clock->NowUtc().time_since_epoch().count();
    const std::int64_t day = (seconds >= 0 ? seconds : seconds - 86399) / 86400;
    course_.emplace(scores->CourseSeed(day));
  }
}

void Game::Break() { gameIsRunning = false; }

void Game::ContinueGame() {
  if (runInProgress_) gameIsRunning = true;
}

std::string Game::GetTime() const { return timer && timer->text ? timer->text->text : std::string(); }

void Game::EndGame() {
  if (!runInProgress_) return;
  runInProgress_ = false;
  gameIsRunning = false;
  DailyReactionPlatformerData data = LoadDailyRecord(rt().log(), rt().services().clock->NowUtc());
  int oldRecord = data.recordInSeconds;
  int result = WholeSeconds(time);
  bool newRecord = false;
  if (result > oldRecord) {
    data.recordInSeconds = result;
    Profile::SaveDailyRecord(data);
    newRecord = true;
  }
  // The round log keeps every run, once the run's time is taken, and the badges it earned.
  std::vector<const BadgeInfo*> earned;
  if (RoundLog* log = RoundLog::Active()) {
    const UtcTime now = rt().services().clock->NowUtc();
    TimeZone* zone = rt().services().timeZone;
    const int offset = zone ? zone->UtcOffsetMinutes(now) : 0;
    log->Write(LoggedDailyRun{now.time_since_epoch().count(), offset, result, newRecord, TAVRINDO_VERSION});
    earned = EarnBadges(*log, now.time_since_epoch().count(), offset, newRecord && oldRecord >= 1);
  }
  if (dailyReactionTestUI) {
    dailyReactionTestUI->EndGame(newRecord, oldRecord);
    if (!earned.empty()) dailyReactionTestUI->ShowBadgeLine(BadgeLine(earned, Profile::LanguageOrEnglish()));
  }
  // Where the run stands among the group today, when the player compares; the dialog shows it
  // when the answer comes.
  if (ScoreService* scores = ScoreService::Active())
    scores->SubmitDaily(result, rt().services().clock->NowUtc(), [this](const DailyStanding& s) {
      if (dailyReactionTestUI) dailyReactionTestUI->ShowTodayRank(s.rank, s.players);
    });
}

int Game::CourseDraw(int count) {
  if (course_) return static_cast<int>((*course_)() % static_cast<std::uint32_t>(count));
  return rt().services().random->Range(0, count);
}

void Game::NewObstacleSpawned(Object* obstacle) {
  if (obstacle) obstacles.push_back(obstacle);
}

// ---- PlatformPlayer ----

void PlatformPlayer::Start() {
  for (Object* o : {ceil, floor, player, button})
    if (o) o->SetColor(color);
}

void PlatformPlayer::Update(float dt) {
  gravityClock_ = std::min(gravityClock_ + dt, kMaxGravitySteps * static_cast<double>(kGravityStep));
  while (gravityClock_ + kStepTolerance >= kGravityStep) {
    CheckGravity(kGravityStep);
    gravityClock_ -= kGravityStep;
  }
}

void PlatformPlayer::OnContactBegin(Object&) {
  rt().log().Write("End Game");
  if (game) game->EndGame();
}

void PlatformPlayer::OnButtonTapped() {
  gravityAcceleration = -gravityAcceleration;
  groundIsFloor = !groundIsFloor;
  FaceGround();
}

void PlatformPlayer::FaceGround() {
  // The figure stands on its ground: upside down under the ceiling.
  float& scaleY = Figure().rect.scale.y;
  scaleY = groundIsFloor ? std::fabs(scaleY) : -std::fabs(scaleY);
}

Object* PlatformPlayer::SpawnRandomObstacles() {
  switch (game ? game->CourseDraw(3) : rt().services().random->Range(0, 3)) {
    case 0:
      return SpawnTopObstacle();
    case 1:
      return SpawnBottomObstacle();
    default:
      return nullptr;
  }
}

Object* PlatformPlayer::SpawnTopObstacle() {
  Object* o = SpawnObstacle();
  if (!o) return nullptr;
  int w = static_cast<int>(rt().input().screenWidth());
  o->rect.position = {static_cast<float>(w / 2 + 5), kObstacleHeight};
  o->rect.rotation = 180;  // hangs from the ceiling
  return o;
}

Object* PlatformPlayer::SpawnBottomObstacle() {
  Object* o = SpawnObstacle();
  if (!o) return nullptr;
  int w = static_cast<int>(rt().input().screenWidth());
  o->rect.position = {static_cast<float>(w / 2 + 5), -kObstacleHeight};
  return o;
}

Object* PlatformPlayer::SpawnObstacle() {
  Object* container = Figure().parent();
  if (!obstaclePrefab || !container) return nullptr;
  Object& o = obstaclePrefab->CloneInto(*container);
  o.SetShown(true);  // the template itself stays hidden
  PaintImages(o, color);
  o.rect.position = {0, 0};
  o.rect.scale = {1, 1};
  o.rect.rotation = 0;
  return &o;
}

void PlatformPlayer::Reset() {
  groundIsFloor = true;
  gravityAcceleration = 9.1f;
  currentGravitySpeed = 0;
  Figure().rect.position.y = -kRestHeight;
  FaceGround();
}

void PlatformPlayer::CheckGravity(float dt) {
  if (AtTheBottom()) {
    currentGravitySpeed = 0;
    return;
  }
  currentGravitySpeed -= gravityAcceleration * dt;
  // The speed is in layout units per step, not per second.
  Figure().rect.position.y += currentGravitySpeed;
  AtTheBottom();
}

bool PlatformPlayer::AtTheBottom() {
  float& position = Figure().rect.position.y;
  float ground = groundIsFloor ? -kRestHeight : kRestHeight;
  float y = position;
  if (y > kRestHeight) position = kRestHeight;
  else if (y < -kRestHeight) position = -kRestHeight;
  if ((groundIsFloor && y <= -kRestHeight) || (!groundIsFloor && y >= kRestHeight)) {
    position = ground;
    return true;
  }
  return false;
}

void Game::ListBindings(Bindings& b) const {
  b.Field("platformPlayer1", platformPlayer1);
  b.Field("platformPlayer2", platformPlayer2);
  b.Field("platformPlayer3", platformPlayer3);
  b.Field("timer", timer);
  b.Field("dailyReactionTestUI", dailyReactionTestUI);
}

void PlatformPlayer::ListBindings(Bindings& b) const {
  b.Field("ceil", ceil);
  b.Field("floor", floor);
  b.Field("player", player);
  b.Field("button", button);
  b.Field("game", game);
  b.Field("obstaclePrefab", obstaclePrefab);
}

}  // namespace tav
