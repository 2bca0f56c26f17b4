/*
 * Keeps the shared generator in a function-local static, seeded just once.
 */
#include "engine/Random.h"

namespace qw {

Random& Random::shared() {
  static Random instance{std::random_device{}()};
  return instance;
}

}  // namespace qw
