#include "engine/runtime.h"

#include <cstdio>
#include <ctime>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <thread>

#include "engine/layout.h"
#include "os/os.h"

namespace tav {
namespace {
std::uint64_t ThisThreadId() { return std::hash<std::thread::id>{}(std::this_thread::get_id()); }

// A drag longer than this (layout units) turns a press in a scroll view into a scroll.
constexpr float kDragThreshold = 24.0f;

bool CatchesPresses(const Object& o) {
  return o.catchesPresses || o.control || o.slider || o.dropdown || o.scroll;
}

Object* HitTestIn(Object& o, Vec2 p) {
  if (!o.shownSelf() || o.destroyed()) return nullptr;
  // A scroll view clips its content: nothing outside it is hit through it.
  if (o.scroll && !Contains(o, p)) return nullptr;
  const auto& kids = o.children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (Object* hit = HitTestIn(**it, p)) return hit;
  if (o.parent() && CatchesPresses(o) && Contains(o, p)) return &o;
  return nullptr;
}

// A slider under the pointer takes the value where the pointer stands along it.
void SlideTo(Object& slider, Vec2 at) {
  Placement p = ComputePlacement(slider);
  Affine inv;
  if (!p.toCanvas.Invert(inv)) return;
  Vec2 l = inv.Apply(at);
  float f = std::clamp((l.x - p.LocalMin().x) / std::max(1.0f, p.size.x), 0.0f, 1.0f);
  auto& s = *slider.slider;
  s.SetValue(s.minValue + f * (s.maxValue - s.minValue));
}

bool TakesKey(const Object& o, const std::string& key) {
  const Control& c = *o.control;
  if (std::find(c.keys.begin(), c.keys.end(), key) != c.keys.end()) return true;
  return c.keyLabel && c.keyLabel->text && c.keyLabel->text->text == key;
}

// The shown controls that name the key, front first: the order a tap's hit test looks in (what
// is drawn last lies on top).
void ControlsForKey(Object& o, const std::string& key, std::vector<Object*>& out) {
  if (!o.shownSelf() || o.destroyed()) return;
  const auto& kids = o.children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) ControlsForKey(**it, key, out);
  if (o.control && TakesKey(o, key)) out.push_back(&o);
}

// The shown controls the arrow keys can move the focus to, in tree order.
void FocusableControls(Object& o, std::vector<Object*>& out) {
  if (!o.shownSelf() || o.destroyed()) return;
  if (o.control && o.control->focusable) out.push_back(&o);
  for (const auto& child : o.children()) FocusableControls(*child, out);
}

// The target whose centre lies nearest the point, or null among none.
Object* NearestTo(const std::vector<Object*>& targets, Vec2 point) {
  Object* nearest = nullptr;
  float best = 0;
  for (Object* o : targets) {
    const Vec2 d = CanvasCentre(*o) - point;
    const float distance = d.x * d.x + d.y * d.y;
    if (!nearest || distance < best) {
      nearest = o;
      best = distance;
    }
  }
  return nearest;
}

// The way an arrow key moves the focus on the canvas (y up), or none for another key.
std::optional<Vec2> ArrowDirection(std::string_view key) {
  if (key == "Left") return Vec2{-1, 0};
  if (key == "Right") return Vec2{1, 0};
  if (key == "Up") return Vec2{0, 1};
  if (key == "Down") return Vec2{0, -1};
  return std::nullopt;
}

Object* ScrollAncestor(Object* o) {
  for (; o; o = o->parent())
    if (o->scroll) return o;
  return nullptr;
}

// The arrow keys scroll a list by about a row, the page keys by a view less that, and Home and
// End to either end (positive: further down the content).
constexpr float kKeyScrollStep = 160.0f;
std::optional<float> KeyScrollDelta(const std::string& key, Object& view) {
  const float page = std::max(kKeyScrollStep, ComputePlacement(view).size.y - kKeyScrollStep);
  if (key == "Down") return kKeyScrollStep;
  if (key == "Up") return -kKeyScrollStep;
  if (key == "PageDown") return page;
  if (key == "PageUp") return -page;
  if (key == "End") return view.scroll->MaxOffset(view);
  if (key == "Home") return -view.scroll->offset;
  return std::nullopt;
}

// The topmost shown scroll view that nothing covers at its centre (a list under a dialog is
// covered), searched from what is drawn last.
Object* FrontScrollView(Object& o, const std::function<Object*(Vec2)>& hitTest) {
  if (!o.shownSelf() || o.destroyed()) return nullptr;
  const auto& kids = o.children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (Object* found = FrontScrollView(**it, hitTest)) return found;
  if (o.scroll && ScrollAncestor(hitTest(CanvasCentre(o))) == &o) return &o;
  return nullptr;
}
}  // namespace

