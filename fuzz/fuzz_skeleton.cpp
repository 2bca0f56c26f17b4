// Skeleton and atlas files from outside: any bytes must load or be refused
// without a crash or a hang, and whatever loads must pose and mix safely.
//
// Input: atlas text, a line "---", then skeleton JSON. Without the separator
// the bytes are tried as an atlas and as a skeleton against a fixed atlas.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzSupport.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Atlas.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonJson.h"

namespace {

constexpr std::string_view kFixedAtlas =
    "page.png\nsize: 64, 64\nbody\n  xy: 0, 0\n  size: 16, 32\n"
    "hat\n  rotate: true\n  xy: 16, 0\n  size: 16, 8\n";

void exercise(std::string_view atlasText, std::string_view json) {
  std::optional<qw::skel::Atlas> atlas = qw::skel::Atlas::parse(atlasText, "", "fuzz.atlas");
  if (!atlas) return;
  std::shared_ptr<qw::skel::SkeletonData> data =
      qw::skel::SkeletonJson::parse(json, std::move(*atlas), 0.5f, "fuzz.json");
  if (!data) return;
  qw::skel::Skeleton skeleton(data);
  for (const qw::skel::Skin& skin : data->skins) skeleton.setSkin(&skin);
  auto stateData = std::make_shared<qw::skel::AnimationStateData>(data);
  stateData->defaultMix = 0.1f;
  qw::skel::AnimationState state(stateData);
  for (const qw::skel::Animation& animation : data->animations) {
    state.setAnimation(0, &animation, true);
    state.addAnimation(0, &animation, false, 0.0f);
    for (int frame = 0; frame < 4; ++frame) {
      state.update(0.05f);
      state.apply(skeleton);
      skeleton.updateWorldTransform();
    }
  }
  float corners[8];
  std::vector<float> meshPoints;
  for (const qw::skel::Slot& slot : skeleton.getSlots()) {
    const qw::skel::Bone& bone = skeleton.getBones()[static_cast<size_t>(slot.data->bone)];
    if (const qw::skel::RegionAttachment* region = data->region(slot.attachment))
      region->computeWorldVertices(bone.a, bone.b, bone.c, bone.d, bone.worldX, bone.worldY, corners);
    else if (const qw::skel::MeshAttachment* mesh = data->mesh(slot.attachment))
      mesh->computeWorldVertices(skeleton.getBones(), slot.data->bone, slot.deform, meshPoints);
  }
  for (int index : skeleton.getDrawOrder())
    if (index < 0 || static_cast<size_t>(index) >= skeleton.getSlots().size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::silenceLog();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t separator = bytes.find("\n---\n");
  if (separator != std::string_view::npos) {
    exercise(bytes.substr(0, separator + 1), bytes.substr(separator + 5));
  } else {
    exercise(bytes, "{}");
    exercise(kFixedAtlas, bytes);
  }
  return 0;
}
