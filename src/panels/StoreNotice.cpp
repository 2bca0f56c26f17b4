/*
 * Turns the store's pending notice into a message over the host screen and marks it as shown once
 * that message is open.
 */
#include "panels/StoreNotice.h"

#include "data/DataShared.h"
#include "engine/Log.h"
#include "panels/Message.h"

namespace quizway {

namespace {
constexpr const char* kNoticePicture = "newCh.png";
}  // namespace

std::string storeNoticeTextKey(qw::SettingsStore::Notice notice) {
  using Notice = qw::SettingsStore::Notice;
  switch (notice) {
    case Notice::None:
      return {};
    case Notice::ReadOnly:
      return "storeReadOnly";
    case Notice::NewerVersion:
      return "storeNewer";
    case Notice::Damaged:
      return "storeDamaged";
    case Notice::Unavailable:
      return "storeUnavailable";
    case Notice::WriteFailed:
      return "storeWriteFailed";
  }
  // Reached only by a value outside the enumerators; it gets the same empty key as None, so
  // nothing is shown for it.
  return {};
}

Message* showStoreNotice(LHScene* host) {
  qw::SettingsStore& store = *qw::SettingsStore::getInstance();
  const std::string key = storeNoticeTextKey(store.getNotice());
  if (key.empty() || !host) return nullptr;
  DataShared& data = DataShared::getInstance();
  Message* message = Message::open(host, {}, kNoticePicture, data.getTextName(key), data.getTextName("Ok"));
  if (!message) return nullptr;
  qw::log("StoreNotice: told the player \"%s\" (%s)", key.c_str(), store.getNoticeReason().c_str());
  // Marking comes last: done before the check on the message, a panel that failed to open would
  // use up the notice unseen.
  store.noticeShown();
  return message;
}

}  // namespace quizway
