#pragma once
// The names the platform layer is given: it knows none of its own.

namespace quizway {

inline constexpr const char* kApplicationName = "quizway";  // the data folder's name
inline constexpr const char* kWindowTitle = "Quizway";

}  // namespace quizway
