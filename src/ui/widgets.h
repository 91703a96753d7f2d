#pragma once
// Building blocks for scene builders, made from the design tokens: backgrounds, labels, buttons,
// cards and modal panels. Each takes its parent, its object name and a definition whose fields
// are named where it is written and default to the tokens:
//   ui::Label(card, "Order", {.text = order, .size = kDisplay / 2, .box = {820, 160}, .bold = true});
//   ui::Button(card, "StartButton", {.label = start, .position = {0, -200}, .onPress = [&] { ... }});

#include <functional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "ui/style.h"

namespace tav::ui {

enum class ButtonKind { Primary, Secondary, Danger, Icon };

// A plain child of a fixed size at a position (centred anchors and pivot).
struct BoxDef {
  Vec2 size{0, 0};
  Vec2 position{0, 0};
};

// A solid or pictured image; a rounded rectangle gets the shared corner radius.
struct PictureDef {
  tav::Picture picture = tav::Picture::Solid;
  Color color = style::kSurface;
  Vec2 size{0, 0};
  Vec2 position{0, 0};
};

// A text in a box of `box` layout units.
struct LabelDef {
  std::string text{};
  float size = style::kBody;
  Color color = style::kText;
  Vec2 box{0, 0};
  Vec2 position{0, 0};
  Align align = Align::Center;
  bool bold = false;
  // A smaller size the text is drawn at when at `size` it would not fit `box` (0: never).
  float shrinkTo = 0;
};

// A rounded button with a child "Label" that acts on release inside it.
struct ButtonDef {
  std::string label{};
  Vec2 position{0, 0};
  std::function<void()> onPress{};
  ButtonKind kind = ButtonKind::Primary;
  float width = style::kButtonWidth;
  float height = style::kButtonHeight;
};

// A level's tap target: a rounded rectangle (or another picture) that acts when the finger goes
// down, with a thin dark rim around it (the picture's own outline, so it hides with the target)
// so that light fills stand out from the light background. It stays shown while the level hides
// or shows what is drawn on it. Its fill is the level's colour; a saturated one needs no rim
// (`outlined` false).
struct TapTargetDef {
  Vec2 size{0, 0};
  Vec2 position{0, 0};
  Color color = style::kSurface;
  float radius = style::kRadius;  // for a rounded rectangle
  std::function<void()> onPress{};
  tav::Picture picture = tav::Picture::RoundedRect;
  bool outlined = true;
};

// A level's tap target that carries what the player reads: a filled rounded rectangle that acts
// when the finger goes down, with a bold child "Label" (a digit, a number, a sign) across its
// whole face. It has no rim, so hiding it leaves nothing behind (a pad key once it is used).
struct TapButtonDef {
  std::string label{};
  Vec2 size{0, 0};
  Vec2 position{0, 0};
  float labelSize = style::kDisplay / 2;
  Color fill = style::kPrimary;
  Color ink = style::kOnPrimary;
  std::function<void()> onPress{};
};

// A rounded white card with a soft shadow (a sibling named NAME + "Shadow"), centred at `position`.
struct CardDef {
  Vec2 size{0, 0};
  Vec2 position{0, 0};
};

// A full-screen modal: a scrim that catches every press, and a centred card child named "Card"
// of `card` layout units.
struct ModalDef {
  Vec2 card{style::kDialogWidth, 600};
  // The scrim hides what lies below the top bar whole (a child "Veil" of the colour the scrim
  // gives the background), rather than dimming it: for a dialog that ends a level, whose last
  // picture is not to show around the card.
  bool veilBelowTopBar = false;
};

// Whether `o`'s texts take the large size: the player asked for large text (Services::largeText)
// and `o` lies in a subtree whose builder makes room for it (Object::roomForLargeText).
bool LargeText(const Object& o);
// A text size of the type scale as `o` draws it: larger with large text. Label
// and Button take their sizes through it; a builder that sizes a box by its text does too.
float TextSize(const Object& o, float size);
// A length that holds text (a box's height, a card's) as `o` lays it out: grown
// by the large text's scale.
float TextRoom(const Object& o, float length);

// A child that fills its parent (optionally inset by `inset` on every side).
Object& Fill(Object& parent, std::string name, float inset = 0);
Object& Box(Object& parent, std::string name, BoxDef def);
Object& Picture(Object& parent, std::string name, PictureDef def);
Object& Label(Object& parent, std::string name, LabelDef def);
Object& Button(Object& parent, std::string name, ButtonDef def);
// The text child of a button (what the label fields of the controllers point at).
Object& LabelOf(Object& button);
// Draws a button of ui::Button in another kind's colours (a dialog's main control changes with
// what happened).
void SetButtonKind(Object& button, ButtonKind kind);
// The bar across the top of a screen (kTopBarHeight high); its children centre on its middle line.
// It catches presses, so nothing scrolled under it reacts.
Object& TopBar(Object& parent, std::string name = "TopBar");
// A child that fills its parent below the top bar.
Object& BelowTopBar(Object& parent, std::string name);
Object& TapTarget(Object& parent, std::string name, TapTargetDef def);
Object& TapButton(Object& parent, std::string name, TapButtonDef def);
Object& Card(Object& parent, std::string name, CardDef def);
Object& Modal(Object& parent, std::string name, ModalDef def);
// The card of a modal.
Object& CardOf(Object& modal);

// One row of a stacked dialog: objects side by side (a control and its cover) share one place,
// `gap` below the row above.
struct StackRow {
  std::vector<Object*> objects;
  float gap = 0;
};
// A dialog's contents from the top down: each row `gap` below the one above it, `pad` above the
// first and below the last, and the modal's card (with its shadow) just as tall as that. A row's
// height is its first object's box.
void Stack(Object& modal, const std::vector<StackRow>& rows, float pad);

// A column that scrolls: `view` becomes a scroll view with one child "Content" that holds the
// items from the top down and grows as each joins at the end, so the view's range always
// reaches the last. Returns the content, where ColumnCard and ColumnBox add.
Object& ScrollColumn(Object& view);
// A card (with its shadow) of `size` at the end of a scroll column: kSpaceS under the last item,
// kSpaceM from the column's upper edge when it is the first, and kSpaceM above the column's end.
Object& ColumnCard(Object& column, std::string name, Vec2 size);
// A plain child of `size` in the same place, for items that are no card (a row of buttons).
Object& ColumnBox(Object& column, std::string name, Vec2 size);

}  // namespace tav::ui
