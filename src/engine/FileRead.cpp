/*
 * Reads a whole regular file, or just its tail, into a string or a byte vector and reports how
 * that went as a status. Both overloads share readInto, where each failure goes through one lambda
 * that sets the status and reason and empties the output. The reason then goes to the caller's
 * error string if there is one, otherwise to the log.
 */
#include "engine/FileRead.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "engine/Log.h"

namespace qw {
namespace {

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

template <typename Bytes>
FileReadStatus readInto(const std::string& path, Bytes& bytes, const FileReadOptions& options) {
  bytes.clear();
  std::string reason;
  FileReadStatus status = FileReadStatus::Ok;
  const auto fail = [&](FileReadStatus why, std::string text) {
    status = why;
    reason = std::move(text);
    bytes.clear();
  };

  std::unique_ptr<std::FILE, CloseFile> file(std::fopen(path.c_str(), "rb"));
  struct stat info {};
  if (!file) {
    // Saved at once, since building the message below could change errno.
    const int cause = errno;
    if (cause == ENOENT || cause == ENOTDIR)
      fail(FileReadStatus::Missing, "no file '" + path + "'");
    else
      fail(FileReadStatus::Unreadable, "cannot open '" + path + "': " + std::strerror(cause));
  } else if (::fstat(::fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode)) {
    fail(FileReadStatus::Unreadable, "cannot read '" + path + "': not a regular file");
  } else {
    const auto size = static_cast<std::size_t>(info.st_size);
    std::size_t start = 0;
    if (size > options.maxBytes) {
      if (options.keepTail) {
        // With 1000 bytes and a cap of 300, start is 700 and the last 300 bytes are read.
        start = size - options.maxBytes;
      } else {
        fail(FileReadStatus::TooLarge, "'" + path + "' is too large (" + std::to_string(size) +
                                           " bytes, at most " + std::to_string(options.maxBytes) + ")");
      }
    }
    if (status == FileReadStatus::Ok) {
      try {
        bytes.resize(size - start);
        // A short read, as when the file shrinks after fstat, counts as a failure. An empty file
        // asks for 0 bytes, gets 0 and is Ok.
        const bool read = std::fseek(file.get(), static_cast<long>(start), SEEK_SET) == 0 &&
                          std::fread(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
        if (!read) fail(FileReadStatus::Unreadable, "cannot read '" + path + "'");
      } catch (const std::bad_alloc&) {
        // Under the cap but more than this device has: a refusal, not the end of the game.
        fail(FileReadStatus::Unreadable,
             "'" + path + "': out of memory while reading (" + std::to_string(size - start) + " bytes)");
      }
    }
  }

  // Written on success too, as an empty string, so an old message does not linger.
  if (options.error) {
    *options.error = reason;
  } else if (status != FileReadStatus::Ok) {
    log("%s", reason.c_str());
  }
  return status;
}

}  // namespace

FileReadStatus readFileBytes(const std::string& path, std::string& bytes, const FileReadOptions& options) {
  return readInto(path, bytes, options);
}

FileReadStatus readFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes,
                             const FileReadOptions& options) {
  return readInto(path, bytes, options);
}

}  // namespace qw
