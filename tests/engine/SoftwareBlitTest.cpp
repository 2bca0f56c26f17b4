// The software back-end's own upright copies against SDL's software renderer
// doing the same RenderCopy calls: every pixel must come out the same, for
// unscaled and scaled copies, every blend mode, colour and opacity
// modulation, clips and copies that cross the frame's edge.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/SoftwareBlit.h"

namespace qw::raster {
namespace {

// The frame is exactly twice the picture each way (48 x 40 doubled is 96 x 80), so a doubled copy
// placed at 0,0 fills it to the last pixel. EveryAlphaOverEveryFrameValue relies on that ratio for
// its scaled runs.
constexpr int kFrameWidth = 96;
constexpr int kFrameHeight = 80;
constexpr int kPictureWidth = 48;
constexpr int kPictureHeight = 40;

// One copy as both renderers are asked to make it. The clip rectangle counts only while clipped is
// set, and a case that leaves blend and clipped alone is an alpha copy over the whole frame.
struct CopyCase {
  PixelRect source, destination;
  Color4B color;
  Blend blend = Blend::Alpha;
  bool clipped = false;
  PixelRect clip;
};

// Spells out a case for a failure message, so that it can be replayed by hand. The blend appears
// as its enum number, and the clip is named only when it applies.
std::string describe(const CopyCase& c) {
  auto rect = [](const PixelRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
           std::to_string(r.h);
  };
  std::string text = "src " + rect(c.source) + " dst " + rect(c.destination) + " colour " +
                     std::to_string(c.color.r) + "," + std::to_string(c.color.g) + "," +
                     std::to_string(c.color.b) + " alpha " + std::to_string(c.color.a) + " blend " +
                     std::to_string(static_cast<int>(c.blend));
  if (c.clipped) text += " clip " + rect(c.clip);
  return text;
}

// SDL's software renderer on an XRGB frame, and the same frame for ours.
class SoftwareBlit : public ::testing::Test {
 protected:
  // Each step needs the one before: the renderer draws into the surface and the texture belongs to
  // the renderer. A failed assertion leaves SetUp at once with the later pointers still null,
  // which is why TearDown tests each of them.
  void SetUp() override {
    // RGB888 in SDL is 32 bits a pixel laid out as 0x00RRGGBB, so a row of the surface can be read
    // and written as uint32_t and compared directly with ours_.
    sdlFrame_ = SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth, kFrameHeight, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(sdlFrame_, nullptr);
    renderer_ = SDL_CreateSoftwareRenderer(sdlFrame_);
    ASSERT_NE(renderer_, nullptr);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                 kPictureWidth, kPictureHeight);
    ASSERT_NE(texture_, nullptr);
    ours_.assign(static_cast<size_t>(kFrameWidth) * kFrameHeight, 0);
  }
  void TearDown() override {
    // The texture goes first because destroying a renderer also frees its textures, and the
    // surface goes last because the renderer draws into its memory.
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (sdlFrame_) SDL_FreeSurface(sdlFrame_);
  }

  // Random pixels, a third of them clear and a third opaque, as sheets are.
  void fillPicture(std::mt19937& random) {
    picture_.resize(static_cast<size_t>(kPictureWidth) * kPictureHeight * 4);
    for (size_t i = 0; i < picture_.size(); i += 4) {
      for (size_t k = 0; k < 3; ++k) picture_[i + k] = static_cast<uint8_t>(random());
      // Clear pixels keep their random colour. A blended copy must not let that colour through,
      // while an opaque copy must show it, so both mistakes would be seen.
      const unsigned kind = random() % 3;
      picture_[i + 3] = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(random());
    }
    uploadPicture();
  }

  // SDL's texture gets the pixels ours reads.
  void uploadPicture() {
    void* pixels = nullptr;
    int pitch = 0;
    // The lock hands out write-only memory whose old contents cannot be counted on, so all rows
    // are written each time. SDL chooses the pitch, which may exceed 48 * 4 = 192 bytes, hence one
    // memcpy a row instead of one for the whole picture.
    ASSERT_EQ(SDL_LockTexture(texture_, nullptr, &pixels, &pitch), 0);
    for (int y = 0; y < kPictureHeight; ++y)
      std::memcpy(static_cast<uint8_t*>(pixels) + y * pitch,
                  &picture_[static_cast<size_t>(y) * kPictureWidth * 4], kPictureWidth * 4);
    SDL_UnlockTexture(texture_);
  }

