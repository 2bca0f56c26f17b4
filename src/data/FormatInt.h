#pragma once
// One integer put into a printf pattern ("level-%i", "sounds/C/%i.mp3"): the
// key names, file names and counters the game builds from numbers.

#include <cstdio>
#include <string>

namespace quizway {

inline std::string formatInt(const char* pattern, int value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

}  // namespace quizway
