// The test-mode session against the in-process radio of both generations: start-up frames, the item
// rules, live values, store and restore, the radio's own measurement, the exit's service bytes, and a
// failure that leaves the image alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/data/codecs.h"
#include "core/data/memory_map.h"
#include "core/data/models.h"
#include "core/service/adjust_items.h"
#include "core/service/service_mode_session.h"
#include "sim/sim_port.h"

namespace qtr {
namespace {

using sim::RadioConfig;
using sim::SharedRadio;
using sim::SimPort;

// The radio's service bytes 03E8..03FF hold 10, 11, .. 27: every item reads a value of its own.
RadioImage RadioMemory(Generation generation) {
  // Starts from the F8 default of the generation and overwrites only the service bytes, each
  // holding 0x10 plus its offset from kServiceDataAddr.
  RadioImage m = DefaultImage("F8", "", generation);
  for (int i = 0; i < kServiceDataBytes; ++i) m.SetByte(kServiceDataAddr + i, 0x10 + i);
  return m;
}

// A session on a simulated radio; the application's image is the default one (service bytes 80).
struct Bench {
  // The simulated radio is shared with the port; each fault string must be accepted by the radio's
  // fault list, and an empty image means the F8 default of the generation.
  explicit Bench(Generation generation, const std::string& edition = "qtr20p", std::vector<std::string> faults = {},
                 RadioImage image = {})
      : radio(std::make_shared<SharedRadio>(Config(generation, faults))), port(radio) {
    TestModeSnapshot snap;
    snap.edition = edition;
    snap.modelCode = "F8";
    snap.image = image.empty() ? DefaultImage("F8", "", generation) : image;
    snap.band = BandLimitsOf(snap.image, "F8");
    snap.generation = generation;
    LinkCallbacks cb;
    // Every line the session logs is kept, so Sent can pick the frames out of it later.
    cb.logLine = [this](const std::string& l) { log.push_back(l); };
    session = std::make_unique<TestModeSession>(port, snap, cb);
  }
  static RadioConfig Config(Generation generation, const std::vector<std::string>& faults) {
    RadioConfig c;
    c.generation = generation;
    c.memory = RadioMemory(generation);
    std::string error;
    for (const auto& f : faults) EXPECT_TRUE(c.faults.Add(f, error)) << error;
    return c;
  }
  // The frames sent since the last call.
  std::vector<std::string> Sent() {
    std::vector<std::string> frames;
    // Only lines starting "S:" are frames the session sent, and the prefix is cut; seen marks
    // where the next call starts, so each call returns only frames sent since the last one.
    for (size_t i = seen; i < log.size(); ++i)
      if (log[i].rfind("S:", 0) == 0) frames.push_back(log[i].substr(2));
    seen = log.size();
    return frames;
  }
  // Reads the simulated radio's memory rather than the session's image, to show what actually
  // reached the radio.
  int Byte(int address) { return radio->radio.memory().Byte(address); }

