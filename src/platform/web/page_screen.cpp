/*
 * Carries screen matters between the page's script and the game. Safe-area insets come in by
 * polling: the page raises a flag, and reading them clears it, so one change is delivered once,
 * scaled from CSS pixels to the renderer's. Translated texts go the other way, written at once and
 * turned into script strings before the call returns, so the temporary C strings may end with it.
 */
#include "platform/web/page_screen.h"

#include <emscripten.h>

#include <string>

namespace tav::web {
namespace {

// clang-format off
// The insets in CSS pixels (top, right, bottom, left) once they changed (page_pre.js measures
// them); 0 while they stay as they were.
EM_JS(int, PageTakeInsets, (float* out), {
  if (!Module.tavInsetsChanged || !Module.tavInsets) return 0;
  Module.tavInsetsChanged = false;
  for (var i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = Module.tavInsets[i];
  return 1;
});

EM_JS(void, PageSetTurnHint, (const char* text), {
  var hint = document.getElementById('turn-text');
  if (hint) hint.textContent = UTF8ToString(text);
});
EM_JS(void, PageSetScoresTexts, (const char* ask, const char* send, const char* keep), {
  Module.tavScoresTexts = { ask: UTF8ToString(ask), send: UTF8ToString(send), keep: UTF8ToString(keep) };
  if (Module.tavScoresShowAsk) Module.tavScoresShowAsk();
});
// clang-format on

}  // namespace

bool TakeSafeInsets(sdl::SdlPlatform& platform) {
  float css[4] = {0, 0, 0, 0};
  if (!PageTakeInsets(css)) return false;
  int windowW = 0, windowH = 0, pixelW = 0, pixelH = 0;
  SDL_GetWindowSize(platform.window(), &windowW, &windowH);
  SDL_GetRendererOutputSize(platform.sdlRenderer(), &pixelW, &pixelH);
  float sx = windowW > 0 ? static_cast<float>(pixelW) / static_cast<float>(windowW) : 1;
  float sy = windowH > 0 ? static_cast<float>(pixelH) / static_cast<float>(windowH) : 1;
  // Top and bottom scale by the height ratio, right and left by the width ratio: in a 400x800
  // window drawn at 800x1600, a top inset of 47 becomes 94.
  platform.SetSafeInsets({css[0] * sy, css[1] * sx, css[2] * sy, css[3] * sx});
  return true;
}

void SetTurnHint(std::string_view text) { PageSetTurnHint(std::string(text).c_str()); }

void SetScoresTexts(std::string_view ask, std::string_view send, std::string_view keep) {
  PageSetScoresTexts(std::string(ask).c_str(), std::string(send).c_str(), std::string(keep).c_str());
}

}  // namespace tav::web
