#pragma once
// The line reading the input scripts and the tours share: one command a
// line, "#" starting a comment, blank lines skipped, a fault named by its line.

#include <functional>
#include <optional>
#include <sstream>
#include <string>

namespace quizway {

/// What is wrong with a line; none when it reads.
using LineFault = std::optional<std::string>;

/// Calls `readLine` for each line of `text` that holds a word once its comment
/// is cut, with the line's number, its first word and the words after it.
/// The first fault stops the reading: `error` becomes "line N: fault" and
/// the answer false.
bool readScriptLines(
    const std::string& text, std::string& error,
    const std::function<LineFault(int number, const std::string& first, std::istringstream& rest)>& readLine);

}  // namespace quizway
