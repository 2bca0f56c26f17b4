#include "engine/SoftwareBlit.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qw::raster {

namespace {

// RGBA32 is a byte order: read as one little-endian word, red is lowest.
constexpr bool kLittleEndian = std::endian::native == std::endian::little;
constexpr int kRedShift = kLittleEndian ? 0 : 24;
constexpr int kGreenShift = kLittleEndian ? 8 : 16;
constexpr int kBlueShift = kLittleEndian ? 16 : 8;
constexpr int kAlphaShift = kLittleEndian ? 24 : 0;

// How a source pixel lands on the frame. SDL rounds two ways: its blitter
// for a plain straight-alpha copy (no scaling, no modulation) shifts by 8,
// every other copy divides by 255 after modulating and premultiplying.
enum class Rule : uint8_t { PlainBlend, Blend, Add, Copy };

struct Modulation {
  unsigned r = 255, g = 255, b = 255, a = 255;
};

template <Rule rule, bool modulateColour, bool modulateAlpha>
inline void put(uint32_t& out, uint32_t pixel, const Modulation& m) {
  unsigned sa = (pixel >> kAlphaShift) & 0xff;
  unsigned sr = (pixel >> kRedShift) & 0xff;
  unsigned sg = (pixel >> kGreenShift) & 0xff;
  unsigned sb = (pixel >> kBlueShift) & 0xff;
  if constexpr (rule == Rule::PlainBlend) {
    if (sa == 0) return;
    if (sa != 255) {
      const int dr = static_cast<int>((out >> 16) & 0xff);
      const int dg = static_cast<int>((out >> 8) & 0xff);
      const int db = static_cast<int>(out & 0xff);
      const int alpha = static_cast<int>(sa);
      sr = static_cast<unsigned>(dr + (((static_cast<int>(sr) - dr) * alpha) >> 8));
      sg = static_cast<unsigned>(dg + (((static_cast<int>(sg) - dg) * alpha) >> 8));
      sb = static_cast<unsigned>(db + (((static_cast<int>(sb) - db) * alpha) >> 8));
    }
    out = (sr << 16) | (sg << 8) | sb;
    return;
  } else {
    if constexpr (modulateColour) {
      sr = sr * m.r / 255;
      sg = sg * m.g / 255;
      sb = sb * m.b / 255;
    }
    if constexpr (rule == Rule::Copy) {
      out = (sr << 16) | (sg << 8) | sb;
      return;
    } else {
      if constexpr (modulateAlpha) sa = sa * m.a / 255;
      if (sa == 0) return;  // premultiplied to nothing: the frame stays as it is
      if (sa != 255) {
        sr = sr * sa / 255;
        sg = sg * sa / 255;
        sb = sb * sa / 255;
      }
      const unsigned dr = (out >> 16) & 0xff;
      const unsigned dg = (out >> 8) & 0xff;
      const unsigned db = out & 0xff;
      if constexpr (rule == Rule::Add) {
        sr = std::min(255u, sr + dr);
        sg = std::min(255u, sg + dg);
        sb = std::min(255u, sb + db);
      } else if (sa != 255) {
        sr += (255 - sa) * dr / 255;
        sg += (255 - sa) * dg / 255;
        sb += (255 - sa) * db / 255;
      }
      out = (sr << 16) | (sg << 8) | sb;
    }
  }
}

// One pass over the visible part: `rows` and `columns` give, for each frame
// row and column of it, the source row and column it shows.
struct Pass {
  const Target* target;
  const Picture* picture;
  int x0, y0, width, height;  // frame pixels
  const int* rows;            // source row of each frame row
  const int* columns;         // source column of each frame column
  bool contiguous;            // columns run one source pixel a frame pixel
  Modulation modulation;
  PixelRect sampled{};  // the source pixels rows and columns reach
};

#if defined(__SSE2__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define QW_BLIT_LANES 1
// put() four pixels at a time in 16-bit lanes, with the same integer
// arithmetic and so the same pixels: a modulated blend costs about a third
// of the word loop (a 353 x 621 copy at opacity 60: 1.4 ms down to 0.4).
// put()'s early outs are kept as selects, since its formulas alone do not
// give the same pixel there: an alpha of 0 leaves the frame word as it is,
// and the plain blend writes an alpha of 255 straight.
struct Lanes {
  __m128i zero = _mm_setzero_si128();
  __m128i ones = _mm_set1_epi16(1);
  __m128i full = _mm_set1_epi16(255);
  __m128i colourBits = _mm_set1_epi32(0x00ffffff);
  __m128i modulation;  // per pixel: blue, green, red, alpha (255 where not modulated)
  explicit Lanes(const Modulation& m, bool modulateAlpha) {
    const auto a = static_cast<short>(modulateAlpha ? m.a : 255);
    const auto r = static_cast<short>(m.r), g = static_cast<short>(m.g), b = static_cast<short>(m.b);
    modulation = _mm_set_epi16(a, r, g, b, a, r, g, b);
  }
  // t / 255 for every t <= 255 * 255, truncated as put() divides.
  [[nodiscard]] __m128i divide255(__m128i t) const {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, ones), _mm_srli_epi16(t, 8)), 8);
  }
};

