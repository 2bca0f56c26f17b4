/*
 * Turns the program's arguments into a CommandLine, or into one sentence saying what is wrong with
 * them. The arguments are read once from left to right: options that just store a word are looked
 * up in a table, and the rest go through a chain of comparisons that checks each value as it is
 * read. The first bad argument ends the parse and discards what was gathered so far, so a caller
 * gets either complete options or an error. Nothing here opens a file or acts on an option.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>

namespace quizway {

namespace {
// Reads the whole of `text` as a T, by the rules of std::from_chars: no leading spaces, no leading
// "+", no locale. The target type sets the range, so 4294967296 fails for a uint32_t, as does
// "-1".
template <class T>
bool parseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // Without the end check "12abc" would pass as 12, because from_chars stops at the first
  // character it cannot use. An empty text fails through `ec`.
  return ec == std::errc() && ptr == end;
}

// The options that take one word (a path or a name) that may not be empty.
struct WordOption {
  const char* flag;
  // A pointer to the member, so that one piece of code can fill any of these fields in the options
  // being built.
  std::string CommandLine::*field;
  // Completes the error sentence: "--shots" with "a folder" gives "--shots needs a folder".
  const char* needs;
};
// A row here is all the parser needs for a further non-empty word option; an option with a range
// or a fixed set of values belongs in the chain of parseCommandLine().
constexpr WordOption kWordOptions[] = {
    {"--data-dir", &CommandLine::dataDir, "a folder"},
    {"--assets-dir", &CommandLine::assetsDir, "a folder"},
    {"--screenshot", &CommandLine::screenshot, "a file"},
    {"--level", &CommandLine::level, "a level file"},
    {"--view", &CommandLine::view, "a file"},
    {"--atlas", &CommandLine::atlas, "a file"},
    {"--skin", &CommandLine::skin, "a skin name"},
    {"--animation", &CommandLine::animation, "an animation name"},
    {"--shots", &CommandLine::shotsDir, "a folder"},
    {"--script", &CommandLine::script, "a file"},
    {"--record", &CommandLine::record, "a file"},
};
}  // namespace

// The text is written by hand, apart from the parser and its table, so a new option, default or
// range has to be changed here too.
std::string commandLineUsage() {
  return "usage: quizway [options]\n"
         "  --headless          run without a window or sound card\n"
         "  --frames N          stop after N frames (headless default 600)\n"
         "  --seed N            seed the random draws (0..4294967295)\n"
         "  --data-dir DIR      keep the player's data in DIR\n"
         "  --assets-dir DIR    read the game's assets from DIR\n"
         "  --lang en|tr|ar     content language (overrides the locale)\n"
         "  --screenshot FILE   write the last frame to FILE (.png or .jpg)\n"
         "  --level FILE        open a level file in the viewer\n"
         "  --real-joints       the viewer's joints act as physics constraints\n"
         "  --view FILE         show a sprite sheet, skeleton or level, or print a property list\n"
         "  --atlas FILE        with --view of a skeleton: its atlas (default: beside it)\n"
         "  --skin NAME         with --view of a skeleton: the skin to wear\n"
         "  --animation NAME    with --view of a skeleton: the animation to loop\n"
         "  --script FILE       scripted touches and keys, one per line\n"
         "  --record FILE       write every input of the run as a --script file\n"
         "  --renderer NAME     headless drawing: software (default) or gl\n"
         "  --no-plugin NAME    run as if the plug-in NAME were absent (repeatable)\n"
         "  --play N            start level N at once, after the loading screen's loads\n"
         "  --autoplay          a bot plays through injected touches\n"
         "  --bot-accuracy P    chance (0..1, default 0.9) that the bot judges right\n"
         "  --tour FILE         the bot follows a scripted tour of the screens (headless: then ends)\n"
         "  --shots DIR         where the tour's shot steps write their pictures\n"
         "  --help              this text\n";
}

// When an option is repeated the last value wins, except for --no-plugin, which collects them.
// `args` must hold the options alone: a program name at the front would be refused as an unknown
// option.
CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
  CommandLine options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument as the option's value and moves `i` past it, so the loop does not
    // read it as an option: with "--seed 7" at 0 and 1, the loop goes on at 2. The word is taken
    // whatever it looks like, even with leading dashes. False means that the arguments have run
    // out.
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    const auto word = std::find_if(std::begin(kWordOptions), std::end(kWordOptions),
                                   [&](const WordOption& option) { return arg == option.flag; });
    if (word != std::end(kWordOptions)) {
      std::string& field = options.*(word->field);
      // `arg` is still bound to the option itself after value() has moved `i`, so the message
      // names the flag and not its value.
      if (!value(field) || field.empty()) return {std::nullopt, arg + " needs " + word->needs};
      continue;
    }
    std::string text;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      // Parsing goes on after this, so a bad argument later in the line still yields an error
      // instead of the help.
      options.help = true;
    } else if (arg == "--frames") {
      int frames = 0;
      // 0 is accepted, but a negative count is not: -1 is the field's own mark for "no count
      // given".
      if (!value(text) || !parseNumber(text, frames) || frames < 0) {
        return {std::nullopt, "--frames needs a whole number of frames, 0 or more"};
      }
      options.frames = frames;
    } else if (arg == "--seed") {
      uint32_t seed = 0;
      if (!value(text) || !parseNumber(text, seed)) {
        return {std::nullopt, "--seed needs a whole number from 0 to 4294967295"};
      }
      options.seed = seed;
    } else if (arg == "--lang") {
      if (!value(text) || (text != "en" && text != "tr" && text != "ar")) {
        return {std::nullopt, "--lang takes en, tr or ar"};
      }
      options.language = text;
    } else if (arg == "--real-joints") {
      options.realJoints = true;
    } else if (arg == "--renderer") {
      if (!value(text) || (text != "software" && text != "gl")) {
        return {std::nullopt, "--renderer takes software or gl"};
      }
      options.renderer = text;
    } else if (arg == "--no-plugin") {
      if (!value(text) || text.empty()) return {std::nullopt, "--no-plugin needs a plug-in name"};
      options.disabledPlugins.push_back(text);
    } else if (arg == "--play") {
      int level = 0;
      // 0 is refused because the field uses it for the normal start.
      if (!value(text) || !parseNumber(text, level) || level < 1 || level > 85) {
        return {std::nullopt, "--play needs a level from 1 to 85"};
      }
      options.play = level;
    } else if (arg == "--autoplay") {
      options.autoplay = true;
    } else if (arg == "--bot-accuracy") {
      double accuracy = 0.0;
      // Written as a negated "inside the range" so that "nan", which from_chars accepts for a
      // double, is refused too: its comparisons are all false.
      if (!value(text) || !parseNumber(text, accuracy) || !(accuracy >= 0.0 && accuracy <= 1.0)) {
        return {std::nullopt, "--bot-accuracy needs a chance from 0 to 1"};
      }
      options.botAccuracy = accuracy;
    } else if (arg == "--tour") {
      if (!value(options.tour) || options.tour.empty()) return {std::nullopt, "--tour needs a file"};
      // A tour is carried out by the bot, so asking for one switches the bot on without
      // --autoplay.
      options.autoplay = true;
    } else {
      return {std::nullopt, "unknown option " + arg};
    }
  }
  return {options, {}};
}

}  // namespace quizway