  // Blending reads what is already in the frame, so both frames must start from identical pixels
  // or a later difference would say nothing about the copy itself.
  void fillFrames(std::mt19937& random) {
    for (int y = 0; y < kFrameHeight; ++y) {
      auto* row =
          reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(sdlFrame_->pixels) + y * sdlFrame_->pitch);
      for (int x = 0; x < kFrameWidth; ++x) {
        // The mask keeps the unused top byte at zero; the other three bytes are red, green and
        // blue.
        row[x] = random() & 0xffffff;
        ours_[static_cast<size_t>(y) * kFrameWidth + x] = row[x];
      }
    }
  }

  void drawWithSdl(const CopyCase& c) {
    // Modulation, blend mode and clip stay set on the texture and renderer between calls, so each
    // copy sets all of them afresh. Otherwise it would inherit the values of the case before.
    SDL_SetTextureColorMod(texture_, c.color.r, c.color.g, c.color.b);
    SDL_SetTextureAlphaMod(texture_, c.color.a);
    SDL_SetTextureBlendMode(texture_, c.blend == Blend::Additive ? SDL_BLENDMODE_ADD
                                      : c.blend == Blend::Opaque ? SDL_BLENDMODE_NONE
                                                                 : SDL_BLENDMODE_BLEND);
    const SDL_Rect clip{c.clip.x, c.clip.y, c.clip.w, c.clip.h};
    // A null rectangle switches clipping off, which also clears the clip left by an earlier copy.
    SDL_RenderSetClipRect(renderer_, c.clipped ? &clip : nullptr);
    const SDL_Rect src{c.source.x, c.source.y, c.source.w, c.source.h};
    const SDL_FRect dst{static_cast<float>(c.destination.x), static_cast<float>(c.destination.y),
                        static_cast<float>(c.destination.w), static_cast<float>(c.destination.h)};
    SDL_RenderCopyF(renderer_, texture_, &src, &dst);
    // SDL may queue render commands. The flush makes it carry them out now, before differing()
    // reads the surface's memory directly.
    SDL_RenderFlush(renderer_);
  }

  bool drawOurs(const CopyCase& c) {
    // The row stride is given in bytes, 96 * 4 = 384, although ours_ holds whole uint32_t pixels.
    const Target target{ours_.data(), kFrameWidth * 4, kFrameWidth, kFrameHeight};
    const Picture picture{picture_.data(), kPictureWidth * 4, kPictureWidth, kPictureHeight};
    const Clip clip =
        c.clipped ? Clip{c.clip.x, c.clip.y, c.clip.w, c.clip.h} : Clip{0, 0, kFrameWidth, kFrameHeight};
    // The answer tells whether the copy was taken on. It is false for a source that leaves the
    // picture, so a test that compares frames must check it first.
    return copyUpright(target, picture, c.source, c.destination, c.color, c.blend, clip);
  }

  // Pixels whose colour differs between SDL's frame and ours.
  int differing() const {
    // Only the low 24 bits are compared, because the top byte of an XRGB pixel carries no colour
    // and the two renderers may leave different values there. The surface is walked by its own
    // pitch, while ours_ has no padding between rows.
    int count = 0;
    for (int y = 0; y < kFrameHeight; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(sdlFrame_->pixels) +
                                                          y * sdlFrame_->pitch);
      for (int x = 0; x < kFrameWidth; ++x)
        if ((row[x] & 0xffffff) != (ours_[static_cast<size_t>(y) * kFrameWidth + x] & 0xffffff)) ++count;
    }
    return count;
  }

  SDL_Surface* sdlFrame_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  // Rows of red, green, blue and alpha bytes without padding. drawOurs reads them in place while
  // SDL reads its texture, so a change made here needs uploadPicture() before the next comparison.
  std::vector<uint8_t> picture_;
  std::vector<uint32_t> ours_;
};

// Both ends are included, and low must not exceed high.
int pick(std::mt19937& random, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}