// Two picture pixels (RGBA bytes) widened to lanes in the frame's order:
// blue, green, red, alpha.
inline __m128i frameOrder(__m128i widened) {
  constexpr int kSwapRedBlue = _MM_SHUFFLE(3, 0, 1, 2);
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(widened, kSwapRedBlue), kSwapRedBlue);
}

inline __m128i alphaOf(__m128i lanes) {
  constexpr int kAlpha = _MM_SHUFFLE(3, 3, 3, 3);
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, kAlpha), kAlpha);
}

// Four picture pixels (RGBA bytes) as frame words, alpha dropped.
inline __m128i straightFour(__m128i pixels) {
  const __m128i green = _mm_and_si128(pixels, _mm_set1_epi32(0x0000ff00));
  const __m128i red = _mm_slli_epi32(_mm_and_si128(pixels, _mm_set1_epi32(0x000000ff)), 16);
  const __m128i blue = _mm_and_si128(_mm_srli_epi32(pixels, 16), _mm_set1_epi32(0x000000ff));
  return _mm_or_si128(_mm_or_si128(green, red), blue);
}

// Words of `a` where `mask` is set, of `b` elsewhere.
inline __m128i select(__m128i mask, __m128i a, __m128i b) {
  return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// Two pixels: `s` the picture's in frame order, `d` the frame's. The result
// lanes hold the colour (the alpha lane is dropped later); `a` gets the alpha
// the pixel was drawn at.
template <Rule rule, bool modulateColour, bool modulateAlpha>
inline __m128i putTwo(__m128i s, __m128i d, __m128i& a, const Lanes& k) {
  if constexpr (rule != Rule::PlainBlend && (modulateColour || modulateAlpha))
    s = k.divide255(_mm_mullo_epi16(s, k.modulation));
  a = alphaOf(s);
  if constexpr (rule == Rule::PlainBlend) {
    // d + (((s - d) * a) >> 8) is (s * a + d * (256 - a)) >> 8, all unsigned.
    const __m128i rest = _mm_sub_epi16(_mm_add_epi16(k.full, k.ones), a);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, rest)), 8);
  } else if constexpr (rule == Rule::Copy) {
    return s;
  } else {
    const __m128i premultiplied = k.divide255(_mm_mullo_epi16(s, a));
    if constexpr (rule == Rule::Add) {
      return _mm_add_epi16(premultiplied, d);  // packing saturates at 255
    } else {
      return _mm_add_epi16(premultiplied, k.divide255(_mm_mullo_epi16(d, _mm_sub_epi16(k.full, a))));
    }
  }
}

