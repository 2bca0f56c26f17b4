#pragma once
// An object of a game class that a node carries with the values of its
// "userPropertyInfo" dictionary.

#include "levelkit/LHDictionary.h"

class LHUserPropertyProtocol {
 public:
  virtual ~LHUserPropertyProtocol() = default;
  virtual void setPropertiesFromDictionary(LHDictionary dict) = 0;
};
