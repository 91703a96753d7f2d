/* A small histogram as a PNG, compressed with zlib. */
#pragma once
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <zlib.h>

/* Passing an earlier result back in as `crc` continues the checksum, because the complement on
   return is undone on entry; 0 starts a new one. PngChunk relies on this to cover type and data in
   two calls. */
static uint32_t PngCrc(const unsigned char* p, size_t n, uint32_t crc) {
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    /* The mask is all ones when the low bit is set and zero otherwise, so the polynomial is
       applied without a branch. */
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

static void PngBe32(unsigned char* p, uint32_t v) {
  p[0] = (unsigned char)(v >> 24);
  p[1] = (unsigned char)(v >> 16);
  p[2] = (unsigned char)(v >> 8);
  p[3] = (unsigned char)v;
}

/* The length counts only the data, while the checksum covers the type as well. With `n` 0, `data`
   is never read and may be NULL, as for IEND. Returns 0, or -1 on a short write. */
static int PngChunk(FILE* f, const char* type, const unsigned char* data, uint32_t n) {
  unsigned char head[8];
  PngBe32(head, n);
  memcpy(head + 4, type, 4);
  uint32_t crc = PngCrc(head + 4, 4, 0);
  crc = PngCrc(data, n, crc);
  unsigned char tail[4];
  PngBe32(tail, crc);
  return fwrite(head, 1, 8, f) == 8 && (n == 0 || fwrite(data, 1, n, f) == n) && fwrite(tail, 1, 4, f) == 4 ? 0 : -1;
}

/* RGB pixels, `w` x `h`, top row first. */
static int WritePng(const char* path, const unsigned char* rgb, int w, int h) {
  /* Each row carries one leading byte for its filter type, 0 for unfiltered: 640 pixels take 1921
     bytes. */
  size_t row = (size_t)w * 3 + 1, raw = row * (size_t)h;
  unsigned char* filtered = malloc(raw);
  /* Worst-case size for the buffer; compress2 then replaces it with the length really used, which
     becomes the IDAT length. */
  uLongf packed = compressBound((uLong)raw);
  unsigned char* z = malloc(packed);
  if (!filtered || !z) return -1;
  for (int y = 0; y < h; ++y) {
    filtered[(size_t)y * row] = 0;
    memcpy(filtered + (size_t)y * row + 1, rgb + (size_t)y * (size_t)w * 3, (size_t)w * 3);
  }
  int rc = compress2(z, &packed, filtered, (uLong)raw, 9) == Z_OK ? 0 : -1;
  FILE* f = rc == 0 ? fopen(path, "wb") : NULL;
  /* Back to failure, so that only a completely written file returns 0. */
  rc = -1;
  if (f) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char ihdr[13];
    PngBe32(ihdr, (uint32_t)w);
    PngBe32(ihdr + 4, (uint32_t)h);
    ihdr[8] = 8; /* bit depth */
    ihdr[9] = 2; /* RGB */
    ihdr[10] = ihdr[11] = ihdr[12] = 0;
    rc = fwrite(sig, 1, 8, f) == 8 && PngChunk(f, "IHDR", ihdr, 13) == 0 &&
                 PngChunk(f, "IDAT", z, (uint32_t)packed) == 0 && PngChunk(f, "IEND", NULL, 0) == 0
             ? 0
             : -1;
    /* Buffered bytes may reach the disk only here, so a failed close is a failed write. */
    if (fclose(f) != 0) rc = -1;
  }
  free(filtered);
  free(z);
  return rc;
}

/* One strip per series of milliseconds, top to bottom, in 1 ms bins from -20 to +60 ms (what
 * lies outside goes into the first or the last bin); grey lines at every 10 ms, a dark line at 0
 * and at one frame, a line between strips. Each strip has its own colour and scale. */
static int WritePngHistograms(const char* path, const char* const* names, const double* const* series,
                              const int* counts, int strips, double frameMs) {
  enum { W = 640, Strip = 90, Bins = 80, Lo = -20, MaxStrips = 8 };
  static const unsigned char colours[MaxStrips][3] = {{214, 48, 49},  {61, 90, 254}, {230, 140, 20}, {120, 60, 180},
                                                      {30, 150, 90},  {90, 90, 90},  {200, 0, 120},  {0, 140, 160}};
  (void)names;
  if (strips < 1 || strips > MaxStrips) return -1;
  const int H = Strip * strips;
  unsigned char* px = malloc((size_t)W * (size_t)H * 3);
  if (!px) return -1;
  memset(px, 255, (size_t)W * (size_t)H * 3);
#define PUT(x, y, r, g, b)                                   \
  do {                                                       \
    unsigned char* q = px + ((size_t)(y) * W + (size_t)(x)) * 3; \
    q[0] = (r);                                              \
    q[1] = (g);                                              \
    q[2] = (b);                                              \
  } while (0)
  const int bin = W / Bins;
  for (int s = 0; s < strips; ++s) {
    /* Starting `top` at 1 keeps the bar scaling from dividing by zero in an empty strip. */
    int count[Bins] = {0}, top = 1;
    for (int i = 0; i < counts[s]; ++i) {
      /* For example, 3.7 ms falls in bin 23, drawn from x 184. */
      int k = (int)floor(series[s][i] - Lo);
      if (k < 0) k = 0;
      if (k >= Bins) k = Bins - 1;
      top = ++count[k] > top ? count[k] : top;
    }
    int y0 = s * Strip;
    /* The line at 60 ms would land on x 640, one past the edge, so it moves to 639. */
    for (int ms = Lo; ms <= Lo + Bins; ms += 10)
      for (int y = y0; y < y0 + Strip; ++y) PUT((ms - Lo) * bin < W ? (ms - Lo) * bin : W - 1, y, 220, 220, 220);
    for (int k = 0; k < Bins; ++k) {
      /* The strip's fullest bin gets 82 pixels; with a `top` of 20, a count of 5 gets 20. */
      int h = count[k] * (Strip - 8) / top;
      for (int y = 0; y < h; ++y)
        for (int x = 1; x < bin; ++x)
          PUT(k * bin + x, y0 + Strip - 2 - y, colours[s][0], colours[s][1], colours[s][2]);
    }
    /* Zero lies at x 160, and a 16.67 ms frame at 293. */
    int zero = -Lo * bin, frame = (int)((frameMs - Lo) * bin);
    /* Drawn after the bars, so these lines stay visible across them. */
    for (int y = y0; y < y0 + Strip; ++y) {
      PUT(zero, y, 40, 40, 40);
      if (frame < W) PUT(frame, y, 40, 40, 40);
    }
    for (int x = 0; x < W; ++x) PUT(x, y0 + Strip - 1, 120, 120, 120);
  }
#undef PUT
  int rc = WritePng(path, px, W, H);
  free(px);
  return rc;
}
