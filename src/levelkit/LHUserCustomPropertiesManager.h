#pragma once
// Makes user-property objects by class name. The game registers no class, so
// every request answers none and no node carries a user property.

#include <memory>
#include <string>

#include "levelkit/LHUserPropertyProtocol.h"

namespace qw {
class Node;
}

class LHUserCustomPropertiesManager {
 public:
  [[nodiscard]] static std::unique_ptr<LHUserPropertyProtocol> customClassInstanceWithName(
      const std::string& className, qw::Node* node);
};
