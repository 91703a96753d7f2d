// How far two pictures of one size differ, as the page's test measures it against the desktop:
// the share of pixels with a channel more than 48 apart, and the mean channel difference. Exits
// 0 when they match within the drawing tests' tolerance (under 0.5 % of pixels, mean under 1),
// 1 when not, 2 when a picture cannot be read.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: png_compare A.png B.png\n");
    return 2;
  }
  SDL_Surface* loaded[2] = {IMG_Load(argv[1]), IMG_Load(argv[2])};
  if (!loaded[0] || !loaded[1]) {
    std::fprintf(stderr, "png_compare: cannot read a picture: %s\n", IMG_GetError());
    return 2;
  }
  SDL_Surface* a = SDL_ConvertSurfaceFormat(loaded[0], SDL_PIXELFORMAT_RGBA32, 0);
  SDL_Surface* b = SDL_ConvertSurfaceFormat(loaded[1], SDL_PIXELFORMAT_RGBA32, 0);
  if (a->w != b->w || a->h != b->h) {
    std::fprintf(stderr, "png_compare: sizes differ: %dx%d and %dx%d\n", a->w, a->h, b->w, b->h);
    return 1;
  }
  long differing = 0;
  double sum = 0;
  for (int y = 0; y < a->h; ++y) {
    const auto* pa = static_cast<const unsigned char*>(a->pixels) + y * a->pitch;
    const auto* pb = static_cast<const unsigned char*>(b->pixels) + y * b->pitch;
    for (int x = 0; x < a->w; ++x) {
      int worst = 0;
      for (int c = 0; c < 3; ++c) {
        const int d = std::abs(pa[x * 4 + c] - pb[x * 4 + c]);
        sum += d;
        if (d > worst) worst = d;
      }
      if (worst > 48) ++differing;
    }
  }
  const double pixels = static_cast<double>(a->w) * a->h;
  const double share = static_cast<double>(differing) / pixels;
  const double mean = sum / (pixels * 3);
  std::printf("%.3f %% of pixels differ, mean channel difference %.3f\n", share * 100, mean);
  return share < 0.005 && mean < 1 ? 0 : 1;
}
