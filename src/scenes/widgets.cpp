/*
 * Creates styled objects as children of a given parent and returns each by reference, so callers
 * can adjust it further. Box underlies Picture and Label, which Button and Card combine; Modal
 * puts a Card on a Fill. LabelOf and CardOf find those inner parts by the fixed names given here.
 */
#include "scenes/widgets.h"

namespace tav::ui {

Object& Fill(Object& parent, std::string name, float inset) {
  Object& o = parent.AddChild(std::move(name));
  o.rect.anchorMin = {0, 0};
  o.rect.anchorMax = {1, 1};
  // The size adds to the stretched span, so an inset of 10 gives -20, which is 10 off each side.
  o.rect.size = {-2 * inset, -2 * inset};
  return o;
}

Object& Box(Object& parent, std::string name, Vec2 size, Vec2 position) {
  Object& o = parent.AddChild(std::move(name));
  o.rect.size = size;
  o.rect.position = position;
  return o;
}

Object& Picture(Object& parent, std::string name, tav::Picture picture, Color color, Vec2 size, Vec2 position) {
  Object& o = Box(parent, std::move(name), size, position);
  o.image.emplace();
  o.image->picture = picture;
  o.image->color = color;
  if (picture == tav::Picture::RoundedRect) o.image->cornerRadius = style::kRadius;
  return o;
}

Object& Label(Object& parent, std::string name, std::string text, float fontSize, Color color, Vec2 boxSize,
              Vec2 position, Align align, bool bold) {
  Object& o = Box(parent, std::move(name), boxSize, position);
  Text& t = o.SetText(std::move(text));
  t.fontSize = fontSize;
  t.color = color;
  t.align = align;
  t.bold = bold;
  return o;
}

Object& Button(Object& parent, std::string name, std::string label, Vec2 position, std::function<void()> onPress,
               ButtonKind kind, float width, float height) {
  Color fill = style::kPrimary, ink = style::kOnPrimary;
  if (kind == ButtonKind::Secondary || kind == ButtonKind::Icon) {
    fill = style::kSecondary;
    ink = style::kOnSecondary;
  } else if (kind == ButtonKind::Danger) {
    fill = style::kDanger;
  }
  Object& b = Picture(parent, std::move(name), tav::Picture::RoundedRect, fill, {width, height}, position);
  // Half the height as radius gives fully rounded ends.
  b.image->cornerRadius = height / 2;
  b.control.emplace();
  b.control->onPress = std::move(onPress);
  Label(b, "Label", std::move(label), style::kLabel, ink, {width - 2 * style::kSpaceM, height - style::kSpaceS},
        {0, 0}, Align::Center, true);
  return b;
}

// Dereferenced without a check, so pass only an object that has a "Label" child.
Object& LabelOf(Object& button) { return *button.FindPath("Label"); }

Object& TopBar(Object& parent, std::string name) {
  Object& top = parent.AddChild(std::move(name));
  top.rect.anchorMin = {0, 1};
  top.rect.anchorMax = {1, 1};
  // With the pivot on its top edge, the bar hangs down from the parent's top.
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
  area.rect.size = {0, -style::kTopBarHeight};
  // Shortening alone would trim both ends; moving down by half puts the whole gap on top. For a
  // bar of 100, the area moves down 50.
  area.rect.position = {0, -style::kTopBarHeight / 2};
  return area;
}

Object& Card(Object& parent, std::string name, Vec2 size, Vec2 position) {
  // The shadow is a sibling, made first to lie underneath, so moving or hiding the card leaves it
  // behind. The name is copied here because it is moved from below.
  Object& shadow = Picture(parent, std::string(name) + "Shadow", tav::Picture::RoundedRect, style::kShadow,
                           {size.x + 8, size.y + 8}, {position.x, position.y - style::kElevation});
  shadow.image->cornerRadius = style::kRadius + 4;
  Object& card = Picture(parent, std::move(name), tav::Picture::RoundedRect, style::kSurface, size, position);
  card.catchesPresses = true;
  return card;
}

Object& Modal(Object& parent, std::string name, Vec2 cardSize) {
  Object& m = Fill(parent, std::move(name));
  m.SetColor(style::kScrim);
  m.catchesPresses = true;
  // CardOf relies on this name.
  Card(m, "Card", cardSize);
  return m;
}

Object& CardOf(Object& modal) { return *modal.FindPath("Card"); }

}  // namespace tav::ui
