/*
 * Reads the text of a texture atlas line by line and builds pages and regions with ready texture
 * coordinates. Atlas::load finds the file and hands its text to Atlas::parse, which runs one
 * Parser over it and then indexes the regions by name. The Parser holds one open region at a time:
 * a line without a colon closes it and opens the next page or region, and lines with a colon fill
 * what is open. Checks that need several fields wait until the region closes, since its fields may
 * come in any order. The first failure is logged and ends the whole parse.
 */
#include "skeleton/Atlas.h"

#include <charconv>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace qw::skel {
namespace {

// Only narrows the view, so the result still points into the caller's text. Dropping '\r' lets
// files with CRLF line ends parse like those with plain newlines.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// "a, b, c" into at most four trimmed parts; answers how many there were.
size_t splitValues(std::string_view s, std::string_view (&out)[4]) {
  // The count is never 0, since even empty text yields one empty part. "1, 2, 3, 4, 5" fills out
  // with the first four and answers 5.
  size_t count = 0;
  while (count < 4) {
    size_t comma = s.find(',');
    out[count++] = trim(s.substr(0, comma));
    if (comma == std::string_view::npos) return count;
    s.remove_prefix(comma + 1);
  }
  return count + 1;  // more than four: the caller reports it
}

// from_chars stops at the first character it cannot use, so the ptr == end test is what rejects
// "12px" or "1.5". Empty text fails through ec.
bool toInt(std::string_view s, int& out) {
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Packers keep pixel sizes far below this; larger values are corrupt input and
// would overflow the sums below.
constexpr int kMaxPixels = 1 << 16;

// Serves one parse. It keeps the source as a view and the folder as a reference, so both must
// outlive it.
class Parser {
 public:
  Parser(std::string_view source, const std::string& folder) : source_(source), folder_(folder) {}

  bool run(std::string_view text, std::vector<AtlasPage>& pages, std::vector<AtlasRegion>& regions) {
    bool afterBlank = true;
    while (!text.empty()) {
      ++lineNumber_;
      size_t newline = text.find('\n');
      std::string_view line = trim(text.substr(0, newline));
      // The last line may lack a newline; the whole rest is then consumed, which ends the loop.
      text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
      if (line.empty()) {
        afterBlank = true;
        continue;
      }
      size_t colon = line.find(':');
      if (colon == std::string_view::npos) {
        // A name line ends the region before it. With "a.png", "size: 64, 32", "hero", "xy: 2, 2",
        // "foot", the line "foot" closes hero and opens the next region on page 0.
        if (!finishRegion(pages, regions)) return false;
        // A blank line marks the next name as a page. The empty() test covers a first page name
        // that follows header lines with no blank between.
        if (afterBlank || pages.empty()) {
          AtlasPage page;
          page.name = std::string(line);
          page.imagePath = folder_.empty() ? page.name : folder_ + "/" + page.name;
          pages.push_back(std::move(page));
        } else {
          region_ = AtlasRegion{};
          region_.name = std::string(line);
          region_.page = static_cast<int>(pages.size()) - 1;
          inRegion_ = true;
        }
        afterBlank = false;
        continue;
      }
      afterBlank = false;
      std::string_view key = trim(line.substr(0, colon));
      std::string_view values[4];
      size_t count = splitValues(line.substr(colon + 1), values);
      if (count > 4) return fail("too many values for '" + std::string(key) + "'");
      if (pages.empty()) continue;  // header lines of the newer form
      // Once a region is open, fields go to it until the next name line, so a page's own fields
      // have to stand before its regions.
      bool ok = inRegion_ ? regionField(key, values, count) : pageField(pages.back(), key, values, count);
      if (!ok) return false;
    }
    // No name line follows the last region, so it is closed here.
    return finishRegion(pages, regions);
  }

 private:
  bool fail(const std::string& what) {
    qw::log("Atlas %.*s: line %d: %s", static_cast<int>(source_.size()), source_.data(), lineNumber_,
            what.c_str());
    return false;
  }

  // On failure out may be only partly filled, so callers return without reading it. Negative
  // numbers pass because offsets may be negative; finishRegion rejects them for positions and
  // sizes.
  bool ints(std::string_view key, std::string_view (&values)[4], size_t count, size_t want, int* out) {
    if (count != want) return fail("'" + std::string(key) + "' needs " + std::to_string(want) + " values");
    for (size_t i = 0; i < want; ++i) {
      if (!toInt(values[i], out[i]) || out[i] < -kMaxPixels || out[i] > kMaxPixels)
        return fail("'" + std::string(key) + "' has a bad number '" + std::string(values[i]) + "'");
    }
    return true;
  }

  bool pageField(AtlasPage& page, std::string_view key, std::string_view (&values)[4], size_t count) {
    if (key == "size") {
      int size[2];
      if (!ints(key, values, count, 2, size)) return false;
      if (size[0] <= 0 || size[1] <= 0) return fail("page '" + page.name + "' has an empty size");
      page.width = size[0];
      page.height = size[1];
    } else if (key == "filter") {
      // Only the first value decides: "Nearest, Linear" turns linear filtering off.
      page.linearFilter = values[0] != "Nearest";
    } else if (key == "repeat") {
      // Searches for letters, so "xy" sets both flags and "none" sets neither.
      page.repeatX = values[0].find('x') != std::string_view::npos;
      page.repeatY = values[0].find('y') != std::string_view::npos;
    } else if (key == "pma") {
      page.premultipliedAlpha = values[0] == "true";
    }
    return true;  // "format" and unknown keys change nothing we draw
  }

  bool regionField(std::string_view key, std::string_view (&values)[4], size_t count) {
    int n[4];
    if (key == "rotate") {
      if (values[0] == "true" || values[0] == "90")
        region_.degrees = 90;
      else if (values[0] == "false" || values[0] == "0")
        region_.degrees = 0;
      else
        return fail("region '" + region_.name + "' has an unsupported rotation '" + std::string(values[0]) +
                    "'");
    } else if (key == "xy") {
      if (!ints(key, values, count, 2, n)) return false;
      region_.x = n[0];
      region_.y = n[1];
    } else if (key == "size") {
      if (!ints(key, values, count, 2, n)) return false;
      region_.width = n[0];
      region_.height = n[1];
    } else if (key == "bounds") {
      if (!ints(key, values, count, 4, n)) return false;
      region_.x = n[0];
      region_.y = n[1];
      region_.width = n[2];
      region_.height = n[3];
    } else if (key == "orig") {
      if (!ints(key, values, count, 2, n)) return false;
      region_.originalWidth = n[0];
      region_.originalHeight = n[1];
    } else if (key == "offset") {
      if (!ints(key, values, count, 2, n)) return false;
      region_.offsetX = static_cast<float>(n[0]);
      region_.offsetY = static_cast<float>(n[1]);
    } else if (key == "offsets") {
      if (!ints(key, values, count, 4, n)) return false;
      region_.offsetX = static_cast<float>(n[0]);
      region_.offsetY = static_cast<float>(n[1]);
      region_.originalWidth = n[2];
      region_.originalHeight = n[3];
    } else if (key == "index") {
      if (!ints(key, values, count, 1, n)) return false;
      region_.index = n[0];
    }
    return true;  // "split", "pad" and unknown keys are not drawn
  }

  // Checks the open region, derives its texture coordinates and appends it; does nothing when no
  // region is open. It runs on the next name line or at the end of the text, so a failure here
  // logs that line's number, not the region's own.
  bool finishRegion(const std::vector<AtlasPage>& pages, std::vector<AtlasRegion>& regions) {
    if (!inRegion_) return true;
    inRegion_ = false;
    AtlasRegion& r = region_;
    const AtlasPage& page = pages[static_cast<size_t>(r.page)];
    if (page.width <= 0 || page.height <= 0) return fail("page '" + page.name + "' has no size");
    if (r.width <= 0 || r.height <= 0) return fail("region '" + r.name + "' has no size");
    // Both zero means the region was not trimmed and gives no original size. A single zero is not
    // filled in and fails the next check.
    if (r.originalWidth == 0 && r.originalHeight == 0) {
      r.originalWidth = r.width;
      r.originalHeight = r.height;
    }
    if (r.originalWidth <= 0 || r.originalHeight <= 0)
      return fail("region '" + r.name + "' has a bad original size");
    // With width 16, height 8, rotated, at (8, 4) on a 64 x 32 page, the packed area is 8 x 16: u
    // = 8/64 = 0.125, u2 = 16/64 = 0.25, v = 4/32 = 0.125, v2 = 20/32 = 0.625.
    const int packedWidth = r.degrees == 90 ? r.height : r.width;
    const int packedHeight = r.degrees == 90 ? r.width : r.height;
    if (r.x < 0 || r.y < 0 || r.x + packedWidth > page.width || r.y + packedHeight > page.height)
      return fail("region '" + r.name + "' lies outside its page");
    const float w = static_cast<float>(page.width);
    const float h = static_cast<float>(page.height);
    r.u = static_cast<float>(r.x) / w;
    r.v = static_cast<float>(r.y) / h;
    r.u2 = static_cast<float>(r.x + packedWidth) / w;
    r.v2 = static_cast<float>(r.y + packedHeight) / h;
    // Leaves region_ moved from; run() assigns a fresh AtlasRegion before it sets inRegion_ again.
    regions.push_back(std::move(r));
    return true;
  }

  std::string_view source_;
  const std::string& folder_;
  int lineNumber_ = 0;
  AtlasRegion region_;
  bool inRegion_ = false;
};

}  // namespace

std::optional<Atlas> Atlas::parse(std::string_view text, const std::string& folder,
                                  std::string_view sourceName) {
  Atlas atlas;
  Parser parser(sourceName, folder);
  if (!parser.run(text, atlas.pages_, atlas.regions_)) return std::nullopt;
  if (atlas.pages_.empty()) {
    qw::log("Atlas %.*s: no pages", static_cast<int>(sourceName.size()), sourceName.data());
    return std::nullopt;
  }
  // try_emplace keeps the entry already there, so of two regions with one name the first is found.
  // Indices, unlike pointers, stay right when the atlas is copied.
  for (size_t i = 0; i < atlas.regions_.size(); ++i) atlas.byName_.try_emplace(atlas.regions_[i].name, i);
  return atlas;
}

std::optional<Atlas> Atlas::load(const std::string& path) {
  FileUtils* files = FileUtils::getInstance();
  // A path starting with '/' is taken as it is; others go through the engine's lookup.
  std::string fullPath = !path.empty() && path.front() == '/' ? path : files->fullPathForFilename(path);
  if (fullPath.empty() || !files->isFileExist(fullPath)) {
    qw::log("Atlas %s: file not found", path.c_str());
    return std::nullopt;
  }
  std::string text = files->getStringFromFile(fullPath);
  if (text.empty()) {
    qw::log("Atlas %s: file is empty or unreadable", path.c_str());
    return std::nullopt;
  }
  size_t slash = fullPath.rfind('/');
  // "/data/ui/hero.atlas" gives "/data/ui", so page images are looked for beside the atlas file.
  std::string folder = slash == std::string::npos ? std::string() : fullPath.substr(0, slash);
  return parse(text, folder, path);
}

const AtlasRegion* Atlas::findRegion(std::string_view name) const {
  // The map is keyed by std::string, so the view is copied for the lookup. The pointer returned
  // goes into regions_ and must not outlive the atlas.
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : &regions_[it->second];
}

}  // namespace qw::skel
