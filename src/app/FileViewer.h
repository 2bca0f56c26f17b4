#pragma once
// The file viewer behind `quizway --view FILE`: every kind of file the
// engine reads, shown or printed the way an artist checks an export before
// it goes into a level.
//
// [X] sprite sheets (a property list with "frames"): every frame in a
//     labelled grid; prints the format, the texture and the frame count
// [X] skeletons (".json" with an atlas beside it or --atlas FILE): the
//     character playing --animation in --skin on a neutral background; prints
//     bones, slots, attachments, constraints, skins and animations, and the
//     loader reports what it does not draw
// [X] other property lists: printed as JSON on standard output, no window
// [X] level files (".lhplist"): the level viewer
// [ ] binary skeletons are refused with the loader's message

#include <optional>
#include <string>

#include "engine/Scene.h"
#include "engine/Value.h"

namespace quizway {

struct ViewRequest {
  std::string file;
  std::string atlas;      // skeletons: the atlas; the file's name with ".atlas" when empty
  std::string skin;       // skeletons: the skin to wear; the default one when empty
  std::string animation;  // skeletons: the animation to loop; the first one when empty
};

struct ViewResult {
  qw::Scene* scene = nullptr;  // what to show (shared); null when printed only or failed
  bool printedOnly = false;    // a property list went to standard output
  std::string error;           // why nothing could be shown (the loader has logged its part)
};

/// For a file with nothing to show (a property list that is not a sprite
/// sheet, or a file that does not exist): prints it as JSON, or says what is
/// wrong, and answers the exit status; none for files that open a view.
/// Called before any window opens.
[[nodiscard]] std::optional<int> printIfNothingToShow(const ViewRequest& request);

/// Loads the file, prints what it loaded on standard output and answers the
/// scene to show.
[[nodiscard]] ViewResult openFileViewer(const ViewRequest& request);

/// A property-list value as JSON text (indented), for the viewer's output.
[[nodiscard]] std::string valueToJson(const qw::Value& value, int indent = 0);

}  // namespace quizway