// ---- Scene ----

Scene::Scene(Runtime& rt, std::string name, int buildIndex)
    : rt_(rt), name_(std::move(name)), buildIndex_(buildIndex), root_(std::make_unique<Object>("Canvas")) {
  root_->scene_ = this;
  root_->rect.size = {kCanvasWidth, kCanvasHeight};
}

Scene::~Scene() {
  // Components go first: they may hold pointers into the object tree.
  components_.clear();
}

void Scene::Attach(Object& owner, std::unique_ptr<Component> c) {
  c->object_ = &owner;
  c->runtime_ = &rt_;
  components_.push_back(std::move(c));
}

std::vector<Component*> Scene::ComponentsOf(const Object& owner) const {
  std::vector<Component*> out;
  for (const auto& c : components_)
    if (c->object_ == &owner) out.push_back(c.get());
  return out;
}

std::vector<Component*> Scene::Components() const {
  std::vector<Component*> out;
  out.reserve(components_.size());
  for (const auto& c : components_) out.push_back(c.get());
  return out;
}

void Scene::StartPending() {
  // By index: a Start may add components, which start in this pass too if shown.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->started_ && c->object_->ShownInHierarchy()) {
      c->started_ = true;
      c->Start();
    }
  }
}

void Scene::UpdateAll(float dt) {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->started_ && c->object_->ShownInHierarchy()) c->Update(dt);
  }
}

namespace {
// A body on the canvas: the four corners of its box after every transform above it (a
// parallelogram when a parent is scaled unevenly and the object is turned).
struct BodyShape {
  Object* o;
  Vec2 p[4];
  Vec2 min, max;  // axis-aligned bounds, for a quick reject
};

bool MakeShape(Object& o, BodyShape& out) {
  Placement pl = ComputePlacement(o);
  Vec2 size = o.body->size;
  if (size.x == 0 && size.y == 0) size = pl.size;
  if (size.x <= 0 || size.y <= 0) return false;
  Vec2 mn = pl.LocalMin(), mx = pl.LocalMax();
  Vec2 c{(mn.x + mx.x) / 2 + o.body->offset.x, (mn.y + mx.y) / 2 + o.body->offset.y};
  Vec2 h{size.x / 2, size.y / 2};
  Vec2 local[4] = {{c.x - h.x, c.y - h.y}, {c.x + h.x, c.y - h.y}, {c.x + h.x, c.y + h.y}, {c.x - h.x, c.y + h.y}};
  out.o = &o;
  for (int i = 0; i < 4; ++i) out.p[i] = pl.toCanvas.Apply(local[i]);
  out.min = out.max = out.p[0];
  for (const Vec2& q : out.p) {
    out.min = {std::min(out.min.x, q.x), std::min(out.min.y, q.y)};
    out.max = {std::max(out.max.x, q.x), std::max(out.max.y, q.y)};
  }
  // A box scaled flat has no area and touches nothing.
  Vec2 e1 = out.p[1] - out.p[0], e2 = out.p[3] - out.p[0];
  return std::fabs(e1.x * e2.y - e1.y * e2.x) > 1e-6f;
}

// Whether the two shapes share an inner point: no edge normal of either separates them.
bool Overlap(const BodyShape& a, const BodyShape& b) {
  if (!(a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y)) return false;
  for (const BodyShape* s : {&a, &b})
    for (int e = 0; e < 2; ++e) {
      Vec2 edge = s->p[e + 1] - s->p[e];
      float length = std::hypot(edge.x, edge.y);
      Vec2 axis{-edge.y / length, edge.x / length};
      float amin = 0, amax = 0, bmin = 0, bmax = 0;
      for (int i = 0; i < 4; ++i) {
        float pa = a.p[i].x * axis.x + a.p[i].y * axis.y;
        float pb = b.p[i].x * axis.x + b.p[i].y * axis.y;
        amin = i ? std::min(amin, pa) : pa;
        amax = i ? std::max(amax, pa) : pa;
        bmin = i ? std::min(bmin, pb) : pb;
        bmax = i ? std::max(bmax, pb) : pb;
      }
      // Edges that only meet are apart (with a thousandth of a unit for rounding).
      constexpr float kEps = 1e-3f;
      if (!(amin < bmax - kEps && bmin < amax - kEps)) return false;
    }
  return true;
}
}  // namespace

