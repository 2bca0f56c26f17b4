/*
 * Keeps finished text textures in a list ordered by last use, with a hash index into it.
 * rasterFor() first asks find(), then renders, and stores the result only if it is small enough
 * and its key was drawn before. The index holds views into the list entries' own keys, so an entry
 * must leave the index before it leaves the list.
 */
#include "engine/LabelRasterCache.h"

#include <algorithm>
#include <functional>

namespace qw {

namespace {
template <class T>
void appendBytes(std::string& key, const T& value) {
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}
}  // namespace

LabelRasterCache& LabelRasterCache::getInstance() {
  // Never destroyed: the textures it holds must not outlive the engine's
  // record of live textures at exit.
  static LabelRasterCache* cache = new LabelRasterCache();
  return *cache;
}

Texture* LabelRasterCache::find(const std::string& text, const TextStyle& style) {
  if (fontGeneration_ != TextRenderer::fontGeneration()) {
    clear();
    fontGeneration_ = TextRenderer::fontGeneration();
  }
  // The fixed-size fields come first and a zero byte ends the font name, so font "ab" with text
  // "c" cannot share a key with "a" and "bc".
  key_.clear();
  appendBytes(key_, style.pixelSize);
  appendBytes(key_, style.boxWidth);
  appendBytes(key_, style.boxHeight);
  appendBytes(key_, style.horizontal);
  appendBytes(key_, style.vertical);
  key_ += style.fontName;
  key_.push_back('\0');
  key_ += text;
  auto found = index_.find(key_);
  if (found == index_.end()) return nullptr;
  // Splicing moves the entry to the front without copying, so the iterator and key view in index_
  // stay valid.
  entries_.splice(entries_.begin(), entries_, found->second);
  return found->second->texture.get();
}

Texture* LabelRasterCache::rasterFor(const std::string& text, const TextStyle& style) {
  if (Texture* kept = find(text, style)) return kept;
  Image image = TextRenderer::render(text, style);
  if (image.empty()) return nullptr;
  const size_t bytes = image.byteSize();
  Texture* texture = Texture::createWithImage(std::move(image), "label: " + text.substr(0, 32));
  // key_ still holds what find() built above. The size test comes first, so an oversized raster is
  // never noted as seen.
  if (!texture || bytes > std::min(budget_, kLargestKept) || !seenBefore(std::hash<std::string>{}(key_)))
    return texture;
  entries_.push_front({key_, texture, bytes});
  index_.emplace(entries_.front().key, entries_.begin());
  bytes_ += bytes;
  // The new entry fits the budget by itself, so trimming from the back stops before reaching it.
  trimTo(budget_);
  return texture;
}

// Remembers hashes only, oldest out first; two texts with equal hashes merely get one of them kept
// a drawing early.
bool LabelRasterCache::seenBefore(size_t hash) {
  if (seen_.count(hash)) return true;
  seen_.insert(hash);
  seenOrder_.push_back(hash);
  if (seenOrder_.size() > kSeenLimit) {
    seen_.erase(seenOrder_.front());
    seenOrder_.pop_front();
  }
  return false;
}

void LabelRasterCache::trimTo(size_t budget) {
  while (bytes_ > budget && !entries_.empty()) {
    Entry& last = entries_.back();
    bytes_ -= last.bytes;
    index_.erase(last.key);
    entries_.pop_back();
  }
}

void LabelRasterCache::setBudget(size_t bytes) {
  budget_ = bytes;
  trimTo(budget_);
}

void LabelRasterCache::clear() {
  index_.clear();
  entries_.clear();
  seen_.clear();
  seenOrder_.clear();
  bytes_ = 0;
}

}  // namespace qw
