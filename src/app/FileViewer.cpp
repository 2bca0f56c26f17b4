/*
 * Turns one file path into either a scene to show or text on standard output, choosing by the
 * lower-cased extension and, for a property list, by its content. Control enters twice: runGame
 * first asks printIfNothingToShow, which can end the run before a window exists, then
 * openFileViewer, which reads the file afresh and builds the scene. Both paths share the engine's
 * search path list, because nameInOwnFolder must put the file's folder there before a loader can
 * find the file by its bare name. Failures travel back as text in ViewResult::error with a null
 * scene.
 */
#include "app/FileViewer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/LevelViewer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/PropertyList.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "skeleton/SkeletonAnimation.h"

namespace quizway {

namespace {

// The same 450 by 800 as kScreenWidth and kScreenHeight in GameMain.cpp, the size of a headless
// frame; change them together.
constexpr float kWidth = 450.0f, kHeight = 800.0f;  // the viewer draws one pixel per point
constexpr qw::Color4B kBackground{58, 60, 66, 255};
constexpr const char* kLabelFont = "TitilliumWeb-Black.ttf";  // the game's, through the assets' font map

// Only the last suffix counts: "a.b.PLIST" gives ".plist", and a name without a dot gives an empty
// string. The lambda takes unsigned char because std::tolower is undefined for negative values,
// which bytes above 127 would be where char is signed.
std::string extensionOf(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

// Files are read through the engine's file lookup, which takes names below
// a search path only: the file's own folder becomes the first one.
std::string nameInOwnFolder(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  // Absolute first, then normalised as text, so "art/../maps/a.plist" yields a folder ending in
  // "/maps/". If the working folder cannot be read, the path is used as given.
  fs::path file = fs::absolute(fs::path(path), error);
  if (error) file = fs::path(path);
  file = file.lexically_normal();
  std::string folder = file.parent_path().string();
  // A file directly under the root has "/" as its parent, which must not get a second slash.
  if (folder.empty() || folder.back() != '/') folder += '/';
  qw::FileUtils::getInstance()->addSearchPath(folder, true);
  return file.filename().string();
}

void jsonString(const std::string& text, std::string& out) {
  out += '"';
  // Unsigned matters here: with a signed char, the bytes of a UTF-8 letter would be negative, pass
  // the test for control characters below and be escaped. As it is, they are copied unchanged.
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          // Backslash, "u", four digits and the closing null need seven bytes, so eight are
          // enough.
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

// An object or array: "{}" / "[]" when empty, else one entry a line, each
// indented two more than the brackets and written by `entry(i)`.
template <class Entry>
void appendBlock(std::string& out, int indent, const char* brackets, size_t count, Entry entry) {
  // An entry writes neither its padding nor its line end. At indent 0, the items 1 and 2 become
  // "[", "  1,", "  2", "]" on four lines; the last one gets no comma, which JSON forbids.
  if (count == 0) {
    out += brackets;
    return;
  }
  const std::string pad(static_cast<size_t>(indent + 2), ' ');
  out += brackets[0];
  out += '\n';
  for (size_t i = 0; i < count; ++i) {
    out += pad;
    entry(i);
    out += i + 1 < count ? ",\n" : "\n";
  }
  out += std::string(static_cast<size_t>(indent), ' ') + brackets[1];
}

// Appends to the end of out and calls itself with indent + 2, so a nested closing bracket lines up
// with the entry that opened it. The opening bracket is never padded, as it follows a key or
// padding already written.
void appendJson(const qw::Value& value, int indent, std::string& out) {
  switch (value.getType()) {
    case qw::Value::Type::None:
      out += "null";
      return;
    case qw::Value::Type::Boolean:
      out += value.asBool() ? "true" : "false";
      return;
    case qw::Value::Type::Integer:
      out += value.asString();
      return;
    case qw::Value::Type::Real: {
      // NaN fails the finite test as well, so it is also written as a quoted string.
      const double number = value.asDouble();
      if (std::isfinite(number))
        out += value.asString();
      else
        jsonString(value.asString(), out);  // JSON has no infinities
      return;
    }
    case qw::Value::Type::String:
    case qw::Value::Type::Date:
    case qw::Value::Type::Data:
      jsonString(value.asString(), out);
      return;
    case qw::Value::Type::Map: {
      const qw::ValueMap& map = value.asValueMap();
      // Sorting makes the output independent of the map's own order, so two exports can be
      // compared line by line. The vector holds pointers into the map, which stays unchanged
      // meanwhile; the comparison must look through them, or the order would follow addresses.
      std::vector<const qw::ValueKey*> keys;
      for (const auto& [key, item] : map) keys.push_back(&key);
      std::sort(keys.begin(), keys.end(), [](const auto* a, const auto* b) { return *a < *b; });
      appendBlock(out, indent, "{}", keys.size(), [&](size_t i) {
        jsonString(keys[i]->str(), out);
        out += ": ";
        appendJson(map.at(*keys[i]), indent + 2, out);
      });
      return;
    }
    case qw::Value::Type::Vector: {
      const qw::ValueVector& items = value.asValueVector();
      appendBlock(out, indent, "[]", items.size(), [&](size_t i) { appendJson(items[i], indent + 2, out); });
      return;
    }
  }
}

qw::Scene* neutralScene() {
  qw::Director& director = qw::Director::getInstance();
  director.setContentScaleFactor(1.0f);
  director.setDesignResolutionSize(kWidth, kHeight);
  qw::Scene* scene = qw::Scene::create();
  scene->addChild(qw::LayerColor::create(kBackground, kWidth, kHeight), -10);
  return scene;
}

ViewResult viewSheet(const std::string& name, const qw::ValueMap& sheet) {
  ViewResult result;
  qw::SpriteFrameCache& cache = qw::SpriteFrameCache::getInstance();
  // The cache finds the sheet by bare name, so nameInOwnFolder must have run for this file. The
  // sheet argument supplies only the frame names and metadata; the frames drawn come from the
  // cache.
  if (!cache.addSpriteFramesWithFile(name)) {
    result.error = "the sprite sheet " + name + " has no frame that loads";
    return result;
  }
  std::vector<std::string> names;
  for (const auto& [frameName, frame] : sheet.at("frames").asValueMap()) names.push_back(frameName.str());
  std::sort(names.begin(), names.end());
  const qw::ValueMap& metadata = sheet.count("metadata") ? sheet.at("metadata").asValueMap() : qw::ValueMap{};
  const auto meta = [&](const char* key) {
    auto it = metadata.find(key);
    return it == metadata.end() ? std::string() : it->second.asString();
  };
  std::printf("sprite sheet %s: format %s, texture %s, %zu frames\n", name.c_str(),
              meta("format").empty() ? "0" : meta("format").c_str(), meta("textureFileName").c_str(),
              names.size());

  qw::Scene* scene = neutralScene();
  // A near-square grid: 10 frames give ceil(3.16) = 4 columns and (10 + 3) / 4 = 3 rows, hence
  // cells of 112.5 by about 266.7. The lower limits of 1 keep the divisions below valid for an
  // empty list.
  const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(names.size())))));
  const int rows = std::max(1, (static_cast<int>(names.size()) + columns - 1) / columns);
  const float cellWidth = kWidth / static_cast<float>(columns);
  const float cellHeight = kHeight / static_cast<float>(rows);
  const float labelHeight = std::clamp(cellHeight * 0.18f, 6.0f, 14.0f);
  for (size_t i = 0; i < names.size(); ++i) {
    qw::SpriteFrame* frame = cache.getSpriteFrameByName(names[i]);
    // Skipping leaves this cell blank, since the position comes from i and not from a count of
    // sprites drawn.
    if (!frame) continue;
    const float column = static_cast<float>(static_cast<int>(i) % columns);
    const float row = static_cast<float>(static_cast<int>(i) / columns);
    const float centreX = (column + 0.5f) * cellWidth;
    // Rows fill from the top while y grows upwards, so row 1 of 3 starts at 800 - 266.7 = 533.3.
    const float top = kHeight - row * cellHeight;
    const qw::Size size = frame->getOriginalSize();
    std::printf("  %s: %gx%g%s%s\n", names[i].c_str(), static_cast<double>(size.width),
                static_cast<double>(size.height), frame->isRotated() ? ", stored turned" : "",
                frame->getPolygon() ? ", polygon" : "");
    qw::Sprite* sprite = qw::Sprite::createWithSpriteFrame(frame);
    // With those 112.5-wide cells, room is 101.25, so a 200 by 50 frame is scaled to about 0.51.
    // Frames are never enlarged, and the 1.0 among the sizes prevents a division by zero for an
    // empty frame.
    const float room = std::min(cellWidth * 0.9f, cellHeight - labelHeight * 1.6f);
    const float scale = std::min(1.0f, room / std::max({size.width, size.height, 1.0f}));
    sprite->setScale(scale);
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition({centreX, top - (cellHeight - labelHeight * 1.3f) * 0.5f});
    scene->addChild(sprite);
    // Long names shrink to their cell rather than wrap out of it.
    qw::Label* label = qw::Label::createWithTTF(names[i], kLabelFont, labelHeight * 0.8f);
    const float labelWidth = label->getContentSize().width;
    if (labelWidth > cellWidth * 0.96f) label->setScale(cellWidth * 0.96f / labelWidth);
    label->setPosition({centreX, top - cellHeight + labelHeight * 0.6f});
    scene->addChild(label);
  }
  result.scene = scene;
  return result;
}