  std::shared_ptr<SharedRadio> radio;
  SimPort port;
  std::vector<std::string> log;
  size_t seen = 0;
  std::unique_ptr<TestModeSession> session;
};

using Frames = std::vector<std::string>;

Frames Join(std::initializer_list<Frames> parts) {
  Frames all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The four frames that come between the two channel frames when an item is selected; the tests
// compare them in place.
const Frames kLeave = {"4B1301", "4B1701", "4B1302", "4B1702"};

TEST(TestMode, StartUpWakesIdentifiesReadsAndEntersTest) {
  for (Generation generation : {Generation::One, Generation::Two}) {
    SCOPED_TRACE(GenerationNumber(generation));
    Bench b(generation);
    ASSERT_EQ(b.session->Start(), 0);
    // Generation one sends the wake frame three times, then once more after 02; generation two
    // sends it once.
    Frames expected =
        generation == Generation::Two
            ? Frames{"48481B9341303A", "02", "06"}
            : Frames{"48481B9341303A", "48481B9341303A", "48481B9341303A", "02", "48481B9341303A", "02", "06"};
    // Memory is read in 8-byte blocks from 0010 up to 0098, then 03E8, 03F0 and 03F8, each read
    // acknowledged with 06.
    for (int a = 0x0010; a < 0x00A0; a += 8) expected.insert(expected.end(), {"52" + IntToHex(a, 2) + "08", "06"});
    for (int a : {0x03E8, 0x03F0, 0x03F8}) expected.insert(expected.end(), {"52" + IntToHex(a, 2) + "08", "06"});
    expected.push_back(generation == Generation::Two ? "4D4F5256414E45" : "48414C4255524E");
    expected.insert(expected.end(), {"4B1601", "4B1602", "4B1601", "4301", "53FFFF"});
    EXPECT_EQ(b.Sent(), expected);
    EXPECT_EQ(b.port.settings().stopBits, 1);
    EXPECT_EQ(b.session->generation(), generation);
    EXPECT_EQ(b.session->phase(), TestPhase::Normal);
    // The values are the radio's, not the image's: item 0 at 03F7, items 7..9 inverted, 14.. by generation.
    const auto& v = b.session->values();
    ASSERT_EQ(v.size(), generation == Generation::Two ? 17u : 16u);
    // Item 0 reads 03F7, which holds 0x10 + 0x0F = 0x1F.
    EXPECT_EQ(v[0], 0x1F);
    // Item 7 reads 0x18 from 03F0 and shows it inverted: 0xFF - 0x18 = 0xE7.
    EXPECT_EQ(v[7], 0xFF - 0x18);
    EXPECT_EQ(v[9], 0xFF - 0x1A);
    EXPECT_EQ(v[14], generation == Generation::Two ? 0x14 : 0x16);
    EXPECT_EQ(v[15], generation == Generation::Two ? 0x1E : 0x17);
    ASSERT_EQ(b.session->channels().size(), 3u);
    // 400.05 is the receive frequency of the first test channel of the F8 default.
    EXPECT_EQ(b.session->receiveFrequency(), Frequency::Parse("400.05"));
  }
}

TEST(TestMode, NoTestChannelEndsBeforeAnyFrame) {
  RadioImage image = DefaultImage("F8");
  // 512 'F' characters set the 256 bytes from 0110 to FF, which clears the test channels, so Start
  // must end with kMsgNoTestChannel before any frame.
  image.SetSpan(0x0110, std::string(512, 'F'));
  Bench b(Generation::Two, "qtr20p", {}, image);
  EXPECT_EQ(b.session->Start(), kMsgNoTestChannel);
  EXPECT_TRUE(b.log.empty());
  EXPECT_EQ(b.session->phase(), TestPhase::Ended);
  // A session that ended before starting applies nothing on exit.
  EXPECT_FALSE(b.session->Exit().applied);
}

TEST(TestMode, GreyItemsFollowGenerationEditionAndModel) {
  auto grey = [](Generation generation, const std::string& edition, const std::string& model) {
    std::vector<int> g;
    for (const auto& it : AdjustItems(generation, edition, model))
      if (it.grey) g.push_back(it.index);
    return g;
  };
  EXPECT_EQ(grey(Generation::One, "qtr20p", "F8"), (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(grey(Generation::Two, "qtr20p", "F8"), (std::vector<int>{}));
  EXPECT_EQ(grey(Generation::Two, "qtr20s1", "F9"), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(grey(Generation::One, "qtr20s1", "F9"), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(grey(Generation::Two, "qtr20s", "F9"), (std::vector<int>{}));

  Bench b(Generation::One);
  ASSERT_EQ(b.session->Start(), 0);
  ASSERT_EQ(b.session->EnterAdjust(), 0);
  b.Sent();
  // Item 5 is grey on generation one: Adjust returns 0 but sends no frame and stays in the Adjust
  // phase.
  EXPECT_EQ(b.session->Adjust(5), 0);
  EXPECT_TRUE(b.Sent().empty());
  EXPECT_EQ(b.session->phase(), TestPhase::Adjust);
  // A negative item asks the user to select one, and the session keeps running.
  EXPECT_EQ(b.session->Adjust(-1), kMsgSelectItem);
  EXPECT_TRUE(b.session->running());
}

TEST(TestMode, AdjustSelectsTheItemsModeAndSendsItsStoredValue) {
  struct Case {
    int item;
    Frames select;
  } cases[] = {
      {0, {"4B1701", "4B1702", "661F"}},
      {7, {"4B1601", "4B1602", "4218"}},  // inverted on the wire, as the radio keeps it
      {9, {"4B1201", "4B1202", "4B1201", "4B1202", "6D1A"}},
      {10, {"4B1401", "4B1402", "511C"}},
      {12, {"6E", "4B1401", "4B1402", "5120"}},
      {13, {"6E", "4B1501", "4B1502", "4421"}},
      {16, {"4B5501", "4B5502", "5A15"}},
  };
  Bench b(Generation::Two);
  ASSERT_EQ(b.session->Start(), 0);
  ASSERT_EQ(b.session->EnterAdjust(), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    b.Sent();
    ASSERT_EQ(b.session->Adjust(c.item), 0);
    Frames sent = b.Sent();
    // Sent frames are three that move to the channel, then kLeave, then the item's mode frames and
    // its stored value, so item 0 ends with "661F", the 1F from 03F7.
    ASSERT_GE(sent.size(), 7u);
    EXPECT_EQ(Frames(sent.begin() + 3, sent.begin() + 7), kLeave);
    EXPECT_EQ(Frames(sent.begin() + 7, sent.end()), c.select);
    EXPECT_EQ(b.session->phase(), TestPhase::Adjusting);
    ASSERT_EQ(b.session->Restore(), 0);
  }
}

TEST(TestMode, GenerationTwoMovesToTheEditionsTestChannel) {
  struct Case {
    std::string edition;
    int item;
    std::string channel;
  } cases[] = {
      {"qtr20p", 1, "4301"},  {"qtr20p", 14, "4301"},     {"qtr20p", 3, "4303"},
      {"qtr20p", 16, "4303"}, {"qtr20p", 0, "4302"},      {"qtr20p", 12, "4302"},
      {"qtr20s", 6, "4301"},  {"qtr20repair", 3, "4302"},  // keeps the channel chosen before
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edition + " item " + std::to_string(c.item));
    Bench b(Generation::Two, c.edition);
    ASSERT_EQ(b.session->Start(), 0);
    b.session->SelectChannel(1);
    ASSERT_EQ(b.session->EnterAdjust(), 0);
    b.Sent();
    ASSERT_EQ(b.session->Adjust(c.item), 0);
    Frames sent = b.Sent();
    // On generation two the channel frame goes out first and third and names the edition's test
    // channel, so "4303" is channel 3.
    EXPECT_EQ(sent[0], c.channel);
    EXPECT_EQ(sent[2], c.channel);
    // The characters after "43" give the channel number; channels() starts at zero, hence the
    // minus one.
    EXPECT_EQ(b.session->receiveFrequency(), b.session->channels()[std::stoul(c.channel.substr(2)) - 1].rx);
  }
}

TEST(TestMode, SignallingFrames) {
  struct Case {
    int entry;
    std::string frame;
  } cases[] = {{0, "53FFFF"}, {1, "530670"}, {12, "531000"}, {38, "532503"}, {39, "538023"}};
  // Entry 0 means no signalling and sends FFFF; entry 39 is shown as "D023N", and stepping stops
  // at the ends 0 and 39.
  for (const auto& c : cases) EXPECT_EQ(SignallingFrame(c.entry), c.frame) << c.entry;
  EXPECT_EQ(SignallingText(39, "OFF"), "D023N");
  EXPECT_EQ(SignallingText(0, "OFF"), "OFF");
  EXPECT_EQ(StepSignalling(0, -1), 0);
  EXPECT_EQ(StepSignalling(39, 1), 39);

  Bench b(Generation::Two);
  ASSERT_EQ(b.session->Start(), 0);
  b.Sent();
  b.session->SelectChannel(2);
  b.session->SelectSignalling(39);
  ASSERT_EQ(b.session->Input(), 0);
  // Input sends the selected channel, its signalling frame and then 4B1102.
  EXPECT_EQ(b.Sent(), (Frames{"4303", "538023", "4B1102"}));
}

TEST(TestMode, ReceiveAndTransmit) {
  Bench b(Generation::Two);
  ASSERT_EQ(b.session->Start(), 0);
  b.session->SelectSignalling(1);
  b.Sent();
  ASSERT_EQ(b.session->Transmit(), 0);
  EXPECT_EQ(b.Sent(), (Frames{"4301", "530670", "4B1101"}));
  EXPECT_FALSE(b.session->receiving());
  // A second Transmit sends nothing; ToggleTransmit then alternates between 4B1102 and the full
  // transmit sequence.
  ASSERT_EQ(b.session->Transmit(), 0);  // already transmitting: nothing
  EXPECT_TRUE(b.Sent().empty());
  ASSERT_EQ(b.session->ToggleTransmit(), 0);
  EXPECT_EQ(b.Sent(), (Frames{"4B1102"}));
  EXPECT_TRUE(b.session->receiving());
  ASSERT_EQ(b.session->ToggleTransmit(), 0);
  EXPECT_EQ(b.Sent(), (Frames{"4301", "530670", "4B1101"}));
  ASSERT_EQ(b.session->Receive(), 0);
  EXPECT_EQ(b.Sent(), (Frames{"4B1102"}));
}

TEST(TestMode, LiveValuesAreLimitedAndReachTheRadio) {
  Bench b(Generation::Two);
  ASSERT_EQ(b.session->Start(), 0);
  ASSERT_EQ(b.session->EnterAdjust(), 0);
  ASSERT_EQ(b.session->Adjust(1), 0);
  b.Sent();
  // 300 does not fit a byte, so it is clamped to 255, sent as 50FF and stored at 03FB.
  ASSERT_EQ(b.session->SendValue(300), 0);
  EXPECT_EQ(b.Sent(), (Frames{"50FF"}));
  EXPECT_EQ(b.session->liveValue(), 255);
  EXPECT_EQ(b.Byte(0x03FB), 0xFF);
  ASSERT_EQ(b.session->Restore(), 0);
  ASSERT_EQ(b.session->Adjust(8), 0);
  b.Sent();
  // Item 8 is inverted on the wire: 0x30 goes out as 0xFF - 0x30 = 0xCF and lands at 03F1.
  ASSERT_EQ(b.session->SendValue(0x30), 0);
  EXPECT_EQ(b.Sent(), (Frames{"4DCF"}));
  EXPECT_EQ(b.Byte(0x03F1), 0xCF);

  // Stepping down from 1 gives 255 and up from 254 gives 0, while steps away from those edges move
  // by one.
  EXPECT_EQ(NudgeValue(1, -1), 255);
  EXPECT_EQ(NudgeValue(2, -1), 1);
  EXPECT_EQ(NudgeValue(254, 1), 0);
  EXPECT_EQ(NudgeValue(253, 1), 254);
}

TEST(TestMode, StoreKeepsTheValueAndRestorePutsTheOldOneBack) {
  for (Generation generation : {Generation::One, Generation::Two}) {
    SCOPED_TRACE(GenerationNumber(generation));
    Bench b(generation);
    ASSERT_EQ(b.session->Start(), 0);
    ASSERT_EQ(b.session->EnterAdjust(), 0);
    const std::string ch = "4301";  // the first channel: the current one, and the edition's for item 1
    ASSERT_EQ(b.session->Adjust(1), 0);
    ASSERT_EQ(b.session->SendValue(0x40), 0);
    b.Sent();
    ASSERT_EQ(b.session->Restore(), 0);
    // Restore sends the old value from 03FB, 0x10 + 0x13 = 0x23, then kLeave and the channel;
    // generation two also sends 4B1102.
    Frames restore = Join({{"5023"}, kLeave, {ch}});  // 03FB holds 23
    if (generation == Generation::Two) restore.push_back("4B1102");
    EXPECT_EQ(b.Sent(), restore);
    EXPECT_EQ(b.Byte(0x03FB), 0x23);
    EXPECT_EQ(b.session->values()[1], 0x23);
    EXPECT_EQ(b.session->phase(), TestPhase::Adjust);

    ASSERT_EQ(b.session->Adjust(1), 0);
    b.Sent();
    // Store sends the new value and keeps it both in values() and in the radio's memory.
    ASSERT_EQ(b.session->Store(0x99), 0);
    EXPECT_EQ(b.Sent(), Join({{"5099"}, kLeave, {ch, "4B1102"}}));
    EXPECT_EQ(b.session->values()[1], 0x99);
    EXPECT_EQ(b.Byte(0x03FB), 0x99);
  }
}

TEST(TestMode, GenerationOneShowsTheItemsOwnTransmitFrequency) {
  Bench b(Generation::One);
  ASSERT_EQ(b.session->Start(), 0);
  ASSERT_EQ(b.session->EnterAdjust(), 0);
  std::optional<Frequency> channelTx = b.session->transmitFrequency();
  ASSERT_TRUE(channelTx);
  // On generation one each of items 1..3 shows its own transmit frequency while adjusted, and
  // Restore brings the channel's back.
  for (auto [item, tx] : {std::pair{1, "400.05000"}, {2, "410.05000"}, {3, "419.95000"}}) {
    ASSERT_EQ(b.session->Adjust(item), 0);
    ASSERT_TRUE(b.session->transmitFrequency());
    EXPECT_EQ(b.session->transmitFrequency()->Text(), tx);
    ASSERT_EQ(b.session->Restore(), 0);
    EXPECT_EQ(b.session->transmitFrequency(), channelTx);
  }
}

TEST(TestMode, GenerationOneMeasuresItems14And15) {
  Bench b(Generation::One);
  ASSERT_EQ(b.session->Start(), 0);
  ASSERT_EQ(b.session->EnterAdjust(), 0);
  b.Sent();
  ASSERT_EQ(b.session->Adjust(14), 0);
  // Item 14 on generation one is asked of the radio with 740A; the live value starts at 0x16, the
  // radio's byte at 03EE.
  EXPECT_EQ(b.Sent(), (Frames{"740A"}));
  EXPECT_EQ(b.session->liveValue(), 0x16);
  // SendValue returns 0 but sends nothing for a measured item.
  EXPECT_EQ(b.session->SendValue(5), 0);  // the value is the radio's to measure
  EXPECT_TRUE(b.Sent().empty());
  b.session->SetMeasuring(true);
  std::vector<int> seen;
  for (int tick = 0; tick < 4; ++tick) {
    // Each poll while measuring sends 740B, and the values read never fall.
    ASSERT_EQ(b.session->Poll(), 0);
    seen.push_back(b.session->liveValue());
  }
  EXPECT_EQ(b.Sent(), (Frames{"740B", "740B", "740B", "740B"}));
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_GT(seen.back(), 0x16);
  // Store returns 0 but sends nothing while measuring is on.
  EXPECT_EQ(b.session->Store(seen.back()), 0);  // not while measuring
  EXPECT_TRUE(b.Sent().empty());
  b.session->SetMeasuring(false);
  // Once measuring stops, Store sends only 7406 and the value lands at 03EE.
  ASSERT_EQ(b.session->Store(b.session->liveValue()), 0);
  EXPECT_EQ(b.Sent(), (Frames{"7406"}));  // no leave frames for a measured item
  EXPECT_EQ(b.session->values()[14], seen.back());
  EXPECT_EQ(b.Byte(0x03EE), seen.back());
}

TEST(TestMode, ExitWritesTheServiceBytesOfTheGeneration) {
  // The application's image holds 80 in every service byte; the radio 10..27 at 03E8..03FF.
  struct Case {
    Generation generation;
    std::string service;  // 03E8..03FF after the exit
  } cases[] = {
      {Generation::One,
       "808080808080"
       "16171819"
       "1A1B1C1D"
       "80"
       "1F20212223242526"
       "80"},
      {Generation::Two,
       "80808080"
       "1415"
       "1617"  // no item: the radio's own bytes, never made up
       "18191A1B1C1D1E1F"
       "20212223242526"
       "80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(GenerationNumber(c.generation));
    Bench b(c.generation);
    ASSERT_EQ(b.session->Start(), 0);
    ASSERT_EQ(b.session->EnterAdjust(), 0);
    // Item 7 is stored as 0xFF - 0x42; after exit 03F0 reads 42, since the radio keeps it
    // inverted.
    ASSERT_EQ(b.session->Adjust(7), 0);
    ASSERT_EQ(b.session->Store(0xFF - 0x42), 0);
    b.session->LeaveAdjust();
    b.Sent();
    TestModeResult r = b.session->Exit();
    // Exit reads back one block, 03F8, and acknowledges it with 06.
    EXPECT_EQ(b.Sent(), (Frames{"5203F808", "06"}));
    ASSERT_TRUE(r.applied);
    EXPECT_EQ(r.message, 0);
    EXPECT_EQ(r.generation, c.generation);
    std::string expected = c.service;
    // Each byte is two characters, so 03F0 sits at character 2 * 8 = 16 of the service span.
    expected.replace(2 * (0x03F0 - 0x03E8), 2, "42");  // item 7, stored inverted
    EXPECT_EQ(r.image.Span(kServiceDataAddr, kServiceDataBytes), expected);
    // Everything below the service bytes stays as in the application's image.
    EXPECT_EQ(r.image.Span(0, kServiceDataAddr), DefaultImage("F8", "", c.generation).Span(0, kServiceDataAddr));
    EXPECT_FALSE(b.port.IsOpen());
    EXPECT_EQ(b.session->phase(), TestPhase::Ended);
  }
}

TEST(TestMode, AFailedFrameEndsTheSessionAndLeavesTheImageAlone) {
  // Service frames of this run: 6 at start-up, 2 entering the adjust mode, 10 adjusting item 1, so the
  // 19th is the value frame of the store; it is refused three times.
  Bench b(Generation::Two, "qtr20p", {"nak:service:19", "nak:service:20", "nak:service:21"});
  ASSERT_EQ(b.session->Start(), 0);
  ASSERT_EQ(b.session->EnterAdjust(), 0);
  ASSERT_EQ(b.session->Adjust(1), 0);
  b.Sent();
  EXPECT_EQ(b.session->Store(0x77), kMsgNoAnswer);
  // The radio is let go, not left in test mode.
  EXPECT_EQ(b.Sent(), (Frames{"5077", "5077", "5077", "06", "45"}));
  // The simulated radio is back to Idle, not held in test mode.
  EXPECT_EQ(b.radio->radio.state(), sim::RadioEmulator::State::Idle);
  EXPECT_EQ(b.session->phase(), TestPhase::Ended);
  EXPECT_FALSE(b.port.IsOpen());
  // After the failure Input returns kMsgNoAnswer without sending a frame.
  EXPECT_EQ(b.session->Input(), kMsgNoAnswer);  // nothing more goes out
  TestModeResult r = b.session->Exit();
  EXPECT_TRUE(b.Sent().empty());
  EXPECT_FALSE(r.applied);
  EXPECT_EQ(r.message, kMsgNoAnswer);
  // The failed session leaves the application's image unchanged.
  EXPECT_EQ(r.image, DefaultImage("F8"));
}

TEST(TestMode, ASilentRadioAndACancelEndTheSession) {
  Bench silent(Generation::Two, "qtr20p", {"silent"});
  // A radio that never answers makes Start fail with kMsgSilent and ends the session.
  EXPECT_EQ(silent.session->Start(), kMsgSilent);
  EXPECT_EQ(silent.session->phase(), TestPhase::Ended);

  Bench b(Generation::Two);
  bool cancel = false;
  LinkCallbacks cb;
  cb.cancelled = [&cancel] { return cancel; };
  RadioImage image = DefaultImage("F8");
  TestModeSnapshot snap{"qtr20p", "F8", image, BandLimitsOf(image, "F8")};
  TestModeSession cancelled(b.port, snap, cb);
  ASSERT_EQ(cancelled.Start(), 0);
  // Setting cancel after Start makes the next step, EnterAdjust, stop with kMsgCancelled, and Exit
  // applies nothing.
  cancel = true;
  EXPECT_EQ(cancelled.EnterAdjust(), kMsgCancelled);
  EXPECT_FALSE(cancelled.Exit().applied);
}

TEST(TestMode, OnlyTheNewestWaitingValueFollows) {
  NewestValue live;
  // Offer returns true when nothing is in flight, so the value goes at once; later offers replace
  // each other, and Completed hands back the newest waiting one, 12 with 11 dropped, staying busy
  // until a Completed returns nothing.
  EXPECT_TRUE(live.Offer(10));  // sent at once
  EXPECT_FALSE(live.Offer(11));
  EXPECT_FALSE(live.Offer(12));
  EXPECT_EQ(live.Completed(), 12);  // 11 is never sent
  EXPECT_TRUE(live.busy());
  EXPECT_EQ(live.Completed(), std::nullopt);
  EXPECT_FALSE(live.busy());
  EXPECT_TRUE(live.Offer(13));
}

}  // namespace
}  // namespace qtr
