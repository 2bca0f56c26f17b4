/*
 * Lays out UTF-8 text and draws it as white pixels whose alpha holds the glyph shapes. A font name
 * is resolved to a file and opened at a pixel size; the text is decoded to code points, split into
 * paragraphs at newlines, broken into lines for the box, and drawn run by run in visual order.
 * Measuring and rendering share layOut, so their sizes agree. One static state keeps the fonts,
 * the file bytes they read from and the resolved names until purgeFonts; nothing here locks it, so
 * calls must not overlap across threads.
 */
#include "engine/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fribidi.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Utf8.h"

namespace qw {

namespace {

constexpr const char* kFallbackFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
};

bool fileExists(const std::string& path) {
  struct stat info {};
  // stat follows links, and the mode test turns away directories that carry a font's name.
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The assets' "fonts.json" maps the font names the game asks for to the files
// bundled under their own names ({"TitilliumWeb-Black.ttf": "TitilliumWeb_900Black.ttf"}).
std::map<std::string, std::string> readFontMap() {
  std::map<std::string, std::string> map;
  FileUtils& files = *FileUtils::getInstance();
  // The map is optional: without the file there is no message.
  if (files.fullPathForFilename("fonts.json").empty()) return map;
  // With exceptions turned off, malformed JSON comes back as a discarded value, which the object
  // test below catches.
  nlohmann::json json = nlohmann::json::parse(files.getStringFromFile("fonts.json"), nullptr, false);
  if (!json.is_object()) {
    log("TextRenderer: fonts.json is not a JSON object; no font names are mapped");
    return map;
  }
  for (const auto& [name, file] : json.items()) {
    if (file.is_string()) map[name] = file.get<std::string>();
  }
  return map;
}

// A font file's bytes, read once and shared by every size opened from it.
struct FontFile {
  void* bytes = nullptr;  // SDL_LoadFile's; freed after the fonts that read it
  size_t size = 0;
};

struct FontCacheState {
  // Keyed by path and pixel size; a null entry records a font that would not open.
  std::map<std::pair<std::string, int>, TTF_Font*> fonts;
  std::map<std::string, FontFile> files;  // by path; none when the file would not read
  std::map<std::string, std::string> resolved;
  std::map<std::string, std::string> fontMap;
  bool fontMapRead = false;
  uint64_t generation = 0;
  // Font names, and paths with "#open" appended, whose problem was already logged.
  std::set<std::string> reported;
  bool ttfReady = false;

  FontCacheState() = default;
  FontCacheState(const FontCacheState&) = delete;
  FontCacheState& operator=(const FontCacheState&) = delete;
  ~FontCacheState() {
    // Fonts close first because they still read from the file bytes, and SDL_ttf stops last
    // because closing a font needs it.
    for (auto& [key, font] : fonts) {
      if (font) TTF_CloseFont(font);
    }
    for (auto& [path, file] : files) SDL_free(file.bytes);
    if (ttfReady) TTF_Quit();
  }
};

FontCacheState& state() {
  static FontCacheState s;
  return s;
}

bool ttfStarted() {
  FontCacheState& s = state();
  if (!s.ttfReady) {
    if (TTF_Init() != 0) {
      log("TextRenderer: cannot start SDL_ttf: %s", TTF_GetError());
      // ttfReady stays false, so the next call tries to start it again.
      return false;
    }
    s.ttfReady = true;
  }
  return true;
}

TTF_Font* openFont(const std::string& path, int pixelSize) {
  if (!ttfStarted()) return nullptr;
  FontCacheState& s = state();
  auto key = std::make_pair(path, pixelSize);
  if (auto it = s.fonts.find(key); it != s.fonts.end()) return it->second;
  // Opened from the file's bytes in memory: opened from the file, every
  // glyph a size loads is a seek and a read, which made up a quarter of the
  // cost of a screen's texts measured at each size a label tries.
  auto file = s.files.find(path);
  // One read serves each size of a font. A failed read is stored as null bytes, and later sizes
  // then go straight to opening by path.
  if (file == s.files.end()) {
    FontFile bytes;
    bytes.bytes = SDL_LoadFile(path.c_str(), &bytes.size);
    file = s.files.emplace(path, bytes).first;
  }
  // SDL_RWFromConstMem does not copy, so the bytes must outlive the font. The 1 lets SDL_ttf close
  // the stream it is given, but the bytes remain owned by the state.
  TTF_Font* font =
      file->second.bytes
          ? TTF_OpenFontRW(SDL_RWFromConstMem(file->second.bytes, static_cast<int>(file->second.size)), 1,
                           pixelSize)
          : TTF_OpenFont(path.c_str(), pixelSize);
  // insert reports true only the first time, so each path is logged once however many sizes are
  // tried. The suffix keeps it apart from the names resolveFont puts in the same set.
  if (!font && s.reported.insert(path + "#open").second) {
    log("TextRenderer: cannot open font %s (%s); using the system font", path.c_str(), TTF_GetError());
  }
  // A null is stored too, so a broken font costs one attempt per size until purgeFonts.
  s.fonts[key] = font;
  return font;
}

// --- UTF-8 <-> code points ------------------------------------------------------

std::vector<FriBidiChar> decodeUtf8(const std::string& text) {
  std::vector<FriBidiChar> out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    // U+FFFD stands in for bytes that do not decode.
    uint32_t cp = 0xFFFD;
    size_t extra = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1Fu;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0Fu;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07u;
      extra = 3;
    }
    // A stray continuation byte, or a lead byte of 0xF8 and up, matches no branch above and keeps
    // extra at 0.
    bool valid = c < 0x80 || extra > 0;
    size_t j = 1;
    for (; valid && j <= extra; ++j) {
      if (i + j >= text.size() || (static_cast<unsigned char>(text[i + j]) & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      // Each continuation byte adds six bits: C3 A9 starts as 3, and 3 shifted by six plus 0x29
      // gives 0xE9.
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + j]) & 0x3Fu);
    }
    if (!valid) {
      cp = 0xFFFD;
      j = 1;
    }
    out.push_back(cp);
    // A bad sequence uses up a single byte, so the text behind it survives: E2 41 gives U+FFFD and
    // then "A".
    i += valid ? extra + 1 : j;
  }
  return out;
}

