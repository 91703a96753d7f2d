#pragma once
// The game's design tokens: one palette, one type scale, one spacing scale, one corner radius.
// Every scene builds from these, so all screens look like one game.

#include "engine/types.h"

namespace tav::style {

// Palette.
inline constexpr Color kBackground{0.955f, 0.962f, 0.980f, 1};
inline constexpr Color kSurface{1, 1, 1, 1};
inline constexpr Color kSurfaceAlt{0.925f, 0.935f, 0.960f, 1};
inline constexpr Color kPrimary{0.239f, 0.353f, 0.996f, 1};
inline constexpr Color kPrimaryDark{0.165f, 0.255f, 0.800f, 1};
inline constexpr Color kOnPrimary{1, 1, 1, 1};
inline constexpr Color kSecondary{0.910f, 0.925f, 0.965f, 1};
inline constexpr Color kOnSecondary{0.165f, 0.255f, 0.800f, 1};
inline constexpr Color kText{0.110f, 0.129f, 0.180f, 1};
// Dark enough for small captions on every surface of the palette (4.5:1 on kSurfaceAlt).
inline constexpr Color kTextMuted{0.365f, 0.392f, 0.467f, 1};
inline constexpr Color kSuccess{0.133f, 0.694f, 0.447f, 1};
inline constexpr Color kDanger{0.918f, 0.263f, 0.306f, 1};
inline constexpr Color kWarning{0.992f, 0.690f, 0.176f, 1};
// The success and danger colours as text: the bright ones are for pictures and fills, too light
// for words on a light surface.
inline constexpr Color kSuccessText{0.043f, 0.420f, 0.259f, 1};
inline constexpr Color kDangerText{0.757f, 0.153f, 0.200f, 1};
inline constexpr Color kScrim{0.059f, 0.071f, 0.110f, 0.62f};
inline constexpr Color kCover{0.820f, 0.835f, 0.870f, 0.92f};
inline constexpr Color kShadow{0.059f, 0.071f, 0.110f, 0.12f};
// The thin rim that sets a light tap target off from the light background.
inline constexpr Color kOutline{0.110f, 0.129f, 0.180f, 0.16f};
// The outline on the control a key would press: a white band against the control and a
// near-black one outside it, so one of the two stands out on any colour the game draws.
inline constexpr Color kFocusRing{0.043f, 0.051f, 0.078f, 1};
inline constexpr Color kFocusRingInner{1, 1, 1, 1};
inline constexpr float kFocusRingInnerWidth = 6;
inline constexpr float kFocusRingWidth = 10;  // the near-black band, outside the white one

// `top` laid over `bottom` with the opacity `alpha`, as an opaque colour.
constexpr Color Blend(Color bottom, Color top, float alpha) {
  return {bottom.r + (top.r - bottom.r) * alpha, bottom.g + (top.g - bottom.g) * alpha,
          bottom.b + (top.b - bottom.b) * alpha, 1};
}

// Type scale (layout units on the 1080-wide canvas). Nothing is drawn smaller than kCaption.
inline constexpr float kDisplay = 200;
inline constexpr float kTitle = 76;
inline constexpr float kHeading = 60;
inline constexpr float kBody = 46;
inline constexpr float kLabel = 48;
// Body text for a long passage that has to keep to a fixed box (a long level instruction).
inline constexpr float kBodyDense = 40;
inline constexpr float kCaption = 36;
inline constexpr float kMinTextSize = kCaption;

// Large text, the player's choice: every reading text (a caption up to a heading) is drawn this
// much larger. A title or a display figure is larger than that already and keeps its size.
inline constexpr float kLargeTextScale = 1.25f;
constexpr float LargeTextSize(float size) { return size < kTitle ? size * kLargeTextScale : size; }
// The smallest size anything is drawn at with large text.
inline constexpr float kLargeMinTextSize = kMinTextSize * kLargeTextScale;

// Spacing scale and shapes.
inline constexpr float kSpaceXs = 12;
inline constexpr float kSpaceS = 24;
inline constexpr float kSpaceM = 40;
inline constexpr float kSpaceL = 64;
inline constexpr float kSpaceXl = 96;
inline constexpr float kRadius = 40;
inline constexpr float kOutlineWidth = 8;
inline constexpr float kButtonHeight = 150;
inline constexpr float kButtonWidth = 720;
inline constexpr float kTopBarHeight = 170;
inline constexpr float kDialogWidth = 920;
// Dialog elevation: the shadow's offset below a dialog card.
inline constexpr float kElevation = 14;

}  // namespace tav::style