CopyCase randomCase(std::mt19937& random) {
  CopyCase c;
  // The size is chosen before the position, so the source stays inside the picture: a width of 10
  // allows x from 0 to 38, and the full width of 48 allows only 0. copyUpright refuses a source
  // that sticks out.
  c.source.w = pick(random, 1, kPictureWidth);
  c.source.h = pick(random, 1, kPictureHeight);
  c.source.x = pick(random, 0, kPictureWidth - c.source.w);
  c.source.y = pick(random, 0, kPictureHeight - c.source.h);
  // A quarter of the cases are unscaled, a quarter use the 1.2 ratio and half take a free size.
  switch (pick(random, 0, 3)) {
    case 0:  // unscaled
      c.destination.w = c.source.w;
      c.destination.h = c.source.h;
      break;
    case 1: {  // the letterbox's 1.2, rounded edge by edge as the back-end does
      // Adding 2 before dividing by 5 rounds to the nearest whole pixel: 7 gives 44 / 5 = 8 for
      // 8.4, and 8 gives 50 / 5 = 10 for 9.6. Widths of 1 and 2 come out unchanged, so a few of
      // these cases are unscaled too.
      c.destination.w = (c.source.w * 6 + 2) / 5;
      c.destination.h = (c.source.h * 6 + 2) / 5;
      break;
    }
    default:  // anything, shrinking too
      c.destination.w = pick(random, 1, 2 * kPictureWidth);
      c.destination.h = pick(random, 1, 2 * kPictureHeight);
      break;
  }
  // The range runs from wholly off one side to wholly off the other. A width of 10 can start at
  // -12, ending two pixels short of the frame, and such a copy must still be accepted while
  // drawing nothing.
  c.destination.x = pick(random, -c.destination.w - 2, kFrameWidth + 2);
  c.destination.y = pick(random, -c.destination.h - 2, kFrameHeight + 2);
  const auto channel = [&random]() {
    // Half the channels are 255 and a quarter are 0, since those ends are where a shortcut in the
    // arithmetic is likeliest; the rest are spread over the full range.
    const int kind = pick(random, 0, 3);
    return static_cast<uint8_t>(kind < 2 ? 255 : kind == 2 ? 0 : pick(random, 0, 255));
  };
  // Braces evaluate their elements from left to right, so the random draws land on red, green,
  // blue and alpha in a fixed order. The next step then drops the tint from half the cases but
  // keeps their opacity.
  c.color = {channel(), channel(), channel(), channel()};
  if (pick(random, 0, 1) == 0) c.color = {255, 255, 255, c.color.a};
  const int blend = pick(random, 0, 5);
  c.blend = blend < 4 ? Blend::Alpha : blend == 4 ? Blend::Additive : Blend::Opaque;
  c.clipped = pick(random, 0, 2) == 0;
  if (c.clipped) {
    // The clip may begin before the frame and run past its far edge, and it may hold no frame
    // pixel at all: x = -8 with a width of 8 ends just before column 0.
    c.clip.x = pick(random, -8, kFrameWidth - 1);
    c.clip.y = pick(random, -8, kFrameHeight - 1);
    c.clip.w = pick(random, 1, kFrameWidth + 8);
    c.clip.h = pick(random, 1, kFrameHeight + 8);
  }
  return c;
}

// Runs of copies of one picture over one frame, as a map draws its sheet:
// scaled and unscaled copies follow each other on the same texture.
TEST_F(SoftwareBlit, RandomCopiesMatchSdlPixelForPixel) {
  // The fixed seed gives the same cases on each run with the same standard library, so the run and
  // copy numbers in a failure lead back to it.
  std::mt19937 random(20261225);
  int copies = 0;
  for (int run = 0; run < 400; ++run) {
    fillPicture(random);
    fillFrames(random);
    // The frames are not refilled between these copies, so each one blends over the result of the
    // last. The assertion stops at the first difference, before it can spread into later copies.
    for (int i = 0; i < 12; ++i) {
      const CopyCase c = randomCase(random);
      ASSERT_TRUE(drawOurs(c)) << describe(c);
      drawWithSdl(c);
      ASSERT_EQ(differing(), 0) << "run " << run << " copy " << i << ": " << describe(c);
      ++copies;
    }
  }
  EXPECT_EQ(copies, 4800);
}