bool isArabic(FriBidiChar cp) {
  return (cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) || (cp >= 0x08A0 && cp <= 0x08FF) ||
         (cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF);
}

// --- one paragraph ----------------------------------------------------------------

struct Run {
  size_t start;
  size_t end;
  bool rightToLeft;
};

// Holds one paragraph in logical order with a bidi level for each code point: even levels read
// left to right, odd ones right to left. The levels come from the whole paragraph, so a line cut
// from it keeps the direction its context gave it. The font is borrowed, and measure and
// prepareFont are the methods that need it.
class Paragraph {
 public:
  Paragraph(std::vector<FriBidiChar> text, TTF_Font* font) : text_(std::move(text)), font_(font) {
    levels_.assign(text_.size(), 0);
    if (text_.empty()) return;
    auto length = static_cast<FriBidiStrIndex>(text_.size());
    std::vector<FriBidiCharType> types(text_.size());
    std::vector<FriBidiBracketType> brackets(text_.size());
    fribidi_get_bidi_types(text_.data(), length, types.data());
    fribidi_get_bracket_types(text_.data(), length, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_ON;  // from the first strong letter
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction,
                                            levels_.data()) == 0) {
      // When the levels cannot be worked out, the text is treated as plain left to right.
      std::fill(levels_.begin(), levels_.end(), 0);
    }
  }

  [[nodiscard]] size_t size() const { return text_.size(); }
  [[nodiscard]] FriBidiChar at(size_t i) const { return text_[i]; }

  /// Runs of [start, end) in visual order, left to right.
  [[nodiscard]] std::vector<Run> visualRuns(size_t start, size_t end) const {
    std::vector<Run> runs;
    std::vector<FriBidiLevel> runLevels;
    // Each pass takes the longest stretch of one level as a run, so a run has a single direction.
    for (size_t i = start; i < end;) {
      size_t j = i + 1;
      while (j < end && levels_[j] == levels_[i]) ++j;
      runs.push_back({i, j, (levels_[i] & 1) != 0});
      runLevels.push_back(levels_[i]);
      i = j;
    }
    if (runs.empty()) return runs;
    // L2: from the highest level down to the lowest odd one, reverse every
    // stretch of runs at that level or above.
    FriBidiLevel highest = *std::max_element(runLevels.begin(), runLevels.end());
    FriBidiLevel lowestOdd = highest;
    for (FriBidiLevel l : runLevels) {
      if ((l & 1) && l < lowestOdd) lowestOdd = l;
    }
    // With no odd level present this lifts the limit above the highest level, so nothing is
    // reversed.
    if (!(lowestOdd & 1)) lowestOdd = static_cast<FriBidiLevel>(lowestOdd + 1);
    // Runs A B C D at levels 0 1 2 1: level 2 reverses C alone, then level 1 reverses B C D, which
    // gives A D C B. The text inside a run stays in logical order; the direction set by
    // prepareFont takes care of it.
    for (int level = highest; level >= lowestOdd; --level) {
      size_t i = 0;
      while (i < runs.size()) {
        if (runLevels[i] < level) {
          ++i;
          continue;
        }
        size_t j = i;
        while (j < runs.size() && runLevels[j] >= level) ++j;
        std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i),
                     runs.begin() + static_cast<std::ptrdiff_t>(j));
        // The levels must move with their runs, or the next lower level would be matched against
        // the wrong ones.
        std::reverse(runLevels.begin() + static_cast<std::ptrdiff_t>(i),
                     runLevels.begin() + static_cast<std::ptrdiff_t>(j));
        i = j;
      }
    }
    return runs;
  }

  [[nodiscard]] std::string utf8(size_t start, size_t end) const {
    std::string out;
    for (size_t i = start; i < end; ++i) appendUtf8(out, text_[i]);
    return out;
  }

  void prepareFont(const Run& run) const {
    bool arabic = false;
    for (size_t i = run.start; i < run.end && !arabic; ++i) arabic = isArabic(text_[i]);
    // Direction and script are settings of the cached font, shared by its users, so this must run
    // just before each run is sized or drawn.
    TTF_SetFontDirection(font_, run.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font_, arabic || run.rightToLeft ? "Arab" : "Latn");
  }

  [[nodiscard]] int measure(size_t start, size_t end) const {
    int width = 0;
    // The width is the sum of the runs, as in render, which advances by the same sizes. A run that
    // cannot be sized adds nothing.
    for (const Run& run : visualRuns(start, end)) {
      prepareFont(run);
      int w = 0;
      int h = 0;
      if (TTF_SizeUTF8(font_, utf8(run.start, run.end).c_str(), &w, &h) == 0) width += w;
    }
    return width;
  }

 private:
  std::vector<FriBidiChar> text_;
  std::vector<FriBidiLevel> levels_;
  TTF_Font* font_;
};

