/*
 * Runs the handshake alone inside RunSequence and copies the radio's generation, model code and
 * whole reply into the result, even when a message ends it.
 */
#include "core/link/ident_operation.h"

namespace qtr {

IdentResult IdentifyRadio(ISerialPort& port, const LinkCallbacks& callbacks) {
  IdentResult result;
  auto steps = [&result](FrameLink& comm, RadioIdentity& id) {
    int message = WakeAndIdentify(comm, id);
    result.generation = id.generation;
    result.modelCode = id.model;
    result.reply = id.reply;
    return message;
  };
  result.message = RunSequence(port, callbacks, kProgrammingSettings, steps, result.messageArg);
  return result;
}

}  // namespace qtr
