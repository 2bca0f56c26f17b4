// How often a play of a forced-category level shows a statement twice.
//
// Levels 5, 10, ..., 85 always play category 1 and level 11 category 2, so
// every round of such a play draws from the same pool. This plays each of
// those levels many times through the data core's own draws (newLevel,
// newRound, drawQuestion) in the game scene's order, answering every
// statement correctly so that the play runs to its full length:
//
// - the first round shows the statements at counts 0..5, later rounds five;
// - a round change empties the asked list and draws one index that is not
//   shown (the scene draws it while the car drives) but is avoided after;
// - the play is won by the answer given at count == target, so it shows
//   target + 1 statements.
//
//   content_repeat_sim [--assets DIR] [--plays N] [--seed S] [--language L]
//
// Prints, per level, the target, the pool size, the share of plays with at
// least one repeated statement and the mean number of repeats per play.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataShared.h"
#include "engine/FileUtils.h"

namespace {

struct PlayResult {
  int shown = 0;
  int repeats = 0;  // statements shown although already shown in this play
};

PlayResult playOnce(quizway::DataShared& data, int level) {
  data.currentLevel = level;
  data.newLevel();
  data.newRound(nullptr);
  std::vector<int> asked;
  std::vector<bool> seen(static_cast<size_t>(std::max(data.poolSize, 1)), false);
  PlayResult result;
  int count = 0;
  // The scene's reloadData: false once the play is won, otherwise it shows
  // the next statement (after a round change when one is due).
  auto reload = [&]() {
    if (count == data.targetScore) return false;
    if (count >= 2 && count % 5 == 0) {
      // A round change: the car's arrival reloads again with the same count
      // and, the round change being under way, shows the next statement.
      asked.clear();
      data.newRound(nullptr);
      data.drawQuestion(asked);  // drawn during the car's drive, never shown
    }
    int index = data.drawQuestion(asked);
    (void)data.getLine1(index);
    result.shown += 1;
    if (index >= 0 && static_cast<size_t>(index) < seen.size()) {
      if (seen[static_cast<size_t>(index)]) result.repeats += 1;
      seen[static_cast<size_t>(index)] = true;
    }
    return true;
  };
  reload();  // the first statement, shown when the scene starts
  // Each correct answer reloads with the count before it, then counts.
  while (reload()) count += 1;
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets = QUIZWAY_ASSETS_DIR;
  int plays = 1000;
  unsigned seed = 2026;
  int language = quizway::DataShared::kEnglish;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string_view flag = argv[i];
    if (flag == "--assets") {
      assets = argv[i + 1];
    } else if (flag == "--plays") {
      plays = std::atoi(argv[i + 1]);
    } else if (flag == "--seed") {
      seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
    } else if (flag == "--language") {
      language = std::atoi(argv[i + 1]);
    } else {
      std::fprintf(stderr, "unknown option %s\n", argv[i]);
      return 2;
    }
  }
  if (plays < 1) {
    std::fprintf(stderr, "--plays must be at least 1\n");
    return 2;
  }

  qw::FileUtils::getInstance()->setSearchPaths({assets});
  quizway::DataShared& data = quizway::DataShared::getInstance();
  data.setEffectPlayer([](const std::string&) {});
  std::mt19937 engine(seed);
  data.setRandomSource([&engine] { return static_cast<uint32_t>(engine()); });
  data.language = language;
  data.loadData();
  if (data.levels.size() < 85) {
    std::fprintf(stderr, "no complete level table under %s\n", assets.c_str());
    return 1;
  }

  std::vector<int> forced;
  for (int level = 5; level <= 85; level += 5) forced.push_back(level);
  forced.push_back(11);

  std::printf("%-6s %-6s %-5s %-6s %-16s %s\n", "level", "target", "shown", "pool", "plays w/ repeat",
              "repeats/play");
  long playsWithRepeat = 0;
  long totalPlays = 0;
  for (int level : forced) {
    int withRepeat = 0;
    long repeats = 0;
    int shown = 0;
    for (int p = 0; p < plays; ++p) {
      PlayResult result = playOnce(data, level);
      withRepeat += result.repeats > 0 ? 1 : 0;
      repeats += result.repeats;
      shown = result.shown;
    }
    std::printf("%-6d %-6d %-5d %-6d %4d/%-4d %5.1f%%  %.2f\n", level, data.targetScore, shown, data.poolSize,
                withRepeat, plays, 100.0 * withRepeat / plays, static_cast<double>(repeats) / plays);
    playsWithRepeat += withRepeat;
    totalPlays += plays;
  }
  std::printf("all    %ld/%ld plays with a repeat: %.1f%%\n", playsWithRepeat, totalPlays,
              100.0 * static_cast<double>(playsWithRepeat) / static_cast<double>(totalPlays));
  return 0;
}
