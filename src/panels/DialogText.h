#pragma once
// The text the two dialogs (Message, MessageTut) put on their banner: one
// body text in a box that keeps clear of the picture and buttons, and the
// caption of the confirm button. Both dialogs draw them alike, so a change of
// look is made here once.

#include <string>

#include "engine/Geometry.h"
#include "engine/Label.h"
#include "engine/Node.h"

namespace quizway {

/// The grey of texts on the white panels, pills and cards. The art's own grey
/// (167, 169, 172) reads at about 2.4 : 1 on white; this one keeps its look at 5.3 : 1.
inline constexpr qw::Color3B kGreyOnWhite{105, 108, 114};

/// The body text, centred in `box` (in `banner`'s space) at `fontSize`; it
/// shrinks to 0.6 of that before it wraps, so it never leaves its box.
qw::Label* addDialogText(qw::Node* banner, const std::string& text, float fontSize, const qw::Rect& box);

/// The caption of a confirm button, sized by the button's width.
qw::Label* addButtonCaption(qw::Node* button, const std::string& text);

}  // namespace quizway
