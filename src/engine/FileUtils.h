#pragma once
// Resource lookup and the player's writable folder.
//
// [X] search paths: each is a resource root; a relative name is looked up
//     under each root in order, first existing file wins (hits are cached)
// [X] names that are absolute or climb out of the roots after normalisation
//     ("../x", "a/../../x") are refused with a message; "a/./b" is fine
// [X] absolute paths are read only when they lie inside a root or the
//     writable folder (such paths come from fullPathForFilename or the
//     writable folder, never from content files)
// [X] writable folder: $XDG_DATA_HOME/<name>/ or ~/.local/share/<name>/ with
//     the name the application sets, settable (--data-dir, tests), created on
//     demand, ends with "/"
// [X] with no home folder (or no name) the data goes to a private folder made
//     for this run (mkdtemp, mode 0700), never to a fixed name under /tmp
// [X] removal inside the writable folder only
// [X] whole-file reads as text, bytes, or property lists
// [ ] symbolic links inside a root are followed as they are; the check is on
//     the names, not on where links point

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Value.h"

namespace qw {

class FileUtils {
 public:
  // Whole-file reads stop here: the largest asset is about 0.5 MB, and a
  // hostile file must not take the memory a phone has.
  static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

  [[nodiscard]] static FileUtils* getInstance();

  FileUtils() = default;
  FileUtils(const FileUtils&) = delete;
  FileUtils& operator=(const FileUtils&) = delete;

  // Roots are stored absolute and normalised, with a trailing "/".
  void setSearchPaths(const std::vector<std::string>& paths);
  void addSearchPath(const std::string& path, bool front = false);
  [[nodiscard]] const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

  // The first existing regular file named `relative` under the roots, or ""
  // (refused names log why).
  [[nodiscard]] std::string fullPathForFilename(const std::string& relative);

  // A relative name through the roots, or an absolute path inside a root or
  // the writable folder.
  [[nodiscard]] bool isFileExist(const std::string& pathOrRelative);

  // Only files inside the writable folder; true when a file was removed.
  bool removeFile(const std::string& fullPath);

  // Names the default writable folder; the platform layer knows no name of
  // its own, so the application sets it before the folder is first used.
  void setApplicationName(const std::string& name);
  [[nodiscard]] const std::string& getApplicationName() const { return applicationName_; }

  // Ends with "/"; the folder is created when asked for. "" only when not
  // even a private folder could be made.
  [[nodiscard]] std::string getWritablePath();
  // "" goes back to the default folder.
  void setWritablePath(const std::string& path);

  // A new folder "<prefix>-XXXXXX" under $TMPDIR or /tmp that only this user
  // can enter, ending with "/"; "" (with a message) when none can be made.
  [[nodiscard]] static std::string makePrivateFolder(const std::string& prefix);

  // Whole files; a missing or refused file reads as empty.
  [[nodiscard]] std::string getStringFromFile(const std::string& pathOrRelative);
  [[nodiscard]] std::vector<std::uint8_t> getDataFromFile(const std::string& pathOrRelative);
  [[nodiscard]] ValueMap getValueMapFromFile(const std::string& pathOrRelative);
  [[nodiscard]] ValueVector getValueVectorFromFile(const std::string& pathOrRelative);

  void purgeCachedEntries() { fullPathCache_.clear(); }

  // Lexical normalisation of a relative name: "." and empty parts dropped,
  // ".." taken back. False when the name climbs above its start or is absolute.
  [[nodiscard]] static bool normaliseRelative(std::string_view name, std::string& normalised);

 private:
  // The full path to read for a relative or absolute name, or "" (with a message
  // when the name is refused or missing and `reportMissing` is set).
  std::string resolve(const std::string& pathOrRelative, bool reportMissing);
  bool isInsideWritable(const std::string& normalisedAbsolute);
  // The set or default folder, made private when there is no default; "" when
  // none could be had. Not created yet.
  const std::string& chooseWritablePath();
  bool isInsideRoot(const std::string& normalisedAbsolute) const;
  static std::string normaliseDirectory(const std::string& path);

  std::vector<std::string> searchPaths_;
  std::string applicationName_;
  std::string writablePath_;
  bool writableIsDefault_ = false;  // derived from the name, so a new name moves it
  std::unordered_map<std::string, std::string> fullPathCache_;
};

}  // namespace qw
