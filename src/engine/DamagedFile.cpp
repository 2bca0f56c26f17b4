#include "engine/DamagedFile.h"

#include <filesystem>

namespace qw {

namespace fs = std::filesystem;

std::string setAsideDamagedFile(const std::string& path, std::error_code& error) {
  error.clear();
  std::string aside;
  for (int n = 1; n < 1000; ++n) {
    aside = path + ".damaged-" + std::to_string(n);
    if (!fs::exists(aside, error)) break;
  }
  fs::rename(path, aside, error);
  if (error) return {};
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    std::error_code ignored;
    if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, aside + suffix, ignored);
  }
  return aside;
}

}  // namespace qw
