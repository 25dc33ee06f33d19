/*
 * Keeps a list of snapshots with a cursor. entries_[position_] is the current state; entries
 * before it can be undone and entries after it redone.
 */
#include "core/app/undo_history.h"

#include <algorithm>

namespace qtr {

// One default entry makes Current valid before any Reset. A limit of 0 is raised to 1.
UndoHistory::UndoHistory(size_t limit) : entries_(1), limit_(std::max<size_t>(limit, 1)) {}

void UndoHistory::Reset(const ImageSnapshot& current) {
  entries_.assign(1, Entry{current, {}});
  position_ = 0;
}

bool UndoHistory::Record(const ImageSnapshot& current, const std::string& label) {
  if (current == Current()) return false;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position_) + 1, entries_.end());
  entries_.push_back(Entry{current, label});
  // The list holds limit_ undo steps plus the current state. With limit 100, the 102nd entry drops
  // the oldest.
  if (entries_.size() > limit_ + 1) entries_.erase(entries_.begin());
  position_ = entries_.size() - 1;
  return true;
}

std::string UndoHistory::UndoLabel() const { return CanUndo() ? entries_[position_].label : std::string(); }

std::string UndoHistory::RedoLabel() const { return CanRedo() ? entries_[position_ + 1].label : std::string(); }

const ImageSnapshot& UndoHistory::Undo() {
  if (CanUndo()) --position_;
  return Current();
}

const ImageSnapshot& UndoHistory::Redo() {
  if (CanRedo()) ++position_;
  return Current();
}

}  // namespace qtr
