#pragma once
// Skeleton files in the JSON export form.
//
// [X] the 3.8 form: bones with "transform" inherit modes, slots, skins as an
//     array (and the older object of skins), region attachments, animations
//     with "angle" rotate keys and curves "stepped" or c1..c4 (or a four
//     number array, the older spelling), all normalised 0..1
// [X] the 4.x forms, told by "skeleton.spine" starting with 4: "inherit",
//     "value" keys, split timelines (translatex, scaley, ...), rgba/rgb/alpha
//     slot timelines, curves as absolute (time, value) control points per
//     channel
// [X] a scale applied to every length at load (bones, attachments, moves)
// [X] bad input logs one line naming the file and what is wrong (an unknown
//     bone, slot or region, a malformed value) and the load answers none
// [ ] mesh, linked mesh, clipping attachments are skipped with one message;
//     bounding boxes, points and paths are skipped quietly (nothing to draw);
//     constraints and events are not read

#include <memory>
#include <string>
#include <string_view>

#include "skeleton/SkeletonData.h"

namespace qw::skel {

class SkeletonJson {
 public:
  /// Parses skeleton text against an atlas (moved into the data).
  /// `sourceName` names the file in messages.
  [[nodiscard]] static std::shared_ptr<SkeletonData> parse(std::string_view text, Atlas atlas, float scale,
                                                           std::string_view sourceName);
  /// Reads the skeleton and atlas files through the engine's file lookup.
  [[nodiscard]] static std::shared_ptr<SkeletonData> load(const std::string& skeletonPath,
                                                          const std::string& atlasPath, float scale);
};

}  // namespace qw::skel
