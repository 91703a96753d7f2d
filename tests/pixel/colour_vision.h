#pragma once
// What a colour on the screen looks like to players with colour-vision deficiencies, and how far
// two colours are apart for the eye.
//
// Simulation: G. M. Machado, M. M. Oliveira and L. A. F. Fernandes, "A Physiologically-based
// Model for Simulation of Color Vision Deficiency", IEEE Transactions on Visualization and
// Computer Graphics 15(6), 2009, pp. 1291-1298. The matrices are the paper's published ones for
// severity 1.0 (protanopia, deuteranopia, tritanopia), applied to linear RGB.
//
// Difference: CIEDE2000 (CIE 142-2001) on CIELAB under D65, written from the formula as given in
// G. Sharma, W. Wu and E. N. Dalal, "The CIEDE2000 Color-Difference Formula: Implementation
// Notes, Supplementary Test Data, and Mathematical Observations", Color Research and Application
// 30(1), 2005, pp. 21-30, whose test pairs the tests check it against.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "pixel_support.h"

namespace tav::testing::vision {

enum class Vision { Normal, Protan, Deutan, Tritan };
inline constexpr std::array<Vision, 3> kDeficient = {Vision::Protan, Vision::Deutan, Vision::Tritan};

inline const char* VisionName(Vision v) {
  switch (v) {
    case Vision::Normal: return "normal";
    case Vision::Protan: return "protan";
    case Vision::Deutan: return "deutan";
    case Vision::Tritan: return "tritan";
  }
  return "?";
}

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado, Oliveira and Fernandes 2009, severity 1.0.
inline constexpr Matrix kProtan = {{{0.152286, 1.052583, -0.204868},
                                    {0.114503, 0.786281, 0.099216},
                                    {-0.003882, -0.048116, 1.051998}}};
inline constexpr Matrix kDeutan = {{{0.367322, 0.860646, -0.227968},
                                    {0.280085, 0.672501, 0.047413},
                                    {-0.011820, 0.042940, 0.968881}}};
inline constexpr Matrix kTritan = {{{1.255528, -0.076749, -0.178779},
                                    {-0.078411, 0.930809, 0.147602},
                                    {0.004733, 0.691367, 0.303900}}};

struct Lab {
  double L = 0, a = 0, b = 0;
};

// sRGB's transfer function and its inverse, on 0..1.
inline double ToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
inline double ToEncoded(double c) {
  c = std::clamp(c, 0.0, 1.0);
  return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

// An 8-bit pixel as the given vision sees it, again as an 8-bit pixel (what a screen could show
// to a normal eye for the same impression).
inline Rgb Simulate(Rgb p, Vision v) {
  if (v == Vision::Normal) return p;
  const Matrix& m = v == Vision::Protan ? kProtan : v == Vision::Deutan ? kDeutan : kTritan;
  const std::array<double, 3> lin = {ToLinear(p.r / 255.0), ToLinear(p.g / 255.0), ToLinear(p.b / 255.0)};
  std::array<int, 3> out{};
  for (size_t i = 0; i < 3; ++i) {
    const double c = m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2];
    out[i] = static_cast<int>(std::lround(ToEncoded(c) * 255));
  }
  return {out[0], out[1], out[2]};
}

// sRGB (D65) to CIELAB (D65 white).
inline Lab ToLab(Rgb p) {
  const double r = ToLinear(p.r / 255.0), g = ToLinear(p.g / 255.0), b = ToLinear(p.b / 255.0);
  const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
  auto f = [](double t) {
    constexpr double e = 216.0 / 24389, k = 24389.0 / 27;
    return t > e ? std::cbrt(t) : (k * t + 16) / 116;
  };
  const double fx = f(x / 0.95047), fy = f(y / 1.0), fz = f(z / 1.08883);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// CIEDE2000 with kL = kC = kH = 1.
inline double DeltaE00(Lab x, Lab y) {
  constexpr double kPi = std::numbers::pi;
  auto rad = [](double deg) { return deg * kPi / 180; };
  auto deg = [](double r) { return r * 180 / kPi; };
  auto pow7 = [](double v) { return std::pow(v, 7); };
  const double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b);
  const double cMean = (c1 + c2) / 2;
  const double g = 0.5 * (1 - std::sqrt(pow7(cMean) / (pow7(cMean) + pow7(25))));
  const double a1 = (1 + g) * x.a, a2 = (1 + g) * y.a;
  const double c1p = std::hypot(a1, x.b), c2p = std::hypot(a2, y.b);
  auto hue = [&](double a, double b) {
    if (a == 0 && b == 0) return 0.0;
    double h = deg(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
  };
  const double h1 = hue(a1, x.b), h2 = hue(a2, y.b);
  const double dL = y.L - x.L, dC = c2p - c1p;
  double dh = 0;
  if (c1p * c2p != 0) {
    dh = h2 - h1;
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
  }
  const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(rad(dh / 2));
  const double lMean = (x.L + y.L) / 2, cpMean = (c1p + c2p) / 2;
  double hMean = h1 + h2;
  if (c1p * c2p != 0) {
    if (std::abs(h1 - h2) <= 180) hMean = (h1 + h2) / 2;
    else if (h1 + h2 < 360) hMean = (h1 + h2 + 360) / 2;
    else hMean = (h1 + h2 - 360) / 2;
  }
  const double t = 1 - 0.17 * std::cos(rad(hMean - 30)) + 0.24 * std::cos(rad(2 * hMean)) +
                   0.32 * std::cos(rad(3 * hMean + 6)) - 0.20 * std::cos(rad(4 * hMean - 63));
  const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
  const double rc = 2 * std::sqrt(pow7(cpMean) / (pow7(cpMean) + pow7(25)));
  const double sl = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
  const double sc = 1 + 0.045 * cpMean;
  const double sh = 1 + 0.015 * cpMean * t;
  const double rt = -std::sin(rad(2 * dTheta)) * rc;
  const double l = dL / sl, c = dC / sc, h = dH / sh;
  return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

// How far apart two pixels are for the given vision.
inline double Difference(Rgb x, Rgb y, Vision v) { return DeltaE00(ToLab(Simulate(x, v)), ToLab(Simulate(y, v))); }

// The smallest difference over the three deficiencies.
inline double LeastDeficientDifference(Rgb x, Rgb y) {
  double least = 1e9;
  for (Vision v : kDeficient) least = std::min(least, Difference(x, y, v));
  return least;
}

}  // namespace tav::testing::vision