template <Rule rule, bool modulateColour, bool modulateAlpha>
inline __m128i putFour(__m128i pixels, __m128i frame, const Lanes& k) {
  if constexpr (rule == Rule::PlainBlend || (rule == Rule::Blend && !modulateColour && !modulateAlpha)) {
    // Four opaque pixels (most of a picture) land as they are, red and blue swapped.
    const __m128i opaque = _mm_cmpeq_epi8(_mm_or_si128(pixels, k.colourBits), _mm_set1_epi32(-1));
    if (_mm_movemask_epi8(opaque) == 0xffff) return straightFour(pixels);
  }
  const __m128i sourceLow = frameOrder(_mm_unpacklo_epi8(pixels, k.zero));
  const __m128i sourceHigh = frameOrder(_mm_unpackhi_epi8(pixels, k.zero));
  __m128i alphaLow, alphaHigh;
  const __m128i low =
      putTwo<rule, modulateColour, modulateAlpha>(sourceLow, _mm_unpacklo_epi8(frame, k.zero), alphaLow, k);
  const __m128i high =
      putTwo<rule, modulateColour, modulateAlpha>(sourceHigh, _mm_unpackhi_epi8(frame, k.zero), alphaHigh, k);
  __m128i out = _mm_and_si128(_mm_packus_epi16(low, high), k.colourBits);
  if constexpr (rule == Rule::Copy) {
    return out;
  } else {
    if constexpr (rule == Rule::PlainBlend) {
      const __m128i opaque =
          _mm_packs_epi16(_mm_cmpeq_epi16(alphaLow, k.full), _mm_cmpeq_epi16(alphaHigh, k.full));
      const __m128i straight = _mm_and_si128(_mm_packus_epi16(sourceLow, sourceHigh), k.colourBits);
      out = select(opaque, straight, out);
    }
    const __m128i clear =
        _mm_packs_epi16(_mm_cmpeq_epi16(alphaLow, k.zero), _mm_cmpeq_epi16(alphaHigh, k.zero));
    return select(clear, frame, out);
  }
}
#endif

template <Rule rule, bool modulateColour, bool modulateAlpha>
void run(const Pass& pass) {
  auto* frame = reinterpret_cast<uint8_t*>(pass.target->pixels);
  const Modulation m = pass.modulation;
#if defined(QW_BLIT_LANES)
  const Lanes lanes(m, modulateAlpha);
#endif
  for (int j = 0; j < pass.height; ++j) {
    auto* out = reinterpret_cast<uint32_t*>(frame + static_cast<ptrdiff_t>(pass.y0 + j) *
                                                        static_cast<ptrdiff_t>(pass.target->pitch)) +
                pass.x0;
    const auto* in = reinterpret_cast<const uint32_t*>(pass.picture->rgba +
                                                       static_cast<ptrdiff_t>(pass.rows[j]) *
                                                           static_cast<ptrdiff_t>(pass.picture->pitch));
    int i = 0;
    if (pass.contiguous) {
      in += pass.columns[0];
#if defined(QW_BLIT_LANES)
      for (; i + 4 <= pass.width; i += 4) {
        auto* at = reinterpret_cast<__m128i*>(out + i);
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        _mm_storeu_si128(at,
                         putFour<rule, modulateColour, modulateAlpha>(pixels, _mm_loadu_si128(at), lanes));
      }
#endif
      for (; i < pass.width; ++i) put<rule, modulateColour, modulateAlpha>(out[i], in[i], m);
    } else {
      const int* columns = pass.columns;
#if defined(QW_BLIT_LANES)
      for (; i + 4 <= pass.width; i += 4) {
        auto* at = reinterpret_cast<__m128i*>(out + i);
        const __m128i pixels =
            _mm_set_epi32(static_cast<int>(in[columns[i + 3]]), static_cast<int>(in[columns[i + 2]]),
                          static_cast<int>(in[columns[i + 1]]), static_cast<int>(in[columns[i]]));
        _mm_storeu_si128(at,
                         putFour<rule, modulateColour, modulateAlpha>(pixels, _mm_loadu_si128(at), lanes));
      }
#endif
      for (; i < pass.width; ++i) put<rule, modulateColour, modulateAlpha>(out[i], in[columns[i]], m);
    }
  }
}

