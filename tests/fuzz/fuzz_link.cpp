// Read, write and identification against the simulated radio over the scripted port, with each reply
// passed, dropped, flipped, replaced, split, delayed, or the port failing, and a cancel at any frame.
// Whatever happens the port ends closed and a failed read gives no image; when no reply was forged, a
// clean read gives exactly the radio's memory and after a clean write the radio holds every byte sent.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "core/data/models.h"
#include "core/link/ident_operation.h"
#include "core/link/read_operation.h"
#include "core/link/write_operation.h"
#include "fuzz_support.h"
#include "sim/radio_emulator.h"
#include "support/scripted_port.h"

using namespace qtr;

namespace {

enum class Fate { Pass, Drop, Flip, Replace, Split, Late, FailRead, FailWrite };

struct Line {
  FuzzedDataProvider& in;
  sim::RadioEmulator radio;
  ScriptedPort* port = nullptr;
  bool forged = false;     // a reply the radio did not send reached the program
  bool disturbed = false;  // some reply was lost, late, split or failed: the line was not clean

  // Mostly passed, so that long sequences get far.
  Fate Next() {
    int v = in.ConsumeIntegral<std::uint8_t>();
    return v < 176 ? Fate::Pass : static_cast<Fate>(1 + (v - 176) % 7);
  }

  void Deliver(const Bytes& reply, int delayMs) {
    Fate fate = Next();
    disturbed = disturbed || fate != Fate::Pass;
    switch (fate) {
      case Fate::Pass: port->InjectLater(reply, delayMs); break;
      case Fate::Drop: break;
      case Fate::Flip: {
        Bytes b = reply;
        if (b.empty()) break;
        b[in.ConsumeIntegralInRange<size_t>(0, b.size() - 1)] ^= 1 << in.ConsumeIntegralInRange(0, 7);
        forged = true;
        port->InjectLater(b, delayMs);
        break;
      }
      case Fate::Replace: {
        auto text = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange(0, 16));
        forged = forged || Bytes(text.begin(), text.end()) != reply;
        port->InjectLater(Bytes(text.begin(), text.end()), delayMs);
        break;
      }
      case Fate::Split: {
        size_t at = reply.empty() ? 0 : in.ConsumeIntegralInRange<size_t>(0, reply.size());
        port->InjectLater(Bytes(reply.begin(), reply.begin() + static_cast<long>(at)), delayMs);
        port->InjectLater(Bytes(reply.begin() + static_cast<long>(at), reply.end()),
                          delayMs + in.ConsumeIntegralInRange(0, 300));
        break;
      }
      case Fate::Late: port->InjectLater(reply, delayMs + in.ConsumeIntegralInRange(0, 1200)); break;
      case Fate::FailRead: port->failRead = true; break;
      case Fate::FailWrite: port->failWrite = true; break;
    }
  }

  std::vector<Bytes> Respond(const Bytes& frame) {
    sim::RadioOutput out = radio.Receive(frame);
    for (const auto& reply : out.replies) Deliver(reply.bytes, reply.delayMs);
    if (out.hangup) port->failRead = true;
    return {};
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  int operation = in.ConsumeIntegralInRange(0, 2);
  Generation generation = in.ConsumeBool() ? Generation::One : Generation::Two;
  int cancelAt = in.ConsumeIntegralInRange(0, 400);  // 0: never

  sim::RadioConfig config;
  config.model = "F8";
  config.generation = generation;
  config.memory = DefaultImage("F8", "", generation);
  config.memory.SetSpan(kServiceDataAddr, std::string(2 * kServiceDataBytes, 'A'));
  Line line{in, sim::RadioEmulator(config)};
  ScriptedPort port([&line](const Bytes& frame) { return line.Respond(frame); });
  line.port = &port;
  const RadioImage before = line.radio.memory();

  LinkCallbacks callbacks;
  callbacks.cancelled = [&port, cancelAt] { return cancelAt > 0 && static_cast<int>(port.written.size()) >= cancelAt; };

  if (operation == 0) {
    ReadResult result = ReadOperation(port, "qtr20p", DefaultImage("F8"), callbacks).Run();
    FUZZ_CHECK(!port.IsOpen());
    if (!result.ok()) FUZZ_CHECK(result.image.empty());
    if (result.ok() && !line.forged) FUZZ_CHECK(result.image == line.radio.memory());
  } else if (operation == 1) {
    WriteSnapshot snap;
    snap.edition = "qtr20p";
    snap.image = DefaultImage("F8", "", generation);
    snap.image.SetSpan(0x0300, "0123456789ABCDEF");  // differs from the radio's memory
    snap.modelCode = "F8";
    snap.generation = generation;
    snap.band = BandLimitsOf(snap.image, "F8");
    WriteResult result = WriteOperation(port, snap, callbacks, [] { return true; }).Run();
    FUZZ_CHECK(!port.IsOpen());
    if (!result.ok()) FUZZ_CHECK(!result.optionByteApplied);
    if (result.ok() && !line.forged) {
      const RadioImage& memory = line.radio.memory();
      FUZZ_CHECK(memory.Span(8, kWriteEnd - 8) == result.sent.Span(8, kWriteEnd - 8));
      FUZZ_CHECK(memory.Span(0, 8) == before.Span(0, 8));
      FUZZ_CHECK(memory.Span(kWriteEnd, kImageBytes - kWriteEnd) == before.Span(kWriteEnd, kImageBytes - kWriteEnd));
    }
  } else {
    IdentResult result = IdentifyRadio(port, callbacks);
    FUZZ_CHECK(!port.IsOpen());
    if (result.ok() && !line.forged) FUZZ_CHECK(result.modelCode == "F8");
    // The generation is what the radio's answer to the first PROGRAM tells: a line that loses that
    // answer makes a generation-2 radio look like generation 1, as it would to the real program.
    if (result.ok() && !line.disturbed) FUZZ_CHECK(result.generation == generation);
  }
  return 0;
}