// Borrows its paragraph, which must stay at the same address for as long as the line is used.
struct Line {
  const Paragraph* paragraph;
  size_t start;
  size_t end;
  int width;
};

bool isSpace(FriBidiChar c) { return c == ' ' || c == '\t' || c == 0x00A0; }

// Greedy breaking at spaces; trailing spaces never count towards a line.
void breakParagraph(const Paragraph& p, int maxWidth, std::vector<Line>& lines) {
  size_t n = p.size();
  // Without a box width, or with no text, the paragraph is one line. A blank paragraph still adds
  // an empty line and so keeps its height.
  if (n == 0 || maxWidth <= 0) {
    size_t end = n;
    while (end > 0 && isSpace(p.at(end - 1))) --end;
    lines.push_back({&p, 0, end, p.measure(0, end)});
    return;
  }
  size_t start = 0;
  while (start < n) {
    size_t lineEnd = start;  // end of the last word that fits
    int lineWidth = 0;
    size_t i = start;
    while (i < n) {
      // The next word is taken together with the spaces before it, so the spaces count only if the
      // word fits.
      size_t wordEnd = i;
      while (wordEnd < n && isSpace(p.at(wordEnd))) ++wordEnd;
      while (wordEnd < n && !isSpace(p.at(wordEnd))) ++wordEnd;
      // Measured afresh from the line's start, because shaping and run order can make the whole
      // differ from the sum of its words. In a box of 100, with "aaa" at 40, "aaa bbb" at 90 and
      // all three words at 140, the line ends after "bbb" with width 90.
      int width = p.measure(start, wordEnd);
      if (width > maxWidth && lineEnd > start) break;
      if (width > maxWidth) {
        // A single word wider than the box: as many letters as fit, at least one.
        size_t cut = start + 1;
        while (cut < wordEnd && p.measure(start, cut + 1) <= maxWidth) ++cut;
        // At least one letter is taken even if it is too wide; otherwise start would not move and
        // the outer loop would never end.
        lineEnd = cut;
        lineWidth = p.measure(start, cut);
        i = cut;
        break;
      }
      lineEnd = wordEnd;
      lineWidth = width;
      i = wordEnd;
    }
    lines.push_back({&p, start, lineEnd, lineWidth});
    // Spaces at the break belong to neither line. If nothing but spaces is left, start reaches the
    // end and no empty line follows.
    start = lineEnd;
    while (start < n && isSpace(p.at(start))) ++start;
  }
}