template <Rule rule>
void runModulated(const Pass& pass, bool colour, bool alpha) {
  if (colour && alpha) {
    run<rule, true, true>(pass);
  } else if (colour) {
    run<rule, true, false>(pass);
  } else if (alpha) {
    run<rule, false, true>(pass);
  } else {
    run<rule, false, false>(pass);
  }
}

// The one pixel a small sampled area holds throughout, if it does: a patch
// a sheet stretches under a card or over a screen.
constexpr int kLargestPatch = 256;
bool solidPatch(const Pass& pass, uint32_t& pixel) {
  const PixelRect& area = pass.sampled;
  if (area.w * area.h > kLargestPatch) return false;
  const auto* first = reinterpret_cast<const uint32_t*>(pass.picture->rgba + static_cast<ptrdiff_t>(area.y) *
                                                                                 pass.picture->pitch) +
                      area.x;
  pixel = *first;
  for (int y = 0; y < area.h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(first) +
                                                        static_cast<ptrdiff_t>(y) * pass.picture->pitch);
    for (int x = 0; x < area.w; ++x)
      if (row[x] != pixel) return false;
  }
  return true;
}

// A general-rounding blend of one colour is SDL's blended fill of that colour
// modulated: both premultiply by the alpha and add frame * (255 - alpha) / 255,
// truncating each division the same way, so blendFill's four pixels at a time
// give the same frame. An alpha of 0 leaves the frame as it is, as put() does.
void fillPatch(const Pass& pass, uint32_t pixel) {
  const Modulation& m = pass.modulation;
  const auto channel = [pixel](int shift, unsigned by) {
    return static_cast<uint8_t>(((pixel >> shift) & 0xff) * by / 255);
  };
  const Color4B colour{channel(kRedShift, m.r), channel(kGreenShift, m.g), channel(kBlueShift, m.b),
                       channel(kAlphaShift, m.a)};
  if (colour.a == 0) return;
  const PixelRect area{pass.x0, pass.y0, pass.width, pass.height};
  blendFill(*pass.target, area, colour, {area.x, area.y, area.w, area.h});
}

void runPass(const Pass& pass, Blend blend, bool unscaledRounding) {
  if (pass.width <= 0 || pass.height <= 0) return;
  const Modulation& m = pass.modulation;
  const bool colour = m.r != 255 || m.g != 255 || m.b != 255;
  const bool alpha = m.a != 255;
  uint32_t pixel = 0;
  switch (blend) {
    case Blend::Alpha:
      if (unscaledRounding && !colour && !alpha) {
        run<Rule::PlainBlend, false, false>(pass);
      } else if (solidPatch(pass, pixel)) {
        fillPatch(pass, pixel);
      } else {
        runModulated<Rule::Blend>(pass, colour, alpha);
      }
      break;
    case Blend::Additive:
      runModulated<Rule::Add>(pass, colour, alpha);
      break;
    case Blend::Opaque:
      runModulated<Rule::Copy>(pass, colour, false);
      break;
  }
}

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// SDL's nearest sampling of `sourceLength` pixels over `length`: 16.16
// steps starting half a step in.
void sampleAlong(int sourceStart, int sourceLength, int length, int skip, int count, std::vector<int>& out) {
  const uint32_t step = (static_cast<uint32_t>(sourceLength) << 16) / static_cast<uint32_t>(length);
  uint32_t position = step / 2 + step * static_cast<uint32_t>(skip);
  out.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i, position += step)
    out[static_cast<size_t>(i)] = sourceStart + static_cast<int>(position >> 16);
}

