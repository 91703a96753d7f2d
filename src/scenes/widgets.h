#pragma once
// Building blocks for scene builders, made from the design tokens: backgrounds, labels, buttons,
// cards and modal panels.

#include <functional>
#include <string>

#include "engine/object.h"
#include "scenes/style.h"

namespace tav::ui {

enum class ButtonKind { Primary, Secondary, Danger, Icon };

// A child that fills its parent (optionally inset by `inset` on every side).
Object& Fill(Object& parent, std::string name, float inset = 0);
// A plain child of a fixed size at a position (centred anchors and pivot).
Object& Box(Object& parent, std::string name, Vec2 size, Vec2 position = {0, 0});
// A solid or pictured image.
Object& Picture(Object& parent, std::string name, tav::Picture picture, Color color, Vec2 size, Vec2 position = {0, 0});
// A text in a box.
Object& Label(Object& parent, std::string name, std::string text, float fontSize, Color color, Vec2 boxSize,
              Vec2 position = {0, 0}, Align align = Align::Center, bool bold = false);
// A rounded button with a child "Label"; acts on release inside unless `onPressDown`.
Object& Button(Object& parent, std::string name, std::string label, Vec2 position, std::function<void()> onPress,
               ButtonKind kind = ButtonKind::Primary, float width = style::kButtonWidth,
               float height = style::kButtonHeight);
// The text child of a button (what the label fields of the controllers point at).
Object& LabelOf(Object& button);
// The bar across the top of a screen (kTopBarHeight high); its children centre on its middle line.
// It catches presses, so nothing scrolled under it reacts.
Object& TopBar(Object& parent, std::string name = "TopBar");
// A child that fills its parent below the top bar.
Object& BelowTopBar(Object& parent, std::string name);
// A rounded white card with a soft shadow, centred at `position`.
Object& Card(Object& parent, std::string name, Vec2 size, Vec2 position = {0, 0});
// A full-screen modal: a scrim that catches every press, and a centred card child named "Card".
Object& Modal(Object& parent, std::string name, Vec2 cardSize);
// The card of a modal.
Object& CardOf(Object& modal);

}  // namespace tav::ui
