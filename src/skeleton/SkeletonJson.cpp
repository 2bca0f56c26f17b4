#include "skeleton/SkeletonJson.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace qw::skel {
namespace {

using Json = nlohmann::json;

// Thrown inside the loader only, caught at its entry: every check below can
// stop the load with one message without threading errors through each step.
struct LoadError {
  std::string message;
};

[[noreturn]] void fail(std::string message) { throw LoadError{std::move(message)}; }

const Json* member(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

float number(const Json& object, const char* key, float fallback) {
  const Json* value = member(object, key);
  if (!value || value->is_null()) return fallback;
  if (!value->is_number()) fail(std::string("'") + key + "' is not a number");
  const double d = value->get<double>();
  // Beyond float range the pose maths would only produce infinities.
  if (!(std::fabs(d) < 1e30)) fail(std::string("'") + key + "' is out of range");
  return static_cast<float>(d);
}

std::string text(const Json& object, const char* key, const std::string& fallback = {}) {
  const Json* value = member(object, key);
  if (!value || value->is_null()) return fallback;
  if (!value->is_string()) fail(std::string("'") + key + "' is not text");
  return value->get<std::string>();
}

// "rrggbbaa" or "rrggbb" hexadecimal.
Color parseColor(const std::string& hex, const char* what) {
  if (hex.size() != 8 && hex.size() != 6) fail(std::string("bad colour '") + hex + "' in " + what);
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < hex.size() / 2; ++i) {
    unsigned value = 0;
    auto [ptr, ec] = std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, value, 16);
    if (ec != std::errc() || ptr != hex.data() + 2 * i + 2)
      fail(std::string("bad colour '") + hex + "' in " + what);
    channels[i] = static_cast<float>(value) / 255.0f;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

const Json& arrayOrEmpty(const Json* value, const char* what) {
  static const Json empty = Json::array();
  if (!value || value->is_null()) return empty;
  if (!value->is_array()) fail(std::string("'") + what + "' is not a list");
  return *value;
}

const Json& objectOrEmpty(const Json* value, const char* what) {
  static const Json empty = Json::object();
  if (!value || value->is_null()) return empty;
  if (!value->is_object()) fail(std::string("'") + what + "' is not an object");
  return *value;
}

Inherit parseInherit(const std::string& name, const std::string& bone) {
  if (name == "normal") return Inherit::Normal;
  if (name == "onlyTranslation") return Inherit::OnlyTranslation;
  if (name == "noRotationOrReflection") return Inherit::NoRotationOrReflection;
  if (name == "noScale") return Inherit::NoScale;
  if (name == "noScaleOrReflection") return Inherit::NoScaleOrReflection;
  fail("bone '" + bone + "' has an unknown inherit mode '" + name + "'");
}

BlendMode parseBlend(const std::string& name, const std::string& slot) {
  if (name == "normal") return BlendMode::Normal;
  if (name == "additive") return BlendMode::Additive;
  if (name == "multiply") return BlendMode::Multiply;
  if (name == "screen") return BlendMode::Screen;
  fail("slot '" + slot + "' has an unknown blend mode '" + name + "'");
}

class Reader {
 public:
  Reader(SkeletonData& data, float scale) : data_(data), scale_(scale) {}

  void read(const Json& root) {
    if (!root.is_object()) fail("the top level is not an object");
    const Json& header = objectOrEmpty(member(root, "skeleton"), "skeleton");
    data_.version = text(header, "spine");
    newForm_ = !data_.version.empty() && data_.version[0] >= '4' && data_.version[0] <= '9';
    data_.x = number(header, "x", 0) * scale_;
    data_.y = number(header, "y", 0) * scale_;
    data_.width = number(header, "width", 0) * scale_;
    data_.height = number(header, "height", 0) * scale_;
    readBones(arrayOrEmpty(member(root, "bones"), "bones"));
    readSlots(arrayOrEmpty(member(root, "slots"), "slots"));
    readSkins(member(root, "skins"));
    const Json& animations = objectOrEmpty(member(root, "animations"), "animations");
    for (auto it = animations.begin(); it != animations.end(); ++it) readAnimation(it.key(), it.value());
    if (!skippedTypes_.empty()) {
      std::string list;
      for (const std::string& type : skippedTypes_) list += (list.empty() ? "" : ", ") + type;
      qw::log("Skeleton %s: attachments of type %s are not drawn", data_.name.c_str(), list.c_str());
    }
  }

 private:
  void readBones(const Json& bones) {
    for (const Json& entry : bones) {
      BoneData bone;
      bone.name = text(entry, "name");
      if (bone.name.empty()) fail("a bone has no name");
      if (data_.findBone(bone.name) >= 0) fail("bone '" + bone.name + "' is defined twice");
      bone.index = static_cast<int>(data_.bones.size());
      const std::string parent = text(entry, "parent");
      if (!parent.empty()) {
        bone.parent = data_.findBone(parent);
        if (bone.parent < 0) fail("bone '" + bone.name + "' has an unknown parent bone '" + parent + "'");
      }
      bone.length = number(entry, "length", 0) * scale_;
      bone.x = number(entry, "x", 0) * scale_;
      bone.y = number(entry, "y", 0) * scale_;
      bone.rotation = number(entry, "rotation", 0);
      bone.scaleX = number(entry, "scaleX", 1);
      bone.scaleY = number(entry, "scaleY", 1);
      bone.shearX = number(entry, "shearX", 0);
      bone.shearY = number(entry, "shearY", 0);
      bone.inherit = parseInherit(
          text(entry, newForm_ && member(entry, "inherit") ? "inherit" : "transform", "normal"), bone.name);
      data_.bones.push_back(std::move(bone));
    }
  }

  void readSlots(const Json& slots) {
    for (const Json& entry : slots) {
      SlotData slot;
      slot.name = text(entry, "name");
      if (slot.name.empty()) fail("a slot has no name");
      if (data_.findSlot(slot.name) >= 0) fail("slot '" + slot.name + "' is defined twice");
      slot.index = static_cast<int>(data_.slots.size());
      const std::string bone = text(entry, "bone");
      slot.bone = data_.findBone(bone);
      if (slot.bone < 0) fail("slot '" + slot.name + "' has an unknown bone '" + bone + "'");
      const std::string color = text(entry, "color");
      if (!color.empty()) slot.color = parseColor(color, ("slot '" + slot.name + "'").c_str());
      slot.attachmentName = text(entry, "attachment");
      slot.blendMode = parseBlend(text(entry, "blend", "normal"), slot.name);
      data_.slots.push_back(std::move(slot));
    }
  }

  void readSkins(const Json* skins) {
    if (!skins || skins->is_null()) return;
    if (skins->is_array()) {
      for (const Json& entry : *skins) {
        const std::string name = text(entry, "name");
        if (name.empty()) fail("a skin has no name");
        readSkin(name, objectOrEmpty(member(entry, "attachments"), "attachments"));
      }
    } else if (skins->is_object()) {
      for (auto it = skins->begin(); it != skins->end(); ++it)
        readSkin(it.key(), objectOrEmpty(&it.value(), "skins"));
    } else {
      fail("'skins' is neither a list nor an object");
    }
    int index = 0;
    for (const Skin& skin : data_.skins) {
      if (skin.getName() == "default") data_.defaultSkin = index;
      ++index;
    }
  }

  void readSkin(const std::string& name, const Json& slots) {
    if (data_.findSkin(name)) fail("skin '" + name + "' is defined twice");
    Skin skin(name);
    for (auto slotIt = slots.begin(); slotIt != slots.end(); ++slotIt) {
      const int slot = data_.findSlot(slotIt.key());
      if (slot < 0) fail("skin '" + name + "' names an unknown slot '" + slotIt.key() + "'");
      const Json& attachments = objectOrEmpty(&slotIt.value(), "skin slot");
      for (auto it = attachments.begin(); it != attachments.end(); ++it) {
        const int attachment = readAttachment(it.key(), it.value(), name);
        if (attachment >= 0) skin.setAttachment(slot, it.key(), attachment);
      }
    }
    data_.skins.push_back(std::move(skin));
  }

  int readAttachment(const std::string& key, const Json& entry, const std::string& skin) {
    if (!entry.is_object()) fail("attachment '" + key + "' of skin '" + skin + "' is not an object");
    const std::string type = text(entry, "type", "region");
    if (type != "region") {
      if (type == "mesh" || type == "linkedmesh" || type == "clipping")
        skippedTypes_.insert(type);
      else if (type != "boundingbox" && type != "point" && type != "path")
        fail("attachment '" + key + "' of skin '" + skin + "' has an unknown type '" + type + "'");
      return -1;
    }
    RegionAttachment attachment;
    attachment.name = text(entry, "name", key);
    attachment.path = text(entry, "path", attachment.name);
    attachment.x = number(entry, "x", 0) * scale_;
    attachment.y = number(entry, "y", 0) * scale_;
    attachment.rotation = number(entry, "rotation", 0);
    attachment.scaleX = number(entry, "scaleX", 1);
    attachment.scaleY = number(entry, "scaleY", 1);
    attachment.width = number(entry, "width", 32) * scale_;
    attachment.height = number(entry, "height", 32) * scale_;
    const std::string color = text(entry, "color");
    if (!color.empty()) attachment.color = parseColor(color, ("attachment '" + key + "'").c_str());
    const AtlasRegion* region = data_.atlas.findRegion(attachment.path);
    if (!region) fail("skin '" + skin + "': region '" + attachment.path + "' is not in the atlas");
    attachment.updateOffsets(*region);
    data_.attachments.push_back(std::move(attachment));
    return static_cast<int>(data_.attachments.size()) - 1;
  }

  // --- animations ---------------------------------------------------------

  // Curves need the next key's values (the older normalised form) and the
  // channel count, so each key's curve is read after all keys are in.
  void readCurves(CurveTimeline& curve, const Json& keys, const float* valueScale) {
    const size_t count = curve.times.size();
    for (size_t k = 0; k + 1 < count; ++k) {
      const Json& key = keys[k];
      const Json* c = member(key, "curve");
      if (!c || c->is_null()) continue;
      if (c->is_string()) {
        const std::string kind = c->get<std::string>();
        if (kind == "stepped")
          curve.curves[k] = CurveType::Stepped;
        else if (kind != "linear")
          fail("unknown curve '" + kind + "'");
        continue;
      }
      const float t0 = curve.times[k], t1 = curve.times[k + 1];
      const auto normalised = [&](float n1, float n2, float n3, float n4) {
        for (int ch = 0; ch < curve.channels; ++ch) {
          const float v0 = curve.values[k * static_cast<size_t>(curve.channels) + static_cast<size_t>(ch)];
          const float v1 =
              curve.values[(k + 1) * static_cast<size_t>(curve.channels) + static_cast<size_t>(ch)];
          curve.setBezier(k, ch, t0 + n1 * (t1 - t0), v0 + n2 * (v1 - v0), t0 + n3 * (t1 - t0),
                          v0 + n4 * (v1 - v0));
        }
      };
      if (c->is_number()) {
        normalised(number(key, "curve", 0), number(key, "c2", 0), number(key, "c3", 1), number(key, "c4", 1));
        continue;
      }
      if (!c->is_array()) fail("a curve is neither a name, a number nor a list");
      for (const Json& n : *c)
        if (!n.is_number() || !(std::fabs(n.get<double>()) < 1e30))
          fail("a curve holds something other than numbers");
      const auto at = [&](size_t i) { return static_cast<float>((*c)[i].get<double>()); };
      if (newForm_) {
        if (c->size() != static_cast<size_t>(curve.channels) * 4)
          fail("a curve has the wrong number of values");
        for (int ch = 0; ch < curve.channels; ++ch) {
          const size_t o = static_cast<size_t>(ch) * 4;
          curve.setBezier(k, ch, at(o), at(o + 1) * valueScale[ch], at(o + 2), at(o + 3) * valueScale[ch]);
        }
      } else {
        if (c->size() != 4) fail("a curve list needs four values");
        normalised(at(0), at(1), at(2), at(3));
      }
    }
  }

  // Reads timed keys in order, `readValues(key, values)` filling each key's
  // channels, then the curves between them.
  template <class ReadValues>
  CurveTimeline readKeys(const Json& keys, int channels, const float* valueScale, const std::string& where,
                         ReadValues readValues) {
    CurveTimeline curve;
    curve.channels = channels;
    float lastTime = 0.0f;
    for (const Json& key : keys) {
      if (!key.is_object()) fail(where + ": a key is not an object");
      const float time = number(key, "time", 0);
      if (!curve.times.empty() && time < lastTime) fail(where + ": keys are out of time order");
      lastTime = time;
      float values[4];
      readValues(key, values);
      curve.addKey(time, values);
    }
    readCurves(curve, keys, valueScale);
    return curve;
  }

  // Reads keys of one to four numeric channels; `names` are the key fields
  // and `defaults` their values when absent.
  CurveTimeline readCurveKeys(const Json& keys, int channels, const char* const* names, const float* defaults,
                              const float* valueScale, const std::string& where) {
    return readKeys(keys, channels, valueScale, where, [&](const Json& key, float* values) {
      for (int ch = 0; ch < channels; ++ch)
        values[ch] = number(key, names[ch], defaults[ch]) * valueScale[ch];
    });
  }

  CurveTimeline readColorKeys(const Json& keys, int channels, const std::string& where) {
    const float unit[4] = {1, 1, 1, 1};
    return readKeys(keys, channels, unit, where, [&](const Json& key, float* values) {
      if (channels == 1) {
        values[0] = number(key, "value", 1);
      } else {
        const Color color = parseColor(text(key, "color", "ffffffff"), where.c_str());
        values[0] = color.r;
        values[1] = color.g;
        values[2] = color.b;
        values[3] = color.a;
      }
    });
  }

  void readBoneTimelines(Animation& animation, const Json& bones) {
    static const char* const kXY[] = {"x", "y"};
    static const char* const kAngle[] = {"angle"};
    static const char* const kValue[] = {"value"};
    for (auto boneIt = bones.begin(); boneIt != bones.end(); ++boneIt) {
      const int bone = data_.findBone(boneIt.key());
      if (bone < 0) fail("animation '" + animation.name + "' names an unknown bone '" + boneIt.key() + "'");
      const Json& timelines = objectOrEmpty(&boneIt.value(), "bone timelines");
      for (auto it = timelines.begin(); it != timelines.end(); ++it) {
        const std::string& type = it.key();
        const Json& keys = arrayOrEmpty(&it.value(), type.c_str());
        if (keys.empty()) continue;
        const std::string where = "animation '" + animation.name + "', bone '" + boneIt.key() + "', " + type;
        BoneTimeline timeline;
        timeline.bone = bone;
        const float zero[2] = {0, 0}, one[2] = {1, 1}, unit[2] = {1, 1}, lengths[2] = {scale_, scale_};
        if (type == "rotate") {
          timeline.properties[0] = BoneProperty::Rotate;
          timeline.curve = readCurveKeys(keys, 1, newForm_ ? kValue : kAngle, zero, unit, where);
        } else if (type == "translate" || type == "scale" || type == "shear") {
          const bool isScale = type == "scale";
          timeline.properties[0] = type == "translate" ? BoneProperty::X
                                   : isScale           ? BoneProperty::ScaleX
                                                       : BoneProperty::ShearX;
          timeline.properties[1] = type == "translate" ? BoneProperty::Y
                                   : isScale           ? BoneProperty::ScaleY
                                                       : BoneProperty::ShearY;
          timeline.curve =
              readCurveKeys(keys, 2, kXY, isScale ? one : zero, type == "translate" ? lengths : unit, where);
        } else if (type == "translatex" || type == "translatey" || type == "scalex" || type == "scaley" ||
                   type == "shearx" || type == "sheary") {
          const bool isX = type.back() == 'x';
          const bool isScale = type.rfind("scale", 0) == 0;
          const bool isTranslate = type.rfind("translate", 0) == 0;
          timeline.properties[0] = isTranslate ? (isX ? BoneProperty::X : BoneProperty::Y)
                                   : isScale   ? (isX ? BoneProperty::ScaleX : BoneProperty::ScaleY)
                                               : (isX ? BoneProperty::ShearX : BoneProperty::ShearY);
          timeline.curve =
              readCurveKeys(keys, 1, kValue, isScale ? one : zero, isTranslate ? lengths : unit, where);
        } else {
          fail(where + ": unknown bone timeline");
        }
        animation.boneTimelines.push_back(std::move(timeline));
      }
    }
  }

  void readSlotTimelines(Animation& animation, const Json& slots) {
    for (auto slotIt = slots.begin(); slotIt != slots.end(); ++slotIt) {
      const int slot = data_.findSlot(slotIt.key());
      if (slot < 0) fail("animation '" + animation.name + "' names an unknown slot '" + slotIt.key() + "'");
      const Json& timelines = objectOrEmpty(&slotIt.value(), "slot timelines");
      for (auto it = timelines.begin(); it != timelines.end(); ++it) {
        const std::string& type = it.key();
        const Json& keys = arrayOrEmpty(&it.value(), type.c_str());
        if (keys.empty()) continue;
        const std::string where = "animation '" + animation.name + "', slot '" + slotIt.key() + "', " + type;
        if (type == "attachment") {
          AttachmentTimeline timeline;
          timeline.slot = slot;
          for (const Json& key : keys) {
            if (!key.is_object()) fail(where + ": a key is not an object");
            const float time = number(key, "time", 0);
            if (!timeline.times.empty() && time < timeline.times.back())
              fail(where + ": keys are out of time order");
            timeline.times.push_back(time);
            timeline.names.push_back(text(key, "name"));
          }
          animation.attachmentTimelines.push_back(std::move(timeline));
        } else if (type == "color" || type == "rgba" || type == "rgb" || type == "alpha") {
          ColorTimeline timeline;
          timeline.slot = slot;
          const int channels = type == "alpha" ? 1 : type == "rgb" ? 3 : 4;
          if (type == "alpha") timeline.channels[0] = ColorChannel::A;
          timeline.curve = readColorKeys(keys, type == "alpha" ? 1 : 4, where);
          if (channels == 3) {
            // Keys were read as four channels (the colour text may still hold
            // alpha); keep the first three.
            CurveTimeline rgb;
            rgb.channels = 3;
            for (size_t k = 0; k < timeline.curve.times.size(); ++k)
              rgb.addKey(timeline.curve.times[k], &timeline.curve.values[k * 4]);
            rgb.curves = timeline.curve.curves;
            for (size_t k = 0; k < timeline.curve.times.size(); ++k)
              for (size_t ch = 0; ch < 3; ++ch)
                for (size_t i = 0; i < 4; ++i)
                  rgb.bezier[(k * 3 + ch) * 4 + i] = timeline.curve.bezier[(k * 4 + ch) * 4 + i];
            timeline.curve = std::move(rgb);
          }
          animation.colorTimelines.push_back(std::move(timeline));
        } else if (type == "rgba2" || type == "rgb2" || type == "sequence") {
          continue;  // two-colour tint and sequences are not drawn
        } else {
          fail(where + ": unknown slot timeline");
        }
      }
    }
  }

  void readDrawOrder(Animation& animation, const Json& keys) {
    DrawOrderTimeline timeline;
    const size_t slotCount = data_.slots.size();
    for (const Json& key : keys) {
      if (!key.is_object()) fail("animation '" + animation.name + "': a draw order key is not an object");
      const float time = number(key, "time", 0);
      if (!timeline.times.empty() && time < timeline.times.back())
        fail("animation '" + animation.name + "': draw order keys are out of time order");
      const Json& offsets = arrayOrEmpty(member(key, "offsets"), "offsets");
      std::vector<int> order;
      if (!offsets.empty()) {
        // Listed slots move by their offset; the others keep their relative
        // order in the places left.
        order.assign(slotCount, -1);
        std::vector<int> unchanged;
        size_t original = 0;
        for (const Json& offset : offsets) {
          const std::string name = text(offset, "slot");
          const int slot = data_.findSlot(name);
          if (slot < 0)
            fail("animation '" + animation.name + "': draw order names an unknown slot '" + name + "'");
          if (static_cast<size_t>(slot) < original)
            fail("animation '" + animation.name + "': draw order slots are not in order");
          while (original != static_cast<size_t>(slot)) unchanged.push_back(static_cast<int>(original++));
          const float shift = number(offset, "offset", 0);
          const double target = static_cast<double>(original) + std::trunc(static_cast<double>(shift));
          if (target < 0 || target >= static_cast<double>(slotCount) ||
              order[static_cast<size_t>(target)] != -1)
            fail("animation '" + animation.name + "': draw order offset of slot '" + name +
                 "' is out of range");
          order[static_cast<size_t>(target)] = static_cast<int>(original++);
        }
        while (original < slotCount) unchanged.push_back(static_cast<int>(original++));
        for (size_t i = slotCount; i-- > 0;) {
          if (order[i] != -1) continue;
          if (unchanged.empty()) fail("animation '" + animation.name + "': draw order offsets overlap");
          order[i] = unchanged.back();
          unchanged.pop_back();
        }
      }
      timeline.times.push_back(time);
      timeline.orders.push_back(std::move(order));
    }
    if (!timeline.times.empty()) animation.drawOrder = std::move(timeline);
  }

  void readAnimation(const std::string& name, const Json& entry) {
    if (!entry.is_object()) fail("animation '" + name + "' is not an object");
    Animation animation;
    animation.name = name;
    readBoneTimelines(animation, objectOrEmpty(member(entry, "bones"), "bones"));
    readSlotTimelines(animation, objectOrEmpty(member(entry, "slots"), "slots"));
    const Json* drawOrder = member(entry, "drawOrder");
    if (!drawOrder) drawOrder = member(entry, "draworder");
    readDrawOrder(animation, arrayOrEmpty(drawOrder, "drawOrder"));
    animation.finish();
    data_.animations.push_back(std::move(animation));
  }

  SkeletonData& data_;
  float scale_;
  bool newForm_ = false;
  std::set<std::string> skippedTypes_;
};

std::string readWholeFile(const std::string& path, const char* what) {
  FileUtils* files = FileUtils::getInstance();
  std::string fullPath = !path.empty() && path.front() == '/' ? path : files->fullPathForFilename(path);
  if (fullPath.empty() || !files->isFileExist(fullPath)) {
    qw::log("%s %s: file not found", what, path.c_str());
    return {};
  }
  return files->getStringFromFile(fullPath);
}

}  // namespace

std::shared_ptr<SkeletonData> SkeletonJson::parse(std::string_view source, Atlas atlas, float scale,
                                                  std::string_view sourceName) {
  auto data = std::make_shared<SkeletonData>();
  data->name = std::string(sourceName);
  data->atlas = std::move(atlas);
  if (!(scale > 0.0f) || !std::isfinite(scale)) {
    qw::log("Skeleton %s: scale %g must be positive", data->name.c_str(), static_cast<double>(scale));
    return nullptr;
  }
  Json root = Json::parse(source.begin(), source.end(), nullptr, false);
  if (root.is_discarded()) {
    qw::log("Skeleton %s: not valid JSON", data->name.c_str());
    return nullptr;
  }
  try {
    Reader(*data, scale).read(root);
  } catch (const LoadError& error) {
    qw::log("Skeleton %s: %s", data->name.c_str(), error.message.c_str());
    return nullptr;
  } catch (const std::exception& error) {
    qw::log("Skeleton %s: malformed: %s", data->name.c_str(), error.what());
    return nullptr;
  }
  return data;
}

std::shared_ptr<SkeletonData> SkeletonJson::load(const std::string& skeletonPath,
                                                 const std::string& atlasPath, float scale) {
  std::optional<Atlas> atlas = Atlas::load(atlasPath);
  if (!atlas) return nullptr;
  const std::string source = readWholeFile(skeletonPath, "Skeleton");
  if (source.empty()) return nullptr;
  return parse(source, std::move(*atlas), scale, skeletonPath);
}

}  // namespace qw::skel