void Scene::ContactStep() {
  // Bodies of objects shown in the hierarchy, in tree order.
  std::vector<BodyShape> shapes;
  std::function<void(Object&)> collect = [&](Object& o) {
    if (!o.shownSelf() || o.destroyed()) return;
    if (o.body) {
      BodyShape s;
      if (MakeShape(o, s)) shapes.push_back(s);
    }
    for (auto& c : o.children()) collect(*c);
  };
  collect(*root_);

  std::set<std::pair<const Object*, const Object*>> now;
  std::vector<std::pair<Object*, Object*>> begun;
  for (std::size_t i = 0; i < shapes.size(); ++i)
    for (std::size_t j = i + 1; j < shapes.size(); ++j) {
      if (!Overlap(shapes[i], shapes[j])) continue;
      const Object* a = shapes[i].o;
      const Object* b = shapes[j].o;
      std::pair<const Object*, const Object*> key = std::less<const Object*>{}(a, b) ? std::pair{a, b} : std::pair{b, a};
      now.insert(key);
      if (!touching_.count(key)) begun.emplace_back(shapes[i].o, shapes[j].o);
    }
  // A pair that is apart now (or whose body was hidden) reports again when it next overlaps.
  touching_.swap(now);
  // Reported after the sweep, so a handler that hides or destroys objects sees a settled state;
  // an object a handler destroyed hears of no further contact.
  for (auto& [a, b] : begun) {
    for (Component* c : ComponentsOf(*a))
      if (c->started_ && !a->destroyed() && !b->destroyed()) c->OnContactBegin(*b);
    for (Component* c : ComponentsOf(*b))
      if (c->started_ && !a->destroyed() && !b->destroyed()) c->OnContactBegin(*a);
  }
}

void Scene::RemoveDestroyed() {
  std::erase_if(components_, [](const std::unique_ptr<Component>& c) { return c->object_->destroyed(); });
  std::erase_if(touching_, [](const auto& k) { return k.first->destroyed() || k.second->destroyed(); });
  root_->RemoveDestroyedChildren();
}

// ---- Runtime ----

Runtime::Runtime(Services services) : services_(services), mainThreadId_(ThisThreadId()) {}
Runtime::~Runtime() { scene_.reset(); }

void Runtime::SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }

void Runtime::RegisterScene(const std::string& sceneName, Builder builder) {
  builders_[sceneName] = std::move(builder);
}

bool Runtime::IsBuilt(std::string_view sceneName) const { return builders_.find(sceneName) != builders_.end(); }

void Runtime::LoadScene(std::string_view sceneName) {
  auto inList = std::find(buildList_.begin(), buildList_.end(), sceneName) != buildList_.end();
  if (!inList || !IsBuilt(sceneName)) {
    std::string line = "Scene \"" + std::string(sceneName) + "\" ";
    line += inList ? "is not built yet." : "is not in the build.";
    log().Write(line);
    return;
  }
  pending_ = std::string(sceneName);
  hasPending_ = true;
  // The scene on screen is ending: the keys and touches of this frame are not for it any more.
  input_.DropFrame();
}

void Runtime::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    log().Write("Scene build index " + std::to_string(buildIndex) + " is not in the build.");
    return;
  }
  LoadScene(buildList_[buildIndex]);
}

void Runtime::ApplyPendingLoad() {
  if (!hasPending_) return;
  hasPending_ = false;
  std::string sceneName = std::move(pending_);
  int index = static_cast<int>(std::find(buildList_.begin(), buildList_.end(), sceneName) - buildList_.begin());
  // Loading ends every object of the old scene, and what was queued for it.
  routines_.clear();
  captured_ = dragSlider_ = dragScroll_ = nullptr;
  focus_ = nullptr;
  focusAt_.reset();
  focusHidden_ = false;
  // What the player did while the old scene was still on screen was meant for it: a click made
  // during the change never reaches the control that the new scene has at the same place.
  input_.DropAll();
  shownDialogs_.clear();
  sinceDialog_ = kKeyHoldAfterDialog;
  scene_.reset();
  ++sceneGeneration_;
  if (services_.seeds) services_.seeds->SceneStarts();
  if (services_.random) services_.random->SceneStarts();
  scene_ = std::make_unique<Scene>(*this, sceneName, index);
  builders_.at(sceneName)(*scene_);
}

