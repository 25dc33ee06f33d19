#include "core/link/ident_operation.h"

namespace qtr {

IdentResult IdentifyRadio(ISerialPort& port, const LinkCallbacks& callbacks) {
  FrameLink comm(port);
  Attach(comm, callbacks);
  comm.Configure(kProgrammingSettings);
  RadioIdentity id;
  IdentResult result;
  result.message = WakeAndIdentify(comm, id);
  result.generation = id.generation;
  result.modelCode = id.model;
  result.reply = id.reply;
  if (IsPortOpenMessage(result.message)) result.messageArg = PortOpenArgument(comm);
  if (id.programming) LeaveProgramming(comm);
  comm.Close();
  return result;
}

}  // namespace qtr