void blitAlpha(Image& target, SDL_Surface* glyphs, int x, int y) {
  // Blended glyphs come as 32-bit pixels with alpha: read it in place rather
  // than convert a copy of every run (one buffer less per run, per label).
  SDL_Surface* source = glyphs;
  SDL_Surface* converted = nullptr;
  if (glyphs->format->BytesPerPixel != 4 || glyphs->format->Amask == 0) {
    converted = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    // Without a converted copy this run is left out of the picture.
    if (!converted) return;
    source = converted;
  }
  // Taken from the surface actually read, so the alpha is found wherever its format puts it.
  const uint32_t mask = source->format->Amask;
  const int shift = source->format->Ashift;
  SDL_LockSurface(source);
  for (int row = 0; row < source->h; ++row) {
    int ty = y + row;
    // Text may start above or left of the picture or run past it, since a fixed box can be smaller
    // than its text; what lies outside is cut off here.
    if (ty < 0 || ty >= target.getHeight()) continue;
    const auto* src = static_cast<const uint8_t*>(source->pixels) +
                      static_cast<size_t>(row) * static_cast<size_t>(source->pitch);
    for (int col = 0; col < source->w; ++col) {
      int tx = x + col;
      if (tx < 0 || tx >= target.getWidth()) continue;
      uint32_t pixel = 0;
      std::memcpy(&pixel, src + static_cast<size_t>(col) * 4, sizeof pixel);
      const auto alpha = static_cast<uint8_t>((pixel & mask) >> shift);
      if (alpha == 0) continue;
      uint8_t* dst =
          target.data() +
          (static_cast<size_t>(ty) * static_cast<size_t>(target.getWidth()) + static_cast<size_t>(tx)) * 4;
      // Only alpha is written, so the target's colour stays. Where glyphs overlap, the stronger
      // coverage wins, and a faint edge does not thin out a neighbour drawn before it.
      dst[3] = std::max(dst[3], alpha);
    }
  }
  SDL_UnlockSurface(source);
  if (converted) SDL_FreeSurface(converted);
}

}  // namespace

std::vector<TextRun> TextRenderer::visualRuns(const std::string& utf8) {
  // No font is needed, as ordering runs and turning them back to UTF-8 does not touch it. The text
  // is taken as one paragraph, newlines included.
  Paragraph paragraph(decodeUtf8(utf8), nullptr);
  std::vector<TextRun> runs;
  for (const Run& run : paragraph.visualRuns(0, paragraph.size())) {
    runs.push_back({paragraph.utf8(run.start, run.end), run.rightToLeft});
  }
  return runs;
}

std::string TextRenderer::fallbackFontPath() {
  for (const char* path : kFallbackFonts) {
    if (fileExists(path)) return path;
  }
  // Empty when none of the listed fonts is installed; callers then have no font to draw with.
  return {};
}

