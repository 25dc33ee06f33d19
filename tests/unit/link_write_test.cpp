// The write sequence against the in-process simulated radio: what reaches the radio, the generation and
// model checks with their question, block failures, and the dry run.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/data/codecs.h"
#include "core/data/memory_map.h"
#include "core/link/write_operation.h"
#include "core/messages.h"
#include "sim/sim_port.h"
#include "support/radio_fixtures.h"

namespace qtr {
namespace {

using sim::RadioConfig;
using sim::SharedRadio;
using sim::SimPort;

using test::kBand146;
using test::kBand350;

// Radio builds a simulated radio of the given model, generation and fault specs, then replaces its
// memory with that model's default image. The service-data span is overwritten with a repeated 5A
// pattern, so a test can tell whether a write reached it.
RadioConfig Radio(const std::string& model, Generation generation = Generation::Two,
                  const std::vector<std::string>& faults = {}) {
  RadioConfig c = test::SimRadio(model, generation, "", faults);
  // Service data that a normal write must never reach.
  c.memory = DefaultImage(model, "", generation);
  // The image is hex text, two characters per byte, so the pattern is 2 * kServiceDataBytes
  // characters long to cover kServiceDataBytes bytes.
  c.memory.SetSpan(kServiceDataAddr, RepeatToLength("5A", 2 * kServiceDataBytes));
  return c;
}

// Snapshot assembles what a write takes: the default image for model, band and generation, and the
// model code and generation. The band limits are read back from that image rather than from the
// band argument. verify keeps its default.
WriteSnapshot Snapshot(const std::string& edition, const std::string& model, const std::string& band = "",
                       Generation generation = Generation::Two) {
  WriteSnapshot s;
  s.edition = edition;
  s.image = DefaultImage(model, band, generation);
  s.modelCode = model;
  s.generation = generation;
  s.band = BandLimitsOf(s.image, model);
  return s;
}

// WriteRun collects what tests inspect after one write: the radio's memory just before it, every
// logged line, the number of mismatch questions asked, and whether the port was still open
// afterwards.
struct WriteRun {
  WriteResult result;
  std::shared_ptr<SharedRadio> radio;
  RadioImage before;  // the radio's memory before the write
  std::vector<std::string> log;
  int asked = 0;
  bool portOpenAfter = true;
  int count(const std::string& line) const { return test::CountLines(log, line); }
};

// Without an answer, ask stays an empty MismatchQuestion, so the operation gets no question to
// put. With one, each call is counted in run.asked before the answer is returned. The by-reference
// captures are used only inside Run, before Write returns.
WriteRun Write(const RadioConfig& config, const WriteSnapshot& snap, std::function<bool()> answer = {}) {
  WriteRun run;
  run.radio = std::make_shared<SharedRadio>(config);
  // Taken before the port exists, so it is the baseline against which the write's effect is
  // measured.
  run.before = run.radio->radio.memory();
  SimPort port(run.radio);
  LinkCallbacks cb;
  cb.logLine = [&](const std::string& l) { run.log.push_back(l); };
  MismatchQuestion ask;
  if (answer)
    ask = [&] {
      ++run.asked;
      return answer();
    };
  run.result = WriteOperation(port, snap, cb, ask).Run();
  // Read after Run returns, so it shows whether the operation closed the port itself.
  run.portOpenAfter = port.IsOpen();
  return run;
}

TEST(LinkWrite, TheRadioGetsTheImageBehindTheKeyBlock) {
  WriteSnapshot snap = Snapshot("qtr20p", "F8");
  snap.image.SetByte(kOptionByteAddr, 0x02);  // power switching allowed, manual adjust off
  WriteRun run = Write(Radio("F8"), snap);
  ASSERT_EQ(run.result.message, 0);
  const RadioImage& mem = run.radio->radio.memory();
  EXPECT_TRUE(run.radio->radio.keyReceived());
  // Unlike the dry run, which sends the image's own first eight bytes, a live write's first S:57
  // frame carries address 0000, length 08 and a fixed key block.
  auto firstBlock =
      std::find_if(run.log.begin(), run.log.end(), [](const std::string& l) { return l.rfind("S:57", 0) == 0; });
  ASSERT_NE(firstBlock, run.log.end());
  EXPECT_EQ(*firstBlock, "S:570000085A1C9E3B5A1C9E3B");
  EXPECT_EQ(run.radio->radio.blockWrites(), kWriteBlocks);
  // Three spans are checked: the key block's eight bytes are left as they were, [8, kWriteEnd)
  // holds exactly what was sent, and everything from kWriteEnd on is untouched.
  EXPECT_EQ(mem.Span(0, 8), run.before.Span(0, 8));  // the key block is not memory
  EXPECT_EQ(mem.Span(8, kWriteEnd - 8), run.result.sent.Span(8, kWriteEnd - 8));
  EXPECT_EQ(mem.Span(kWriteEnd, kImageBytes - kWriteEnd), run.before.Span(kWriteEnd, kImageBytes - kWriteEnd));
  // Option byte: power switching cleared, manual adjust set, in the application image and this write.
  ASSERT_TRUE(run.result.optionByteApplied);
  EXPECT_EQ(run.result.image.Byte(kOptionByteAddr), 0x10);
  EXPECT_EQ(mem.Byte(kOptionByteAddr), 0x10);
  EXPECT_FALSE(run.portOpenAfter);
}

TEST(LinkWrite, ChannelsArePutOnTheRadiosStepGrid) {
  // Each case gives the entered frequencies, what PrepareForGeneration leaves, and the step flags.
  // A txFlag of -1 marks a receive-only channel, whose flag byte must keep the planted 7. For
  // example, on generation two 146.00300 becomes 146.00250 with flag 0 while 146.00625 stays with
  // flag 1. On generation one both 146.00400 and 146.00625 become 146.00000 with flag 0.
  struct Case {
    Generation generation;
    std::string rx, tx;
    std::string rxOut, txOut;
    int rxFlag, txFlag;
  } cases[] = {
      {Generation::Two, "146.00300", "146.00625", "146.00250", "146.00625", 0, 1},
      {Generation::Two, "430.10000", "", "430.10000", "", 1, -1},
      {Generation::One, "145.01250", "145.01000", "145.01250", "145.01000", 1, 0},
      {Generation::One, "146.00400", "146.00625", "146.00000", "146.00000", 0, 0},
  };
  for (const auto& c : cases) {
    RadioImage image = DefaultImage("F8");
    Channel ch = *GetChannel(image, 1);
    ch.rx = Frequency::Parse(c.rx);
    ch.tx = c.tx.empty() ? std::nullopt : std::optional(Frequency::Parse(c.tx));
    ASSERT_TRUE(SetChannel(image, 2, ch));
    // Neither flag value: shows which flags are rewritten.
    image.SetByte(ChannelAddr(2) + 13, 7);
    image.SetByte(ChannelAddr(2) + 14, 7);
    // The five bytes at offsets 8 to 12, just before the two flag bytes, must come through
    // unchanged.
    std::string tonesAndFlags = image.Span(ChannelAddr(2) + 8, 5);
    RadioImage before = image;
    PrepareForGeneration(image, c.generation);
    auto out = GetChannel(image, 2);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->rx.Text(), c.rxOut) << c.rx;
    EXPECT_EQ(out->tx ? out->tx->Text() : "", c.txOut) << c.tx;
    EXPECT_EQ(out->rxStep, c.rxFlag) << c.rx;
    EXPECT_EQ(out->txStep, c.txFlag < 0 ? 7 : c.txFlag) << c.tx;
    EXPECT_EQ(image.Span(ChannelAddr(2) + 8, 5), tonesAndFlags);
    // The image must keep its length, and records from channel 3 on, 14 of them, must stay byte
    // for byte, so only the prepared channel differs.
    EXPECT_EQ(image.text().size(), before.text().size());
    EXPECT_EQ(image.Span(ChannelAddr(3), 14 * kRecordBytes), before.Span(ChannelAddr(3), 14 * kRecordBytes));
  }
}

TEST(LinkWrite, AGenerationTwoImageMeetsAGenerationOneRadio) {
  // Refused by editions that do not convert; converted to the open code FC and the coarser grid by qtr20p.
  WriteRun refused = Write(Radio("FC", Generation::One), Snapshot("qtr23", "FF", "146-174"));
  EXPECT_EQ(refused.result.message, kMsgNotServed);
  EXPECT_EQ(refused.radio->radio.blockWrites(), 0);

  WriteSnapshot snap = Snapshot("qtr20p", "FF", "146-174");
  // 146.00625 is off the generation-one grid, so the radio's copy reads 146.00000 even though the
  // snapshot carried 146.00625.
  Channel ch = *GetChannel(snap.image, 1);
  ch.rx = Frequency::Parse("146.00625");
  SetChannel(snap.image, 1, ch);
  WriteRun run = Write(Radio("FC", Generation::One), snap);
  ASSERT_EQ(run.result.message, 0);
  EXPECT_EQ(run.result.radioGeneration, Generation::One);
  const RadioImage& mem = run.radio->radio.memory();
  EXPECT_EQ(ModelCodeOfImage(mem), "FC");
  EXPECT_EQ(GetChannel(mem, 1)->rx.Text(), "146.00000");
  EXPECT_EQ(ModelCodeOfImage(run.result.image), "FF");  // the application keeps its own image
}

TEST(LinkWrite, ADifferentModelIsRefusedOrAskedAbout) {
  // qtr20p never asks and refuses with 3022. qtr20-all asks once when the models differ, and
  // qtr20repair asks once when the FF bands differ. Only a No sets declined. written means all
  // kWriteBlocks blocks reached the radio; otherwise not one did.
  struct Case {
    const char* what;
    std::string edition, imageModel, imageBand, radioModel, radioBand;
    bool answer;
    int message;
    bool declined;
    int asked;
    bool written;
  } cases[] = {
      {"qtr20p refuses another model", "qtr20p", "F8", "", "F4", "", true, 3022, false, 0, false},
      {"qtr20-all, answered No", "qtr20-all", "F8", "", "F4", "", false, 3022, true, 1, false},
      {"qtr20-all, answered Yes", "qtr20-all", "F8", "", "F4", "", true, 0, false, 1, true},
      {"FF of the same band", "qtr20p", "FF", "146-174", "FF", kBand146, true, 0, false, 0, true},
      {"FF of another band", "qtr20p", "FF", "146-174", "FF", kBand350, true, 3022, false, 0, false},
      {"FF of another band, Yes", "qtr20repair", "FF", "146-174", "FF", kBand350, true, 0, false, 1, true},
  };
  for (const auto& c : cases) {
    RadioConfig radio = Radio(c.radioModel);
    radio.band = c.radioBand;
    bool answer = c.answer;
    WriteRun run = Write(radio, Snapshot(c.edition, c.imageModel, c.imageBand), [answer] { return answer; });
    EXPECT_EQ(run.result.message, c.message) << c.what;
    EXPECT_EQ(run.result.declined, c.declined) << c.what;
    EXPECT_EQ(run.asked, c.asked) << c.what;
    EXPECT_EQ(run.radio->radio.blockWrites() == kWriteBlocks, c.written) << c.what;
    if (!c.written) {
      EXPECT_EQ(run.radio->radio.blockWrites(), 0) << c.what;
    }
    EXPECT_FALSE(run.portOpenAfter) << c.what;
    // After Yes the radio is let go and woken again: a second handshake, without a second question.
    if (c.asked && c.answer) {
      // The handshake frame is counted: after Yes the radio is woken a second time, so it appears
      // twice.
      EXPECT_EQ(run.count("S:48481B9341303A"), 2) << c.what;
    }
  }
}

TEST(LinkWrite, BlockFailures) {
  struct Case {
    const char* what;
    std::vector<std::string> faults;
    int message;
    // The fault numbers count write exchanges, retries included. Drops 7 to 9 therefore hit block
    // 7 three times, and a single drop costs one resend. A refusal is not resent, and a hang-up
    // ends the write after the first frame.
    int frames;  // frames of block 7 (address 0030) sent
  } cases[] = {
      {"one lost acknowledge", {"drop:write:7"}, 0, 2},
      {"three lost", {"drop:write:7", "drop:write:8", "drop:write:9"}, kMsgNoAnswer, 3},
      {"refused block", {"nak:write:7"}, kMsgNotAcked, 1},
      {"hang-up", {"hangup:write:7"}, kMsgNoIdent, 1},
  };
  for (const auto& c : cases) {
    WriteRun run = Write(Radio("F8", Generation::Two, c.faults), Snapshot("qtr20p", "F8"));
    EXPECT_EQ(run.result.message, c.message) << c.what;
    auto frames = std::count_if(run.log.begin(), run.log.end(),
                                [](const std::string& l) { return l.rfind("S:57003008", 0) == 0; });
    EXPECT_EQ(frames, c.frames) << c.what;
    EXPECT_FALSE(run.portOpenAfter) << c.what;
  }
}

// Progress reports 20 before block 20 goes out. The cancel check then stops it, so the radio has
// taken 19 blocks, the key block among them.
TEST(LinkWrite, CancelStopsBetweenBlocks) {
  auto radio = std::make_shared<SharedRadio>(Radio("F8"));
  SimPort port(radio);
  int block = 0;
  LinkCallbacks cb;
  cb.progress = [&](int pos, int) { block = pos; };
  cb.cancelled = [&] { return block >= 20; };
  WriteResult r = WriteOperation(port, Snapshot("qtr20p", "F8"), cb).Run();
  EXPECT_EQ(r.message, kMsgCancelled);
  EXPECT_EQ(radio->radio.blockWrites(), 19);
  EXPECT_FALSE(port.IsOpen());
}

TEST(LinkWrite, DryRunLogsEveryBlockAnsweredWithoutAPort) {
  WriteSnapshot snap = Snapshot("qtr20p", "F8");
  snap.image.SetByte(kOptionByteAddr, 0x02);
  std::vector<std::string> log;
  int progress = 0;
  LinkCallbacks cb;
  cb.logLine = [&](const std::string& l) { log.push_back(l); };
  cb.progress = [&](int pos, int) { progress = pos; };
  WriteResult r = DryRunWrite(snap, cb);
  // Every block yields a sent line and a faked R:06 answer. Each sent line is 26 characters: S:,
  // then 57, four address digits, 08, and 16 data digits.
  ASSERT_EQ(log.size(), 2u * kWriteBlocks);
  for (size_t i = 0; i < log.size(); i += 2) {
    EXPECT_EQ(log[i].substr(0, 4), "S:57");
    EXPECT_EQ(log[i].size(), 2u + 24u);
    EXPECT_EQ(log[i + 1], "R:06");
  }
  EXPECT_EQ(log.front(), "S:57000008" + snap.image.Span(0, 8));  // the image's own first block
  EXPECT_EQ(log.back(), "R:06");
  // The last block starts at 0x03D0. The pair at index 2 * (0x03C0 / 8) = 240 is block 121, which
  // carries the result image's bytes there.
  EXPECT_EQ(log[2 * (kWriteBlocks - 1)].substr(0, 10), "S:5703D008");
  EXPECT_EQ(log[2 * (0x03C0 / 8)], "S:5703C008" + r.image.Span(0x03C0, 8));
  EXPECT_EQ(r.image.Byte(kOptionByteAddr), 0x10);
  EXPECT_EQ(progress, kWriteBlocks);
}

TEST(LinkWrite, VerifyReadsTheWrittenRangeBackAndNamesTheFirstDifference) {
  struct Case {
    const char* what;
    std::vector<std::string> faults;
    bool verify;
    int message;
    int firstDifference;
    int readBack;  // block reads after the write
  } cases[] = {
      {"clean", {}, true, 0, -1, kWriteBlocks - 1},
      {"block 40 stored otherwise", {"corrupt:write:40"}, true, 3051, 39 * kBlockBytes, kWriteBlocks - 1},
      {"unverified write does not notice", {"corrupt:write:40"}, false, 0, -1, 0},
      {"read-back fails", {"drop:read:5", "drop:read:6", "drop:read:7"}, true, 3009, -1, 7},
  };
  for (const auto& c : cases) {
    WriteSnapshot snap = Snapshot("qtr20p", "F8");
    snap.image.SetByte(kOptionByteAddr, 0x02);
    snap.verify = c.verify;
    int progress = 0, maximum = 0;
    auto radio = std::make_shared<SharedRadio>(Radio("F8", Generation::Two, c.faults));
    SimPort port(radio);
    std::vector<std::string> log;
    LinkCallbacks cb;
    cb.logLine = [&](const std::string& l) { log.push_back(l); };
    cb.progress = [&](int pos, int max) { progress = pos, maximum = max; };
    WriteResult r = WriteOperation(port, snap, cb).Run();
    EXPECT_EQ(r.message, c.message) << c.what;
    // Verify failures come after all blocks were taken, so the write is never reported as partly
    // written.
    EXPECT_TRUE(r.blocksDone) << c.what;
    EXPECT_FALSE(r.partlyWritten()) << c.what;
    EXPECT_EQ(r.verified, c.verify && c.message == 0) << c.what;
    EXPECT_EQ(r.firstDifference, c.firstDifference) << c.what;
    EXPECT_EQ(r.differingBytes, c.firstDifference < 0 ? 0 : 1) << c.what;
    EXPECT_EQ(r.verifyIncomplete(), c.message == kMsgNoAnswer) << c.what;
    // Only a write that went through takes the option byte into the application image.
    EXPECT_EQ(r.optionByteApplied, c.message == 0) << c.what;
    EXPECT_EQ(radio->radio.blockReads(), c.readBack) << c.what;
    if (c.message == 0) {
      EXPECT_EQ(progress, maximum) << c.what;
      // With verify, progress runs over the writes and the kWriteBlocks - 1 reads, reaching 2 *
      // kWriteBlocks - 1.
      EXPECT_EQ(maximum, c.verify ? 2 * kWriteBlocks - 1 : kWriteBlocks) << c.what;
    }
    // The key block is not read back; the first block read is the second written.
    auto firstRead = std::find_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("S:52", 0) == 0; });
    if (c.readBack) {
      ASSERT_NE(firstRead, log.end()) << c.what;
      EXPECT_EQ(*firstRead, "S:52000808") << c.what;
    }
    // The radio is let go after the read-back as after any write.
    std::vector<std::string> sent;
    std::copy_if(log.begin(), log.end(), std::back_inserter(sent), [](const auto& l) { return l.rfind("S:", 0) == 0; });
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[sent.size() - 2], "S:06") << c.what;
    EXPECT_EQ(sent.back(), "S:45") << c.what;
  }
}

TEST(LinkWrite, CompareRangeIgnoresCaseAndCountsEveryDifference) {
  RadioImage a = DefaultImage("F8");
  // The lowercased copy must compare equal, since the hex text is compared without regard to case.
  RadioImage b(ToLower(a.text()));
  EXPECT_EQ(CompareRange(a, b, 0, kImageBytes).count, 0);
  b.SetByte(0x0010, a.Byte(0x0010) ^ 1);
  b.SetByte(0x0200, a.Byte(0x0200) ^ 1);
  b.SetByte(0x03F0, a.Byte(0x03F0) ^ 1);  // outside the range compared
  // Two of the three flipped bytes lie in [kVerifyFrom, kWriteEnd). The count is 2, and 0x0010 is
  // the first difference.
  ByteDifference d = CompareRange(a, b, kVerifyFrom, kWriteEnd);
  EXPECT_EQ(d.first, 0x0010);
  EXPECT_EQ(d.count, 2);
}

}  // namespace
}  // namespace qtr
