#pragma once
// A scene element: name, tag, shown state, a rect transform, owned children and optional parts
// (image, text, control, slider, drop-down, contact body, scroll view).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/types.h"

namespace tav {

class Object;
class Scene;

// Where an object sits in its parent. Anchors are fractions of the parent's rectangle; when an
// axis' two anchors are equal the object has `size` on that axis, otherwise it stretches between
// them and `size` is added to the stretched span. `position` is the offset of the object's pivot
// from its anchor point (with centred anchors in a centred parent: from the parent's pivot).
struct RectTransform {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 size{100, 100};
  Vec2 position{0, 0};
  Vec2 scale{1, 1};
  float rotation = 0;  // degrees, counter-clockwise, about the pivot
};

// Vector pictures the back-end draws crisply at any size. `Solid` fills the rectangle.
enum class Picture {
  Solid,
  RoundedRect,
  Circle,
  Ring,
  Triangle,
  Square,
  Diamond,
  Star,
  Hexagon,
  Pentagon,
  Cross,
  Heart,
  Arrow,
  Moon,
  CheckBox,
  CheckMark,
  AdSign,
  Lock,
  Spike,
  Figure,
  Pause,
  Back,
  Chart,
  Fade,
};

// The picture's name as scripts print it ("Star").
std::string_view PictureName(Picture p);

struct Image {
  Color color{1, 1, 1, 1};
  Picture picture = Picture::Solid;
  float cornerRadius = 0;  // layout units, for RoundedRect
  // A rim drawn around the picture and behind it, `outlineWidth` layout units wide (0: none), in
  // the same shape grown by that width. It is part of the picture: hidden with it, never pressed.
  Color outline{0, 0, 0, 0};
  float outlineWidth = 0;
  // Chart points (0..1 each) for Picture::Chart; drawn as a polyline.
  std::vector<Vec2> points;
};

enum class Align { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

struct Text {
  std::string text;
  float fontSize = 48;  // layout units
  Color color{0, 0, 0, 1};
  Align align = Align::Center;
  bool bold = false;
  bool wrap = true;
  // A smaller size for a text that, at its own size, would not fit its box (a long passage in
  // some language): the back-end draws it at `shrinkTo` then, measured with its own line
  // breaking. 0: the text keeps its size.
  float shrinkTo = 0;
  // The colour is a rule of the game (a colour word drawn in another colour), not a choice of
  // the design: the contrast check leaves it out.
  bool ruleColour = false;
};

// A press target. Level tap targets act when the finger goes down (a reaction ends at the press);
// ordinary buttons act on release inside them.
struct Control {
  bool enabled = true;
  bool actOnPress = false;
  bool pressed = false;  // held down right now (drawn as a pressed state)
  std::function<void()> onPress;
  // Keys that press it, by the names Input gives them ("1", "Return", "Left"). A key acts as a
  // tap on the control would, at the same moment of the frame, and only on a control a tap
  // could reach: shown, enabled and not covered.
  std::vector<std::string> keys;
  // An object whose text names one more such key (a candidate labelled "7" takes the key 7).
  const Object* keyLabel = nullptr;
  // A level's tap target that the arrow keys can move the key focus to, and Space then press,
  // where no key of its own names it (a grid of cards, a board of fields).
  bool focusable = false;
};

struct Slider {
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  bool wholeNumbers = false;
  std::function<void(float)> onValueChanged;
  void SetValue(float v);  // clamps, rounds if whole numbers, notifies on change
};

struct Dropdown {
  std::vector<std::string> options;
  int value = 0;
  bool expanded = false;
  std::function<void(int)> onValueChanged;
  void SetValue(int v);  // clamps to the options, notifies on change
};

// A box for contact detection. It is measured in the object's own layout units and follows the
// object's transform and its parents' (position, rotation, scale), so it moves and turns with the
// object. Two bodies of objects shown in the hierarchy report one contact when they begin to
// overlap, and again only after they have parted; bodies that merely touch at an edge do not.
struct Body {
  Vec2 size{0, 0};    // zero: the object's rect size
  Vec2 offset{0, 0};  // from the centre of the object's rect
};

// A scroll view moves its single content child by drag and by mouse wheel.
struct ScrollView {
  float offset = 0;  // how far the content is scrolled up, layout units (0 = top)
  float MaxOffset(const class Object& self) const;
  void ScrollBy(class Object& self, float delta);
};

class Object {
 public:
  explicit Object(std::string objectName) : name(std::move(objectName)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::string name;
  std::string tag;
  RectTransform rect;
  std::optional<Image> image;
  std::optional<Text> text;
  std::optional<Control> control;
  std::optional<Slider> slider;
  std::optional<Dropdown> dropdown;
  std::optional<Body> body;
  std::optional<ScrollView> scroll;
  // Modal panels catch presses so that nothing behind them reacts; controls always catch.
  bool catchesPresses = false;
  // A dialog: keys wait a moment after it shows, so a key meant for what came before (a second
  // Space after a run) never acts on it, and so do presses of its controls (the second tap of a
  // double tap on the last round never lands on Retry).
  bool dialog = false;
  // The builder of this subtree makes room for large text: its texts take the large size when the
  // player asks for it (Services::largeText).
  bool roomForLargeText = false;

  bool shownSelf() const { return shown_; }
  void SetShown(bool shown) { shown_ = shown; }
  bool ShownInHierarchy() const;

  Object* parent() const { return parent_; }
  Scene* scene() const { return scene_; }
  const std::vector<std::unique_ptr<Object>>& children() const { return children_; }

  Object& AddChild(std::string childName);
  // A deep copy of this object's tree (without components), added to `newParent`.
  Object& CloneInto(Object& newParent, std::string cloneName = {}) const;
  // Removes and ends the object (and its components) between frames.
  void Destroy();
  bool destroyed() const { return destroyed_; }

  // "A/B/C" from this object, or a direct child's name.
  Object* FindPath(std::string_view path) const;
  // The first object of this subtree (depth first, this included) with that name.
  Object* FindByName(std::string_view objName);
  std::string Path() const;  // from the scene root, without the root's name

  // Convenience for builders.
  Text& SetText(std::string s);
  Image& SetColor(Color c);

 private:
  friend class Scene;
  bool shown_ = true;
  bool destroyed_ = false;
  Object* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  void RemoveDestroyedChildren();
};

}  // namespace tav