std::string TextRenderer::resolveFont(const std::string& fontName) {
  FontCacheState& s = state();
  if (auto it = s.resolved.find(fontName); it != s.resolved.end()) return it->second;
  std::string path;
  // A full path is checked on disk and skips the search paths and the font map.
  if (!fontName.empty() && fontName.front() == '/') {
    if (fileExists(fontName)) path = fontName;
  } else if (!fontName.empty()) {
    FileUtils& files = *FileUtils::getInstance();
    path = files.fullPathForFilename(fontName);
    if (path.empty() && fontName.find('.') == std::string::npos)
      path = files.fullPathForFilename(fontName + ".ttf");
    // The map comes after the search paths, so a file that has the requested name itself wins over
    // a mapping. It is read on the first miss and kept.
    if (path.empty()) {
      if (!s.fontMapRead) {
        s.fontMap = readFontMap();
        s.fontMapRead = true;
      }
      if (auto mapped = s.fontMap.find(fontName); mapped != s.fontMap.end()) {
        path = files.fullPathForFilename(mapped->second);
      }
    }
  }
  if (path.empty()) {
    path = fallbackFontPath();
    // An empty name asks for the system font, so it is not reported.
    if (!fontName.empty() && s.reported.insert(fontName).second) {
      log("TextRenderer: font %s not found; using %s", fontName.c_str(),
          path.empty() ? "nothing" : path.c_str());
    }
  }
  // Misses are remembered as well: a font file that appears later is used only after purgeFonts.
  s.resolved[fontName] = path;
  return path;
}

void TextRenderer::purgeFonts() {
  FontCacheState& s = state();
  // Lets a holder of something made with the old fonts notice the purge by comparing
  // fontGeneration() with the value it saw before.
  ++s.generation;
  // The fonts close before their bytes are freed, as they read from them. Each TTF_Font pointer
  // obtained earlier is invalid from here on. SDL_ttf stays started, and messages already logged
  // are not repeated.
  for (auto& [key, font] : s.fonts) {
    if (font) TTF_CloseFont(font);
  }
  s.fonts.clear();
  for (auto& [path, file] : s.files) SDL_free(file.bytes);
  s.files.clear();
  s.resolved.clear();
  s.fontMap.clear();
  s.fontMapRead = false;
}

uint64_t TextRenderer::fontGeneration() { return state().generation; }

