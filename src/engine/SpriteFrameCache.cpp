/*
 * Turns sprite-sheet property lists into named SpriteFrame objects and hands them out by name.
 * Loading by file finds the sheet's image through TextureCache and passes the dictionary to
 * addSpriteFramesWithDictionary, which also serves sheets given as text or as a ready dictionary.
 * That method reads each entry by the sheet's format, drops unreadable ones and stores the rest.
 * addSpriteFramesWithFile marks a path as loaded once frames came from it, under a key that joins
 * its relative and full names. The dictionaries of getSheetDictionary are a separate store that
 * the loading calls do not consult.
 */
#include "engine/SpriteFrameCache.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <new>
#include <optional>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PropertyList.h"
#include "engine/TextureCache.h"

namespace qw {

namespace {

// The numbers of a text form such as "{{1,2},{3,4}}", in order; missing ones read as 0.
template <size_t N>
std::array<float, N> numbers(const Value& value) {
  std::array<float, N> out{};
  const std::string& text = value.asString();
  const char* p = text.c_str();
  size_t found = 0;
  while (*p && found < N) {
    if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
      char* end = nullptr;
      float number = std::strtof(p, &end);
      // A lone sign or dot looks like the start of a number, yet strtof takes nothing from it;
      // without this step the loop would stay on it for ever.
      if (end == p) {
        ++p;
        continue;
      }
      out[found++] = number;
      p = end;
    } else {
      ++p;
    }
  }
  return out;
}

Rect rectOf(const Value& value) {
  // "{{2,3},{40,50}}" gives origin (2, 3) and size 40 by 50; braces and commas are merely stepped
  // over.
  auto n = numbers<4>(value);
  return {n[0], n[1], n[2], n[3]};
}
Vec2 pointOf(const Value& value) {
  auto n = numbers<2>(value);
  return {n[0], n[1]};
}
Size sizeOf(const Value& value) {
  auto n = numbers<2>(value);
  return {n[0], n[1]};
}

// Every number of a value given as text ("1 2 3", the packers' form) or as
// an array of numbers; false when something else is in it.
bool numberList(const Value& value, std::vector<float>& out) {
  out.clear();
  if (value.getType() == Value::Type::Vector) {
    for (const Value& item : value.asValueVector()) out.push_back(item.asFloat());
    return true;
  }
  const std::string& text = value.asString();
  const char* p = text.c_str();
  while (*p) {
    if (*p == ' ' || *p == ',' || *p == '\t' || *p == '\n') {
      ++p;
      continue;
    }
    char* end = nullptr;
    const float number = std::strtof(p, &end);
    // Text that is neither a separator nor a number refuses the whole list, since dropping it
    // would shift the pairing of the numbers after it. strtof does accept "nan" and "inf", which
    // is why polygonOf tests its values again.
    if (end == p) return false;
    out.push_back(number);
    p = end;
  }
  return true;
}

// The triangles of a polygon frame, or none (with the reason) when they do
// not fit together: then the frame draws as its rectangle.
std::optional<SpriteFrame::Polygon> polygonOf(const ValueMap& frame, Size original, Size sheet,
                                              const std::string& name) {
  auto found = frame.find("triangles");
  // A frame without triangles is an ordinary one, so no message is logged.
  if (found == frame.end()) return std::nullopt;
  std::vector<float> vertices, texels, indices;
  // Holds the reason for refusing the polygon; once it is set, the loops below stop and the result
  // is dropped.
  const char* fault = nullptr;
  // The caller has checked that the three keys are present before the at() calls here.
  if (!numberList(found->second, indices) || !numberList(frame.at("vertices"), vertices) ||
      !numberList(frame.at("verticesUV"), texels))
    fault = "numbers that do not read";
  else if (vertices.size() % 2 != 0 || vertices.size() != texels.size() || vertices.size() < 6)
    fault = "vertices and texture coordinates that do not pair up";
  else if (indices.empty() || indices.size() % 3 != 0)
    fault = "triangles that are not whole";
  SpriteFrame::Polygon polygon;
  // Eight numbers make four vertices, so an index may run from 0 to 3.
  const size_t count = vertices.size() / 2;
  for (size_t i = 0; !fault && i < count; ++i) {
    const Vec2 v{vertices[2 * i], vertices[2 * i + 1]}, t{texels[2 * i], texels[2 * i + 1]};
    // A pixel of slack: packers round outlines outwards.
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || v.x < -1 || v.y < -1 || v.x > original.width + 1 ||
        v.y > original.height + 1)
      fault = "a vertex outside the picture";
    else if (!std::isfinite(t.x) || !std::isfinite(t.y) || t.x < -1 || t.y < -1 || t.x > sheet.width + 1 ||
             t.y > sheet.height + 1)
      fault = "a texture coordinate outside the sheet";
    // A vertex just found faulty is still added, but the loop then ends and the polygon is
    // discarded.
    polygon.vertices.push_back(v);
    polygon.texels.push_back(t);
  }
  for (float index : indices) {
    if (fault) break;
    // A NaN gets past the first two comparisons and is caught by the last, because it is unequal
    // even to itself.
    if (index < 0 || index >= static_cast<float>(count) || index != std::floor(index))
      fault = "a triangle naming a vertex that does not exist";
    else
      polygon.indices.push_back(static_cast<uint16_t>(index));
  }
  if (fault) {
    log("SpriteFrameCache: frame %s has a polygon with %s; it is drawn as its rectangle", name.c_str(),
        fault);
    return std::nullopt;
  }
  return polygon;
}

