#include "engine/DamagedFile.h"

#include <filesystem>

namespace qw {

namespace fs = std::filesystem;

namespace {

// Far more than any player's folder will hold; past it the file stays where it
// is rather than take the place of a copy kept earlier.
constexpr int kMostAsideCopies = 1'000'000;

}  // namespace

std::string setAsideDamagedFile(const std::string& path, std::error_code& error) {
  error.clear();
  std::string aside;
  for (int n = 1;; ++n) {
    if (n > kMostAsideCopies) {
      error = std::make_error_code(std::errc::file_exists);
      return {};
    }
    aside = path + ".damaged-" + std::to_string(n);
    // A dangling link is a name taken too; only "not found" leaves it free.
    const fs::file_status status = fs::symlink_status(aside, error);
    if (status.type() == fs::file_type::not_found) break;
    if (error) return {};
  }
  error.clear();
  fs::rename(path, aside, error);
  if (error) return {};
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    std::error_code ignored;
    if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, aside + suffix, ignored);
  }
  return aside;
}

}  // namespace qw
