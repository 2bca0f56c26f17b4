// Loads a built assets folder through the level kit the way the screens do and
// reports what the game would miss:
//
// [X] every level file loads, and nothing is logged while it loads
// [X] every node the screens look up is found by the kit's name search in its
//     layer (sprites where the screen makes a button), and the direct
//     children the screens take by position in the tree are there
// [X] every panel builds over a host screen with LHAsset::createWithName,
//     with its banner and buttons where the panel tests its touches
// [X] all seven sheets load into the frame cache; every frame the code names
//     is there; the decoded texture memory and the process's peak memory
//     while loading them are printed
// [ ] no drawing: pictures are checked by the viewer renders in docs/screens
//
//   asset_load_check ASSETS_DIR EXPECTATIONS_JSON

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "levelkit/LHAsset.h"
#include "levelkit/LHGameWorldNode.h"
#include "levelkit/LHNodeProtocol.h"
#include "levelkit/LHScene.h"
#include "levelkit/LHSprite.h"
#include "levelkit/LHUINode.h"

namespace {

using nlohmann::json;

// A check carries on after a fault, so one run reports as many as it can reach. main prints this
// total and exits with 0 only when it is still zero.
int faults = 0;
// Filled by the log sink that main installs and emptied by flushLog, so a line is blamed on the
// file whose flush comes next after it was logged.
std::vector<std::string> logged;

void fault(const std::string& message) {
  std::printf("%s\n", message.c_str());
  ++faults;
}

// Turns a name pattern into the names it stands for. A name without "%i" passes through once; one
// with it gives a name for each number from range[0] to range[1], both included: "a%i" with [1, 3]
// gives a1, a2 and a3. The range is read only for a name that has the mark, so callers may pass an
// empty array when no name does.
std::vector<std::string> expand(const json& names, const json& range) {
  std::vector<std::string> out;
  for (const auto& entry : names) {
    const std::string name = entry.get<std::string>();
    const size_t mark = name.find("%i");
    if (mark == std::string::npos) {
      out.push_back(name);
      continue;
    }
    for (int n = range[0].get<int>(); n <= range[1].get<int>(); ++n) {
      // Only the first mark is replaced; the + 2 skips its two characters.
      out.push_back(name.substr(0, mark) + std::to_string(n) + name.substr(mark + 2));
    }
  }
  return out;
}

std::string levelPath(const std::string& name) { return "Published/" + name + ".lhplist"; }

// An unknown key gives null, which findIn and the callers turn into a "not found" or "no parent
// node" fault.
qw::Node* layerOf(LHScene& scene, const std::string& key) {
  if (key == "ui") return scene.getUINode();
  if (key == "world") return scene.getGameWorldNode();
  return nullptr;
}

// A null holder, or one that is not a node of the kit, gives null just as a missing name does, so
// callers need a single test.
qw::Node* findIn(qw::Node* holder, const std::string& name) {
  LHNodeProtocol* protocol = holder ? LHGetNodeProtocol(holder) : nullptr;
  return protocol ? protocol->getChildNodeWithName(name) : nullptr;
}

// Call it straight after the load it should report on. Without the clear, the same lines would be
// counted again under the next file.
void flushLog(const std::string& where) {
  for (const std::string& line : logged) fault(where + ": logged \"" + line + "\"");
  logged.clear();
}

// The process's peak resident memory in kB, as Linux reports it, or 0 where the file or the line
// is missing. A peak does not drop when memory is freed, so two readings differ only by growth
// beyond the earlier peak.
long peakKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // rfind at position 0 is a prefix test. strtol skips the blanks after the six-character label
    // and stops before the unit.
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return 0;
}

// Reports its own failure, so callers just skip a null scene. The log is flushed even then, since
// a failed load may have logged why.
qw::RefPtr<LHScene> load(const std::string& name) {
  qw::RefPtr<LHScene> scene(LHScene::createWithContentOfFile(levelPath(name)));
  if (!scene) fault(levelPath(name) + ": does not load");
  flushLog(levelPath(name));
  return scene;
}

// Each rule loads its files afresh, so a file that does not load is counted once per mention:
// listed under "levels" and in one lookup, it gives two faults. Keys read without a contains()
// test must be present in the expectations.
void checkLevels(const json& expect) {
  for (const auto& entry : expect["levels"]) load(entry.get<std::string>());
  for (const auto& lookup : expect["lookups"]) {
    for (const auto& file : lookup["files"]) {
      qw::RefPtr<LHScene> scene = load(file.get<std::string>());
      if (!scene) continue;
      const std::string layer = lookup["layer"].get<std::string>();
      // The key sets how strict the test is: "nodes" need only be found, while "sprites" must also
      // be an LHSprite with a frame name.
      for (const char* key : {"sprites", "nodes"}) {
        if (!lookup.contains(key)) continue;
        for (const auto& name : lookup[key]) {
          qw::Node* node = findIn(layerOf(*scene, layer), name.get<std::string>());
          const std::string where = levelPath(file.get<std::string>()) + ": " + name.get<std::string>();
          if (!node) {
            fault(where + ": not found in the " + layer + " layer");
          } else if (std::string_view(key) == "sprites") {
            auto* sprite = dynamic_cast<LHSprite*>(node);
            if (!sprite || sprite->getSpriteFrameName().empty()) fault(where + ": not a sprite of a sheet frame");
          }
        }
      }
    }
  }
  for (const auto& rule : expect["children"]) {
    for (const auto& file : rule["files"]) {
      qw::RefPtr<LHScene> scene = load(file.get<std::string>());
      if (!scene) continue;
      qw::Node* layer = layerOf(*scene, rule["layer"].get<std::string>());
      // A null "parent" in the rule means the layer itself.
      qw::Node* parent = rule["parent"].is_null() ? layer : findIn(layer, rule["parent"].get<std::string>());
      const std::string where = levelPath(file.get<std::string>());
      if (!parent) {
        fault(where + ": no parent node " + rule["parent"].dump());
        continue;
      }
      const json range = rule.contains("range") ? rule["range"] : json::array();
      for (const char* key : {"sprites", "nodes"}) {
        if (!rule.contains(key)) continue;
        for (const std::string& name : expand(rule[key], range)) {
          // Unlike findIn, this must match a direct child, and the child must be a node of the kit
          // as well.
          qw::Node* child = parent->getChildByName(name);
          if (!child || !LHGetNodeProtocol(child)) fault(where + ": " + name + " is not a direct child of " + parent->getName());
        }
      }
    }
  }
}

