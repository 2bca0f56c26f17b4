#pragma once
// Moving a damaged SQLite file out of the way so a fresh one can take its place.

#include <string>
#include <system_error>

namespace qw {

// Renames `path` to the first free `<path>.damaged-N` (never over an earlier
// copy, however many there are) and takes its -wal, -shm
// and -journal companions along (a fresh file must not replay them). Returns
// the new name; on failure `error` is set and nothing was moved.
std::string setAsideDamagedFile(const std::string& path, std::error_code& error);

}  // namespace qw
