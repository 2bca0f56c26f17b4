/*
 * Answers each class name with null, so a caller must cope with getting no object.
 */
#include "levelkit/LHUserCustomPropertiesManager.h"

std::unique_ptr<LHUserPropertyProtocol> LHUserCustomPropertiesManager::customClassInstanceWithName(
    const std::string& className, qw::Node* node) {
  (void)className;
  (void)node;
  return nullptr;
}
