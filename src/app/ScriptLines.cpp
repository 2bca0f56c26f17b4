/*
 * Splits script text into lines and hands the words of each to a callback until one reports a
 * fault.
 */
#include "app/ScriptLines.h"

namespace quizway {

bool readScriptLines(const std::string& text, std::string& error,
                     const std::function<LineFault(int number, const std::string& first,
                                                   std::istringstream& rest)>& readLine) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Counted before blank lines are skipped, so the number in an error matches the text.
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream in(line);
    std::string first;
    if (!(in >> first)) continue;  // blank or comment
    if (LineFault fault = readLine(number, first, in)) {
      error = "line " + std::to_string(number) + ": " + *fault;
      return false;
    }
  }
  return true;
}

}  // namespace quizway