// Every source alpha over every frame value, unscaled and scaled, with and
// without modulation: the two roundings SDL uses, on every pair.
TEST_F(SoftwareBlit, EveryAlphaOverEveryFrameValue) {
  // Picture rows are alphas, columns colour values; the frame holds one grey a row block.
  for (const bool scaled : {false, true}) {
    // The three colours are no modulation, opacity alone and tint alone.
    for (const Color4B color :
         {Color4B{255, 255, 255, 255}, Color4B{255, 255, 255, 200}, Color4B{90, 255, 30, 255}}) {
      picture_.resize(static_cast<size_t>(kPictureWidth) * kPictureHeight * 4);
      // The picture is too small for 256 alphas by 256 values, so it is repainted in blocks: seven
      // of 40 alphas by six of 48 values. The last blocks start at 240 and hold at 255 from their
      // sixteenth row or column on.
      for (int alphaBlock = 0; alphaBlock < 256; alphaBlock += kPictureHeight) {
        for (int valueBlock = 0; valueBlock < 256; valueBlock += kPictureWidth) {
          for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x) {
              uint8_t* p = &picture_[(static_cast<size_t>(y) * kPictureWidth + x) * 4];
              const auto value = static_cast<uint8_t>(std::min(255, valueBlock + x));
              p[0] = value;
              p[1] = static_cast<uint8_t>(255 - value);
              // Multiplying by 7 and keeping the low byte still reaches each of the 256 values
              // once, but in another order than red and green.
              p[2] = static_cast<uint8_t>(value * 7);
              p[3] = static_cast<uint8_t>(std::min(255, alphaBlock + y));
            }
          uploadPicture();
          // The frames are painted anew for each grey because the copy before has blended into
          // them. Steps of 15 end exactly on 255, and the column added to the grey fills in the
          // values between.
          for (int grey = 0; grey < 256; grey += 15) {
            for (int y = 0; y < kFrameHeight; ++y) {
              auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(sdlFrame_->pixels) +
                                                      y * sdlFrame_->pitch);
              for (int x = 0; x < kFrameWidth; ++x) {
                const auto g = static_cast<uint32_t>((grey + x) & 0xff);
                row[x] = (g << 16) | ((255 - g) << 8) | g;
                ours_[static_cast<size_t>(y) * kFrameWidth + x] = row[x];
              }
            }
            CopyCase c;
            c.source = {0, 0, kPictureWidth, kPictureHeight};
            c.destination = {0, 0, scaled ? kPictureWidth * 2 : kPictureWidth,
                             scaled ? kPictureHeight * 2 : kPictureHeight};
            c.color = color;
            ASSERT_TRUE(drawOurs(c));
            drawWithSdl(c);
            ASSERT_EQ(differing(), 0) << describe(c) << " alphas from " << alphaBlock << " values from "
                                      << valueBlock << " grey " << grey;
          }
        }
      }
    }
  }
}

