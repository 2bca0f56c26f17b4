#pragma once
// Tells the player, once, why their progress may not be kept: the store is
// read-only, written by a newer game, was damaged and replaced, cannot be
// used at all, or a write failed. Shown by the map, the first screen a
// player stays on.

#include <string>

#include "engine/SettingsStore.h"

class LHScene;

namespace quizway {

class Message;

/// The text key of `notice`'s message; empty for None.
[[nodiscard]] std::string storeNoticeTextKey(qw::SettingsStore::Notice notice);

/// Opens the message over `host` when the store has a notice not yet shown
/// and marks it shown; none when there is nothing to say (or the panel
/// cannot be built: the notice then waits for the next try).
Message* showStoreNotice(LHScene* host);

}  // namespace quizway