std::string directoryOf(const std::string& path) {
  // The slash is kept so that a file name can be appended directly: "ui/menu.plist" gives "ui/",
  // and a bare name gives an empty string.
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Keys listed here stay out of a frame's user info. "anchor" and the polygon keys are not listed,
// so they end up in the user info even where format 3 also acts on them.
const std::unordered_set<std::string>& standardKeys(int format) {
  static const std::unordered_set<std::string> format0{
      "x", "y", "width", "height", "offsetX", "offsetY", "originalWidth", "originalHeight"};
  static const std::unordered_set<std::string> format12{"frame", "offset", "rotated", "sourceColorRect",
                                                        "sourceSize"};
  static const std::unordered_set<std::string> format3{"textureRect",      "textureRotated", "spriteOffset",
                                                       "spriteSourceSize", "spriteSize",     "spriteTrimmed",
                                                       "aliases"};
  if (format == 0) return format0;
  if (format == 3) return format3;
  return format12;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
  static SpriteFrameCache cache;
  return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
  // An empty texture path tells the other overload to find the image from the list itself.
  return addSpriteFramesWithFile(plistPath, std::string());
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath,
                                               const std::string& texturePath) try {
  // Tested before texturePath is looked at: a second call naming another image returns true and
  // leaves the frames on the first one.
  if (isSpriteFramesWithFileLoaded(plistPath)) return true;
  std::string content = FileUtils::getInstance()->getStringFromFile(plistPath);
  if (content.empty()) {
    log("SpriteFrameCache: cannot read %s", plistPath.c_str());
    return false;
  }
  ValueMap dictionary = PropertyList::readDictionaryFromBuffer(content, plistPath);
  if (!dictionary.contains("frames")) {
    log("SpriteFrameCache: %s has no frames", plistPath.c_str());
    return false;
  }
  std::string imagePath = texturePath;
  if (imagePath.empty()) {
    const std::string& named = dictionary["metadata"].asValueMap()["textureFileName"].asString();
    if (!named.empty()) {
      // The named image is looked for beside the list: "ui/menu.plist" naming "menu.webp" gives
      // "ui/menu.webp".
      imagePath = directoryOf(plistPath) + named;
    } else {
      size_t dot = plistPath.find_last_of('.');
      // Without a named image, "ui/menu.plist" leads to "ui/menu.png".
      imagePath = (dot == std::string::npos ? plistPath : plistPath.substr(0, dot)) + ".png";
    }
  }
  Texture* texture = TextureCache::getInstance().addImage(imagePath);
  if (!texture) {
    log("SpriteFrameCache: %s: texture %s not found", plistPath.c_str(), imagePath.c_str());
    return false;
  }
  if (!addSpriteFramesWithDictionary(dictionary, texture)) return false;
  // Marked only after success, so that a sheet whose list or image could not be read is tried
  // again on the next call.
  markSpriteFramesWithFileLoaded(plistPath);
  return true;
} catch (const std::bad_alloc&) {
  // Frames stored before memory ran out stay in the cache, but the sheet is left unmarked, so a
  // later call reads it again.
  log("SpriteFrameCache: %s: out of memory while loading", plistPath.c_str());
  return false;
}

bool SpriteFrameCache::addSpriteFramesWithFileContent(const std::string& plistContent, Texture* texture) {
  if (!texture) return false;
  return addSpriteFramesWithDictionary(PropertyList::readDictionaryFromBuffer(plistContent, "sprite sheet"),
                                       texture);
}

bool SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture* texture) {
  if (!texture) return false;
  const ValueMap& frames = dictionary["frames"].asValueMap();
  int format = dictionary["metadata"].asValueMap()["format"].asInt();
  // Checked before the loop, so an unsupported sheet adds nothing at all.
  if (format < 0 || format > 3) {
    log("SpriteFrameCache: sheet format %d is not supported", format);
    return false;
  }
  size_t added = 0;
  for (const auto& [name, entry] : frames) {
    const ValueMap& frame = entry.asValueMap();
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size original;
    if (format == 0) {
      rect = {frame["x"].asFloat(), frame["y"].asFloat(), frame["width"].asFloat(),
              frame["height"].asFloat()};
      offset = {frame["offsetX"].asFloat(), frame["offsetY"].asFloat()};
      // The sign of an untrimmed size is dropped: -64 counts as 64.
      original = {std::abs(frame["originalWidth"].asFloat()), std::abs(frame["originalHeight"].asFloat())};
    } else if (format == 3) {
      Size size = sizeOf(frame["spriteSize"]);
      Rect textureRect = rectOf(frame["textureRect"]);
      // "spriteSize" wins when it has a width; otherwise the size inside "textureRect" is used.
      rect = {textureRect.origin, size.width > 0.0f ? size : textureRect.size};
      rotated = frame["textureRotated"].asBool();
      offset = pointOf(frame["spriteOffset"]);
      original = sizeOf(frame["spriteSourceSize"]);
    } else {
      rect = rectOf(frame["frame"]);
      // The key counts in format 2 alone; a format 1 sheet that carries it is still read as
      // unrotated.
      rotated = format == 2 && frame["rotated"].asBool();
      offset = pointOf(frame["offset"]);
      original = sizeOf(frame["sourceSize"]);
    }
    bool finite = std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) &&
                  std::isfinite(rect.size.width) && std::isfinite(rect.size.height) &&
                  std::isfinite(offset.x) && std::isfinite(offset.y) && std::isfinite(original.width) &&
                  std::isfinite(original.height);
    if (!finite || rect.size.width <= 0.0f || rect.size.height <= 0.0f) {
      log("SpriteFrameCache: frame %s has an empty or unreadable rectangle", name.c_str());
      // One bad entry costs only itself; the rest of the sheet is still read.
      continue;
    }
    // Without a usable untrimmed size the frame counts as untrimmed. One side at zero or below
    // replaces both, so the pair stays consistent.
    if (original.width <= 0.0f || original.height <= 0.0f) original = rect.size;
    SpriteFrame* spriteFrame = SpriteFrame::create(texture, rect, rotated, offset, original);
    const auto& known = standardKeys(format);
    ValueMap extra;
    for (const auto& [key, value] : frame) {
      if (!known.count(key.str())) extra.insert_or_assign(key, value);
    }
    spriteFrame->setUserInfo(std::move(extra));
    if (format == 3) {
      auto anchor = frame.find("anchor");
      if (anchor != frame.end()) {
        const Vec2 point = pointOf(anchor->second);
        // An anchor that is not finite is ignored, leaving the frame without one of its own.
        if (std::isfinite(point.x) && std::isfinite(point.y)) spriteFrame->setAnchorPoint(point);
      }
      if (frame.count("triangles") && frame.count("vertices") && frame.count("verticesUV"))
        spriteFrame->setPolygon(polygonOf(
            frame, original,
            Size{static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh())},
            name.str()));
    }
    frames_[name.str()] = spriteFrame;
    ++added;
    if (format == 3) {
      // Aliases share the one frame object, so a change made through one name shows under the
      // others. They do not count towards the number added.
      for (const Value& alias : frame["aliases"].asValueVector()) {
        if (!alias.asString().empty()) frames_[alias.asString()] = spriteFrame;
      }
    }
  }
  // An empty sheet, or one whose entries were dropped one after another, reports failure and so is
  // not marked as loaded.
  return added > 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (frame) frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
  auto it = frames_.find(name);
  return it == frames_.end() ? nullptr : it->second.get();
}

