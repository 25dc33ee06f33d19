// The working image's owner: every edit path of the desktop changes only the bits it owns (on an image
// holding values no list offers), records one undo step and tells the observers once.
#include "core/app/working_image.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "core/app/app_state.h"
#include "core/app/link_state.h"
#include "core/data/channel_editor.h"
#include "core/data/codecs.h"
#include "core/data/form_rules.h"
#include "core/data/memory_map.h"
#include "core/data/models.h"
#include "core/files/channel_csv.h"
#include "core/link/write_operation.h"
#include "core/service/service_channels.h"
#include "core/service/service_frequency_table.h"

namespace qtr {
namespace {

// A radio's image as field data has it: channels 1..6 used and scanned (channel 2 low power, channel 4
// narrow), priority channel 3, and bytes no list offers in the option bytes and spare bits.
RadioImage FieldImage() {
  // Starts from the F8 default and changes it, so that the edit paths below run on values a fresh
  // default image does not hold.
  RadioImage image = DefaultImage("F8");
  Channel c = *GetChannel(image, 1);
  for (int n = 1; n <= 6; ++n) {
    // Channel n receives n times 2500 units above 401.0125, so the six channels get six different
    // frequencies.
    c.rx = Frequency::Parse("401.0125") + Frequency::Units(n * 2500);
    c.tx = c.rx;
    // Channel 2 is the only low-power channel and channel 4 the only narrow one; the power and
    // bandwidth paths below own the flags of the other five channels only.
    c.setHighPower(n != 2);
    c.setWide(n != 4);
    SetChannel(image, n, c);
    SetScan(image, n, true);
  }
  Options o = GetOptions(image);
  o.scanFunction = 1;
  o.priorityChannel = 3;
  UpdateOptions(image, o);
  image.SetByte(kSquelchAddr, 0x7E);     // no squelch entry stores it
  image.SetBit(kFeatureAAddr, 2, true);  // bits of feature byte A that no field owns
  image.SetBit(kFeatureAAddr, 3, true);
  image.SetBit(kFeatureAAddr, 7, false);  // tail pattern 01, never written
  image.SetBit(kFeatureAAddr, 6, true);
  image.SetByte(kOptionByteAddr, 0xE2);  // spare bits 5..7, power switch enabled, manual adjust on
  image.SetByte(kVoiceLanguageAddr, 0x33);
  return image;
}

// Allowed bits of one byte.
using Owned = std::map<int, int>;
// Maps each address to the mask of bits an edit path may change there; count consecutive bytes
// from addr get the same mask. For example, Bytes(kScanFunctionAddr, 3) allows all eight bits of
// three bytes.
Owned Bytes(int addr, int count, int mask = 0xFF) {
  Owned owned;
  for (int i = 0; i < count; ++i) owned[addr + i] = mask;
  return owned;
}
// Merges two maps by OR-ing the masks at shared addresses, so a path may change the union of both
// sets of bits.
Owned operator+(Owned a, const Owned& b) {
  for (auto [addr, mask] : b) a[addr] |= mask;
  return a;
}
// Allows the given bits in the flags byte of each listed channel record.
Owned ChannelFlags(std::initializer_list<int> channels, int mask) {
  Owned owned;
  for (int n : channels) owned[ChannelAddr(n) + kRecordFlagsOffset] = mask;
  return owned;
}
Owned ScanSettings() { return Bytes(kScanFunctionAddr, 3); }
// Bits 0 and 2 of the option byte (mask 0x05), which several channel edits may update along with
// the channels.
Owned PowerChoice() { return Bytes(kOptionByteAddr, 1, 0x05); }

// One way the desktop edits the image: the name serves as trace and undo label, change edits the
// snapshot, and owned lists the bits the change may touch.
struct EditPath {
  const char* name;
  std::function<void(AppState&, ImageSnapshot&)> change;
  Owned owned;
};

std::vector<EditPath> Paths() {
  // Turns an options setter into a change: it reads the options, applies the setter to a copy, and
  // passes both the new and the shown values to UpdateOptions.
  auto options = [](std::function<void(Options&)> set) {
    return [set](AppState&, ImageSnapshot& s) {
      Options shown = GetOptions(s.image), now = shown;
      set(now);
      UpdateOptions(s.image, now, shown);
    };
  };
  return {
      {"key assignment", options([](Options& o) { o.monitorKey = 3; }), Bytes(kMonitorKeyAddr, 1)},
      {"form: beep", options([](Options& o) { o.beep = !o.beep; }), Bytes(kFeatureAAddr, 1, 0x01)},
      {"form: battery save ratio", options([](Options& o) { o.batterySaveRatio = 1 - o.batterySaveRatio; }),
       Bytes(kFeatureAAddr, 1, 0x10)},
      {"form: wired clone", options([](Options& o) { o.wiredClone = !o.wiredClone; }), Bytes(kOptionByteAddr, 1, 0x08)},
      {"form: time-out", options([](Options& o) { o.timeOut = 5; }), Bytes(kTimeOutAddr, 1)},
      {"form: voice type", options([](Options& o) { o.voiceType = 2; }), Bytes(kVoiceTypeAddr, 1)},
      {"form: power all low",
       [](AppState&, ImageSnapshot& s) {
         Options shown = GetOptions(s.image), now = shown;
         now.power = PowerChoice::AllLow;
         // The power choice is applied to the channel flags before the options are written.
         ApplyPowerChoice(s.image, now.power);
         UpdateOptions(s.image, now, shown);
       },
       PowerChoice() + ChannelFlags({1, 3, 4, 5, 6}, 1 << kFlagHighPowerBit)},
      {"form: bandwidth all narrow", [](AppState&, ImageSnapshot& s) { ApplyBandwidthChoice(s.image, 1); },
       ChannelFlags({1, 2, 3, 5, 6}, 1 << kFlagNarrowBit)},
      {"channel dialog: channel 5 off",
       [](AppState& state, ImageSnapshot& s) {
         // Follows the dialog's order: load the record, disable it, apply the form rules, then
         // store it.
         ChannelEditor editor(ChannelContextOf(state));
         ChannelEdit edit = editor.Load(s.image, 5);
         editor.SetEnabled(edit, false, InitialChannelDefaults(editor.context()));
         editor.ApplyRules(edit);
         editor.Store(s.image, edit);
       },
       Bytes(ChannelAddr(5), kRecordBytes) + Bytes(kScanListAddr + 4, 1) + ScanSettings() + PowerChoice()},
      {"channel dialog: delete all",
       [](AppState&, ImageSnapshot& s) { DeleteAllChannelsAndScanSettings(s.image, s.generation); },
       Bytes(kChannelTableAddr, kChannelCount * kRecordBytes) + Bytes(kScanListAddr, kChannelCount) +
           Bytes(kScanFunctionAddr, 6)},
      {"grid: empty channels 3 and 6",
       [](AppState&, ImageSnapshot& s) {
         // Emptying channels 3 and 6 may also change their scan-list bytes at +2 and +5.
         EmptyChannels(s.image, s.generation, {3, 6});
       },
       Bytes(ChannelAddr(3), kRecordBytes) + Bytes(ChannelAddr(6), kRecordBytes) + Bytes(kScanListAddr + 2, 1) +
           Bytes(kScanListAddr + 5, 1) + ScanSettings() + PowerChoice()},
      {"grid: move channel 3 down", [](AppState&, ImageSnapshot& s) { MoveChannels(s.image, s.generation, {3}, 1); },
       Bytes(ChannelAddr(3), 2 * kRecordBytes) + Bytes(kScanListAddr + 2, 2) + ScanSettings() + PowerChoice()},
      {"grid: paste channel 1 onto 9",
       [](AppState& state, ImageSnapshot& s) {
         // Pastes the way the grid does: channel 1 is exported as tab-separated text and imported
         // again at channel 9.
         ChannelContext ctx = ChannelContextOf(state);
         CsvImport pasted = ImportChannelsCsv(ExportChannelsCsv(s.image, ctx, '\t', {1}), s.image, ctx,
                                              InitialChannelDefaults(ctx), std::vector<int>{9});
         // Only the imported image is taken back; the import's other results are not used.
         s.image = pasted.image;
       },
       Bytes(ChannelAddr(9), kRecordBytes) + Bytes(kScanListAddr + 8, 1) + ScanSettings() + PowerChoice()},
      {"test frequencies",
       [](AppState& state, ImageSnapshot& s) {
         TestFrequencyTable table(s.image, s.generation, state.band);
         // Entering the table with an empty text before storing 405.5 goes through the table's
         // whole entry path.
         table.Enter("");
         table.Store(s.image, "405.5");
       },
       Bytes(kTestChannelTableAddr, kChannelCount * kRecordBytes)},
      {"band range",
       [](AppState&, ImageSnapshot& s) {
         // Only the 13 band-descriptor bytes and the 8 identity bytes may change.
         ApplyBandRange(s.image, {Frequency::MHz(350), Frequency::MHz(390), Frequency::Parse("49.95"), false},
                        s.generation);
       },
       Bytes(kBandDescriptorAddr, 13) + Bytes(kIdentityAddr, 8)},
      {"write: option byte rule",
       [](AppState& state, ImageSnapshot& s) {
         // A dry-run write of the state's write snapshot must apply the option-byte rule, and it
         // may change only bits 1 and 4 of that byte (mask 0x12).
         WriteResult written = DryRunWrite(SnapshotForWrite(state), {});
         ASSERT_TRUE(written.optionByteApplied);
         s.image = written.image;
       },
       Bytes(kOptionByteAddr, 1, 0x12)},
  };
}

// XOR gives the changed bits of each byte and the path's mask removes the allowed ones. For
// example, a change of 0x14 where 0x10 is owned leaves 0x04, reported as the hex address followed
// by "bits 4". An empty list means the path stayed inside its bits.
std::vector<std::string> BitsOutside(const RadioImage& before, const RadioImage& after, const Owned& owned) {
  std::vector<std::string> outside;
  for (int addr = 0; addr < kImageBytes; ++addr) {
    auto it = owned.find(addr);
    int foreign = (before.Byte(addr) ^ after.Byte(addr)) & ~(it == owned.end() ? 0 : it->second);
    if (foreign) outside.push_back(IntToHex(addr, 2) + " bits " + IntToHex(foreign, 1));
  }
  return outside;
}

TEST(WorkingImage, EveryEditPathChangesOnlyTheBitsItOwnsAsOneStepToldOnce) {
  // Each path gets a new state, so no path sees what an earlier one left behind.
  for (const EditPath& path : Paths()) {
    SCOPED_TRACE(path.name);
    AppState state;
    state.edition = "qtr20p";
    state.SetImage(FieldImage(), Generation::Two, "", false);
    const RadioImage before = state.image;
    std::vector<ImageChange> told;
    state.Subscribe([&](const ImageChange& change) { told.push_back(change); });

    // The third argument is the edit's origin; it comes back to the observer as told[0].by.
    ASSERT_TRUE(state.Edit(
        path.name, [&](ImageSnapshot& s) { path.change(state, s); }, &state));
    EXPECT_EQ(BitsOutside(before, state.image, path.owned), std::vector<std::string>{});
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].kind, ImageChangeKind::Edit);
    EXPECT_EQ(told[0].label, path.name);
    EXPECT_EQ(told[0].by, &state);
    EXPECT_TRUE(state.IsModified());
    EXPECT_EQ(state.history().UndoLabel(), path.name);
    // One step takes the whole path back.
    ASSERT_TRUE(state.Undo());
    // Comparing with the whole image shows that the undo step covers the whole path.
    EXPECT_EQ(state.image, before);
    EXPECT_FALSE(state.history().CanUndo());
  }
}

