/*
 * Turns a skeleton exported as JSON text, together with its atlas, into a filled SkeletonData.
 * SkeletonJson::load reads both files and passes the text to parse, which checks the scale and the
 * first bytes, builds the JSON tree and runs one Reader over it. The Reader fills the shared
 * SkeletonData in dependency order (bones, slots, constraints, skins, linked meshes, animations),
 * because later parts name earlier ones and are stored as indices into them. Lengths are
 * multiplied by the scale as they are read. Malformed input throws LoadError, which parse turns
 * into a log line and a null result; known features without support are counted and logged
 * together at the end.
 */
#include "skeleton/SkeletonJson.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <new>
#include <nlohmann/json.hpp>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace qw::skel {
namespace {

using Json = nlohmann::json;

// Thrown inside the loader only, caught at its entry: every check below can
// stop the load with one message without threading errors through each step.
struct LoadError {
  // Logged behind the skeleton's name, so it says where in the data the problem lies, not which
  // skeleton it is.
  std::string message;
};

// Being noreturn, it can stand as the last statement of functions with a result, as in
// parseInherit and constraintNamed.
[[noreturn]] void fail(std::string message) { throw LoadError{std::move(message)}; }

// Gives null for a missing key and also when `object` is not an object, so an entry can be probed
// before its type is known. A key holding JSON null still gives a pointer, which is why the
// readers below test is_null as well. The pointer aims into the parsed tree.
const Json* member(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// An absent or null field gives the fallback, while a wrong type stops the load: the text "5" is
// not converted to 5.
float number(const Json& object, const char* key, float fallback) {
  const Json* value = member(object, key);
  if (!value || value->is_null()) return fallback;
  if (!value->is_number()) fail(std::string("'") + key + "' is not a number");
  // Fetched as a double so that a value such as 1e300 can be compared with the limit before it is
  // narrowed.
  const double d = value->get<double>();
  // Beyond float range the pose maths would only produce infinities.
  if (!(std::fabs(d) < 1e30)) fail(std::string("'") + key + "' is out of range");
  // The magnitude is below 1e30 here and float reaches about 3.4e38, so the narrowing cannot
  // overflow.
  return static_cast<float>(d);
}

// Absent, null and empty text look alike under the default fallback; callers that need a name test
// empty() themselves.
std::string text(const Json& object, const char* key, const std::string& fallback = {}) {
  const Json* value = member(object, key);
  if (!value || value->is_null()) return fallback;
  if (!value->is_string()) fail(std::string("'") + key + "' is not text");
  return value->get<std::string>();
}

// Strict about the type: 0 or 1 in place of false or true stops the load.
bool boolean(const Json& object, const char* key, bool fallback) {
  const Json* value = member(object, key);
  if (!value || value->is_null()) return fallback;
  if (!value->is_boolean()) fail(std::string("'") + key + "' is not true or false");
  return value->get<bool>();
}

// "rrggbbaa" or "rrggbb" hexadecimal.
Color parseColor(const std::string& hex, const char* what) {
  // A leading '#' is not accepted: "#ff0000" has seven characters and fails here.
  if (hex.size() != 8 && hex.size() != 6) fail(std::string("bad colour '") + hex + "' in " + what);
  // Six digits run the loop three times, so alpha keeps its 1 and the colour is opaque.
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < hex.size() / 2; ++i) {
    unsigned value = 0;
    auto [ptr, ec] = std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, value, 16);
    // from_chars reports no error once it has read one good digit: for "fz" it yields 15 and stops
    // at the 'z'. Comparing the end pointer catches that half-read pair.
    if (ec != std::errc() || ptr != hex.data() + 2 * i + 2)
      fail(std::string("bad colour '") + hex + "' in " + what);
    // Maps 0..255 to 0..1; "80" is 128 and becomes about 0.502.
    channels[i] = static_cast<float>(value) / 255.0f;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

// Lets callers loop without a null test. The empty array is static, so the returned reference
// stays valid after the call.
const Json& arrayOrEmpty(const Json* value, const char* what) {
  static const Json empty = Json::array();
  if (!value || value->is_null()) return empty;
  if (!value->is_array()) fail(std::string("'") + what + "' is not a list");
  return *value;
}

// The same contract as arrayOrEmpty for keyed sections. Iterating an object gives its keys in
// sorted order, not file order, because nlohmann::json keeps objects in a std::map; animations and
// map-style skins are therefore stored sorted by name.
const Json& objectOrEmpty(const Json* value, const char* what) {
  static const Json empty = Json::object();
  if (!value || value->is_null()) return empty;
  if (!value->is_object()) fail(std::string("'") + what + "' is not an object");
  return *value;
}

// The match is exact, including case. An unlisted mode stops the load, since falling back to
// Normal would change the pose without a message.
Inherit parseInherit(const std::string& name, const std::string& bone) {
  if (name == "normal") return Inherit::Normal;
  if (name == "onlyTranslation") return Inherit::OnlyTranslation;
  if (name == "noRotationOrReflection") return Inherit::NoRotationOrReflection;
  if (name == "noScale") return Inherit::NoScale;
  if (name == "noScaleOrReflection") return Inherit::NoScaleOrReflection;
  fail("bone '" + bone + "' has an unknown inherit mode '" + name + "'");
}

// readSlots passes "normal" for a slot without a blend field, so this fails on names that are
// given but not listed.
BlendMode parseBlend(const std::string& name, const std::string& slot) {
  if (name == "normal") return BlendMode::Normal;
  if (name == "additive") return BlendMode::Additive;
  if (name == "multiply") return BlendMode::Multiply;
  if (name == "screen") return BlendMode::Screen;
  fail("slot '" + slot + "' has an unknown blend mode '" + name + "'");
}

// Holds the state of one load. It is meant for a single read call on an empty SkeletonData:
// indices and handles come from the current vector sizes, and pendingLinks_ is not emptied
// afterwards. When a check throws, the SkeletonData is left partly filled and has to be discarded,
// as parse does.
class Reader {
 public:
  Reader(SkeletonData& data, float scale) : data_(data), scale_(scale) {}

  // The order of the calls is fixed by what each reader looks up: skins need the slots and the
  // final bone count, against which weighted vertices are checked, and animations need bones,
  // slots, constraints and finished meshes.
  void read(const Json& root) {
    if (!root.is_object()) fail("the top level is not an object");
    const Json& header = objectOrEmpty(member(root, "skeleton"), "skeleton");
    data_.version = text(header, "spine");
    // Decided by the first character alone: a leading '4' selects the newer field names and curve
    // layout, a leading '3' or no version the older ones. It has to be set before readBones, which
    // already depends on it.
    newForm_ = !data_.version.empty() && data_.version[0] >= '4' && data_.version[0] <= '9';
    data_.x = number(header, "x", 0) * scale_;
    data_.y = number(header, "y", 0) * scale_;
    data_.width = number(header, "width", 0) * scale_;
    data_.height = number(header, "height", 0) * scale_;
    readBones(arrayOrEmpty(member(root, "bones"), "bones"));
    readSlots(arrayOrEmpty(member(root, "slots"), "slots"));
    readIkConstraints(arrayOrEmpty(member(root, "ik"), "ik"));
    readTransformConstraints(arrayOrEmpty(member(root, "transform"), "transform"));
    // Path constraints and events are counted without being read. drop ignores a count of zero, so
    // an absent section leaves no trace in the log.
    drop("path constraint", arrayOrEmpty(member(root, "path"), "path").size());
    drop("event", objectOrEmpty(member(root, "events"), "events").size());
    readSkins(member(root, "skins"));
    // Has to come after the last skin and before the first animation: a linked mesh has no
    // vertices until now, and deform keys take their length from the mesh.
    linkMeshes();
    const Json& animations = objectOrEmpty(member(root, "animations"), "animations");
    for (auto it = animations.begin(); it != animations.end(); ++it) readAnimation(it.key(), it.value());
    // Joins the tallies into one line in the order they first occurred, for example "1 path
    // constraint, 3 events".
    if (!data_.dropped.empty()) {
      std::string list;
      for (const auto& [what, count] : data_.dropped)
        list += (list.empty() ? "" : ", ") + std::to_string(count) + " " + what + (count == 1 ? "" : "s");
      qw::log("Skeleton %s: not drawn or applied: %s", data_.name.c_str(), list.c_str());
    }
  }

 private:
  // A parent is searched only among the bones stored so far, so it must be listed before its
  // children. Each parent index is therefore smaller than the child's own, and a bone cannot be
  // its own ancestor.
  void readBones(const Json& bones) {
    for (const Json& entry : bones) {
      BoneData bone;
      bone.name = text(entry, "name");
      if (bone.name.empty()) fail("a bone has no name");
      if (data_.findBone(bone.name) >= 0) fail("bone '" + bone.name + "' is defined twice");
      // Equals the bone's place in data_.bones. Weighted vertices in the file refer to bones by
      // this number, so the list must not be reordered.
      bone.index = static_cast<int>(data_.bones.size());
      const std::string parent = text(entry, "parent");
      if (!parent.empty()) {
        bone.parent = data_.findBone(parent);
        if (bone.parent < 0) fail("bone '" + bone.name + "' has an unknown parent bone '" + parent + "'");
      }
      // Only lengths and positions take the scale. At 0.5 a bone at x 100 moves to 50, but its
      // angles and its scale factors stay as they are; scaling those too would distort the pose.
      bone.length = number(entry, "length", 0) * scale_;
      bone.x = number(entry, "x", 0) * scale_;
      bone.y = number(entry, "y", 0) * scale_;
      bone.rotation = number(entry, "rotation", 0);
      bone.scaleX = number(entry, "scaleX", 1);
      bone.scaleY = number(entry, "scaleY", 1);
      bone.shearX = number(entry, "shearX", 0);
      bone.shearY = number(entry, "shearY", 0);
      // The newer form may use either field: "inherit" wins when present, otherwise "transform" is
      // read. The older form looks at "transform" alone. With neither, the mode is normal.
      bone.inherit = parseInherit(
          text(entry, newForm_ && member(entry, "inherit") ? "inherit" : "transform", "normal"), bone.name);
      data_.bones.push_back(std::move(bone));
    }
  }

  // The position in the list becomes the slot index, which is also the unshifted draw position
  // that readDrawOrder counts from.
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
      // Without a colour the SlotData default stays; parseColor would reject empty text.
      const std::string color = text(entry, "color");
      if (!color.empty()) slot.color = parseColor(color, ("slot '" + slot.name + "'").c_str());
      slot.attachmentName = text(entry, "attachment");
      // The slot is kept with its one colour; the second colour is tallied, not read.
      if (member(entry, "dark")) drop("two-colour tint slot");
      slot.blendMode = parseBlend(text(entry, "blend", "normal"), slot.name);
      data_.slots.push_back(std::move(slot));
    }
  }