ViewResult viewSkeleton(const ViewRequest& request, const std::string& name) {
  ViewResult result;
  std::string atlas = request.atlas;
  // Without a requested atlas, "hero.json" looks for "hero.atlas" in the same folder.
  if (atlas.empty()) atlas = std::filesystem::path(request.file).replace_extension(".atlas").string();
  const std::string atlasName = nameInOwnFolder(atlas);
  qw::skel::SkeletonAnimation* node = qw::skel::SkeletonAnimation::createWithJsonFile(name, atlasName, 1.0f);
  if (!node) {
    result.error = "the skeleton " + request.file + " did not load";
    return result;
  }
  const qw::skel::SkeletonData& data = node->getSkeleton().getData();
  std::printf(
      "skeleton %s (%s): %zu bones, %zu slots, %zu region and %zu mesh attachments, %zu IK and %zu "
      "transform constraints\n",
      request.file.c_str(), data.version.empty() ? "no version" : data.version.c_str(), data.bones.size(),
      data.slots.size(), data.attachments.size(), data.meshes.size(), data.ikConstraints.size(),
      data.transformConstraints.size());
  std::string skins, animations;
  for (const qw::skel::Skin& skin : data.skins) skins += (skins.empty() ? "" : ", ") + skin.getName();
  for (const qw::skel::Animation& animation : data.animations)
    animations += (animations.empty() ? "" : ", ") + animation.name;
  std::printf("  skins: %s\n  animations: %s\n", skins.empty() ? "none" : skins.c_str(),
              animations.empty() ? "none" : animations.c_str());
  for (const auto& [what, count] : data.dropped)
    std::printf("  not drawn or applied: %d %s%s\n", count, what.c_str(), count == 1 ? "" : "s");

  // A requested skin that is missing is an error. Without a request, the first skin is put on only
  // if the data has no default one. This comes before the bounds are measured, so the box belongs
  // to the skin being shown.
  if (!request.skin.empty() && !node->setSkin(request.skin)) {
    result.error = "the skeleton has no skin " + request.skin;
    return result;
  }
  if (request.skin.empty() && !data.getDefaultSkin() && !data.skins.empty())
    node->setSkin(data.skins[0].getName());
  const std::string animation = !request.animation.empty()
                                    ? request.animation
                                    : (data.animations.empty() ? "" : data.animations[0].name);
  // Only a named animation can fail here; a skeleton that has none leaves the name empty and is
  // still shown.
  if (!animation.empty() && !node->setAnimation(0, animation, true)) {
    result.error = "the skeleton has no animation " + animation;
    return result;
  }
  // Fit the setup pose's box into the view, feet near the bottom.
  node->update(0.0f);
  // Measured while the node is still unscaled and unmoved, as the sums below assume. A box 300 by
  // 1400 with origin (-100, -50) gives min(1, 1.2, 0.4) = 0.4 and position (205, 140), which puts
  // its centre at x 225 and its lower edge at y 120. An empty box keeps scale 1.
  const qw::Rect bounds = node->getSkeletonBounds();
  const float scale =
      bounds.size.width > 0 && bounds.size.height > 0
          ? std::min({1.0f, kWidth * 0.8f / bounds.size.width, kHeight * 0.7f / bounds.size.height})
          : 1.0f;
  node->setScale(scale);
  node->setPosition({kWidth / 2.0f - (bounds.origin.x + bounds.size.width / 2.0f) * scale,
                     kHeight * 0.15f - bounds.origin.y * scale});
  qw::Scene* scene = neutralScene();
  scene->addChild(node);
  result.scene = scene;
  return result;
}

}  // namespace

