// MainForm: the main form that shows and edits the whole image: model, key, voice, optional
// features and scan options above, the channel grid below.
#pragma once

#include <QPointer>
#include <functional>
#include <map>

#include "core/app/app_state.h"
#include "core/data/channel_editor.h"
#include "gui/app/ui_services.h"
#include "gui/views/main_form_view.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

namespace qtr::gui {

class ChannelGrid;

class MainForm : public MainFormView {
  Q_OBJECT
 public:
  // save runs the frame's Save command (true when the image was written).
  MainForm(AppState& state, UiServices& services, std::function<bool()> save, QWidget* parent = nullptr);

  void RefreshFromImage() override;
  void RefreshLanguage() override;
  // Writes every control into the image, each field through its accessor.
  void Store();

  ChannelGrid* grid() const { return grid_; }
  QComboBox* combo(int id) const;
  QCheckBox* check(int id) const;
  QLabel* label(int id) const;
  ChannelDefaults& channelDefaults() { return defaults_; }
  ChannelContext channelContext() const;
  AppState& state() { return state_; }
  UiServices& services() { return services_; }

  // Opens the channel edit dialog for channel row (1..16).
  void EditChannel(int row);
  // Called by the channel edit dialog after it wrote the image.
  void ChannelEdited();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  QComboBox* AddCombo(int id);
  QCheckBox* AddCheck(int id);
  QLabel* AddLabel(int id);
  void FillStaticLists();
  void FillEntries(QComboBox* box, const std::vector<ComboEntry>& entries);
  void SelectCode(QComboBox* box, int code, int fallback);
  int CodeOf(QComboBox* box) const;
  void FillModelList();
  void FillVoiceLists();
  void FillPriorityAndRevert(int priorityCode, int revertCode);
  void LayOutFeatures();
  void UpdateScanControls();
  void UpdateTimeOutControls();
  void Edited();
  void OnModelSelected(int row);
  void OnPriorityChanged();
  void OnPowerChanged();
  void OnBandwidthChanged();
  bool ProtectUnsaved();
  void SelectModelRow(int row);
  QString Text(int n) const;

  AppState& state_;
  UiServices& services_;
  std::function<bool()> save_;
  std::map<int, QComboBox*> combos_;
  std::map<int, QCheckBox*> checks_;
  std::map<int, QLabel*> labels_;
  std::map<int, QGroupBox*> groups_;
  ChannelGrid* grid_ = nullptr;
  ChannelDefaults defaults_;
  int modelRow_ = -1;
  bool filling_ = false;
  bool prioritySet_ = false;
};

}  // namespace qtr::gui
