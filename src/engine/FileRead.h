#pragma once
// The one way the game reads a whole file from disk: the engine's resource
// reads, the property-list reader, the plug-ins' settings and logs, the input
// scripts of the command line.
//
// [X] bytes as they are (no newline translation), into a string or a byte vector
// [X] a size cap: a larger file is refused before anything is read (or, when
//     asked, only its last `maxBytes` are read: the tail of a growing log)
// [X] a missing file is told apart from one that cannot be read, so a caller
//     for which "no file" means "defaults" says nothing
// [X] the reason goes to an error out-parameter when one is given, or to the log
// [ ] no streaming: every caller wants the file whole and files are small

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qw {

// Far above any asset, level or save of ours (the largest is about 0.5 MB),
// and small enough that a hostile file cannot take a phone's memory.
inline constexpr std::size_t kDefaultMaxFileBytes = std::size_t{16} << 20;

enum class FileReadStatus { Ok, Missing, TooLarge, Unreadable };

struct FileReadOptions {
  std::size_t maxBytes = kDefaultMaxFileBytes;
  // Past the cap, read the last `maxBytes` instead of refusing the file.
  bool keepTail = false;
  // Receives the reason of a failure instead of the log ("" on success).
  std::string* error = nullptr;
};

// On any failure `bytes` is left empty.
FileReadStatus readFileBytes(const std::string& path, std::string& bytes,
                             const FileReadOptions& options = {});
FileReadStatus readFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes,
                             const FileReadOptions& options = {});

}  // namespace qw
