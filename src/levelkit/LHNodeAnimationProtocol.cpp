#include "levelkit/LHNodeAnimationProtocol.h"

LHAnimation* LHNodeAnimationProtocol::getAnimationWithName(const std::string& name) const {
  (void)name;
  return nullptr;
}

void LHNodeAnimationProtocol::createAnimationsFromDictionary(LHDictionary dict) { (void)dict; }
