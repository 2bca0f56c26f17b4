#pragma once
// Named sprite frames, read from sprite-sheet property lists.
//
// [X] formats 0 to 3 of the standard sheet format: plain x/y/width/height
//     keys (0), "frame"/"offset"/"sourceSize" (1, 2, with "rotated" in 2),
//     "textureRect"/"textureRotated"/"spriteOffset"/"spriteSourceSize" and
//     "aliases" (3)
// [X] rotated and trimmed frames; the keys a frame has beyond the standard
//     ones are kept as its user info
// [X] the texture named by "metadata"/"textureFileName" beside the list, the
//     list's own name with ".png" otherwise, or one given by the caller
// [X] a sheet read twice adds nothing new; a frame name met again is replaced
// [X] each sheet's property list parsed once per process (getSheetDictionary),
//     so a level that uses a sheet again pays a lookup, not a parse
// [ ] no polygon-mesh frames ("vertices"/"triangles" keys are kept as user info)

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/Ref.h"
#include "engine/SpriteFrame.h"
#include "engine/Value.h"

namespace qw {

class SpriteFrameCache {
 public:
  static SpriteFrameCache& getInstance();

  /// Reads `plistPath` (through the search paths); false when nothing was added.
  bool addSpriteFramesWithFile(const std::string& plistPath);
  bool addSpriteFramesWithFile(const std::string& plistPath, const std::string& texturePath);
  /// The property list given as text, its frames cut from `texture`.
  bool addSpriteFramesWithFileContent(const std::string& plistContent, Texture* texture);
  bool addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture* texture);
  void addSpriteFrame(SpriteFrame* frame, const std::string& name);

  [[nodiscard]] SpriteFrame* getSpriteFrameByName(const std::string& name) const;
  /// Whether the frames of `plistPath` were added, under its relative name
  /// or the full path it resolves to: either counts for the other.
  [[nodiscard]] bool isSpriteFramesWithFileLoaded(const std::string& plistPath) const;
  /// Marks the frames of `plistPath` as added (by a caller that added them
  /// from its own copy of the dictionary).
  void markSpriteFramesWithFileLoaded(const std::string& plistPath) {
    loadedFiles_.insert(loadedKey(plistPath));
  }

  /// The dictionary of the property list at `fullPath`, read and parsed on the
  /// first call and shared afterwards; null (not remembered) when the file
  /// cannot be read or holds no dictionary. removeSpriteFrames() forgets them.
  [[nodiscard]] std::shared_ptr<const ValueMap> getSheetDictionary(const std::string& fullPath);
  void removeSpriteFrameByName(const std::string& name);
  void removeSpriteFrames();
  [[nodiscard]] size_t size() const { return frames_.size(); }

 private:
  SpriteFrameCache() = default;
  // One name per sheet, the full path when the name resolves to one.
  [[nodiscard]] static std::string loadedKey(const std::string& plistPath);
  std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
  std::unordered_set<std::string> loadedFiles_;
  std::unordered_map<std::string, std::shared_ptr<const ValueMap>> sheetDictionaries_;
};

}  // namespace qw
