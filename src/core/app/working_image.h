// WorkingImage: the one owner of the working image and what is held beside it (saved copy, generation,
// model code, band). Views read its members and change them only through it: an edit records its undo
// step, keeps the band in step with the image and tells the observers once.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/app/undo_history.h"
#include "core/data/generation.h"
#include "core/data/models.h"
#include "core/data/radio_image.h"

namespace qtr {

enum class ImageChangeKind {
  Edit,     // an edit: one undo step
  Read,     // read from a radio, taken over as saved: one undo step
  Load,     // a whole configuration taken over as saved (New, Open, a model change)
  Restore,  // undo or redo
  Save,     // the saved copy follows the image
};

// What the observers are told.
struct ImageChange {
  ImageChangeKind kind = ImageChangeKind::Edit;
  std::string label;         // the undo step's label; empty when the history started afresh
  const void* by = nullptr;  // the view that made the change and shows it already; nullptr for none
};

class WorkingImage {
 public:
  // Read freely; change only through the functions below.
  RadioImage image;
  RadioImage savedImage;  // as last opened, read or saved: the modified mark compares with it
  std::string modelCode;  // held beside the image: after a read the radio's own
  Generation generation = Generation::Two;
  BandLimits band;  // from the image's descriptor and the model code

  bool IsModified() const { return image != savedImage; }
  ImageSnapshot Snapshot() const { return {image, generation, modelCode}; }

  // An edit: change works on the image with its generation and model code. When it changed them, the
  // band follows, the history records a step under label, and the observers are told once; by names the
  // view that made it (it shows the change already). False when nothing changed.
  bool Edit(const std::string& label, const std::function<void(ImageSnapshot&)>& change, const void* by = nullptr);
  // A whole configuration taken over as saved: image, saved copy and generation; the model code is code,
  // or without one that of the image's identity block where it names one. With a label the step can be
  // undone; without one the history starts afresh.
  void TakeOver(const RadioImage& newImage, Generation newGeneration, const std::optional<std::string>& code,
                ImageChangeKind kind, const std::string& label = "", const void* by = nullptr);
  // The image was saved: the saved copy follows.
  void MarkSaved();
  // One step back or forward in the history; false when there is none.
  bool Undo();
  bool Redo();
  const UndoHistory& history() const { return history_; }
  // The history starts afresh from the image as it is.
  void ForgetEdits();
  // Re-reads the band from the image and the model code.
  void RefreshModel() { band = BandLimitsOf(image, modelCode); }

  // Observers are told of every change; Subscribe gives the number Unsubscribe takes.
  int Subscribe(std::function<void(const ImageChange&)> observer);
  void Unsubscribe(int id);

 private:
  bool Step(bool back);
  void Tell(const ImageChange& change) const;

  // Observers belong to this object, not to its value: a copy starts without any, an assignment keeps them.
  struct Observers {
    std::vector<std::pair<int, std::function<void(const ImageChange&)>>> list;
    int next = 1;
    Observers() = default;
    Observers(const Observers&) {}
    Observers& operator=(const Observers&) { return *this; }
  };

  UndoHistory history_;
  Observers observers_;
};

}  // namespace qtr