// The indent applies to the lines after the first, so a caller embedding the text pads the first
// line itself.
std::string valueToJson(const qw::Value& value, int indent) {
  std::string out;
  appendJson(value, indent, out);
  return out;
}

namespace {

// Decides by extension without reading the file, so a broken skeleton or level still counts as a
// view and its error appears later, from openFileViewer. The list must match the extensions
// handled there.
bool opensAView(const std::string& extension) {
  return extension == ".lhplist" || extension == ".json" || extension == ".skel";
}

// A result of type None means the read failed, and both callers test for it.
qw::Value readPropertyList(const std::string& path) {
  const std::string name = nameInOwnFolder(path);
  qw::FileUtils& files = *qw::FileUtils::getInstance();
  return qw::PropertyList::read(files.getStringFromFile(files.fullPathForFilename(name)), path);
}

// The type is checked before the map is accessed. A list whose "frames" is an array is not a sheet
// and is printed as JSON.
bool isSheet(const qw::Value& root) {
  return root.getType() == qw::Value::Type::Map && root.asValueMap().count("frames") &&
         root.asValueMap().at("frames").getType() == qw::Value::Type::Map;
}

}  // namespace

// An empty answer means carry on and open a view; a number is the exit status runGame returns at
// once, 0 after printing and 1 on failure. A folder is reported as a missing file too.
std::optional<int> printIfNothingToShow(const ViewRequest& request) {
  if (!std::filesystem::is_regular_file(request.file)) {
    std::fprintf(stderr, "quizway: no file %s\n", request.file.c_str());
    return 1;
  }
  if (opensAView(extensionOf(request.file))) return std::nullopt;
  const qw::Value root = readPropertyList(request.file);
  if (root.getType() == qw::Value::Type::None) {
    // The reader has said what is wrong.
    std::fprintf(stderr, "quizway: the property list %s did not load\n", request.file.c_str());
    return 1;
  }
  if (isSheet(root)) return std::nullopt;
  std::printf("%s\n", valueToJson(root).c_str());
  return 0;
}

ViewResult openFileViewer(const ViewRequest& request) {
  const std::string extension = extensionOf(request.file);
  ViewResult result;
  if (!std::filesystem::is_regular_file(request.file)) {
    result.error = "no file " + request.file;
    return result;
  }
  // Level files take the whole path and leave before nameInOwnFolder, so this function adds no
  // search folder for them.
  if (extension == ".lhplist") {
    result.scene = makeLevelViewerScene(request.file, result.error);
    return result;
  }
  const std::string name = nameInOwnFolder(request.file);
  if (extension == ".json" || extension == ".skel") return viewSkeleton(request, name);
  const qw::Value root = readPropertyList(request.file);
  if (isSheet(root)) return viewSheet(name, root.asValueMap());
  if (root.getType() == qw::Value::Type::None) {
    result.error = "the property list " + request.file + " did not load";
    return result;
  }
  std::printf("%s\n", valueToJson(root).c_str());
  // Tells runGame that the null scene is a success: it exits with 0 and prints no error.
  result.printedOnly = true;
  return result;
}

}  // namespace quizway
