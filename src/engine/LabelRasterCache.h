#pragma once
// Label rasters shared by every label that shows the same text in the same
// style. A screen that is built again (the map makes a title for each level
// it has unlocked on every visit) takes its pictures from here instead of
// drawing, copying and uploading each one once more: the work and the memory
// it churns stay the same however far the player has come.
//
// [X] keyed by text, font name, pixel size, box and alignment; the colour is
//     applied when drawing, so it is no part of the key
// [X] a text is kept from its second drawing on, so a statement shown once
//     passes through without pushing out what comes back
// [X] least recently used out first, within a budget of pixel bytes; short
//     texts only (titles, counters, buttons)
// [X] forgets everything when the fonts are purged (a font file may differ)
// [ ] no glyphs shared between different texts

#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/Ref.h"
#include "engine/TextRenderer.h"
#include "engine/Texture.h"

namespace qw {

class LabelRasterCache {
 public:
  static constexpr size_t kDefaultBudget = size_t{1} << 20;  // bytes of pixels, about 100 short titles
  // A long text (a statement) is seldom shown again soon, and one would push
  // out dozens of titles and counters: rasters above this are not kept.
  static constexpr size_t kLargestKept = size_t{24} << 10;
  static constexpr size_t kSeenLimit = 4096;  // texts remembered as drawn once

  static LabelRasterCache& getInstance();

  /// The raster of `text` in `style`: the kept one, or drawn now. Null for a
  /// text that draws nothing.
  [[nodiscard]] Texture* rasterFor(const std::string& text, const TextStyle& style);
  /// The kept raster of `text` in `style`, or null; draws nothing.
  [[nodiscard]] Texture* find(const std::string& text, const TextStyle& style);

  void clear();
  void setBudget(size_t bytes);
  [[nodiscard]] size_t size() const { return entries_.size(); }
  [[nodiscard]] size_t bytes() const { return bytes_; }

 private:
  struct Entry {
    std::string key;
    RefPtr<Texture> texture;
    size_t bytes = 0;
  };

  LabelRasterCache() = default;
  void trimTo(size_t budget);
  bool seenBefore(size_t hash);

  std::list<Entry> entries_;                                                // most recently used first
  std::unordered_map<std::string_view, std::list<Entry>::iterator> index_;  // views into entries_' keys
  std::unordered_set<size_t> seen_;
  std::deque<size_t> seenOrder_;
  std::string key_;  // reused for each look-up
  size_t bytes_ = 0;
  size_t budget_ = kDefaultBudget;
  uint64_t fontGeneration_ = 0;
};

}  // namespace qw