TEST(WorkingImage, AnEditThatChangesNothingIsNoStep) {
  AppState state;
  state.SetImage(FieldImage(), Generation::Two, "", false);
  int told = 0;
  state.Subscribe([&](const ImageChange&) { ++told; });
  // FieldImage already holds 0x7E at the squelch address, so the edit changes nothing, Edit
  // returns false, and there is no step and no notice.
  EXPECT_FALSE(state.Edit("nothing", [](ImageSnapshot& s) { s.image.SetByte(kSquelchAddr, 0x7E); }));
  EXPECT_EQ(told, 0);
  EXPECT_FALSE(state.history().CanUndo());
}

TEST(WorkingImage, TheBandFollowsEveryChangeAndUnsubscribedObserversHearNothing) {
  AppState state;
  state.modelCode = "FF";
  state.SetImage(DefaultImage("FF"), Generation::Two, "", false);
  int told = 0;
  // Subscribe returns the id that Unsubscribe takes later.
  int id = state.Subscribe([&](const ImageChange&) { ++told; });
  BandLimits first = state.band;
  state.Edit("band", [](ImageSnapshot& s) {
    ApplyBandRange(s.image, {Frequency::MHz(350), Frequency::MHz(390), Frequency::Parse("49.95"), false}, s.generation);
  });
  EXPECT_EQ(state.band.low, Frequency::MHz(350));
  state.Undo();
  EXPECT_EQ(state.band.low, first.low);
  // The edit and the undo each notified the observer once.
  EXPECT_EQ(told, 2);
  // A copy has none of the original's observers; the original keeps its own.
  AppState copy = state;
  // The copy's redo does not reach the original's observer.
  copy.Redo();
  EXPECT_EQ(told, 2);
  state.Unsubscribe(id);
  // Once unsubscribed, the observer hears nothing of the original's own redo.
  state.Redo();
  EXPECT_EQ(told, 2);
}