void Runtime::NextFrame(std::function<void()> step) { routines_.push_back(std::move(step)); }

void Runtime::PostToMainThread(std::uint64_t generation, std::function<void()> work) {
  std::lock_guard<std::mutex> lock(postedMutex_);
  posted_.emplace_back(generation, std::move(work));
}

void Runtime::PostToMainThread(std::function<void()> work) { PostToMainThread(kAnyScene, std::move(work)); }

bool Runtime::onMainThread() const { return ThisThreadId() == mainThreadId_; }

Object* Runtime::HitTest(Vec2 canvasPoint) { return scene_ ? HitTestIn(scene_->root(), canvasPoint) : nullptr; }

bool Runtime::PressHeld(const Object& o) const {
  const Object* dialog = &o;
  while (dialog && !dialog->dialog) dialog = dialog->parent();
  if (!dialog || !dialog->ShownInHierarchy()) return false;
  for (const auto& [d, age] : shownDialogs_)
    if (d == dialog) return age < kPressHoldAfterDialog;
  return true;  // it showed in this frame, after the last look
}

bool Runtime::Reaches(const Object& control) {
  if (!control.control || !control.control->enabled || !control.ShownInHierarchy()) return false;
  if (PressHeld(control)) return false;
  for (Object* o = HitTest(CanvasCentre(control)); o; o = o->parent())
    if (o == &control) return true;
  return false;
}

void Runtime::DeliverKey(const std::string& key) {
  if (!scene_) return;
  // A key presses the frontmost control that names it, if a tap could reach it; a key that only
  // covered, held or disabled controls name does nothing at all.
  std::vector<Object*> named;
  ControlsForKey(scene_->root(), key, named);
  if (!named.empty()) {
    for (Object* target : named)
      if (Reaches(*target)) {
        if (target->control->onPress) target->control->onPress();
        return;
      }
    return;
  }
  if (FocusKey(key)) return;
  // A key no control takes may scroll the list in front.
  Object* view = FrontScrollView(scene_->root(), [this](Vec2 p) { return HitTest(p); });
  if (!view) return;
  if (std::optional<float> delta = KeyScrollDelta(key, *view)) view->scroll->ScrollBy(*view, *delta);
}

Object* Runtime::FocusNeighbour(const Object& from, std::string_view key) {
  const std::optional<Vec2> direction = ArrowDirection(key);
  if (!direction) return nullptr;
  // The nearest target that way, a step across counting twice a step along.
  const Vec2 at = CanvasCentre(from);
  Object* next = nullptr;
  float best = 0;
  for (Object* o : ReachableFocusables()) {
    const Vec2 d = CanvasCentre(*o) - at;
    const float along = d.x * direction->x + d.y * direction->y;
    if (o == &from || along < 1) continue;
    const float score = along + 2 * std::fabs(d.x * direction->y - d.y * direction->x);
    if (!next || score < best) {
      next = o;
      best = score;
    }
  }
  return next;
}

std::vector<Object*> Runtime::ReachableFocusables() {
  std::vector<Object*> shown, out;
  if (!scene_) return out;
  FocusableControls(scene_->root(), shown);
  for (Object* o : shown)
    if (Reaches(*o)) out.push_back(o);
  return out;
}

void Runtime::SettleFocus() {
  if (focus_ && (focus_->destroyed() || !focus_->control || !focus_->control->focusable)) focus_ = nullptr;
  if (focus_ || !focusAt_) return;
  // The focused target went (a round builds its own): the focus goes to the one nearest where it was.
  focus_ = NearestTo(ReachableFocusables(), *focusAt_);
}

bool Runtime::FocusKey(const std::string& key) {
  const std::optional<Vec2> direction = ArrowDirection(key);
  if (!direction && key != "Space") return false;
  SettleFocus();
  std::vector<Object*> targets = ReachableFocusables();
  if (targets.empty()) return false;
  Object* current = focus_ && std::find(targets.begin(), targets.end(), focus_) != targets.end() ? focus_ : nullptr;
  if (!current || focusHidden_) {
    // The first arrow or Space shows where the focus stands (again, after a tap or a click);
    // the next ones move or press.
    focusHidden_ = false;
    if (!current) {
      // Where the focus stood, if it stood anywhere (its target is hidden or covered now), else
      // where reading starts: the target nearest the top left.
      focus_ = NearestTo(targets, focusAt_ ? *focusAt_ : Vec2{0, kCanvasHeight});
      focusAt_ = CanvasCentre(*focus_);
    }
    return true;
  }
  if (!direction) {
    if (current->control->onPress) current->control->onPress();
    return true;
  }
  if (Object* next = FocusNeighbour(*current, key)) {
    focus_ = next;
    focusAt_ = CanvasCentre(*next);
  }
  return true;
}