  // Tallies by exact wording, so one feature must be passed with the same text everywhere or the
  // summary lists it twice. "image sequence", for instance, is counted from both regions and
  // meshes. New kinds go to the end, which gives the log its order.
  void drop(const std::string& what, size_t count = 1) {
    if (count == 0) return;
    for (auto& [name, total] : data_.dropped)
      if (name == what) {
        total += static_cast<int>(count);
        return;
      }
    data_.dropped.emplace_back(what, static_cast<int>(count));
  }

  // Turns a reference into an index or stops the load, so constraints never store a negative bone
  // index.
  int boneNamed(const std::string& name, const std::string& where) {
    const int bone = data_.findBone(name);
    if (bone < 0) fail(where + " names an unknown bone '" + name + "'");
    return bone;
  }

  // Keeps the listed order, which readIkConstraints relies on to tell the parent bone from the
  // child. The result has at least one entry.
  std::vector<int> constraintBones(const Json& entry, const std::string& where) {
    std::vector<int> bones;
    for (const Json& name : arrayOrEmpty(member(entry, "bones"), "bones")) {
      if (!name.is_string()) fail(where + ": a bone name is not text");
      bones.push_back(boneNamed(name.get<std::string>(), where));
    }
    if (bones.empty()) fail(where + " has no bones");
    return bones;
  }

  void readIkConstraints(const Json& list) {
    for (const Json& entry : list) {
      IkConstraintData ik;
      ik.name = text(entry, "name");
      const std::string where = "IK constraint '" + ik.name + "'";
      // Stored as a value only. The constraints themselves stay in file order, and timelines refer
      // to them by that position.
      ik.order = static_cast<int>(number(entry, "order", 0));
      ik.bones = constraintBones(entry, where);
      if (ik.bones.size() > 2) fail(where + " has more than two bones");
      // In a pair the second bone must be a direct child of the first; a grandchild or the reverse
      // order is refused.
      if (ik.bones.size() == 2 && data_.bones[static_cast<size_t>(ik.bones[1])].parent != ik.bones[0])
        fail(where + ": its second bone is not a child of the first");
      ik.target = boneNamed(text(entry, "target"), where);
      // A target among the constrained bones would move with the very result it is supposed to
      // determine.
      for (int bone : ik.bones)
        if (bone == ik.target) fail(where + " targets one of its own bones");
      ik.mix = number(entry, "mix", 1);
      ik.softness = number(entry, "softness", 0) * scale_;
      // The flag becomes a sign, +1 or -1, the same form readIkTimelines stores for each key.
      ik.bendDirection = boolean(entry, "bendPositive", true) ? 1 : -1;
      ik.compress = boolean(entry, "compress", false);
      ik.stretch = boolean(entry, "stretch", false);
      ik.uniform = boolean(entry, "uniform", false);
      // The value stays in the data; only a softness above zero is worth reporting, since zero
      // asks for nothing.
      if (ik.softness > 0.0f) drop("IK softness");
      data_.ikConstraints.push_back(std::move(ik));
    }
  }

