#include "levelkit/LHLevelFileCache.h"

#include <system_error>
#include <utility>

#include "engine/FileUtils.h"
#include "engine/PropertyList.h"

LHLevelFileCache& LHLevelFileCache::getInstance() {
  static LHLevelFileCache cache;
  return cache;
}

void LHLevelFileCache::keep(const std::string& fileName) { keptNames_.insert(fileName); }

void LHLevelFileCache::prepare(const std::string& fileName) {
  keep(fileName);
  const std::string fullPath = qw::FileUtils::getInstance()->fullPathForFilename(fileName);
  // A missing file is the scene's to report when it is built.
  if (fullPath.empty()) {
    broken_[fileName] = std::nullopt;
    return;
  }
  (void)read(fileName, fullPath);
}

bool LHLevelFileCache::isKnownBroken(const std::string& fileName) const {
  const auto found = broken_.find(fileName);
  if (found == broken_.end()) return false;
  const std::string fullPath = qw::FileUtils::getInstance()->fullPathForFilename(fileName);
  if (fullPath.empty()) return !found->second.has_value();
  Stamp stamp;
  return found->second.has_value() && stampOf(fullPath, stamp) && stamp == *found->second;
}

bool LHLevelFileCache::stampOf(const std::string& fullPath, Stamp& stamp) {
  std::error_code error;
  stamp.size = std::filesystem::file_size(fullPath, error);
  if (error) return false;
  stamp.modified = std::filesystem::last_write_time(fullPath, error);
  return !error;
}

std::shared_ptr<const qw::Value> LHLevelFileCache::read(const std::string& fileName,
                                                        const std::string& fullPath) {
  const bool kept = keptNames_.count(fileName) != 0;
  // Stamped before the read: a file written while it is read is read again next time.
  Stamp stamp;
  const bool stamped = kept && stampOf(fullPath, stamp);
  if (stamped) {
    if (auto held = parsed_.find(fullPath); held != parsed_.end() && held->second.stamp == stamp)
      return held->second.root;
  }
  parsed_.erase(fullPath);
  qw::FileUtils& files = *qw::FileUtils::getInstance();
  // A parse read for one build may point into the file's text instead of
  // copying each long string; a kept one owns its strings, so holding it does
  // not hold the text as well. Not made const: such leaves copy on asString().
  std::string bytes = files.getStringFromFile(fullPath);
  std::shared_ptr<const qw::Value> root =
      std::make_shared<qw::Value>(stamped ? qw::PropertyList::read(bytes, fullPath)
                                          : qw::PropertyList::readKeepingText(std::move(bytes), fullPath));
  if (stamped && root->isMap()) parsed_[fullPath] = Entry{stamp, root};
  if (kept) {
    if (root->isMap()) {
      broken_.erase(fileName);
    } else {
      broken_[fileName] = stamped ? std::optional<Stamp>(stamp) : std::nullopt;
    }
  }
  return root;
}

void LHLevelFileCache::reset() {
  keptNames_.clear();
  broken_.clear();
  parsed_.clear();
}