Object* Runtime::keyFocus() {
  if (focusHidden_ || !focus_ || focus_->destroyed()) return nullptr;
  return Reaches(*focus_) ? focus_ : nullptr;
}

void Runtime::DeliverPointer(const PointerEvent& e) {
  switch (e.type) {
    case PointerEvent::Type::Down: {
      focusHidden_ = true;  // the player has turned to the pointer: the key focus is not outlined
      downPos_ = lastPos_ = e.position;
      dragMoved_ = false;
      Object* hit = HitTest(e.position);
      captured_ = nullptr;
      dragSlider_ = nullptr;
      dragScroll_ = ScrollAncestor(hit);
      if (!hit) return;
      if (hit->slider) {
        dragSlider_ = hit;
      } else if (hit->control && hit->control->enabled) {
        // A dialog that has just shown takes no press: the press was meant for what was there.
        if (PressHeld(*hit)) return;
        if (hit->control->actOnPress) {
          dragScroll_ = nullptr;
          if (hit->control->onPress) hit->control->onPress();
        } else {
          hit->control->pressed = true;
          captured_ = hit;
        }
      }
      if (dragSlider_) SlideTo(*hit, e.position);
      return;
    }
    case PointerEvent::Type::Move: {
      Vec2 delta = e.position - lastPos_;
      lastPos_ = e.position;
      if (dragSlider_ && !dragSlider_->destroyed()) {
        SlideTo(*dragSlider_, e.position);
        return;
      }
      if (dragScroll_ && !dragScroll_->destroyed()) {
        if (!dragMoved_ && std::fabs(e.position.y - downPos_.y) > kDragThreshold) {
          dragMoved_ = true;
          // A drag is a scroll, not a press of the button under the finger.
          if (captured_ && captured_->control) captured_->control->pressed = false;
          captured_ = nullptr;
          delta.y = e.position.y - downPos_.y;
        }
        if (dragMoved_) dragScroll_->scroll->ScrollBy(*dragScroll_, delta.y);
      }
      if (captured_ && captured_->control) captured_->control->pressed = Contains(*captured_, e.position);
      return;
    }
    case PointerEvent::Type::Up: {
      // Only a release that ends a press which began on a control of this scene acts.
      Object* c = captured_;
      captured_ = nullptr;
      dragSlider_ = nullptr;
      dragScroll_ = nullptr;
      if (c && c->control && !c->destroyed()) {
        c->control->pressed = false;
        // Acts on release inside it, if it is still shown and enabled.
        if (c->control->enabled && c->ShownInHierarchy() && Contains(*c, e.position) && c->control->onPress)
          c->control->onPress();
      }
      return;
    }
    case PointerEvent::Type::Wheel: {
      if (Object* s = ScrollAncestor(HitTest(e.position))) s->scroll->ScrollBy(*s, e.wheel);
      return;
    }
  }
}

void Runtime::WatchDialogs() {
  std::vector<std::pair<const Object*, float>> now;
  std::function<void(const Object&)> walk = [&](const Object& o) {
    if (!o.shownSelf() || o.destroyed()) return;
    if (o.dialog) now.emplace_back(&o, 0.0f);
    for (const auto& c : o.children()) walk(*c);
  };
  walk(scene_->root());
  for (auto& [d, age] : now) {
    auto was = std::find_if(shownDialogs_.begin(), shownDialogs_.end(), [d = d](const auto& e) { return e.first == d; });
    if (was != shownDialogs_.end()) {
      age = was->second;
      continue;
    }
    sinceDialog_ = 0;
    // A press that began before the dialog showed never acts: not on the dialog, nor on what it
    // now covers.
    if (captured_ && captured_->control) {
      bool inside = false;
      for (const Object* o = captured_; o && !inside; o = o->parent()) inside = o == d;
      if (!inside) {
        captured_->control->pressed = false;
        captured_ = nullptr;
      }
    }
  }
  shownDialogs_.swap(now);
}

