/*
 * Implements the scene tree: value changes on sliders and drop-downs, scroll limits, cloning,
 * lookup and removal. Parents own their children, while parent and scene links are plain pointers
 * set when a child is added. Removal has two stages: Destroy only marks a subtree, which lookups
 * and visibility checks then ignore, and a later sweep frees it.
 */
#include "engine/object.h"

#include <algorithm>
#include <cmath>

#include "engine/layout.h"
#include "engine/runtime.h"

namespace tav {

std::string_view PictureName(Picture p) {
  switch (p) {
    case Picture::Solid: return "Solid";
    case Picture::RoundedRect: return "RoundedRect";
    case Picture::Circle: return "Circle";
    case Picture::Ring: return "Ring";
    case Picture::Triangle: return "Triangle";
    case Picture::Square: return "Square";
    case Picture::Diamond: return "Diamond";
    case Picture::Star: return "Star";
    case Picture::Hexagon: return "Hexagon";
    case Picture::Pentagon: return "Pentagon";
    case Picture::Cross: return "Cross";
    case Picture::Heart: return "Heart";
    case Picture::Arrow: return "Arrow";
    case Picture::Moon: return "Moon";
    case Picture::CheckBox: return "CheckBox";
    case Picture::CheckMark: return "CheckMark";
    case Picture::AdSign: return "AdSign";
    case Picture::Lock: return "Lock";
    case Picture::Spike: return "Spike";
    case Picture::Figure: return "Figure";
    case Picture::Pause: return "Pause";
    case Picture::Back: return "Back";
    case Picture::Chart: return "Chart";
    case Picture::Fade: return "Fade";
  }
  return "?";
}

void Slider::SetValue(float v) {
  v = std::clamp(v, minValue, maxValue);
  if (wholeNumbers) v = std::round(v);
  // Compared after clamping and rounding, so a drag that ends on the same step does not notify.
  // The new value is stored before the callback, which can set it again without looping.
  if (v == value) return;
  value = v;
  if (onValueChanged) onValueChanged(value);
}

void Dropdown::SetValue(int v) {
  // Without options the upper bound below would be -1, under the lower bound, which std::clamp
  // does not allow.
  if (options.empty()) return;
  v = std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  if (v == value) return;
  value = v;
  if (onValueChanged) onValueChanged(value);
}

// Measures only the first child. With a view whose lower edge is at -200 and content reaching -800
// unscrolled, the result is 600. At an offset of 100 the content measures -700, and subtracting
// the offset restores -800.
float ScrollView::MaxOffset(const Object& self) const {
  if (self.children().empty()) return 0;
  // How far the content's lower edge reaches below the view's lower edge when not scrolled, in
  // the view's units. This holds for content of any anchoring, pivot and scale.
  Placement view = ComputePlacement(self);
  Placement content = ComputePlacement(*self.children().front());
  Affine toView;
  if (!view.toCanvas.Invert(toView)) return 0;
  Vec2 mn = content.LocalMin(), mx = content.LocalMax();
  float bottom = 0;
  bool first = true;
  // All four corners are needed because rotated content may have any of them lowest.
  for (Vec2 corner : {mn, mx, Vec2{mn.x, mx.y}, Vec2{mx.x, mn.y}}) {
    float y = toView.Apply(content.toCanvas.Apply(corner)).y;
    bottom = first ? y : std::min(bottom, y);
    first = false;
  }
  bottom -= offset;  // the placement already holds the current offset
  return std::max(0.0f, view.LocalMin().y - bottom);
}

// MaxOffset is at least 0, so the bounds stay in order; content that fits is pulled back to 0.
void ScrollView::ScrollBy(Object& self, float delta) { offset = std::clamp(offset + delta, 0.0f, MaxOffset(self)); }

bool Object::ShownInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->shown_ || o->destroyed_) return false;
  return true;
}

Object& Object::AddChild(std::string childName) {
  auto child = std::make_unique<Object>(std::move(childName));
  child->parent_ = this;
  child->scene_ = scene_;
  // The vector holds pointers, so references to earlier children survive its growth.
  children_.push_back(std::move(child));
  return *children_.back();
}

// `newParent` must lie outside this tree, or the copying loop would walk children that it is
// itself adding. Callbacks are copied as they are, so a pointer captured in one still names the
// source's object, as does a control's keyLabel.
Object& Object::CloneInto(Object& newParent, std::string cloneName) const {
  Object& c = newParent.AddChild(cloneName.empty() ? name : std::move(cloneName));
  c.tag = tag;
  c.rect = rect;
  c.image = image;
  c.text = text;
  c.control = control;
  c.slider = slider;
  c.dropdown = dropdown;
  c.body = body;
  c.scroll = scroll;
  c.catchesPresses = catchesPresses;
  c.roomForLargeText = roomForLargeText;
  c.shown_ = shown_;
  for (const auto& ch : children_) ch->CloneInto(c);
  return c;
}

// Memory stays valid after this, so code still going through the tree can finish.
void Object::Destroy() {
  destroyed_ = true;
  for (auto& c : children_) c->Destroy();
}

// Erasing a child frees its whole subtree and leaves pointers into it dangling; only the survivors
// are searched further.
void Object::RemoveDestroyedChildren() {
  std::erase_if(children_, [](const std::unique_ptr<Object>& c) { return c->destroyed_; });
  for (auto& c : children_) c->RemoveDestroyedChildren();
}

// Takes one name per round: "A/B" finds A, then looks for B among A's children. An empty path
// gives this object. The first live sibling of a name is final, so a later one of the same name is
// not tried.
Object* Object::FindPath(std::string_view path) const {
  const Object* cur = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    for (const auto& c : cur->children_)
      if (!c->destroyed_ && c->name == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Object*>(cur);
}

Object* Object::FindByName(std::string_view objName) {
  if (name == objName && !destroyed_) return this;
  for (auto& c : children_)
    if (Object* f = c->FindByName(objName)) return f;
  return nullptr;
}

std::string Object::Path() const {
  // The root gives an empty string, so its child Menu is "Menu" without a leading slash, and Play
  // below that is "Menu/Play".
  if (!parent_) return {};
  std::string up = parent_->Path();
  return up.empty() ? name : up + "/" + name;
}

Text& Object::SetText(std::string s) {
  // Created only when absent, so an existing text keeps its size, colour and alignment.
  if (!text) text.emplace();
  text->text = std::move(s);
  return *text;
}

Image& Object::SetColor(Color c) {
  if (!image) image.emplace();
  image->color = c;
  return *image;
}

}  // namespace tav