// Blended fills (a fade's cover) against SDL's RenderFillRect: every alpha
// over every channel value, in black, white and a colour, then random
// rectangles and clips that cross the frame's edge.
TEST_F(SoftwareBlit, BlendedFillsMatchSdlPixelForPixel) {
  const auto fillWithSdl = [this](PixelRect rect, Color4B color, const PixelRect* clip) {
    const SDL_Rect sdlClip = clip ? SDL_Rect{clip->x, clip->y, clip->w, clip->h} : SDL_Rect{};
    SDL_RenderSetClipRect(renderer_, clip ? &sdlClip : nullptr);
    // SDL's draw blend mode starts as none, which would write the colour without regard to its
    // alpha.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    const SDL_FRect area{static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.w),
                         static_cast<float>(rect.h)};
    SDL_RenderFillRectF(renderer_, &area);
    SDL_RenderFlush(renderer_);
  };
  const Target target{ours_.data(), kFrameWidth * 4, kFrameWidth, kFrameHeight};
  const Clip all{0, 0, kFrameWidth, kFrameHeight};
  const PixelRect whole{0, 0, kFrameWidth, kFrameHeight};
  // The zero alphas are only placeholders; the loop below puts each alpha from 0 to 255 in their
  // place.
  for (const Color4B color : {Color4B{0, 0, 0, 0}, Color4B{255, 255, 255, 0}, Color4B{200, 17, 99, 0}}) {
    for (int alpha = 0; alpha < 256; ++alpha) {
      // Each channel runs through every value somewhere in the frame.
      for (int y = 0; y < kFrameHeight; ++y) {
        auto* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(sdlFrame_->pixels) + y * sdlFrame_->pitch);
        for (int x = 0; x < kFrameWidth; ++x) {
          const auto v = static_cast<uint32_t>(y * kFrameWidth + x + alpha);
          // The three channels run through their values in different orders: v = 40 gives red 40,
          // green 283 & 255 = 27 and blue 215. Once v passes 255 the unsigned subtraction wraps,
          // but its low byte stays right.
          row[x] = ((v & 0xff) << 16) | (((v * 7 + 3) & 0xff) << 8) | ((255 - v) & 0xff);
          ours_[static_cast<size_t>(y) * kFrameWidth + x] = row[x];
        }
      }
      const Color4B fill{color.r, color.g, color.b, static_cast<uint8_t>(alpha)};
      blendFill(target, whole, fill, all);
      fillWithSdl(whole, fill, nullptr);
      ASSERT_EQ(differing(), 0) << "colour " << int{color.r} << "," << int{color.g} << "," << int{color.b}
                                << " alpha " << alpha;
    }
  }
  std::mt19937 random(20261226);
  for (int run = 0; run < 300; ++run) {
    fillFrames(random);
    // A fill may start one past the last column or row and so miss the frame, while the largest
    // one, 116 wide from -20, just reaches the right edge.
    const PixelRect rect{pick(random, -20, kFrameWidth), pick(random, -20, kFrameHeight),
                         pick(random, 1, kFrameWidth + 20), pick(random, 1, kFrameHeight + 20)};
    const Color4B fill{static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                       static_cast<uint8_t>(random()), static_cast<uint8_t>(random())};
    const bool clipped = pick(random, 0, 1) == 0;
    const PixelRect clip{pick(random, -8, kFrameWidth - 1), pick(random, -8, kFrameHeight - 1),
                         pick(random, 1, kFrameWidth + 8), pick(random, 1, kFrameHeight + 8)};
    blendFill(target, rect, fill, clipped ? Clip{clip.x, clip.y, clip.w, clip.h} : all);
    fillWithSdl(rect, fill, clipped ? &clip : nullptr);
    ASSERT_EQ(differing(), 0) << "run " << run << " rect " << rect.x << "," << rect.y << " " << rect.w << "x"
                              << rect.h << (clipped ? " clipped" : "");
  }
}

// A small patch of one colour stretched under a card or over a screen, at
// every opacity and with colours and alphas of its own: drawn as a blended
// fill of the modulated colour, it must still be SDL's copy pixel for pixel,
// scaled inside the frame, across its edge and clipped. A patch with one
// pixel off must be copied, not filled.
TEST_F(SoftwareBlit, StretchedPatchesOfOneColourMatchSdl) {
  std::mt19937 random(20261227);
  const auto paintPatch = [this](PixelRect patch, const uint8_t rgba[4]) {
    for (int y = patch.y; y < patch.y + patch.h; ++y)
      for (int x = patch.x; x < patch.x + patch.w; ++x)
        std::memcpy(&picture_[(static_cast<size_t>(y) * kPictureWidth + x) * 4], rgba, 4);
  };
  // The patch lies well inside the picture with random pixels all round, so a stretched copy that
  // sampled even one texel beyond it would most likely show a foreign colour.
  const PixelRect patch{10, 12, 6, 6};
  for (int run = 0; run < 600; ++run) {
    fillPicture(random);
    const bool sweep = run < 256;  // first every opacity over the shadow's colour, then anything
    const uint8_t rgba[4] = {static_cast<uint8_t>(sweep ? 52 : random()),
                             static_cast<uint8_t>(sweep ? 61 : random()),
                             static_cast<uint8_t>(sweep ? 79 : random()),
                             static_cast<uint8_t>(sweep || pick(random, 0, 2) == 0 ? 255 : random())};
    paintPatch(patch, rgba);
    const bool oneOff = !sweep && pick(random, 0, 4) == 0;
    // Flips the lowest bit of red in the texel at 12,15. This has to come after the patch is
    // painted and before the upload, so that both renderers see the odd texel.
    if (oneOff) picture_[(static_cast<size_t>(patch.y + 3) * kPictureWidth + patch.x + 2) * 4] ^= 1;
    uploadPicture();
    fillFrames(random);
    CopyCase c;
    c.source = patch;
    // The sweep's rectangle ends at 75,64, inside the frame. The random ones are at least 7 pixels
    // each way against the patch's 6, so the patch is stretched in every run.
    c.destination = sweep ? PixelRect{5, 4, 70, 60}
                          : PixelRect{pick(random, -30, kFrameWidth), pick(random, -30, kFrameHeight),
                                      pick(random, 7, 2 * kFrameWidth), pick(random, 7, 2 * kFrameHeight)};
    c.color = sweep ? Color4B{255, 255, 255, static_cast<uint8_t>(run)}
                    : Color4B{static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                              static_cast<uint8_t>(random()), static_cast<uint8_t>(random())};
    if (!sweep && pick(random, 0, 1) == 0) c.color = {255, 255, 255, c.color.a};
    c.clipped = !sweep && pick(random, 0, 2) == 0;
    if (c.clipped)
      c.clip = {pick(random, -8, kFrameWidth - 1), pick(random, -8, kFrameHeight - 1),
                pick(random, 1, kFrameWidth + 8), pick(random, 1, kFrameHeight + 8)};
    ASSERT_TRUE(drawOurs(c)) << describe(c);
    drawWithSdl(c);
    ASSERT_EQ(differing(), 0) << "run " << run << (oneOff ? " (one pixel off)" : "") << ": " << describe(c);
  }
}