// The host is held for the whole pass because the panel hangs in its UI layer and is reached here
// through a plain pointer.
void checkPanels(const json& expect) {
  for (const auto& panel : expect["panels"]) {
    qw::RefPtr<LHScene> host = load(panel["host"].get<std::string>());
    if (!host || !host->getUINode()) continue;
    const std::string where = panel["file"].get<std::string>();
    LHAsset* asset = LHAsset::createWithName(panel["name"].get<std::string>(), where, host->getUINode());
    flushLog(where);
    // createWithName has to attach the panel to the UI node itself; nothing here adds it.
    if (!asset || asset->getParent() != host->getUINode() || asset->getChildren().empty()) {
      fault(where + ": the panel builds no nodes over " + panel["host"].get<std::string>());
      continue;
    }
    const std::string bannerName = panel["banner"].get<std::string>();
    // The expectations say which search applies to the banner: direct children only, or the kit's
    // name search. Buttons must always sit directly under the banner.
    qw::Node* banner = panel["bannerIsDirectChild"].get<bool>() ? asset->getChildByName(bannerName)
                                                                 : asset->getChildNodeWithName(bannerName);
    if (!banner) {
      fault(where + ": no banner " + bannerName);
      continue;
    }
    for (const auto& button : panel["buttons"]) {
      if (!banner->getChildByName(button.get<std::string>())) {
        fault(where + ": " + button.get<std::string>() + " is not a direct child of " + bannerName);
      }
    }
  }
}

void checkSheets(const json& expect) {
  const long before = peakKilobytes();
  long long textureBytes = 0;
  for (const auto& sheet : expect["sheets"]) {
    const std::string plist = "Published/iphone6/" + sheet.get<std::string>() + ".plist";
    if (!qw::SpriteFrameCache::getInstance().addSpriteFramesWithFile(plist)) fault(plist + ": does not load");
    qw::Texture* texture = qw::TextureCache::getInstance().addImage("Published/iphone6/" + sheet.get<std::string>() + ".png");
    // Four bytes per pixel, so a 1024 x 1024 sheet counts as 4 MB. The 4LL keeps the whole product
    // in 64 bits.
    if (texture) textureBytes += 4LL * texture->getPixelsWide() * texture->getPixelsHigh();
    flushLog(plist);
  }
  const long after = peakKilobytes();
  // Looked up only after the loop, as a frame may come from any of the sheets.
  for (const auto& frame : expect["codeFrames"]) {
    if (!qw::SpriteFrameCache::getInstance().getSpriteFrameByName(frame.get<std::string>())) {
      fault("frame " + frame.dump() + " named by the game is not in the sheets");
    }
  }
  const double megabytes = static_cast<double>(textureBytes) / (1024.0 * 1024.0);
  std::printf("seven sheets: %.1f MB of decoded texture; peak memory %.1f MB before loading them, %.1f MB after\n",
              megabytes, static_cast<double>(before) / 1024.0, static_cast<double>(after) / 1024.0);
  // Reaching the budget exactly is already a fault. The figure compared is the computed texture
  // size, not the measured peak.
  if (megabytes >= expect["textureBudgetMB"].get<double>()) fault("the sheets are over the texture budget");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: asset_load_check ASSETS_DIR EXPECTATIONS_JSON\n");
    return 2;
  }
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::ifstream input(argv[2]);
  // With exceptions off, bad input gives a discarded value instead of a throw. A file that cannot
  // be opened reads as empty and ends the same way.
  const json expect = json::parse(input, nullptr, false);
  if (expect.is_discarded()) {
    std::fprintf(stderr, "%s: not JSON\n", argv[2]);
    return 2;
  }
  qw::Director::getInstance().reset();
  qw::FileUtils::getInstance()->setSearchPaths({std::string(argv[1])});
  // The view is copied into a string, since the text is read later, at the next flush.
  qw::setLogSink([](std::string_view line) { logged.emplace_back(line); });
  {
    qw::AutoreleasePool pool;
    // The sheets go first: frames and memory brought in by the level files would otherwise blur
    // both the frame lookups and the "before" reading.
    checkSheets(expect);
    checkLevels(expect);
    checkPanels(expect);
  }
  qw::setLogSink({});
  // Empty the caches, so a leak checker sees only what was really lost.
  qw::Director::getInstance().reset();
  qw::SpriteFrameCache::getInstance().removeSpriteFrames();
  qw::TextureCache::getInstance().removeAllTextures();
  std::printf("%d faults\n", faults);
  return faults == 0 ? 0 : 1;
}
