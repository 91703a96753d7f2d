/*
 * Builds screens out of child objects: a function adds a child to the parent it is given, fills in
 * its rect, picture, text or control, and returns a reference so that the caller can adjust it
 * further. Box underlies Picture and Label, and those in turn make up the buttons, tap targets and
 * cards. Later steps find earlier pieces by child name ("Label", "Card", NAME + "Shadow"), so
 * renaming a child breaks them. Large text is read while a label is built, so roomForLargeText has
 * to be set on an ancestor before its labels are added.
 */
#include "ui/widgets.h"

#include <utility>

#include "engine/runtime.h"

namespace tav::ui {

// The walk starts at `o` itself, so its own flag counts as well as an ancestor's. An object
// outside a scene has no services to ask and gets the normal size.
bool LargeText(const Object& o) {
  if (!o.scene() || !o.scene()->rt().services().largeText) return false;
  for (const Object* p = &o; p; p = p->parent())
    if (p->roomForLargeText) return true;
  return false;
}

float TextSize(const Object& o, float size) { return LargeText(o) ? style::LargeTextSize(size) : size; }

float TextRoom(const Object& o, float length) { return LargeText(o) ? length * style::kLargeTextScale : length; }

// With the anchors on the parent's corners, `size` is a difference from the parent's: an inset of
// 20 gives -40, which is 20 off each side.
Object& Fill(Object& parent, std::string name, float inset) {
  Object& o = parent.AddChild(std::move(name));
  o.rect.anchorMin = {0, 0};
  o.rect.anchorMax = {1, 1};
  o.rect.size = {-2 * inset, -2 * inset};
  return o;
}

Object& Box(Object& parent, std::string name, BoxDef def) {
  Object& o = parent.AddChild(std::move(name));
  o.rect.size = def.size;
  o.rect.position = def.position;
  return o;
}

Object& Picture(Object& parent, std::string name, PictureDef def) {
  Object& o = Box(parent, std::move(name), {.size = def.size, .position = def.position});
  o.image.emplace();
  o.image->picture = def.picture;
  o.image->color = def.color;
  // Inside tav::ui the plain name Picture means this function, so the engine's enum needs its
  // tav:: prefix.
  if (def.picture == tav::Picture::RoundedRect) o.image->cornerRadius = style::kRadius;
  return o;
}

// Sizes are worked out on the parent because the child does not exist yet. With large text a size
// of 46 in a box 100 high becomes 57.5 in 125; a size of 76 or more leaves both as they are.
Object& Label(Object& parent, std::string name, LabelDef def) {
  // A text drawn larger takes a box as much taller, so its lines keep their room.
  if (TextSize(parent, def.size) > def.size) def.box.y = TextRoom(parent, def.box.y);
  Object& o = Box(parent, std::move(name), {.size = def.box, .position = def.position});
  Text& t = o.SetText(std::move(def.text));
  t.fontSize = TextSize(parent, def.size);
  // The smaller size grows by the same rule, while 0 stays 0 and keeps meaning that the text does
  // not shrink.
  t.shrinkTo = def.shrinkTo > 0 ? TextSize(parent, def.shrinkTo) : 0;
  t.color = def.color;
  t.align = def.align;
  t.bold = def.bold;
  return o;
}

namespace {
// A button kind's fill and ink.
std::pair<Color, Color> KindColours(ButtonKind kind) {
  // Icon shares Secondary's colours; a kind not tested here or below falls through to Primary's.
  if (kind == ButtonKind::Secondary || kind == ButtonKind::Icon) return {style::kSecondary, style::kOnSecondary};
  if (kind == ButtonKind::Danger) return {style::kDanger, style::kOnPrimary};
  return {style::kPrimary, style::kOnPrimary};
}
}  // namespace

Object& Button(Object& parent, std::string name, ButtonDef def) {
  const auto [fill, ink] = KindColours(def.kind);
  Object& b = Picture(parent, std::move(name),
                      {.picture = tav::Picture::RoundedRect,
                       .color = fill,
                       .size = {def.width, def.height},
                       .position = def.position});
  // Replaces the shared radius that Picture set: half the height makes the ends full half circles.
  b.image->cornerRadius = def.height / 2;
  b.control.emplace();
  b.control->onPress = std::move(def.onPress);
  // A control's label reads on one line: with large text one that would break is drawn at the
  Label(b, "Label",
        {.text = std::move(def.label),
         .size = style::kLabel,
         .color = ink,
         .box = {def.width - 2 * style::kSpaceM, def.height - style::kSpaceS},
         .bold = true});
  // normal size, never smaller. Its box keeps to the button, which holds one line of either.
  Object& label = LabelOf(b);
  // Undoes the growth in Label: at the default height of 150 the box is 126, which large text
  // would turn into 157.5, taller than the button.
  label.rect.size.y = def.height - style::kSpaceS;
  // Set here and not in the definition, where Label would scale it to 60, the enlarged size
  // itself, and leave nothing to shrink to.
  if (LargeText(b)) label.text->shrinkTo = style::kLabel;
  return b;
}

// The button must have a child "Label", as the result is dereferenced without a check.
Object& LabelOf(Object& button) { return *button.FindPath("Label"); }

// Changes colours alone; size, text and press action stay. A missing image or label is skipped.
void SetButtonKind(Object& button, ButtonKind kind) {
  const auto [fill, ink] = KindColours(kind);
  if (button.image) button.image->color = fill;
  if (Object* label = button.FindPath("Label"); label && label->text) label->text->color = ink;
}

Object& TopBar(Object& parent, std::string name) {
  Object& top = parent.AddChild(std::move(name));
  top.rect.anchorMin = {0, 1};
  top.rect.anchorMax = {1, 1};
  top.rect.pivot = {0.5f, 1};
  top.rect.size = {0, style::kTopBarHeight};
  top.SetColor(style::kSurface);
  top.catchesPresses = true;
  return top;
}

Object& BelowTopBar(Object& parent, std::string name) {
  Object& area = parent.AddChild(std::move(name));
  area.rect.anchorMin = {0, 0};
  area.rect.anchorMax = {1, 1};
  // The area is 170 shorter than its parent and its centre sits 85 lower, so the upper edge drops
  // by 170 and the lower edge stays on the parent's.
  area.rect.size = {0, -style::kTopBarHeight};
  area.rect.position = {0, -style::kTopBarHeight / 2};
  return area;
}

Object& TapTarget(Object& parent, std::string name, TapTargetDef def) {
  Object& t = Picture(parent, std::move(name),
                      {.picture = def.picture, .color = def.color, .size = def.size, .position = def.position});
  t.image->cornerRadius = def.radius;
  if (def.outlined) {
    // The rim is part of the target's picture: hiding the target hides it too.
    t.image->outline = style::kOutline;
    t.image->outlineWidth = style::kOutlineWidth;
  }
  t.control.emplace();
  t.control->actOnPress = true;
  t.control->focusable = true;  // the arrow keys reach it, Space presses it
  t.control->onPress = std::move(def.onPress);
  return t;
}

Object& TapButton(Object& parent, std::string name, TapButtonDef def) {
  Object& b = Picture(parent, std::move(name),
                      {.picture = tav::Picture::RoundedRect, .color = def.fill, .size = def.size, .position = def.position});
  b.control.emplace();
  b.control->actOnPress = true;  // a reaction ends when the finger goes down
  b.control->focusable = true;   // the arrow keys reach it, Space presses it
  b.control->onPress = std::move(def.onPress);
  // The default label size of 100 is above the large-text limit, so text and box keep their size
  // there.
  Label(b, "Label", {.text = std::move(def.label), .size = def.labelSize, .color = def.ink, .box = def.size, .bold = true});
  return b;
}

Object& Card(Object& parent, std::string name, CardDef def) {
  // The name is copied here because the card still needs it below, where it is moved.
  Object& shadow = Picture(parent, std::string(name) + "Shadow",
                           {.picture = tav::Picture::RoundedRect,
                            .color = style::kShadow,
                            .size = {def.size.x + 8, def.size.y + 8},
                            .position = {def.position.x, def.position.y - style::kElevation}});
  // The shadow is 8 larger in each direction, so 4 on every side; a radius 4 larger keeps its
  // corners parallel to the card's.
  shadow.image->cornerRadius = style::kRadius + 4;
  Object& card = Picture(parent, std::move(name),
                         {.picture = tav::Picture::RoundedRect,
                          .color = style::kSurface,
                          .size = def.size,
                          .position = def.position});
  card.catchesPresses = true;
  return card;
}

Object& Modal(Object& parent, std::string name, ModalDef def) {
  Object& m = Fill(parent, std::move(name));
  m.SetColor(style::kScrim);
  m.catchesPresses = true;
  m.dialog = true;
  if (def.veilBelowTopBar) {
    Object& veil = BelowTopBar(m, "Veil");
    // Blend returns an opaque colour, so the veil hides what a scrim of opacity 0.62 would let
    // through.
    veil.SetColor(style::Blend(style::kBackground, style::kScrim, style::kScrim.a));
  }
  Card(m, "Card", {.size = def.card});
  return m;
}

Object& CardOf(Object& modal) { return *modal.FindPath("Card"); }

// Rows need at least one object each, centred vertically on the card, with final heights. With
// `pad` 40, a row of 100 without gap and one of 150 with gap 24, the card is 354 high, `top`
// starts at 137 and the centres land at 87 and -62. The first row's gap adds to `pad`. Only y is
// set, so objects sharing a row keep their own x.
void Stack(Object& modal, const std::vector<StackRow>& rows, float pad) {
  float height = 2 * pad;
  for (const StackRow& r : rows) height += r.gap + r.objects.front()->rect.size.y;
  Object& card = CardOf(modal);
  card.rect.size.y = height;
  // The same 8 that Card adds, so the shadow still shows evenly after the resize.
  if (Object* shadow = modal.FindPath("CardShadow")) shadow->rect.size.y = height + 8;
  float top = height / 2 - pad;
  for (const StackRow& r : rows) {
    top -= r.gap;
    const float h = r.objects.front()->rect.size.y;
    for (Object* o : r.objects) o->rect.position.y = top - h / 2;
    top -= h;
  }
}

Object& ScrollColumn(Object& view) {
  view.scroll.emplace();
  Object& content = view.AddChild("Content");
  content.rect.anchorMin = {0, 1};
  content.rect.anchorMax = {1, 1};
  content.rect.pivot = {0.5f, 1};
  // Width 0 means the view's full width; the height starts at 0 and grows with the items.
  content.rect.size = {0, 0};
  return content;
}

namespace {

// Where an item of `height` goes at the end of a column: its centre's distance below the
// column's upper edge. The column grows to hold it.
float NextPlaceInColumn(Object& column, float height) {
  // Must run before the item is added, since an empty column marks the first place. Items of 200
  // and then 100 get tops of 40 and 264, centres at 140 and 314, and column heights of 280 and
  // 404: the old bottom margin is taken off before the gap goes on.
  const float top = column.children().empty() ? style::kSpaceM : column.rect.size.y - style::kSpaceM + style::kSpaceS;
  column.rect.size.y = top + height + style::kSpaceM;
  return top + height / 2;
}

// Anchors an item to the column's upper edge, `below` under it.
void AnchorToTop(Object& item, float below) {
  // Subtracting keeps an offset already set, so a card's shadow stays 14 below its card.
  item.rect.anchorMin = item.rect.anchorMax = {0.5f, 1};
  item.rect.position.y -= below;
}

}  // namespace

Object& ColumnCard(Object& column, std::string name, Vec2 size) {
  const float below = NextPlaceInColumn(column, size.y);
  // The name is passed as a copy because the shadow's lookup below needs it.
  Object& card = Card(column, name, {.size = size});
  AnchorToTop(card, below);
  AnchorToTop(*column.FindPath(name + "Shadow"), below);
  return card;
}

Object& ColumnBox(Object& column, std::string name, Vec2 size) {
  const float below = NextPlaceInColumn(column, size.y);
  Object& box = Box(column, std::move(name), {.size = size});
  AnchorToTop(box, below);
  return box;
}

}  // namespace tav::ui
