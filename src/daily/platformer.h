#pragma once
// One run of the daily reaction test: three lanes one above the other, a figure in each that a
// tap flips between floor and ceiling, and spikes that come from the right ever faster. The run
// ends at the first touch of a figure and a spike; its whole seconds are the result.

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene.h"

namespace tav {

class DailyReactionTestUI;
class PlatformPlayer;

class Game : public Component {
 public:
  PlatformPlayer* platformPlayer1 = nullptr;
  PlatformPlayer* platformPlayer2 = nullptr;
  PlatformPlayer* platformPlayer3 = nullptr;
  Object* timer = nullptr;
  DailyReactionTestUI* dailyReactionTestUI = nullptr;

  float time = 0;
  double internalTime = 0;
  double timeToSpawn = 4.0;
  bool gameIsRunning = false;
  std::vector<Object*> obstacles;
  float speed = 1.0f;

  // Obstacles move left by this many layout units per second at speed 1.
  static constexpr float kObstacleSpeed = -125.0f;
  // The speed factor grows by this much per second of running.
  static constexpr float kSpeedGrowth = 0.0075f;

  void Update(float dt) override;

  void StartGame();
  void ListBindings(Bindings& b) const override;
  void Break();
  // Goes on with a run that was stopped for a break; an ended run stays ended.
  void ContinueGame();
  std::string GetTime() const;
  // Ends the run once: a second contact in the same run (another lane in the same frame, or a
  // figure flipped after the end) changes nothing.
  void EndGame();
  void NewObstacleSpawned(Object* obstacle);

  // Which of `count` ways the next spike of a lane comes: from the run's course while the player
  // compares, else from the engine's random source.
  int CourseDraw(int count);

 private:
  bool runInProgress_ = false;
  std::optional<std::mt19937> course_;
};

class PlatformPlayer : public Component {
 public:
  Color color;
  Object* ceil = nullptr;
  Object* floor = nullptr;
  Object* player = nullptr;
  Object* button = nullptr;
  Game* game = nullptr;
  Object* obstaclePrefab = nullptr;

  float gravityAcceleration = 9.1f;
  float currentGravitySpeed = 0;
  bool groundIsFloor = true;

  // The figure rests at -27.5 (floor) or +27.5 (ceiling); obstacles stand at -32.5 or +32.5.
  static constexpr float kRestHeight = 27.5f;
  static constexpr float kObstacleHeight = 32.5f;
  // The figure's speed grows by a fixed amount per step, so the lanes step in fixed time: the
  // figure flies the same on a 60 Hz and a 120 Hz screen.
  static constexpr float kGravityStep = 1.0f / 60.0f;

  void Start() override;
  // Runs CheckGravity once per whole gravity step in the frame's time; the rest is carried over.
  void Update(float dt) override;
  void OnContactBegin(Object& other) override;
  void ListBindings(Bindings& b) const override;

  void OnButtonTapped();
  Object* SpawnRandomObstacles();
  Object* SpawnTopObstacle();
  Object* SpawnBottomObstacle();
  Object* SpawnObstacle();
  void Reset();
  void CheckGravity(float dt);
  bool AtTheBottom();

 private:
  Object& Figure() const { return player ? *player : object(); }
  void FaceGround();
  double gravityClock_ = 0;
};

}  // namespace tav
