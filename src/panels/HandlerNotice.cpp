/*
 * Opens a Message with translated texts and an empty confirm action, so confirming it just closes
 * the dialog.
 */
#include "panels/HandlerNotice.h"

#include "data/DataShared.h"
#include "panels/Message.h"

namespace quizway {

Message* showNoHandlerNotice(LHScene* host) {
  if (!host) return nullptr;
  DataShared& data = DataShared::getInstance();
  return Message::open(host, {}, "newCh.png", data.getTextName(kNoHandlerTextKey), data.getTextName("Ok"));
}

}  // namespace quizway
