// The simulated radio's frame parser on any bytes, in chunks of any size: it never reads or writes
// outside its memory, its memory stays a whole image, and a reply is never longer than a block reply.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>

#include "core/data/models.h"
#include "fuzz_support.h"
#include "sim/radio_emulator.h"

using namespace qtr;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  sim::RadioConfig config;
  config.generation = in.ConsumeBool() ? qtr::Generation::One : qtr::Generation::Two;
  config.model = in.ConsumeBool() ? "F8" : "F4";
  sim::RadioEmulator radio(config);
  while (in.remaining_bytes() > 0) {
    auto chunk = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange(1, 24));
    if (in.ConsumeIntegralInRange(0, 15) == 0) radio.Reset();
    sim::RadioOutput out = radio.Receive(Bytes(chunk.begin(), chunk.end()));
    for (const auto& reply : out.replies) FUZZ_CHECK(reply.bytes.size() <= 32 && reply.delayMs >= 0);
    FUZZ_CHECK(radio.memory().IsWhole());
  }
  return 0;
}
