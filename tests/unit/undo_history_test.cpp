// Undo history of the working image: stepping back and forth, the labels, the limit, and the modified
// flag that follows the image across a save.
#include "core/app/undo_history.h"

#include <gtest/gtest.h>

#include "core/app/app_state.h"
#include "core/data/models.h"

namespace qtr {
namespace {

// Takes the snapshot by value, so the caller's copy is left unchanged and each call returns a new
// state that differs in one byte.
ImageSnapshot WithByte(ImageSnapshot s, int addr, int value) {
  s.image.SetByte(addr, value);
  return s;
}

TEST(UndoHistory, StepsBackAndForthWithTheLabelOfEachEdit) {
  ImageSnapshot a{DefaultImage("F8"), Generation::Two, "F8"};
  // b is built from a and c is built from b, so undoing from c must give b, not a.
  ImageSnapshot b = WithByte(a, 0x10, 0x12), c = WithByte(b, 0x20, 0x34);
  // d also has another model and generation, so the history must restore whole snapshots, not only
  // bytes.
  ImageSnapshot d{DefaultImage("F3"), Generation::One, "F3"};
  UndoHistory h;
  h.Reset(a);
  EXPECT_FALSE(h.CanUndo());
  EXPECT_FALSE(h.CanRedo());
  EXPECT_EQ(h.UndoLabel(), "");
  EXPECT_TRUE(h.Record(b, "channel 3"));
  // An edit that changed nothing (a field left without a change) is no step.
  EXPECT_FALSE(h.Record(b, "settings"));
  EXPECT_TRUE(h.Record(c, "delete all"));
  EXPECT_TRUE(h.Record(d, "model change"));
  // Three of the four Record calls returned true, so there are three steps.
  EXPECT_EQ(h.UndoSteps(), 3u);

  EXPECT_EQ(h.UndoLabel(), "model change");
  EXPECT_EQ(h.Undo(), c);
  EXPECT_EQ(h.Undo(), b);
  EXPECT_EQ(h.UndoLabel(), "channel 3");
  EXPECT_EQ(h.RedoLabel(), "delete all");
  EXPECT_EQ(h.Undo(), a);
  EXPECT_FALSE(h.CanUndo());
  // At the oldest state Undo returns the current snapshot again instead of failing.
  EXPECT_EQ(h.Undo(), a);  // nothing further back
  EXPECT_EQ(h.Redo(), b);
  EXPECT_EQ(h.Redo(), c);
  EXPECT_EQ(h.RedoLabel(), "model change");
  EXPECT_EQ(h.Redo(), d);
  EXPECT_FALSE(h.CanRedo());
  EXPECT_EQ(h.Current().generation, Generation::One);
}

TEST(UndoHistory, NewEditDropsRedoAndLimitDropsOldest) {
  ImageSnapshot a{DefaultImage("F8"), Generation::Two, "F8"};
  // With a limit of three, the five records keep only edits 3 to 5, and the state after edit 2
  // becomes the oldest reachable one.
  UndoHistory h(3);
  h.Reset(a);
  for (int i = 1; i <= 5; ++i) h.Record(WithByte(a, 0x10, i), "edit " + std::to_string(i));
  EXPECT_EQ(h.UndoSteps(), 3u);
  h.Undo();
  h.Undo();
  EXPECT_EQ(h.UndoLabel(), "edit 3");
  h.Undo();
  EXPECT_FALSE(h.CanUndo());
  EXPECT_EQ(h.Current(), WithByte(a, 0x10, 2));  // edits 1 and 2 fell out

  h.Redo();
  // Recording after one redo discards the redo steps beyond it, here edits 4 and 5.
  EXPECT_TRUE(h.Record(WithByte(a, 0x10, 9), "other"));
  EXPECT_FALSE(h.CanRedo());
  EXPECT_EQ(h.UndoLabel(), "other");
  EXPECT_EQ(h.Undo(), WithByte(a, 0x10, 3));
}

TEST(UndoHistory, ModifiedFollowsTheImageAcrossASave) {
  AppState state;
  state.modelCode = "F8";
  state.SetImage(DefaultImage("F8"), Generation::Two, "", false);
  ASSERT_TRUE(state.Edit("channel 2", [](ImageSnapshot& s) { s.image.SetByte(0x10, 0x55); }));
  ASSERT_TRUE(state.IsModified());
  ASSERT_TRUE(state.Undo());
  // Modified compares the image with the saved one rather than counting steps, so undoing back to
  // the loaded image clears it.
  EXPECT_FALSE(state.IsModified());
  ASSERT_TRUE(state.Redo());
  EXPECT_TRUE(state.IsModified());

  // Saving keeps the history; undo then leaves the image unlike the saved file.
  state.MarkSaved();
  ASSERT_TRUE(state.history().CanUndo());
  ASSERT_TRUE(state.Undo());
  // After MarkSaved the saved image is the edited one, so undo sets modified and redo clears it
  // again.
  EXPECT_TRUE(state.IsModified());
  ASSERT_TRUE(state.Redo());
  EXPECT_FALSE(state.IsModified());
}

TEST(UndoHistory, RestoreBringsBackModelAndBand) {
  AppState state;
  state.modelCode = "F8";
  state.SetImage(DefaultImage("F8"), Generation::Two, "", false);
  ImageSnapshot before = state.Snapshot();
  BandLimits band = state.band;
  ASSERT_TRUE(state.Edit("model", [](ImageSnapshot& s) {
    // The edit replaces the whole snapshot with another model's default image and generation.
    s = {DefaultImage("F3", "", Generation::One), Generation::One, "F3"};
  }));
  ASSERT_EQ(state.modelCode, "F3");
  // The band follows the snapshot's model, so the model change must move it and undo must bring
  // the old band back.
  ASSERT_NE(state.band.low, band.low);
  ASSERT_TRUE(state.Undo());
  EXPECT_EQ(state.modelCode, "F8");
  EXPECT_EQ(state.generation, Generation::Two);
  EXPECT_EQ(state.image, before.image);
  EXPECT_EQ(state.band.low, band.low);
}

}  // namespace
}  // namespace qtr