// One axis of a scaled copy cut to the clip span [clipStart, clipStart +
// clipLength), as SDL cuts it: in doubles relative to the clip, each rounded
// half away from zero.
struct CutSpan {
  int sourceStart, sourceLength, start, length;
};

CutSpan cutSpan(int sourceStart, int sourceLength, int start, int length, int clipStart, int clipLength) {
  const double scale = static_cast<double>(length) / sourceLength;
  double source0 = sourceStart;
  double source1 = source0 + sourceLength;
  double to0 = start - clipStart;
  double to1 = to0 + length;
  if (to0 < 0) {
    source0 -= to0 / scale;
    to0 = 0;
  }
  if (to1 > clipLength) {
    source1 -= (to1 - clipLength) / scale;
    to1 = clipLength;
  }
  to0 += clipStart;
  to1 += clipStart;
  const auto round = [](double value) { return static_cast<int>(std::round(value)); };
  return {round(source0), round(source1 - source0), round(to0), round(to1 - to0)};
}

}  // namespace

bool copyUpright(const Target& target, const Picture& picture, PixelRect source, PixelRect destination,
                 Color4B color, Blend blend, const Clip& clip) {
  if (!target.pixels || !picture.rgba) return false;
  if (source.w <= 0 || source.h <= 0 || source.x < 0 || source.y < 0 || source.x + source.w > picture.width ||
      source.y + source.h > picture.height)
    return false;  // SDL cuts such a source down without moving the destination
  if (destination.w <= 0 || destination.h <= 0) return true;
  if (source.w > 0xffff || source.h > 0xffff) return false;

  // The clip as SDL holds it: cut to the frame.
  const PixelRect bounds =
      intersect({clip.x, clip.y, clip.width, clip.height}, {0, 0, target.width, target.height});
  if (bounds.w <= 0 || bounds.h <= 0) return true;

  thread_local std::vector<int> rows;
  thread_local std::vector<int> columns;
  Pass pass{&target, &picture, 0, 0, 0, 0, nullptr, nullptr, false, {color.r, color.g, color.b, color.a}};

  const bool scaled = source.w != destination.w || source.h != destination.h;
  const bool offFrame = destination.x < 0 || destination.y < 0 ||
                        destination.x + destination.w > target.width ||
                        destination.y + destination.h > target.height;
  if (!scaled || offFrame) {
    // Unscaled, or scaled across the frame's edge: SDL then stretches the
    // whole picture into a scratch copy of the destination's size and blits
    // that unscaled, so the sampling runs from the destination's own corner.
    const PixelRect shown = intersect(destination, bounds);
    if (shown.w <= 0 || shown.h <= 0) return true;
    pass.x0 = shown.x;
    pass.y0 = shown.y;
    pass.width = shown.w;
    pass.height = shown.h;
    if (scaled) {
      sampleAlong(source.y, source.h, destination.h, shown.y - destination.y, shown.h, rows);
      sampleAlong(source.x, source.w, destination.w, shown.x - destination.x, shown.w, columns);
    } else {
      rows.resize(static_cast<size_t>(shown.h));
      for (int j = 0; j < shown.h; ++j) rows[static_cast<size_t>(j)] = source.y + shown.y - destination.y + j;
      columns.assign(1, source.x + shown.x - destination.x);
    }
    pass.rows = rows.data();
    pass.columns = columns.data();
    pass.contiguous = !scaled;
    pass.sampled = source;
    runPass(pass, blend, true);
    return true;
  }

  // Scaled inside the frame: SDL cuts the destination to the clip, moves the
  // source edges by the same share (in doubles) and rounds both rectangles,
  // then samples the rounded source over the rounded destination.
  const CutSpan across = cutSpan(source.x, source.w, destination.x, destination.w, bounds.x, bounds.w);
  const CutSpan down = cutSpan(source.y, source.h, destination.y, destination.h, bounds.y, bounds.h);
  PixelRect finalSource{across.sourceStart, down.sourceStart, across.sourceLength, down.sourceLength};
  PixelRect finalDestination{across.start, down.start, across.length, down.length};
  finalSource = intersect(finalSource, {0, 0, picture.width, picture.height});
  finalDestination = intersect(finalDestination, bounds);
  if (finalDestination.w <= 0 || finalDestination.h <= 0 || finalSource.w <= 0 || finalSource.h <= 0)
    return true;
  pass.x0 = finalDestination.x;
  pass.y0 = finalDestination.y;
  pass.width = finalDestination.w;
  pass.height = finalDestination.h;
  sampleAlong(finalSource.y, finalSource.h, finalDestination.h, 0, finalDestination.h, rows);
  sampleAlong(finalSource.x, finalSource.w, finalDestination.w, 0, finalDestination.w, columns);
  pass.rows = rows.data();
  pass.columns = columns.data();
  pass.sampled = finalSource;
  runPass(pass, blend, false);
  return true;
}

