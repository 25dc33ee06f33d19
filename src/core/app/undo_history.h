// Undo and redo of the working image: whole snapshots, since an image is a few kilobytes and every
// kind of edit (a field, a channel, a model change, a read) then undoes the same way.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/data/generation.h"
#include "core/data/radio_image.h"

namespace qtr {

// What an edit changes: the image and what is held beside it. The saved copy, the file path and the
// radio flag are not part of it, so the modified flag keeps comparing the image with the file.
struct ImageSnapshot {
  RadioImage image;
  Generation generation = Generation::Two;
  std::string modelCode;

  bool operator==(const ImageSnapshot& other) const {
    return generation == other.generation && modelCode == other.modelCode && image == other.image;
  }
  bool operator!=(const ImageSnapshot& other) const { return !(*this == other); }
};

class UndoHistory {
 public:
  static constexpr size_t kDefaultLimit = 100;

  explicit UndoHistory(size_t limit = kDefaultLimit);

  // Starts afresh from current, with nothing to undo or redo (a new or opened configuration).
  void Reset(const ImageSnapshot& current);
  // After an edit: current is the state now, label says what was edited. Nothing is recorded when
  // current equals the last recorded state. A new edit drops what could be redone; beyond the limit
  // the oldest step goes.
  bool Record(const ImageSnapshot& current, const std::string& label);

  bool CanUndo() const { return position_ > 0; }
  bool CanRedo() const { return position_ + 1 < entries_.size(); }
  // What the next undo or redo would take back or bring again; empty when there is none.
  std::string UndoLabel() const;
  std::string RedoLabel() const;
  // One step back or forward: the state to restore. Only when CanUndo / CanRedo.
  const ImageSnapshot& Undo();
  const ImageSnapshot& Redo();
  // The state the history holds as current.
  const ImageSnapshot& Current() const { return entries_[position_].state; }
  size_t UndoSteps() const { return position_; }

 private:
  struct Entry {
    ImageSnapshot state;
    std::string label;  // the edit that led to this state
  };
  std::vector<Entry> entries_;
  size_t position_ = 0;
  size_t limit_;
};

}  // namespace qtr
