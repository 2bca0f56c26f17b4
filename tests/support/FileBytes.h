#pragma once
// The whole content of a file as bytes; empty when it cannot be opened.

#include <cstddef>
#include <fstream>
#include <string>

namespace qw::test {

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

}  // namespace qw::test