void blendFill(const Target& target, PixelRect rect, Color4B color, const Clip& clip) {
  if (!target.pixels) return;
  const PixelRect area = intersect(intersect(rect, {clip.x, clip.y, clip.width, clip.height}),
                                   {0, 0, target.width, target.height});
  if (area.w <= 0 || area.h <= 0) return;
  // SDL premultiplies the colour, then per channel: frame * (255 - a) / 255
  // + colour, each division truncating. For t <= 255 * 255,
  // (t + 1 + (t >> 8)) >> 8 is t / 255 exactly and stays below 2^16, so red
  // and blue go through one multiply in the two halves of a word.
  const uint32_t alpha = color.a;
  const uint32_t keep = 255 - alpha;
  const uint32_t add =
      ((color.r * alpha / 255) << 16) | ((color.g * alpha / 255) << 8) | (color.b * alpha / 255);
  const auto divide255 = [](uint32_t t, uint32_t lanes) {
    return ((t + lanes + ((t >> 8) & 0x00ff00ffu)) >> 8);
  };
#if defined(__SSE2__)
  // Four pixels at a time in 16-bit lanes, the same arithmetic: a 450 x 800
  // frame in about 0.13 ms against 0.5 for the word loop and 0.65 for SDL's.
  const __m128i keepLanes = _mm_set1_epi16(static_cast<short>(keep));
  const __m128i ones = _mm_set1_epi16(1);
  const __m128i zero = _mm_setzero_si128();
  const __m128i colourBits = _mm_set1_epi32(0x00ffffff);
  const __m128i addLanes = _mm_set1_epi32(static_cast<int>(add));
  const auto divideLanes = [&ones](__m128i t) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, ones), _mm_srli_epi16(t, 8)), 8);
  };
#endif
  for (int y = area.y; y < area.y + area.h; ++y) {
    uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * (target.pitch / 4);
    int x = area.x;
#if defined(__SSE2__)
    for (; x + 4 <= area.x + area.w; x += 4) {
      auto* at = reinterpret_cast<__m128i*>(row + x);
      const __m128i pixels = _mm_loadu_si128(at);
      const __m128i low = divideLanes(_mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), keepLanes));
      const __m128i high = divideLanes(_mm_mullo_epi16(_mm_unpackhi_epi8(pixels, zero), keepLanes));
      _mm_storeu_si128(at, _mm_add_epi32(_mm_and_si128(_mm_packus_epi16(low, high), colourBits), addLanes));
    }
#endif
    for (; x < area.x + area.w; ++x) {
      const uint32_t pixel = row[x];
      const uint32_t redBlue = divide255((pixel & 0x00ff00ffu) * keep, 0x00010001u) & 0x00ff00ffu;
      const uint32_t green = divide255(((pixel >> 8) & 0xffu) * keep, 1u) & 0xffu;
      row[x] = (redBlue | (green << 8)) + add;
    }
  }
}

}  // namespace qw::raster