std::string SpriteFrameCache::loadedKey(const std::string& plistPath) {
  // A full path (a level's resolved sheet) is its own key; asking the search
  // paths about one would be refused.
  if (plistPath.empty() || plistPath.front() == '/') return plistPath;
  std::string full = FileUtils::getInstance()->fullPathForFilename(plistPath);
  // A name that resolves to nothing is its own key, so marking and testing it still agree.
  return full.empty() ? plistPath : full;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plistPath) const {
  return loadedFiles_.count(loadedKey(plistPath)) > 0;
}

// The sheet stays marked as loaded, so loading its file again does not bring the frame back; add
// it by addSpriteFrame or from a dictionary.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

std::shared_ptr<const ValueMap> SpriteFrameCache::getSheetDictionary(const std::string& fullPath) {
  if (auto it = sheetDictionaries_.find(fullPath); it != sheetDictionaries_.end()) return it->second;
  if (fullPath.empty()) return nullptr;
  Value root = PropertyList::read(FileUtils::getInstance()->getStringFromFile(fullPath), fullPath);
  ValueMap* map = root.getValueMapIfAny();
  if (!map) return nullptr;
  // The map is moved out of the parsed value rather than copied. It is const from here on because
  // callers share the same object.
  auto shared = std::make_shared<const ValueMap>(std::move(*map));
  sheetDictionaries_.emplace(fullPath, shared);
  return shared;
}

void SpriteFrameCache::removeSpriteFrames() {
  // The marks must go together with the frames: a mark left behind would make the next load return
  // true with no frames in the cache. A dictionary already handed out lives on through its shared
  // pointer.
  frames_.clear();
  loadedFiles_.clear();
  sheetDictionaries_.clear();
}

}  // namespace qw