  void readTransformConstraints(const Json& list) {
    for (const Json& entry : list) {
      TransformConstraintData t;
      t.name = text(entry, "name");
      const std::string where = "transform constraint '" + t.name + "'";
      t.order = static_cast<int>(number(entry, "order", 0));
      t.bones = constraintBones(entry, where);
      t.target = boneNamed(text(entry, "target"), where);
      for (int bone : t.bones)
        if (bone == t.target) fail(where + " targets one of its own bones");
      // These are offsets, so the scale fields fall back to 0 here, unlike a bone's own scale,
      // which falls back to 1.
      t.offsetRotation = number(entry, "rotation", 0);
      t.offsetX = number(entry, "x", 0) * scale_;
      t.offsetY = number(entry, "y", 0) * scale_;
      t.offsetScaleX = number(entry, "scaleX", 0);
      t.offsetScaleY = number(entry, "scaleY", 0);
      t.offsetShearY = number(entry, "shearY", 0);
      if (newForm_) {
        t.mixRotate = number(entry, "mixRotate", 1);
        t.mixX = number(entry, "mixX", 1);
        // An absent y mix takes the value just read for x, so "mixX": 0.5 alone gives 0.5 on both
        // axes. The x field must therefore be read first; the scale mixes work the same way.
        t.mixY = number(entry, "mixY", t.mixX);
        t.mixScaleX = number(entry, "mixScaleX", 1);
        t.mixScaleY = number(entry, "mixScaleY", t.mixScaleX);
        t.mixShearY = number(entry, "mixShearY", 1);
      } else {
        // The older form has one mix for both axes. Copying it to x and y means the stored
        // constraint has the same six mixes whichever form it came from.
        t.mixRotate = number(entry, "rotateMix", 1);
        t.mixX = t.mixY = number(entry, "translateMix", 1);
        t.mixScaleX = t.mixScaleY = number(entry, "scaleMix", 1);
        t.mixShearY = number(entry, "shearMix", 1);
      }
      t.local = boolean(entry, "local", false);
      t.relative = boolean(entry, "relative", false);
      if (t.relative) drop("relative transform constraint (applied as absolute)");
      data_.transformConstraints.push_back(std::move(t));
    }
  }

