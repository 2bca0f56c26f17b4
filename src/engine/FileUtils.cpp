/*
 * Turns names from the game into full paths, reads whole files from them, and looks after the one
 * folder in which files may be removed. The readers share one gate: it accepts a relative name
 * found under a search root, or an absolute path inside a root or the writable folder, and gives
 * an empty string otherwise, in which case nothing is read. Roots and the writable folder are held
 * normalised and ending in a slash, which the prefix tests depend on. The writable folder is
 * picked at its first need, so an application name or explicit folder belongs before that.
 */
#include "engine/FileUtils.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/FileRead.h"
#include "engine/Log.h"
#include "engine/PropertyList.h"

namespace qw {
namespace {

namespace fs = std::filesystem;

bool isAbsolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

bool existsAsFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// An empty string becomes "/", the root of the disk, so callers that may hold an empty path test
// for that first.
std::string withTrailingSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// Works on the text alone, without touching the disk. It must run before the prefix tests:
// "/game/res/../x" starts with "/game/res/" but normalises to "/game/x", which lies outside.
std::string lexicallyNormalAbsolute(const std::string& path) {
  return fs::path(path).lexically_normal().string();
}

// "" when there is no application name or no home folder to put it under.
std::string defaultWritablePath(const std::string& applicationName) {
  if (applicationName.empty()) {
    log("FileUtils: no application name was set; the data folder cannot be named");
    return {};
  }
  // With the name "quiz", a value of "/d" gives "/d/quiz/"; without a usable value, a home of
  // "/home/u" gives "/home/u/.local/share/quiz/".
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // Relative values of XDG_DATA_HOME are to be ignored.
  if (dataHome && isAbsolute(dataHome)) return withTrailingSlash(dataHome) + applicationName + "/";
  const char* home = std::getenv("HOME");
  std::string homePath = home && isAbsolute(home) ? home : "";
  if (homePath.empty()) {
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && isAbsolute(entry->pw_dir))
      homePath = entry->pw_dir;
  }
  if (homePath.empty()) {
    log("FileUtils: no home folder for the data folder '%s'", applicationName.c_str());
    return {};
  }
  return withTrailingSlash(homePath) + ".local/share/" + applicationName + "/";
}

}  // namespace

FileUtils* FileUtils::getInstance() {
  static FileUtils instance;
  return &instance;
}

// Keeps a stack of parts from which ".." pops one, so "a/./b" gives "a/b", while "a/../../x" fails
// at the second ".." on an empty stack. An empty name succeeds with an empty result. `normalised`
// is cleared first, so it must not be the string that `name` views.
bool FileUtils::normaliseRelative(std::string_view name, std::string& normalised) {
  normalised.clear();
  if (isAbsolute(name) || name.find('\0') != std::string_view::npos) return false;
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= name.size()) {
    // npos is the largest size_t, so min turns "no more slashes" into the end of the name; start
    // then passes name.size() and the loop ends.
    const std::size_t slash = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, slash - start);
    if (part == "..") {
      if (parts.empty()) return false;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = slash + 1;
  }
  for (const std::string_view part : parts) {
    if (!normalised.empty()) normalised += '/';
    normalised.append(part);
  }
  return true;
}

std::string FileUtils::normaliseDirectory(const std::string& path) {
  std::error_code error;
  fs::path absolute = isAbsolute(path) ? fs::path(path) : fs::absolute(path, error);
  if (error) absolute = fs::path(path);
  return withTrailingSlash(absolute.lexically_normal().string());
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
  searchPaths_.clear();
  for (const std::string& path : paths) {
    if (!path.empty()) searchPaths_.push_back(normaliseDirectory(path));
  }
  purgeCachedEntries();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
  if (path.empty()) return;
  const std::string root = normaliseDirectory(path);
  // A root put in front can hide files that were found under later ones, so cached paths may no
  // longer be the first match and are dropped below.
  searchPaths_.insert(front ? searchPaths_.begin() : searchPaths_.end(), root);
  purgeCachedEntries();
}

// Cached under the name as given, so "a/b" and "a/./b" get an entry each. Only hits are stored: a
// name that was not found is looked up on disk again at the next call.
std::string FileUtils::fullPathForFilename(const std::string& relative) {
  if (relative.empty()) return "";
  if (const auto cached = fullPathCache_.find(relative); cached != fullPathCache_.end())
    return cached->second;
  std::string normalised;
  if (!normaliseRelative(relative, normalised)) {
    log("FileUtils: refused resource path '%s' (%s)", relative.c_str(),
        isAbsolute(relative) ? "absolute" : "it leaves the resource folders");
    return "";
  }
  for (const std::string& root : searchPaths_) {
    std::string candidate = root + normalised;
    if (existsAsFile(candidate)) {
      fullPathCache_.emplace(relative, candidate);
      return candidate;
    }
  }
  return "";
}

// The slash at the end of each root makes the prefix test exact: "/game/res2/x" does not match
// "/game/res/". The size test keeps the root itself out.
bool FileUtils::isInsideRoot(const std::string& normalisedAbsolute) const {
  for (const std::string& root : searchPaths_) {
    if (normalisedAbsolute.size() > root.size() && normalisedAbsolute.compare(0, root.size(), root) == 0)
      return true;
  }
  return false;
}

// Not const: this question may be the first need of the folder and so choose it, which can even
// create a private one.
bool FileUtils::isInsideWritable(const std::string& normalisedAbsolute) {
  if (chooseWritablePath().empty()) return false;
  return normalisedAbsolute.size() > writablePath_.size() &&
         normalisedAbsolute.compare(0, writablePath_.size(), writablePath_) == 0;
}