namespace {

// The font a style draws with (or is measured with): its own, else the system font.
TTF_Font* fontFor(const TextStyle& style) {
  if (style.pixelSize <= 0) return nullptr;
  std::string path = TextRenderer::resolveFont(style.fontName);
  if (path.empty()) return nullptr;
  // The cap holds for measuring and drawing alike, since both get their font here: a size of 1200
  // is laid out and drawn at 1000.
  const int pixelSize = std::min(style.pixelSize, 1000);
  TTF_Font* font = openFont(path, pixelSize);
  if (!font) {
    // A font file that is empty, cut short or not a font at all is treated as
    // a missing one: the text shows in the system font rather than not at all.
    const std::string fallback = TextRenderer::fallbackFontPath();
    // Skipped when the system font is the very file that just failed.
    if (!fallback.empty() && fallback != path) font = openFont(fallback, pixelSize);
  }
  return font;
}

// The lines of a text and the picture's size, shared by drawing and measuring
// so that a measured size is always the drawn one.
struct Layout {
  std::vector<Paragraph> paragraphs;  // reserved up front: the lines point into it
  std::vector<Line> lines;
  int lineSkip = 0;
  int textHeight = 0;
  int width = 0;
  int height = 0;
};

// The font laid out with, or none (and nothing laid out) when no font opens.
TTF_Font* layOut(const std::string& utf8, const TextStyle& style, Layout& layout) {
  // Empty text gets no font, so the layout keeps its zero size.
  TTF_Font* font = utf8.empty() ? nullptr : fontFor(style);
  if (!font) return nullptr;
  std::vector<FriBidiChar> all = decodeUtf8(utf8);
  // Two newlines make three paragraphs. Lines keep pointers to the paragraphs, so the vector must
  // not grow beyond this reserve once lines exist.
  layout.paragraphs.reserve(static_cast<size_t>(std::count(all.begin(), all.end(), FriBidiChar{'\n'})) + 1);
  std::vector<FriBidiChar> current;
  for (FriBidiChar c : all) {
    // Dropping carriage returns makes CR LF text break just as LF text does.
    if (c == '\r') continue;
    if (c == '\n') {
      layout.paragraphs.emplace_back(std::move(current), font);
      // The vector was moved from, so it is cleared to a known empty state before it is filled
      // again.
      current.clear();
      continue;
    }
    current.push_back(c == '\t' ? FriBidiChar{' '} : c);
  }
  // Added even when empty, and each paragraph yields at least one line, so the line count below is
  // never 0 when 1 is taken from it.
  layout.paragraphs.emplace_back(std::move(current), font);

  for (const Paragraph& p : layout.paragraphs) breakParagraph(p, style.boxWidth, layout.lines);

  layout.lineSkip = TTF_FontLineSkip(font);
  // The last line counts its full height and the others the skip: three lines with skip 20 and
  // height 24 take 2 * 20 + 24 = 64.
  layout.textHeight = layout.lineSkip * static_cast<int>(layout.lines.size() - 1) + TTF_FontHeight(font);
  int textWidth = 0;
  for (const Line& line : layout.lines) textWidth = std::max(textWidth, line.width);
  // A set box decides the picture's size even if the text is larger or smaller than it.
  layout.width = style.boxWidth > 0 ? style.boxWidth : textWidth;
  layout.height = style.boxHeight > 0 ? style.boxHeight : layout.textHeight;
  // One empty side empties both, so text of bare newlines without a box measures 0 by 0.
  if (layout.width <= 0 || layout.height <= 0) layout.width = layout.height = 0;
  return font;
}

}  // namespace

TextSize TextRenderer::measure(const std::string& utf8, const TextStyle& style) {
  Layout layout;
  (void)layOut(utf8, style, layout);
  // If no font opened, the untouched layout answers 0 by 0.
  return {layout.width, layout.height};
}

Image TextRenderer::render(const std::string& utf8, const TextStyle& style) {
  Layout layout;
  TTF_Font* font = layOut(utf8, style, layout);
  const int width = layout.width;
  const int height = layout.height;
  if (!font || width <= 0 || height <= 0) return {};

  // The picture starts out white and fully transparent because blitAlpha raises alpha and leaves
  // the colour alone.
  Image image = Image::recycled(width, height, Color4B{255, 255, 255, 0});
  int top = 0;
  // Text of height 64 starts at 18 in a box of 100. In a box of 50 it starts at -7, and top and
  // bottom are cut off evenly.
  if (style.vertical == TextVAlignment::Center) top = (height - layout.textHeight) / 2;
  if (style.vertical == TextVAlignment::Bottom) top = height - layout.textHeight;
  int y = top;
  for (const Line& line : layout.lines) {
    int x = 0;
    if (style.horizontal == TextHAlignment::Center) x = (width - line.width) / 2;
    if (style.horizontal == TextHAlignment::Right) x = width - line.width;
    // The runs come in visual order, so x only has to move right, whatever direction a run reads
    // in.
    for (const Run& run : line.paragraph->visualRuns(line.start, line.end)) {
      // Needed again here, as the font still carries the settings of the last run measured.
      line.paragraph->prepareFont(run);
      std::string text = line.paragraph->utf8(run.start, run.end);
      int advance = 0;
      int unused = 0;
      TTF_SizeUTF8(font, text.c_str(), &advance, &unused);
      // If a run cannot be drawn it is skipped, but its advance still counts, so the runs after it
      // keep their places.
      if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})) {
        blitAlpha(image, glyphs, x, y);
        SDL_FreeSurface(glyphs);
      }
      x += advance;  // spaces alone draw nothing but still take room
    }
    y += layout.lineSkip;
  }
  return image;
}

}  // namespace qw