// The hand-overs: a read is taken over as saved and can be undone; a write's option byte and a test
// mode's exit are edits; a save only moves the saved copy.
TEST(WorkingImage, HandOversTellTheirKind) {
  AppState state;
  state.SetImage(FieldImage(), Generation::Two, "old.dat", false);
  std::vector<ImageChangeKind> kinds;
  state.Subscribe([&](const ImageChange& change) { kinds.push_back(change.kind); });

  ReadResult read;
  read.image = DefaultImage("F4");
  read.generation = Generation::One;
  read.modelCode = "F4";
  // A read replaces model, generation and image: it counts as saved but can still be undone under
  // its label.
  ApplyReadResult(state, read, "read");
  EXPECT_EQ(state.modelCode, "F4");
  EXPECT_EQ(state.generation, Generation::One);
  EXPECT_FALSE(state.IsModified());
  EXPECT_TRUE(state.fromRadio);
  EXPECT_EQ(state.history().UndoLabel(), "read");

  TestModeResult session;
  session.applied = true;
  session.generation = Generation::Two;
  session.image = state.image;
  session.image.SetByte(kServiceDataAddr, 0x42);
  // An applied session with one changed byte becomes an edit and a generation change.
  EXPECT_TRUE(ApplyTestModeResult(state, session, "test mode"));
  EXPECT_EQ(state.generation, Generation::Two);
  EXPECT_FALSE(ApplyTestModeResult(state, session, "test mode"));  // nothing new
  session.applied = false;
  session.image.SetByte(kServiceDataAddr, 0x43);
  EXPECT_FALSE(ApplyTestModeResult(state, session, "test mode"));

  WriteResult failed;
  // A write with a message set returns false and sends no notice, even though it has an option
  // byte applied.
  failed.message = 3030;
  failed.optionByteApplied = true;
  failed.image = FieldImage();
  EXPECT_FALSE(ApplyWriteResult(state, failed, "write"));

  state.MarkSaved();
  EXPECT_FALSE(state.IsModified());
  // Three notices only: the repeated or unapplied test-mode results and the failed write notify no
  // one.
  EXPECT_EQ(kinds, (std::vector<ImageChangeKind>{ImageChangeKind::Read, ImageChangeKind::Edit, ImageChangeKind::Save}));
}

}  // namespace
}  // namespace qtr
