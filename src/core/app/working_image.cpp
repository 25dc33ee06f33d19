/*
 * Applies every change to the working image. Edit works on a snapshot copy and commits only a real
 * difference. TakeOver replaces the image and the saved copy together, and Step restores a state
 * from UndoHistory. Each path refreshes the band from the new image and model code, then records
 * or resets the history, then tells the observers, in that order.
 */
#include "core/app/working_image.h"

#include <algorithm>

namespace qtr {

bool WorkingImage::Edit(const std::string& label, const std::function<void(ImageSnapshot&)>& change, const void* by) {
  ImageSnapshot now = Snapshot();
  change(now);
  // An edit that changes nothing records no step and tells no one.
  if (now == Snapshot()) return false;
  image = std::move(now.image);
  generation = now.generation;
  modelCode = std::move(now.modelCode);
  RefreshModel();
  // Record follows RefreshModel, so the history holds the committed values.
  history_.Record(Snapshot(), label);
  Tell({ImageChangeKind::Edit, label, by});
  return true;
}

void WorkingImage::TakeOver(const RadioImage& newImage, Generation newGeneration,
                            const std::optional<std::string>& code, ImageChangeKind kind, const std::string& label,
                            const void* by) {
  image = newImage;
  savedImage = newImage;
  generation = newGeneration;
  // A given code wins over the image's own. When neither is present, the previous model code
  // stays.
  if (code)
    modelCode = *code;
  else if (std::string own = ModelCodeOfImage(newImage); !own.empty())
    modelCode = own;
  RefreshModel();
  if (label.empty())
    history_.Reset(Snapshot());
  else
    history_.Record(Snapshot(), label);
  Tell({kind, label, by});
}

void WorkingImage::MarkSaved() {
  savedImage = image;
  Tell({ImageChangeKind::Save, {}, nullptr});
}

bool WorkingImage::Undo() { return Step(true); }

bool WorkingImage::Redo() { return Step(false); }

bool WorkingImage::Step(bool back) {
  if (back ? !history_.CanUndo() : !history_.CanRedo()) return false;
  // The label is read before the cursor moves, since it belongs to the step being undone or
  // redone.
  std::string label = back ? history_.UndoLabel() : history_.RedoLabel();
  const ImageSnapshot& s = back ? history_.Undo() : history_.Redo();
  image = s.image;
  generation = s.generation;
  modelCode = s.modelCode;
  RefreshModel();
  Tell({ImageChangeKind::Restore, label, nullptr});
  return true;
}

void WorkingImage::ForgetEdits() { history_.Reset(Snapshot()); }

int WorkingImage::Subscribe(std::function<void(const ImageChange&)> observer) {
  // Ids count up from 1 within each object, so Unsubscribe removes only the observer it names.
  observers_.list.emplace_back(observers_.next, std::move(observer));
  return observers_.next++;
}

void WorkingImage::Unsubscribe(int id) {
  auto& list = observers_.list;
  list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& o) { return o.first == id; }), list.end());
}

void WorkingImage::Tell(const ImageChange& change) const {
  // An observer may subscribe or leave while it is told: the list is copied first.
  auto observers = observers_.list;
  for (const auto& o : observers) o.second(change);
}

}  // namespace qtr
