// Content files from outside (the level table, the text table, the question
// categories): whatever a damaged or hostile file holds, the play that reads
// it must start levels, draw rounds and questions and build statements
// without a crash or a hang.
//
// Input: one property list, used as the level table, as the text table and
// as every category at once; the first byte picks the level played.

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "data/DataShared.h"
#include "engine/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::silenceLog();
  if (size == 0) return 0;

  quizway::DataShared& shared = quizway::DataShared::getInstance();
  uint32_t state = 2463534242u ^ data[0];
  shared.setRandomSource([&state] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  });
  shared.setEffectPlayer([](const std::string&) {});

  const qw::ValueVector table = qw::PropertyList::readArrayFromBuffer(
      std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  shared.language = quizway::DataShared::kTurkish;  // the language with spoken category names
  shared.levels = table;
  shared.stringsTr = !table.empty() && table.front().isMap() ? table.front().asValueMap() : qw::ValueMap{};
  for (qw::ValueVector& category : shared.categories) category = table;
  shared.category = 0;
  shared.currentLevel = static_cast<int>(data[0] % 90);  // a few past the table's end, and level 0

  shared.newLevel();
  (void)shared.getTextName("Level");
  std::vector<int> asked;
  for (int round = 0; round < 3; ++round) {
    shared.newRound(nullptr);
    for (int question = 0; question < 4; ++question) {
      const int index = shared.drawQuestion(asked);
      if (index < 0 || (shared.poolSize > 0 && index >= shared.poolSize)) std::abort();
      (void)shared.getHeader(index);
      (void)shared.getLine1(index);
      (void)shared.getLine2(index);
      (void)shared.getAnswer(index);
      (void)shared.getImage(index);
      (void)shared.getExplanation(index);
    }
  }
  return 0;
}