  // Takes two layouts, told apart by the JSON type and not by newForm_: a list of objects with
  // "name" and "attachments", or a map from skin name straight to its slots. Both end in readSkin
  // with the same kind of slot map.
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
    // Positions are final once every skin is in. readSkin refuses repeated names, so at most one
    // skin matches; without a match defaultSkin keeps its initial value.
    int index = 0;
    for (const Skin& skin : data_.skins) {
      if (skin.getName() == "default") data_.defaultSkin = index;
      ++index;
    }
  }

  // The attachments go into vectors shared by the whole skeleton, while the skin keeps just a
  // handle for each slot and key. The skin is appended only when complete, so it cannot be found
  // by name while its own attachments are being read.
  void readSkin(const std::string& name, const Json& slots) {
    if (data_.findSkin(name)) fail("skin '" + name + "' is defined twice");
    Skin skin(name);
    for (auto slotIt = slots.begin(); slotIt != slots.end(); ++slotIt) {
      const int slot = data_.findSlot(slotIt.key());
      if (slot < 0) fail("skin '" + name + "' names an unknown slot '" + slotIt.key() + "'");
      const Json& attachments = objectOrEmpty(&slotIt.value(), "skin slot");
      for (auto it = attachments.begin(); it != attachments.end(); ++it) {
        const int attachment = readAttachment(it.key(), it.value(), name, slot);
        // A negative handle marks a dropped kind; the skin then gets no entry for that key.
        if (attachment >= 0) skin.setAttachment(slot, it.key(), attachment);
      }
    }
    data_.skins.push_back(std::move(skin));
  }

  // Returns a handle from one of two ranges, or -1 for a dropped kind: a region gives its index in
  // data_.attachments, a mesh gives kMeshHandle plus its index in data_.meshes. One int can thus
  // refer to either sort in a skin.
  int readAttachment(const std::string& key, const Json& entry, const std::string& skin, int slot) {
    if (!entry.is_object()) fail("attachment '" + key + "' of skin '" + skin + "' is not an object");
    const std::string type = text(entry, "type", "region");
    if (type == "mesh" || type == "linkedmesh") return readMesh(key, entry, skin, slot, type == "linkedmesh");
    // Kinds that are known but not supported are counted and skipped. A name not listed here stops
    // the load, because nothing tells what the entry would mean.
    if (type != "region") {
      if (type == "clipping")
        drop("clipping attachment");
      else if (type == "boundingbox")
        drop("bounding box attachment");
      else if (type == "point")
        drop("point attachment");
      else if (type == "path")
        drop("path attachment");
      else
        fail("attachment '" + key + "' of skin '" + skin + "' has an unknown type '" + type + "'");
      return -1;
    }
    if (member(entry, "sequence")) drop("image sequence");
    RegionAttachment attachment;
    // The names cascade: "name" falls back to the map key and "path" falls back to the name. An
    // entry "hat" with neither field looks for the atlas region "hat". The skin still files it
    // under the map key.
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

  // A missing list gives an empty vector, so each caller decides whether empty is acceptable:
  // readMesh refuses empty uvs, while a deform key without vertices simply moves nothing. A null
  // inside the list fails, unlike in number.
  std::vector<float> numbers(const Json& entry, const char* key, const std::string& where) {
    std::vector<float> out;
    for (const Json& value : arrayOrEmpty(member(entry, key), key)) {
      if (!value.is_number() || !(std::fabs(value.get<double>()) < 1e30))
        fail(where + ": '" + key + "' holds something other than numbers");
      out.push_back(static_cast<float>(value.get<double>()));
    }
    return out;
  }

  // Region-relative texture coordinates (0..1 over the untrimmed image, y
  // down) to page coordinates, through the trim and a quarter-turn packing.
  static void mapUvs(const std::vector<float>& regionUvs, const AtlasRegion& region,
                     std::vector<float>& out) {
    out.resize(regionUvs.size());
    // Held to at least 1 because these sizes are divisors here or in unmapUvs.
    const float width = static_cast<float>(std::max(region.width, 1));
    const float height = static_cast<float>(std::max(region.height, 1));
    const float originalWidth = static_cast<float>(std::max(region.originalWidth, 1));
    const float originalHeight = static_cast<float>(std::max(region.originalHeight, 1));
    // offsetY is measured from the bottom edge. An image 100 high, trimmed to 60 with offsetY 10,
    // has lost 100 - 10 - 60 = 30 rows at the top.
    const float top = originalHeight - region.offsetY - height;  // trimmed rows above, y down
    for (size_t i = 0; i + 1 < regionUvs.size(); i += 2) {
      // Goes from the full image to the trimmed rectangle, 0 at its left edge and 1 at its right.
      // With original width 100, offsetX 20 and width 50, u = 0.45 gives (45 - 20) / 50 = 0.5.
      // Points in the trimmed margin fall outside 0..1 and are not clamped.
      const float px = (regionUvs[i] * originalWidth - region.offsetX) / width;
      const float py = (regionUvs[i + 1] * originalHeight - top) / height;
      // Turned packing swaps the axes: the image's y runs along the page's u, and its x runs
      // backwards from v2 to v. So px = 0, py = 0 lands on (u, v2) and px = 1, py = 0 on (u, v).
      if (region.degrees == 90) {
        // The image's top-left sits at the packed rectangle's bottom-left.
        out[i] = region.u + py * (region.u2 - region.u);
        out[i + 1] = region.v2 - px * (region.v2 - region.v);
      } else {
        out[i] = region.u + px * (region.u2 - region.u);
        out[i + 1] = region.v + py * (region.v2 - region.v);
      }
    }
  }

  // A plain mesh is complete on return. A linked one is stored without geometry and queued in
  // pendingLinks_, for linkMeshes to fill in.
  int readMesh(const std::string& key, const Json& entry, const std::string& skin, int slot, bool linked) {
    const std::string where = "skin '" + skin + "', mesh '" + key + "'";
    MeshAttachment mesh;
    mesh.name = text(entry, "name", key);
    mesh.path = text(entry, "path", mesh.name);
    mesh.width = number(entry, "width", 32) * scale_;
    mesh.height = number(entry, "height", 32) * scale_;
    const std::string color = text(entry, "color");
    if (!color.empty()) mesh.color = parseColor(color, where.c_str());
    const AtlasRegion* region = data_.atlas.findRegion(mesh.path);
    if (!region) fail(where + ": region '" + mesh.path + "' is not in the atlas");
    mesh.page = region->page;
    if (member(entry, "sequence")) drop("image sequence");
    // Taken from the size before the mesh is stored, so each successful path below must append
    // exactly one mesh, with no other mesh added in between.
    const int handle = kMeshHandle + static_cast<int>(data_.meshes.size());
    if (linked) {
      // The field that makes a linked mesh share its parent's deform keys is "timelines" in the
      // newer form and "deform" in the older; absent means yes in both.
      const bool follows = newForm_ ? boolean(entry, "timelines", true) : boolean(entry, "deform", true);
      // The parent is looked up in the linked mesh's own slot, in the skin named here or in
      // "default" when none is given.
      pendingLinks_.push_back(
          {handle, text(entry, "parent"), text(entry, "skin", "default"), slot, follows, where, region});
      data_.meshes.push_back(std::move(mesh));
      return handle;
    }
    const std::vector<float> uvs = numbers(entry, "uvs", where);
    const std::vector<float> triangles = numbers(entry, "triangles", where);
    const std::vector<float> vertices = numbers(entry, "vertices", where);
    // Refusing empty uvs here is what allows linkMeshes to read empty uvs as a linked mesh that is
    // not filled yet.
    if (uvs.empty() || uvs.size() % 2 != 0) fail(where + ": 'uvs' needs x, y pairs");
    const size_t count = uvs.size() / 2;
    // Indices are stored as uint16_t; with at most 65535 vertices the highest index is 65534 and
    // fits.
    if (count > 65535) fail(where + ": too many vertices");
    if (triangles.size() % 3 != 0) fail(where + ": 'triangles' is not whole triangles");
    // The indices arrive as floats, so a fraction such as 1.5 has to be refused before the cast
    // would cut it to 1.
    for (float index : triangles) {
      if (index < 0 || index >= static_cast<float>(count) || index != std::floor(index))
        fail(where + ": a triangle names a vertex that does not exist");
      mesh.triangles.push_back(static_cast<uint16_t>(index));
    }
    mapUvs(uvs, *region, mesh.uvs);
    // Equal lengths mean one plain x, y pair per vertex. A weighted vertex takes at least five
    // numbers (count, bone, x, y, weight) against two texture coordinates, so a well-formed
    // weighted list is longer and cannot be mistaken for a plain one.
    if (vertices.size() == uvs.size()) {
      mesh.vertices = vertices;
      for (float& v : mesh.vertices) v *= scale_;
    } else {
      // Weighted: per vertex a bone count, then (bone, x, y, weight) each.
      size_t i = 0;
      // For example 2, 0, 5, 0, 0.75, 3, -5, 0, 0.25 is one vertex held by bones 0 and 3. At scale
      // 1, mesh.bones receives 2, 0, 3 and mesh.weights receives 5, 0, 0.75, -5, 0, 0.25.
      for (size_t v = 0; v < count; ++v) {
        if (i >= vertices.size()) fail(where + ": weighted vertices end early");
        const float n = vertices[i++];
        if (n < 1 || n > 64 || n != std::floor(n)) fail(where + ": a vertex has a bad bone count");
        mesh.bones.push_back(static_cast<int>(n));
        for (int k = 0; k < static_cast<int>(n); ++k) {
          // Checks all four numbers of the influence at once, so the reads up to i + 3 stay inside
          // the list.
          if (i + 4 > vertices.size()) fail(where + ": weighted vertices end early");
          const float bone = vertices[i];
          if (bone < 0 || bone >= static_cast<float>(data_.bones.size()) || bone != std::floor(bone))
            fail(where + ": a vertex names a bone that does not exist");
          mesh.bones.push_back(static_cast<int>(bone));
          mesh.weights.push_back(vertices[i + 1] * scale_);
          mesh.weights.push_back(vertices[i + 2] * scale_);
          // The weight is a share and not a length, so it takes no scale. Weights are stored as
          // given, without making them add up to 1.
          mesh.weights.push_back(vertices[i + 3]);
          i += 4;
        }
      }
      // Numbers left over mean that the bone counts and the vertex count from the uvs do not
      // agree.
      if (i != vertices.size()) fail(where + ": more weighted vertices than texture coordinates");
    }
    data_.meshes.push_back(std::move(mesh));
    return handle;
  }

  // A linked mesh takes its parent's geometry with its own image; once every
  // skin is read, the parent can be found whichever skin came first.
  void linkMeshes() {
    for (const PendingLink& link : pendingLinks_) {
      const Skin* skin = data_.findSkin(link.skin);
      // An unknown skin becomes handle -1, so the null test below reports it as well.
      const int parent = skin ? skin->findAttachment(link.slot, link.parent) : -1;
      const MeshAttachment* source = data_.mesh(parent);
      if (!source) fail(link.where + ": parent mesh '" + link.parent + "' not found");
      // Links are filled in the order they were read. A parent that is itself linked works only if
      // its own link came earlier; otherwise its uvs are still empty and the load stops here.
      if (source->uvs.empty()) fail(link.where + ": parent mesh is itself unresolved");
      // The handle less kMeshHandle is the index. Nothing is appended to data_.meshes in this
      // loop, so this reference and `source` both stay valid.
      MeshAttachment& mesh = data_.meshes[static_cast<size_t>(link.handle - kMeshHandle)];
      // Texture coordinates follow the linked mesh's own region.
      std::vector<float> regionUvs;
      const AtlasRegion* parentRegion = data_.atlas.findRegion(source->path);
      if (!parentRegion) fail(link.where + ": parent mesh has no region");
      // The parent's coordinates already point into its own page rectangle. They are taken back to
      // image-relative form and mapped again through the linked region, so a vertex at the middle
      // of the parent's image lands at the middle of the linked one, wherever the two are packed.
      unmapUvs(source->uvs, *parentRegion, regionUvs);
      mapUvs(regionUvs, *link.region, mesh.uvs);
      mesh.triangles = source->triangles;
      mesh.vertices = source->vertices;
      mesh.bones = source->bones;
      mesh.weights = source->weights;
      const int sourceIndex = parent - kMeshHandle;
      // Chains are flattened: if B follows A and C links to B, C receives A's index, so one step
      // reaches the owner of the deform keys. A parent that follows nobody is the root itself. The
      // number is an index into data_.meshes, not a handle.
      const int root = source->deformParent >= 0 ? source->deformParent : sourceIndex;
      mesh.deformParent = link.followsDeform ? root : -1;
    }
  }

  // The inverse of mapUvs.
  static void unmapUvs(const std::vector<float>& pageUvs, const AtlasRegion& region,
                       std::vector<float>& out) {
    out.resize(pageUvs.size());
    // The sizes and the top margin must be worked out exactly as in mapUvs; a change to one
    // without the other would shift the image on linked meshes.
    const float width = static_cast<float>(std::max(region.width, 1));
    const float height = static_cast<float>(std::max(region.height, 1));
    const float originalWidth = static_cast<float>(std::max(region.originalWidth, 1));
    const float originalHeight = static_cast<float>(std::max(region.originalHeight, 1));
    const float top = originalHeight - region.offsetY - height;
    const float du = region.u2 - region.u, dv = region.v2 - region.v;
    for (size_t i = 0; i + 1 < pageUvs.size(); i += 2) {
      float px, py;
      // Solves the turned equations of mapUvs: the page's u gives py, and its v, measured back
      // from v2, gives px.
      if (region.degrees == 90) {
        py = du != 0 ? (pageUvs[i] - region.u) / du : 0;
        px = dv != 0 ? (region.v2 - pageUvs[i + 1]) / dv : 0;
      } else {
        // A region without extent in one direction has lost the position along it, so 0 is used
        // instead of dividing by zero.
        px = du != 0 ? (pageUvs[i] - region.u) / du : 0;
        py = dv != 0 ? (pageUvs[i + 1] - region.v) / dv : 0;
      }
      // Undoes the trim in reverse: 0.5 across a trimmed width of 50 with offsetX 20 in a 100 wide
      // image is (25 + 20) / 100 = 0.45, the value the mapUvs example began with.
      out[i] = (px * width + region.offsetX) / originalWidth;
      out[i + 1] = (py * height + top) / originalHeight;
    }
  }

  // --- animations ---------------------------------------------------------

  // Curves need the next key's values (the older normalised form) and the
  // channel count, so each key's curve is read after all keys are in.
  void readCurves(CurveTimeline& curve, const Json& keys, const float* valueScale) {
    // Equals the number of entries in `keys`, because readKeys adds one time for each entry or
    // fails; k can therefore index both.
    const size_t count = curve.times.size();
    // A curve describes the gap from its key to the next, so the last key's curve is not looked
    // at.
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
      // Turns control points given as fractions of the gap into absolute times and values, for
      // each channel in turn. Between times 1 and 3 and values 10 and 20, the point (0.25, 0.5)
      // becomes time 1.5 and value 15. The key values were scaled when they were read, so no
      // valueScale is applied here.
      const auto normalised = [&](float n1, float n2, float n3, float n4) {
        for (int ch = 0; ch < curve.channels; ++ch) {
          // Values lie key by key with one entry per channel: key 2, channel 1 of three channels
          // is entry 2 * 3 + 1 = 7.
          const float v0 = curve.values[k * static_cast<size_t>(curve.channels) + static_cast<size_t>(ch)];
          const float v1 =
              curve.values[(k + 1) * static_cast<size_t>(curve.channels) + static_cast<size_t>(ch)];
          curve.setBezier(k, ch, t0 + n1 * (t1 - t0), v0 + n2 * (v1 - v0), t0 + n3 * (t1 - t0),
                          v0 + n4 * (v1 - v0));
        }
      };
      // One older layout spreads the numbers over the key: (curve, c2) is the first control point
      // and (c3, c4) the second, which falls back to (1, 1), the next key itself.
      if (c->is_number()) {
        normalised(number(key, "curve", 0), number(key, "c2", 0), number(key, "c3", 1), number(key, "c4", 1));
        continue;
      }
      if (!c->is_array()) fail("a curve is neither a name, a number nor a list");
      // The whole list is checked first, so `at` can convert its elements without tests of its
      // own.
      for (const Json& n : *c)
        if (!n.is_number() || !(std::fabs(n.get<double>()) < 1e30))
          fail("a curve holds something other than numbers");
      const auto at = [&](size_t i) { return static_cast<float>((*c)[i].get<double>()); };
      // The newer form gives absolute times and values, four numbers for each channel in channel
      // order, so a two-channel key needs eight. The values are in file units and take valueScale;
      // the times do not.
      if (newForm_) {
        if (c->size() != static_cast<size_t>(curve.channels) * 4)
          fail("a curve has the wrong number of values");
        for (int ch = 0; ch < curve.channels; ++ch) {
          const size_t o = static_cast<size_t>(ch) * 4;
          curve.setBezier(k, ch, at(o), at(o + 1) * valueScale[ch], at(o + 2), at(o + 3) * valueScale[ch]);
        }
      } else {
        // An older list is a single curve of fractions, shared by all channels.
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
      // Equal times are allowed; only a step backwards fails. The first key has nothing before it
      // and is not compared.
      if (!curve.times.empty() && time < lastTime) fail(where + ": keys are out of time order");
      lastTime = time;
      // Has room for eight channels, and the callers here use up to six. It starts uninitialised,
      // so readValues must set each of the curve's channels.
      float values[8];
      readValues(key, values);
      curve.addKey(time, values);
    }
    // Comes after the loop because a gap's fractions are resolved against the key at its far end.
    readCurves(curve, keys, valueScale);
    return curve;
  }

  // Reads keys of one to four numeric channels; `names` are the key fields
  // and `defaults` their values when absent.
  CurveTimeline readCurveKeys(const Json& keys, int channels, const char* const* names, const float* defaults,
                              const float* valueScale, const std::string& where) {
    return readKeys(keys, channels, valueScale, where, [&](const Json& key, float* values) {
      // The scale is applied to the fallback too, so `defaults` are given in the file's units.
      for (int ch = 0; ch < channels; ++ch)
        values[ch] = number(key, names[ch], defaults[ch]) * valueScale[ch];
    });
  }

  // `channels` is 1 for a bare "value" or 4 for colour text; the second branch writes four values
  // whatever the count. A key without a colour counts as opaque white.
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

  // Each entry becomes one BoneTimeline with one or two channels, where properties[n] says what
  // channel n of the curve drives.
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
        // An empty list makes no timeline and is skipped before its type is looked at.
        if (keys.empty()) continue;
        const std::string where = "animation '" + animation.name + "', bone '" + boneIt.key() + "', " + type;
        BoneTimeline timeline;
        timeline.bone = bone;
        // `zero` and `one` are what a key means when it leaves a field out: 0 for rotation,
        // translation and shear, 1 for scale. `lengths` is for translation, the one bone property
        // here measured in skeleton units.
        const float zero[2] = {0, 0}, one[2] = {1, 1}, unit[2] = {1, 1}, lengths[2] = {scale_, scale_};
        if (type == "rotate") {
          timeline.properties[0] = BoneProperty::Rotate;
          // The key field is "value" in the newer form and "angle" in the older. Looking for the
          // wrong one would raise no error: each rotation would read as its default 0.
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
          // The type is one of the six names tested above, so its last letter is enough to tell
          // the axis and its beginning the property: "scaley" gives ScaleY. rfind with position 0
          // is a starts-with test.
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
          // Attachment changes have no curve and do not go through readKeys, so the object check
          // and the time order are repeated here.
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
          // The single channel has to be pointed at alpha; the other types keep the channel order
          // ColorTimeline starts with.
          if (type == "alpha") timeline.channels[0] = ColorChannel::A;
          timeline.curve = readColorKeys(keys, type == "alpha" ? 1 : 4, where);
          if (channels == 3) {
            // Keys were read as four channels (the colour text may still hold
            // alpha); keep the first three.
            CurveTimeline rgb;
            rgb.channels = 3;
            for (size_t k = 0; k < timeline.curve.times.size(); ++k)
              rgb.addKey(timeline.curve.times[k], &timeline.curve.values[k * 4]);
            // `curves` has one entry per key and can be taken over whole. `bezier` has four
            // numbers per key and channel, so its places shift with the channel count: key 2,
            // channel 1 moves from (2 * 4 + 1) * 4 = 36 to (2 * 3 + 1) * 4 = 28.
            rgb.curves = timeline.curve.curves;
            for (size_t k = 0; k < timeline.curve.times.size(); ++k)
              for (size_t ch = 0; ch < 3; ++ch)
                for (size_t i = 0; i < 4; ++i)
                  rgb.bezier[(k * 3 + ch) * 4 + i] = timeline.curve.bezier[(k * 4 + ch) * 4 + i];
            timeline.curve = std::move(rgb);
          }
          animation.colorTimelines.push_back(std::move(timeline));
        } else if (type == "rgba2" || type == "rgb2" || type == "twoColor") {
          drop("two-colour tint timeline");
        } else if (type == "sequence") {
          drop("image sequence timeline");
        } else {
          fail(where + ": unknown slot timeline");
        }
      }
    }
  }

  // Turns each key's list of shifted slots into a complete order, in which entry i is the index of
  // the slot at draw position i.
  void readDrawOrder(Animation& animation, const Json& keys) {
    DrawOrderTimeline timeline;
    const size_t slotCount = data_.slots.size();
    for (const Json& key : keys) {
      if (!key.is_object()) fail("animation '" + animation.name + "': a draw order key is not an object");
      const float time = number(key, "time", 0);
      if (!timeline.times.empty() && time < timeline.times.back())
        fail("animation '" + animation.name + "': draw order keys are out of time order");
      const Json& offsets = arrayOrEmpty(member(key, "offsets"), "offsets");
      // Stays empty for a key without offsets, which means that no slot is moved from its setup
      // place.
      std::vector<int> order;
      if (!offsets.empty()) {
        // Listed slots move by their offset; the others keep their relative
        // order in the places left.
        order.assign(slotCount, -1);
        // With slots 0 to 3 and slot 0 shifted by 2, order[2] becomes 0 and `unchanged` collects
        // 1, 2, 3. Filled from the back, that gives order[3] = 3, order[1] = 2 and order[0] = 1,
        // so the result is 1, 2, 0, 3.
        std::vector<int> unchanged;
        size_t original = 0;
        for (const Json& offset : offsets) {
          const std::string name = text(offset, "slot");
          const int slot = data_.findSlot(name);
          if (slot < 0)
            fail("animation '" + animation.name + "': draw order names an unknown slot '" + name + "'");
          // `original` is the next slot index not handled yet and only moves forward, so listed
          // slots must come in rising order. The test also catches a slot listed twice, because
          // `original` has already passed it.
          if (static_cast<size_t>(slot) < original)
            fail("animation '" + animation.name + "': draw order slots are not in order");
          while (original != static_cast<size_t>(slot)) unchanged.push_back(static_cast<int>(original++));
          const float shift = number(offset, "offset", 0);
          // Worked out in double so that a negative or very large result is compared with the
          // range before it becomes an index; unsigned arithmetic would wrap around.
          const double target = static_cast<double>(original) + std::trunc(static_cast<double>(shift));
          if (target < 0 || target >= static_cast<double>(slotCount) ||
              order[static_cast<size_t>(target)] != -1)
            fail("animation '" + animation.name + "': draw order offset of slot '" + name +
                 "' is out of range");
          // Stepping `original` past the slot keeps it out of `unchanged`, so each slot is placed
          // once.
          order[static_cast<size_t>(target)] = static_cast<int>(original++);
        }
        while (original < slotCount) unchanged.push_back(static_cast<int>(original++));
        // Counts from slotCount - 1 down to 0; testing before the decrement keeps the unsigned
        // index from running below zero. Taking from the back of `unchanged` while walking
        // backwards preserves its order.
        for (size_t i = slotCount; i-- > 0;) {
          if (order[i] != -1) continue;
          // Each slot is either placed or in `unchanged`, so the free places and the remaining
          // slots match in number; this guards the back() call.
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

  // `ik` chooses the list to search, and the index is meaningful for that list alone. Constraint
  // names are not checked for repeats, so the first match is taken.
  int constraintNamed(const std::string& name, bool ik, const std::string& where) {
    if (ik) {
      for (size_t i = 0; i < data_.ikConstraints.size(); ++i)
        if (data_.ikConstraints[i].name == name) return static_cast<int>(i);
    } else {
      for (size_t i = 0; i < data_.transformConstraints.size(); ++i)
        if (data_.transformConstraints[i].name == name) return static_cast<int>(i);
    }
    fail(where + " names an unknown constraint '" + name + "'");
  }

  void readIkTimelines(Animation& animation, const Json& constraints) {
    static const char* const kNames[] = {"mix", "softness"};
    for (auto it = constraints.begin(); it != constraints.end(); ++it) {
      const Json& keys = arrayOrEmpty(&it.value(), "ik keys");
      if (keys.empty()) continue;
      const std::string where = "animation '" + animation.name + "', IK '" + it.key() + "'";
      IkTimeline timeline;
      timeline.constraint = constraintNamed(it.key(), true, where);
      // In the order of kNames: an absent mix counts as 1 and an absent softness as 0. Softness is
      // a length, so it alone takes the scale.
      const float defaults[2] = {1, 0}, valueScale[2] = {1, scale_};
      timeline.curve = readCurveKeys(keys, 2, kNames, defaults, valueScale, where);
      const IkConstraintData& setup = data_.ikConstraints[static_cast<size_t>(timeline.constraint)];
      // A second pass over the same keys keeps these lists level with curve.times, one entry per
      // key. They are flags and have no curve. An absent compress or stretch takes the
      // constraint's setup value, while an absent bendPositive counts as true.
      for (const Json& key : keys) {
        timeline.bendDirections.push_back(boolean(key, "bendPositive", true) ? 1 : -1);
        timeline.compress.push_back(boolean(key, "compress", setup.compress) ? 1 : 0);
        timeline.stretch.push_back(boolean(key, "stretch", setup.stretch) ? 1 : 0);
      }
      animation.ikTimelines.push_back(std::move(timeline));
    }
  }

  void readTransformTimelines(Animation& animation, const Json& constraints) {
    for (auto it = constraints.begin(); it != constraints.end(); ++it) {
      const Json& keys = arrayOrEmpty(&it.value(), "transform keys");
      if (keys.empty()) continue;
      const std::string where = "animation '" + animation.name + "', transform '" + it.key() + "'";
      TransformTimeline timeline;
      timeline.constraint = constraintNamed(it.key(), false, where);
      const float unit[6] = {1, 1, 1, 1, 1, 1};
      // The six channels have a fixed order: rotate, x, y, scale x, scale y, shear y, and both
      // forms fill the same ones. In the newer form y falls back to the x of the same key, which
      // the fixed defaults of readCurveKeys could not express.
      timeline.curve = readKeys(keys, 6, unit, where, [&](const Json& key, float* values) {
        if (newForm_) {
          values[0] = number(key, "mixRotate", 1);
          values[1] = number(key, "mixX", 1);
          values[2] = number(key, "mixY", values[1]);
          values[3] = number(key, "mixScaleX", 1);
          values[4] = number(key, "mixScaleY", values[3]);
          values[5] = number(key, "mixShearY", 1);
        } else {
          values[0] = number(key, "rotateMix", 1);
          values[1] = values[2] = number(key, "translateMix", 1);
          values[3] = values[4] = number(key, "scaleMix", 1);
          values[5] = number(key, "shearMix", 1);
        }
      });
      animation.transformTimelines.push_back(std::move(timeline));
    }
  }

  // Deform keys: offsets from the mesh's setup vertices, written from index
  // "offset" on; one curve moves all of them together.
  void readDeformKeys(Animation& animation, const std::string& skinName, int slot,
                      const std::string& attachmentName, const Json& keys) {
    const std::string where = "animation '" + animation.name + "', deform of '" + attachmentName + "'";
    const Skin* skin = data_.findSkin(skinName);
    if (!skin) fail(where + " names an unknown skin '" + skinName + "'");
    const int handle = skin->findAttachment(slot, attachmentName);
    const MeshAttachment* mesh = data_.mesh(handle);
    if (!mesh) fail(where + ": no such mesh in the skin");
    DeformTimeline timeline;
    timeline.slot = slot;
    timeline.attachment = handle;
    // Relies on linkMeshes having copied the parent's geometry; before that a linked mesh has no
    // vertices to measure.
    const size_t length = mesh->deformLength();
    const float unit[1] = {1};
    // The one curve channel holds the key's index instead of a measured value. A curve value of
    // 1.25 thus means a quarter of the way from the offsets of key 1 to those of key 2.
    int index = 0;
    timeline.curve = readKeys(keys, 1, unit, where, [&](const Json& key, float* values) {
      values[0] = static_cast<float>(index++);
      // Full length and zero-filled, so numbers outside the given run mean no movement. With
      // "offset": 4 and two numbers, entries 4 and 5 are set.
      std::vector<float> offsets(length, 0.0f);
      const float start = number(key, "offset", 0);
      const std::vector<float> given = numbers(key, "vertices", where);
      if (start < 0 || start != std::floor(start) || static_cast<size_t>(start) + given.size() > length)
        fail(where + ": deform vertices out of range");
      for (size_t i = 0; i < given.size(); ++i) offsets[static_cast<size_t>(start) + i] = given[i] * scale_;
      timeline.keys.push_back(std::move(offsets));
    });
    // Older curves need no such step: `normalised` works from the key values k and k + 1, so its
    // results already lie on the index scale.
    if (newForm_) {
      // The newer curves give the fraction (0..1) as the value; the curve's
      // values here are key indices.
      for (size_t k = 0; k + 1 < timeline.curve.times.size(); ++k)
        if (timeline.curve.curves[k] == CurveType::Bezier) {
          // For k = 2 a control value of 0.3 becomes 2.3, between the key values 2 and 3. Entries
          // 0 and 2 of the four are times and stay as they are.
          timeline.curve.bezier[k * 4 + 1] += static_cast<float>(k);
          timeline.curve.bezier[k * 4 + 3] += static_cast<float>(k);
        }
    }
    if (!timeline.keys.empty()) animation.deformTimelines.push_back(std::move(timeline));
  }

  // skin -> slot -> attachment -> keys (or, in the newest form, -> { "deform": keys, ... }).
  void readDeform(Animation& animation, const Json& skins, bool nested) {
    for (auto skinIt = skins.begin(); skinIt != skins.end(); ++skinIt) {
      const Json& slots = objectOrEmpty(&skinIt.value(), "deform skin");
      for (auto slotIt = slots.begin(); slotIt != slots.end(); ++slotIt) {
        const int slot = data_.findSlot(slotIt.key());
        if (slot < 0) fail("animation '" + animation.name + "' names an unknown slot '" + slotIt.key() + "'");
        const Json& attachments = objectOrEmpty(&slotIt.value(), "deform slot");
        for (auto it = attachments.begin(); it != attachments.end(); ++it) {
          // Both layouts share the three outer levels; only here does the older one hold the keys
          // directly, while the newer one has a further map by timeline type.
          if (!nested) {
            readDeformKeys(animation, skinIt.key(), slot, it.key(), arrayOrEmpty(&it.value(), "deform"));
            continue;
          }
          const Json& timelines = objectOrEmpty(&it.value(), "attachment timelines");
          for (auto t = timelines.begin(); t != timelines.end(); ++t) {
            if (t.key() == "deform")
              readDeformKeys(animation, skinIt.key(), slot, it.key(), arrayOrEmpty(&t.value(), "deform"));
            else if (t.key() == "sequence")
              drop("image sequence timeline");
            else
              fail("animation '" + animation.name + "': unknown attachment timeline '" + t.key() + "'");
          }
        }
      }
    }
  }

  // Every section may be absent. The animation is built locally and stored only once all of its
  // parts have been read.
  void readAnimation(const std::string& name, const Json& entry) {
    if (!entry.is_object()) fail("animation '" + name + "' is not an object");
    Animation animation;
    animation.name = name;
    readBoneTimelines(animation, objectOrEmpty(member(entry, "bones"), "bones"));
    readSlotTimelines(animation, objectOrEmpty(member(entry, "slots"), "slots"));
    readIkTimelines(animation, objectOrEmpty(member(entry, "ik"), "ik"));
    readTransformTimelines(animation, objectOrEmpty(member(entry, "transform"), "transform"));
    // Both layouts are tried, whatever the version says; the one that is absent reads as an empty
    // object and adds nothing.
    readDeform(animation, objectOrEmpty(member(entry, "deform"), "deform"), false);
    readDeform(animation, objectOrEmpty(member(entry, "attachments"), "attachments"), true);
    const Json& paths = objectOrEmpty(member(entry, "path"), "path");
    for (auto it = paths.begin(); it != paths.end(); ++it) drop("path constraint timeline");
    drop("event key", arrayOrEmpty(member(entry, "events"), "events").size());
    // Two spellings are accepted. The second is tried only when the first key is missing
    // altogether, not when it holds null.
    const Json* drawOrder = member(entry, "drawOrder");
    if (!drawOrder) drawOrder = member(entry, "draworder");
    readDrawOrder(animation, arrayOrEmpty(drawOrder, "drawOrder"));
    // Runs after the last timeline has been added, so it sees the whole animation.
    animation.finish();
    data_.animations.push_back(std::move(animation));
  }

  // Held by reference, so the SkeletonData has to outlive the Reader.
  SkeletonData& data_;
  float scale_;
  // Set by read from the header's version and consulted wherever the two forms differ in field
  // names or curve layout.
  bool newForm_ = false;
  // What linkMeshes needs to finish one linked mesh. It holds a handle and not a pointer to the
  // mesh, because data_.meshes still grows while skins are read and may move its elements.
  struct PendingLink {
    int handle;
    std::string parent, skin;
    int slot;
    bool followsDeform;
    std::string where;
    // Points into data_.atlas, which the Reader does not change between queueing the link and
    // resolving it.
    const AtlasRegion* region;
  };
  std::vector<PendingLink> pendingLinks_;
};

// The binary export starts with a hash and version as raw bytes; text
// never holds control bytes other than white space.
bool looksBinary(std::string_view source) {
  // Text whose first visible character is a brace is accepted without a scan. Empty or blank input
  // also counts as text and is left for the JSON parser to reject.
  const size_t first = source.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos || source[first] == '{') return false;
  // Looks at no more than the first 256 bytes. The unsigned type matters: where char is signed,
  // UTF-8 bytes from 0x80 up would be negative and pass for control bytes.
  for (unsigned char c : source.substr(0, 256))
    if (c < 0x09 || (c > 0x0d && c < 0x20)) return true;
  return false;
}

// Logs a file that is not found and returns an empty string, which load takes as failure.
std::string readWholeFile(const std::string& path, const char* what) {
  FileUtils* files = FileUtils::getInstance();
  // A path that starts with '/' is used as it stands; others are resolved by FileUtils.
  std::string fullPath = !path.empty() && path.front() == '/' ? path : files->fullPathForFilename(path);
  if (fullPath.empty() || !files->isFileExist(fullPath)) {
    qw::log("%s %s: file not found", what, path.c_str());
    return {};
  }
  return files->getStringFromFile(fullPath);
}

}  // namespace

// Takes over the atlas and stores it in the data before reading starts, because the Reader looks
// up regions there and keeps pointers to them. `sourceName` is used as the skeleton's name and in
// log messages.
std::shared_ptr<SkeletonData> SkeletonJson::parse(std::string_view source, Atlas atlas, float scale,
                                                  std::string_view sourceName) {
  auto data = std::make_shared<SkeletonData>();
  data->name = std::string(sourceName);
  data->atlas = std::move(atlas);
  // The negated comparison also refuses NaN, for which each ordering test is false; isfinite then
  // refuses infinity.
  if (!(scale > 0.0f) || !std::isfinite(scale)) {
    qw::log("Skeleton %s: scale %g must be positive", data->name.c_str(), static_cast<double>(scale));
    return nullptr;
  }
  if (looksBinary(source)) {
    qw::log("Skeleton %s: binary skeleton files are not read; export the skeleton as JSON",
            data->name.c_str());
    return nullptr;
  }
  // The last two arguments pass no callback and turn exceptions off, so a syntax error comes back
  // as a discarded value, tested next.
  Json root = Json::parse(source.begin(), source.end(), nullptr, false);
  if (root.is_discarded()) {
    qw::log("Skeleton %s: not valid JSON", data->name.c_str());
    return nullptr;
  }
  try {
    // LoadError does not derive from std::exception and needs its own handler; the second one
    // takes what the libraries throw. In both cases returning null releases the half-filled data.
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

// The try block wraps the whole function body, so running out of memory while the files are read,
// or in the steps of parse outside its own handlers, also ends in a null result.
std::shared_ptr<SkeletonData> SkeletonJson::load(const std::string& skeletonPath,
                                                 const std::string& atlasPath, float scale) try {
  // The atlas comes first; if it cannot be loaded, the skeleton file is not opened at all.
  std::optional<Atlas> atlas = Atlas::load(atlasPath);
  if (!atlas) return nullptr;
  const std::string source = readWholeFile(skeletonPath, "Skeleton");
  if (source.empty()) return nullptr;
  return parse(source, std::move(*atlas), scale, skeletonPath);
} catch (const std::bad_alloc&) {
  qw::log("Skeleton %s: out of memory while loading", skeletonPath.c_str());
  return nullptr;
}

}  // namespace qw::skel
