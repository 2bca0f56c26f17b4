#pragma once
// Parsed level files kept for the screens built from them again and again:
// the map is rebuilt on every return to it, and reading and parsing its file
// took 1.4–2.1 ms of the frame that changes screens. Only the files asked to
// be kept are held (the map's a few MB parsed, the other screens' tens of KB;
// the loading screen prepares them all); every other file is read and parsed
// afresh on each load, as before.
//
// A kept parse is used while the file has the size and modification time it
// had when it was read; a file changed since (or no longer there) is read
// again. The roots are the property-list reader's public values, shared with
// the scenes being built from them and never changed.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/Value.h"

class LHLevelFileCache {
 public:
  [[nodiscard]] static LHLevelFileCache& getInstance();

  /// From its next read on, the parse of `fileName` (the name a scene loads,
  /// such as "Published/Map.lhplist") is kept.
  void keep(const std::string& fileName);
  /// Keeps `fileName` and reads it now unless a current parse is held, so the
  /// next build of its screen reads nothing (done a frame ahead of the change).
  void prepare(const std::string& fileName);

  /// The root of the level file at `fullPath` (asked for as `fileName`): the
  /// kept parse while the file is unchanged, else the file read and parsed
  /// (and kept when its name is). An unreadable or malformed file reads as a
  /// null value, with the reader's message, and is never kept.
  [[nodiscard]] std::shared_ptr<const qw::Value> read(const std::string& fileName,
                                                      const std::string& fullPath);

  /// Whether `fileName`, being kept, was last found missing or unreadable and
  /// is unchanged since (still missing, or the same size and time): its
  /// screen cannot be built, which a caller may know before asking for it.
  [[nodiscard]] bool isKnownBroken(const std::string& fileName) const;

  /// Whether a parse of the file at `fullPath` is held.
  [[nodiscard]] bool holds(const std::string& fullPath) const { return parsed_.count(fullPath) != 0; }

  /// Drops every parse held (a memory warning); the names stay kept, so the
  /// next load of each keeps it again.
  void purge() { parsed_.clear(); }
  /// Forgets the names and the parses (tests).
  void reset();

 private:
  struct Stamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified{};
    bool operator==(const Stamp&) const = default;
  };
  struct Entry {
    Stamp stamp;
    std::shared_ptr<const qw::Value> root;
  };
  [[nodiscard]] static bool stampOf(const std::string& fullPath, Stamp& stamp);

  std::set<std::string> keptNames_;
  // By name, kept names only: the stamp the file had when it failed, none if it was missing.
  std::unordered_map<std::string, std::optional<Stamp>> broken_;
  std::unordered_map<std::string, Entry> parsed_;  // by full path
};