float Runtime::shownLag() const {
  if (!moments_) return 0;
  return std::clamp(static_cast<float>(moments_->shown - moments_->spanBegin), 0.0f, dt_);
}

float Runtime::pressSeconds() const {
  if (!moments_ || !press_) return 0;
  return std::min(static_cast<float>(*press_ - moments_->spanBegin), dt_);
}

void Runtime::NeedFrameWithin(double seconds) {
  seconds = std::max(0.0, seconds);
  if (!neededWithin_ || seconds < *neededWithin_) neededWithin_ = seconds;
}

std::optional<double> Runtime::frameNeededWithin() const {
  // A scene that times reactions runs on every frame; so does work waiting for the next one.
  if (hasPending_ || !routines_.empty() || (scene_ && scene_->realTimeFrames)) return 0.0;
  if (sinceDialog_ < kKeyHoldAfterDialog) return 0.0;
  // A dialog's controls count frames before they take presses.
  for (const auto& [dialog, age] : shownDialogs_)
    if (age < kPressHoldAfterDialog) return 0.0;
  {
    std::lock_guard<std::mutex> lock(postedMutex_);
    if (!posted_.empty()) return 0.0;
  }
  return neededWithin_;
}

void Runtime::Step(float dt, std::optional<FrameMoments> moments) {
  dt_ = dt;
  neededWithin_.reset();
  moments_ = moments;
  press_.reset();
  // A real frame this long: the game stood still, and a round it falls in is interrupted.
  if (moments_ && dt > kStallSeconds) ++stalls_;
  ApplyPendingLoad();
  if (!scene_) return;
  Scene& scene = *scene_;
  scene.StartPending();

  input_.BeginFrame();
  for (auto& dialog : shownDialogs_) dialog.second += dt;
  // Keys pressed within a moment of a dialog showing were meant for what was there before it.
  if (sinceDialog_ < kKeyHoldAfterDialog) {
    sinceDialog_ += dt;
    if (sinceDialog_ < kKeyHoldAfterDialog) {
      input_.keys_.clear();
      input_.keyMoments_.clear();
    }
  }
  std::vector<PointerEvent> events = input_.TakePointerEvents();
  std::vector<Moment> eventMoments = input_.pointerMoments();
  for (std::size_t i = 0; i < events.size(); ++i) {
    // Once a press has asked for another scene, the rest of the frame's presses are not for
    // this one.
    if (hasPending_) break;
    Pressing(eventMoments[i]);
    DeliverPointer(events[i]);
  }
  // Keys that press controls come right after the pointer's presses, as taps would. A copy: a
  // key that leaves the scene drops the frame's keys.
  std::vector<std::string> keys = input_.keysPressed();
  std::vector<Moment> keyMoments = input_.keyMoments();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (hasPending_) break;
    Pressing(i < keyMoments.size() ? keyMoments[i] : Moment());
    DeliverKey(keys[i]);
  }
  WatchDialogs();

  // A level that reads its input in its frame step (a swipe, an axis) takes it at its moment.
  Pressing(input_.frameMoment());
  scene.UpdateAll(dt);
  scene.ContactStep();

  std::vector<std::function<void()>> steps;
  steps.swap(routines_);
  for (auto& s : steps) s();

  std::vector<std::pair<std::uint64_t, std::function<void()>>> posted;
  {
    std::lock_guard<std::mutex> lock(postedMutex_);
    posted.swap(posted_);
  }
  for (auto& [gen, work] : posted)
    if (gen == sceneGeneration_ || gen == kAnyScene) work();

  for (Object** held : {&captured_, &dragSlider_, &dragScroll_})
    if (*held && (*held)->destroyed()) *held = nullptr;
  SettleFocus();
  WatchDialogs();
  scene.RemoveDestroyed();
  press_.reset();
  ++frameCount_;
  gameTime_ += dt;
}

int SystemTimeZone::UtcOffsetMinutes(UtcTime at) {
  const long minutes = os::LocalUtcOffsetMinutes(static_cast<std::int64_t>(at.time_since_epoch().count()));
  // No zone is further than 18 hours from UTC.
  return static_cast<int>(std::clamp(minutes, -18L * 60, 18L * 60));
}

std::string FormatRoundLine(const RoundLine& line) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "round level=%d n=%d result=%d seconds=%.6f interrupted=%d", line.levelId, line.round,
                line.result, line.seconds, line.interrupted ? 1 : 0);
  return buf;
}

}  // namespace tav