// A source that starts before the picture, runs past its right edge (40 + 10 > 48) or bottom edge
// (35 + 10 > 40), or has no width must be refused with nothing drawn. The frame starts at zero and
// the picture is opaque white, so a stray pixel would be noticed.
TEST_F(SoftwareBlit, LeavesSourcesOutsideThePictureToSdl) {
  const std::vector<uint8_t> pixels(static_cast<size_t>(kPictureWidth) * kPictureHeight * 4, 255);
  picture_ = pixels;
  const Target target{ours_.data(), kFrameWidth * 4, kFrameWidth, kFrameHeight};
  const Picture picture{picture_.data(), kPictureWidth * 4, kPictureWidth, kPictureHeight};
  const Clip all{0, 0, kFrameWidth, kFrameHeight};
  for (const PixelRect source : {PixelRect{-1, 0, 10, 10}, PixelRect{40, 0, 10, 10}, PixelRect{0, 35, 10, 10},
                                 PixelRect{0, 0, 0, 10}}) {
    EXPECT_FALSE(
        copyUpright(target, picture, source, {0, 0, 10, 10}, {255, 255, 255, 255}, Blend::Alpha, all));
  }
  for (uint32_t pixel : ours_) ASSERT_EQ(pixel, 0u) << "a refused copy drew";
}

