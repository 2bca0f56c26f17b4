#pragma once
// Uniform 32-bit draws for the game's random choices (r mod n).
//
// [X] seedable, so a run with --seed N is reproducible: the same seed gives the
//     same draws on every machine (the 32-bit Mersenne Twister, as the
//     standard library defines it)
// [X] one process-wide source, seeded from the system on first use
// [ ] not for anything secret

#include <cstdint>
#include <random>

namespace qw {

class Random {
 public:
  explicit Random(std::uint32_t seed = std::mt19937::default_seed) : engine_(seed) {}

  void seed(std::uint32_t value) { engine_.seed(value); }
  [[nodiscard]] std::uint32_t next() { return static_cast<std::uint32_t>(engine_()); }

  [[nodiscard]] static Random& shared();

 private:
  std::mt19937 engine_;
};

}  // namespace qw
