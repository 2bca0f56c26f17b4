#include "app/CommandLine.h"

#include <charconv>
#include <limits>

namespace quizway {

namespace {
template <class T>
bool parseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}
}  // namespace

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
         "  --tour FILE         the bot follows a scripted tour of the screens\n"
         "  --shots DIR         where the tour's shot steps write their pictures\n"
         "  --help              this text\n";
}

CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
  CommandLine options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--frames") {
      int frames = 0;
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
    } else if (arg == "--data-dir") {
      if (!value(options.dataDir) || options.dataDir.empty())
        return {std::nullopt, "--data-dir needs a folder"};
    } else if (arg == "--assets-dir") {
      if (!value(options.assetsDir) || options.assetsDir.empty())
        return {std::nullopt, "--assets-dir needs a folder"};
    } else if (arg == "--screenshot") {
      if (!value(options.screenshot) || options.screenshot.empty())
        return {std::nullopt, "--screenshot needs a file"};
    } else if (arg == "--level") {
      if (!value(options.level) || options.level.empty()) return {std::nullopt, "--level needs a level file"};
    } else if (arg == "--view") {
      if (!value(options.view) || options.view.empty()) return {std::nullopt, "--view needs a file"};
    } else if (arg == "--atlas") {
      if (!value(options.atlas) || options.atlas.empty()) return {std::nullopt, "--atlas needs a file"};
    } else if (arg == "--skin") {
      if (!value(options.skin) || options.skin.empty()) return {std::nullopt, "--skin needs a skin name"};
    } else if (arg == "--animation") {
      if (!value(options.animation) || options.animation.empty())
        return {std::nullopt, "--animation needs an animation name"};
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
      if (!value(text) || !parseNumber(text, level) || level < 1 || level > 85) {
        return {std::nullopt, "--play needs a level from 1 to 85"};
      }
      options.play = level;
    } else if (arg == "--autoplay") {
      options.autoplay = true;
    } else if (arg == "--bot-accuracy") {
      double accuracy = 0.0;
      if (!value(text) || !parseNumber(text, accuracy) || !(accuracy >= 0.0 && accuracy <= 1.0)) {
        return {std::nullopt, "--bot-accuracy needs a chance from 0 to 1"};
      }
      options.botAccuracy = accuracy;
    } else if (arg == "--tour") {
      if (!value(options.tour) || options.tour.empty()) return {std::nullopt, "--tour needs a file"};
      options.autoplay = true;
    } else if (arg == "--shots") {
      if (!value(options.shotsDir) || options.shotsDir.empty())
        return {std::nullopt, "--shots needs a folder"};
    } else if (arg == "--script") {
      if (!value(options.script) || options.script.empty()) return {std::nullopt, "--script needs a file"};
    } else if (arg == "--record") {
      if (!value(options.record) || options.record.empty()) return {std::nullopt, "--record needs a file"};
    } else {
      return {std::nullopt, "unknown option " + arg};
    }
  }
  return {options, {}};
}

}  // namespace quizway
