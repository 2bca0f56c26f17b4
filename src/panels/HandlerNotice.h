#pragma once
// Tells the player when a link or a question report found no program to take
// it (no desktop opener installed): without it the button seemed to do nothing.

class LHScene;

namespace quizway {

class Message;

/// The text key of the message.
inline constexpr const char* kNoHandlerTextKey = "noHandler";

/// Opens the message over `host`; none when the panel cannot be built.
Message* showNoHandlerNotice(LHScene* host);

}  // namespace quizway
