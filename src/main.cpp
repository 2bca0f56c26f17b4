#include <string>
#include <vector>

#include "app/GameMain.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return quizway::runGame(args, QUIZWAY_DEFAULT_ASSETS_DIR);
}
