#pragma once
// The game's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quizway {

struct CommandLine {
  bool headless = false;
  int frames = -1;                           // -1: until the window closes (headless: 600)
  std::optional<uint32_t> seed;              // random draws; the clock when absent
  std::string dataDir;                       // the player's folder; XDG default when empty
  std::string assetsDir;                     // the game's assets; the build's when empty
  std::string language;                      // "en", "tr" or "ar"; the locale when empty
  std::string screenshot;                    // written after the last frame
  std::string level;                         // a level file to open in the viewer
  bool realJoints = false;                   // joints of levels act instead of only being reported
  std::string view;                          // any file the engine reads, shown or printed
  std::string atlas, skin, animation;        // --view of a skeleton: its atlas, skin and animation
  std::string script;                        // scripted touches and keys
  std::string record;                        // every input of the run written as a script
  std::string renderer = "software";         // headless back-end: "software" or "gl"
  std::vector<std::string> disabledPlugins;  // --no-plugin NAME, repeatable
  int play = 0;                              // --play N: start level N at once (0: the normal start)
  bool autoplay = false;                     // a bot plays through injected touches
  double botAccuracy = 0.9;                  // chance that the bot judges a statement right
  std::string tour;      // --tour FILE: the bot follows a scripted tour (implies --autoplay)
  std::string shotsDir;  // --shots DIR: where a tour's "shot" steps write
  bool help = false;
};

struct CommandLineResult {
  std::optional<CommandLine> options;
  std::string error;  // set when options is empty
};

[[nodiscard]] CommandLineResult parseCommandLine(const std::vector<std::string>& args);
[[nodiscard]] std::string commandLineUsage();

}  // namespace quizway
