#pragma once
// Pictures loaded once and shared, keyed by the name they were asked for.
//
// [X] names through the search paths (FileUtils), PNG and JPEG
// [X] a failed load logs once per name and answers null
// [X] textures made elsewhere (labels, generated art) can be added by key
// [ ] no asynchronous loading, no eviction by memory pressure

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/Ref.h"
#include "engine/Texture.h"

namespace qw {

class TextureCache {
 public:
  static TextureCache& getInstance();

  /// The texture of an image file (relative through the search paths), or null.
  [[nodiscard]] Texture* addImage(const std::string& path);
  /// Stores `texture` under `key`, replacing what was there.
  void addTexture(const std::string& key, Texture* texture);
  [[nodiscard]] Texture* getTextureForKey(const std::string& key) const;
  void removeTextureForKey(const std::string& key);
  void removeAllTextures();
  [[nodiscard]] size_t size() const { return textures_.size(); }

 private:
  TextureCache() = default;
  std::unordered_map<std::string, RefPtr<Texture>> textures_;
  std::unordered_set<std::string> reportedMissing_;
};

}  // namespace qw
