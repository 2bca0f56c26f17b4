/*
 * Drops the program name from the arguments, locates the assets directory and returns the game's
 * result as exit status.
 */
#include <string>
#include <vector>

#include "app/GameMain.h"
#include "app/InstallPaths.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return quizway::runGame(args, quizway::findAssetsDir(quizway::executablePath(), QUIZWAY_INSTALLED_ASSETS,
                                                       QUIZWAY_DEFAULT_ASSETS_DIR));
}