std::string FileUtils::resolve(const std::string& pathOrRelative, bool reportMissing) {
  if (pathOrRelative.empty()) return "";
  if (isAbsolute(pathOrRelative)) {
    const std::string normalised = lexicallyNormalAbsolute(pathOrRelative);
    if (!isInsideRoot(normalised) && !isInsideWritable(normalised)) {
      log("FileUtils: refused path '%s' (outside the resource and data folders)", pathOrRelative.c_str());
      return "";
    }
    if (existsAsFile(normalised)) return normalised;
    if (reportMissing) log("FileUtils: no file '%s'", pathOrRelative.c_str());
    return "";
  }
  // A name found before was accepted then; the cache is emptied whenever the
  // search paths change, so a hit needs neither the checks nor the walk again.
  if (const auto cached = fullPathCache_.find(pathOrRelative); cached != fullPathCache_.end())
    return cached->second;
  std::string normalised;
  // A refused name returns here so that only the refusal is logged, not a "no file" message as
  // well.
  if (!normaliseRelative(pathOrRelative, normalised))
    return fullPathForFilename(pathOrRelative);  // logs the refusal
  std::string full = fullPathForFilename(pathOrRelative);
  if (full.empty() && reportMissing)
    log("FileUtils: no file '%s' under the search paths", pathOrRelative.c_str());
  return full;
}

bool FileUtils::isFileExist(const std::string& pathOrRelative) {
  return !resolve(pathOrRelative, false).empty();
}

bool FileUtils::removeFile(const std::string& fullPath) {
  const std::string normalised = isAbsolute(fullPath) ? lexicallyNormalAbsolute(fullPath) : std::string();
  if (normalised.empty() || !isInsideWritable(normalised)) {
    log("FileUtils: refused to remove '%s' (only files in the data folder can be removed)", fullPath.c_str());
    return false;
  }
  std::error_code error;
  // fs::remove would also delete an empty folder, hence this test.
  if (fs::is_directory(normalised, error)) {
    log("FileUtils: refused to remove '%s' (a folder)", fullPath.c_str());
    return false;
  }
  // A file that does not exist is no error to fs::remove: the result is false and nothing is
  // logged.
  const bool removed = fs::remove(normalised, error);
  if (error) log("FileUtils: cannot remove '%s': %s", fullPath.c_str(), error.message().c_str());
  return removed;
}

std::string FileUtils::makePrivateFolder(const std::string& prefix) {
  const char* temporary = std::getenv("TMPDIR");
  std::string pattern = withTrailingSlash(temporary && isAbsolute(temporary) ? temporary : "/tmp");
  pattern += (prefix.empty() ? std::string("data") : prefix) + "-XXXXXX";
  // mkdtemp picks an unused name and creates it 0700 in one step, so no other
  // user can have made (or can enter) the folder we get.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!::mkdtemp(name.data())) {
    log("FileUtils: cannot create a private folder '%s': %s", pattern.c_str(), std::strerror(errno));
    return {};
  }
  return withTrailingSlash(name.data());
}

void FileUtils::setApplicationName(const std::string& name) {
  if (name == applicationName_) return;
  applicationName_ = name;
  // Only a folder chosen by default is forgotten, so that the next use derives it from the new
  // name; one given to setWritablePath stays.
  if (writableIsDefault_) {
    writablePath_.clear();
    writableIsDefault_ = false;
  }
}

const std::string& FileUtils::chooseWritablePath() {
  if (writablePath_.empty()) {
    std::string path = defaultWritablePath(applicationName_);
    if (path.empty()) {
      // Never a fixed name under /tmp: another user could create it first and
      // read or plant the player's files.
      path = makePrivateFolder(applicationName_);
      // Nothing is stored on failure, so the next call tries again.
      if (path.empty()) return writablePath_;
      log("FileUtils: keeping this run's data in '%s'; it is not kept for the next run", path.c_str());
    }
    writablePath_ = normaliseDirectory(path);
    writableIsDefault_ = true;
  }
  return writablePath_;
}

std::string FileUtils::getWritablePath() {
  if (chooseWritablePath().empty()) return {};
  std::error_code error;
  fs::create_directories(writablePath_, error);
  // A failure is only logged and the path is still returned, so a non-empty result does not prove
  // that the folder exists.
  if (error)
    log("FileUtils: cannot create the data folder '%s': %s", writablePath_.c_str(), error.message().c_str());
  return writablePath_;
}

void FileUtils::setWritablePath(const std::string& path) {
  writablePath_ = path.empty() ? std::string() : normaliseDirectory(path);
  writableIsDefault_ = false;
}

std::string FileUtils::getStringFromFile(const std::string& pathOrRelative) {
  std::string bytes;
  const std::string full = resolve(pathOrRelative, true);
  // resolve has already logged a refused or missing name, and readFileBytes leaves `bytes` empty
  // on failure, so callers cannot tell a failure from an empty file by the result.
  if (!full.empty()) readFileBytes(full, bytes, {.maxBytes = kMaxFileBytes});
  return bytes;
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& pathOrRelative) {
  std::vector<std::uint8_t> bytes;
  const std::string full = resolve(pathOrRelative, true);
  if (!full.empty()) readFileBytes(full, bytes, {.maxBytes = kMaxFileBytes});
  return bytes;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& pathOrRelative) {
  const std::string full = resolve(pathOrRelative, true);
  return full.empty() ? ValueMap() : PropertyList::readDictionary(full);
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& pathOrRelative) {
  const std::string full = resolve(pathOrRelative, true);
  return full.empty() ? ValueVector() : PropertyList::readArray(full);
}

}  // namespace qw