// The copy loops' arithmetic runs four pixels at a time; the picture below
// holds every source value against every alpha and the frame meets each with
// every frame value, so each rule (plain and general rounding, modulation,
// additive, opaque) is checked on every value it can see, against SDL.
TEST(SoftwareBlitArithmetic, EverySourceAlphaAndFrameValueMatchSdl) {
  constexpr int kValues = 256;
  constexpr int kWidth = kValues + 1;   // room for a copy stretched by one column
  constexpr int kHeight = kValues + 1;  // the first row (alpha 0) twice, for a copy cut at the top
  SDL_Surface* sdlFrame = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
  ASSERT_NE(sdlFrame, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdlFrame);
  ASSERT_NE(renderer, nullptr);
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kValues, kHeight);
  ASSERT_NE(texture, nullptr);
  std::vector<uint8_t> picture(static_cast<size_t>(kValues) * kHeight * 4);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kValues; ++x) {
      uint8_t* p = &picture[(static_cast<size_t>(y) * kValues + x) * 4];
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(255 - x);
      p[2] = static_cast<uint8_t>(x * 7 + 3);
      // Rows 0 and 1 both have alpha 0, row 2 has alpha 1 and row 256 has alpha 255. Cutting the
      // top row therefore loses no alpha value.
      p[3] = static_cast<uint8_t>(std::max(0, y - 1));
    }
  ASSERT_EQ(SDL_UpdateTexture(texture, nullptr, picture.data(), kValues * 4), 0);
  std::vector<uint32_t> ours(static_cast<size_t>(kWidth) * kHeight);
  const Target target{ours.data(), kWidth * 4, kWidth, kHeight};
  const Picture source{picture.data(), kValues * 4, kValues, kHeight};
  const Clip all{0, 0, kWidth, kHeight};

  struct Rule {
    const char* name;
    PixelRect destination;
    Color4B color;
    Blend blend;
  };
  // The unscaled copy leaves the frame's last column alone, and the comparison still covers it, so
  // a copy that wrote one pixel too far would be caught.
  const PixelRect unscaled{0, 0, kValues, kHeight};
  const PixelRect stretched{0, 0, kWidth, kHeight};       // scaled inside the frame
  const PixelRect acrossTop{0, -1, kWidth, kHeight + 1};  // scaled across the frame's edge
  const Rule rules[] = {
      {"plain blend", unscaled, {255, 255, 255, 255}, Blend::Alpha},
      {"plain blend, scaled across the edge", acrossTop, {255, 255, 255, 255}, Blend::Alpha},
      {"blend, scaled", stretched, {255, 255, 255, 255}, Blend::Alpha},
      {"blend at an opacity", unscaled, {255, 255, 255, 60}, Blend::Alpha},
      {"blend, colour and opacity", unscaled, {90, 255, 30, 200}, Blend::Alpha},
      {"blend, colour, scaled", stretched, {90, 200, 30, 255}, Blend::Alpha},
      {"additive, colour and opacity", unscaled, {90, 255, 30, 200}, Blend::Additive},
      {"opaque, colour, scaled", stretched, {90, 200, 30, 255}, Blend::Opaque},
  };
  for (const Rule& rule : rules) {
    SDL_SetTextureColorMod(texture, rule.color.r, rule.color.g, rule.color.b);
    SDL_SetTextureAlphaMod(texture, rule.color.a);
    SDL_SetTextureBlendMode(texture, rule.blend == Blend::Additive ? SDL_BLENDMODE_ADD
                                     : rule.blend == Blend::Opaque ? SDL_BLENDMODE_NONE
                                                                   : SDL_BLENDMODE_BLEND);
    // Over 256 shifts each source value meets each frame value: value 10 at shift 250 lies over
    // 260 & 255 = 4. The rows add each alpha to those pairs. The frames are refilled for each
    // shift, as the last copy changed them.
    for (int shift = 0; shift < kValues; ++shift) {
      // Column x shows source value x (or its neighbour, stretched) over frame value x + shift.
      for (int y = 0; y < kHeight; ++y) {
        auto* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(sdlFrame->pixels) + y * sdlFrame->pitch);
        for (int x = 0; x < kWidth; ++x) {
          const auto d = static_cast<uint32_t>((x + shift) & 0xff);
          row[x] = (d << 16) | ((255 - d) << 8) | ((d * 7 + 3) & 0xff);
          ours[static_cast<size_t>(y) * kWidth + x] = row[x];
        }
      }
      ASSERT_TRUE(copyUpright(target, source, {0, 0, kValues, kHeight}, rule.destination, rule.color,
                              rule.blend, all));
      const SDL_Rect src{0, 0, kValues, kHeight};
      const SDL_Rect dst{rule.destination.x, rule.destination.y, rule.destination.w, rule.destination.h};
      SDL_RenderCopy(renderer, texture, &src, &dst);
      SDL_RenderFlush(renderer);
      for (int y = 0; y < kHeight; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(sdlFrame->pixels) +
                                                            y * sdlFrame->pitch);
        for (int x = 0; x < kWidth; ++x) {
          const uint32_t mine = ours[static_cast<size_t>(y) * kWidth + x];
          if ((row[x] & 0xffffff) == (mine & 0xffffff)) continue;
          // Ends the test at the first wrong pixel, with both colours printed as red, green and
          // blue in hexadecimal.
          FAIL() << rule.name << ": frame shift " << shift << ", pixel " << x << "," << y << ": SDL "
                 << std::hex << (row[x] & 0xffffff) << ", ours " << (mine & 0xffffff);
        }
      }
    }
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(sdlFrame);
}

}  // namespace
}  // namespace qw::raster
