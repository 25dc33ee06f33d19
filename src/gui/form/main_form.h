// MainForm: the main form that shows and edits the whole image: model, key, voice, optional
// features and scan options above, the channel grid below.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "core/app/app_state.h"
#include "core/data/channel_editor.h"
#include "core/files/channel_csv.h"
#include "gui/app/ui_services.h"

namespace qtr {
struct OptionFieldRow;
}

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QVBoxLayout;

namespace qtr::gui {

class ChannelGrid;

// The form that shows and edits the whole image in the main frame's first child window.
class MainForm : public QWidget {
  Q_OBJECT
 public:
  // save runs the frame's Save command (true when the image was written).
  MainForm(AppState& state, UiServices& services, std::function<bool()> save, QWidget* parent = nullptr);

  // Rebuilds every control from the working image.
  void RefreshFromImage();
  // Re-applies the texts and lists of the current language, then refreshes from the image.
  void RefreshLanguage();

  ChannelGrid* grid() const { return grid_; }
  QComboBox* modelBox() const { return modelBox_; }
  QComboBox* monitorKeyBox() const { return monitorKeyBox_; }
  QComboBox* voiceLanguageBox() const { return voiceLanguageBox_; }
  QComboBox* voiceTypeBox() const { return voiceTypeBox_; }
  QComboBox* timeOutBox() const { return timeOutBox_; }
  QComboBox* preAlertBox() const { return preAlertBox_; }
  QComboBox* rekeyBox() const { return rekeyBox_; }
  QComboBox* resetBox() const { return resetBox_; }
  QComboBox* squelchBox() const { return squelchBox_; }
  QComboBox* bandwidthBox() const { return bandwidthBox_; }
  QComboBox* powerBox() const { return powerBox_; }
  QComboBox* ratioBox() const { return ratioBox_; }
  QComboBox* tailBox() const { return tailBox_; }
  QComboBox* scanFunctionBox() const { return scanFunctionBox_; }
  QComboBox* priorityBox() const { return priorityBox_; }
  QComboBox* revertBox() const { return revertBox_; }
  QComboBox* txPauseBox() const { return txPauseBox_; }
  QComboBox* dwellBox() const { return dwellBox_; }
  QComboBox* lookBackBox() const { return lookBackBox_; }
  QCheckBox* disablePowerSwitchBox() const { return disablePowerSwitchBox_; }
  QCheckBox* batterySaveBox() const { return batterySaveBox_; }
  QCheckBox* beepBox() const { return beepBox_; }
  QCheckBox* manualAdjustBox() const { return manualAdjustBox_; }
  QCheckBox* wiredCloneBox() const { return wiredCloneBox_; }
  QCheckBox* emergencyBox() const { return emergencyBox_; }
  QLabel* voiceLanguageLabel() const { return voiceLanguageLabel_; }

  // Opens the channel edit dialog for channel row (1..16) and applies what it changes.
  void EditChannel(int row);
  // The grid's current row (channel 1 when it has none).
  void EditCurrentChannel();
  // Takes the channel rows of a CSV file's text into the image; source names the file in the notices.
  void ImportCsv(const QString& text, const QString& source);

 signals:
  // Something the user should know happened (a typed value was changed): the status bar shows it.
  void notice(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  QVBoxLayout* BuildLeftColumn();
  QGroupBox* BuildFeatures();
  // The options closed up for a screen too narrow for their natural width.
  void FitNarrowScreen();
  QGroupBox* BuildScanOptions();
  QGroupBox* NewGroup(const char* name, int text);
  QComboBox* NewBox(const char* name);
  QCheckBox* NewCheck(const char* name, int text);
  QLabel* NewLabel(const char* name, int text);
  void WireControls();
  void FillStaticLists();
  void SelectCode(QComboBox* box, int code, int fallback);
  int CodeOf(QComboBox* box) const;
  // The option set the controls show; fields without a control come from the image.
  Options ControlValues() const;
  // Boxes whose byte holds a value no entry stores get an entry of their own that shows it.
  void ShowUnlistedValues();
  // The option fields' controls paired with their rows of the option field table.
  void BindOptionFields();
  void FillModelList();
  void FillVoiceLists();
  void FillPriorityAndRevert(int priorityCode, int revertCode);
  void LayOutFeatures();
  void UpdateScanControls();
  void UpdateTimeOutControls();
  // A control changed: the fields whose control the user changed since the form last showed the image
  // become one edit of the working image.
  void Edited();
  // Writes those fields into image; every other byte, also one that no list offers, stays as it is. True
  // when the power or bandwidth box spoke for every channel.
  bool StoreControls(RadioImage& image);
  void OnModelSelected(int row);
  void OnPriorityChanged();
  void OnPowerChanged();
  bool ProtectUnsaved();
  void SelectModelRow(int row);
  // An edit of the channels under label (the channel dialog, paste, import, empty, move): the form and grid
  // follow, the opened row stays.
  void EditChannels(const QString& label, const std::function<void(RadioImage&)>& change);
  // After the model or band changed: fresh channel defaults, or the saved ones carried over.
  void ResetDefaults();
  // The grid's clipboard and row keys: rows pasted onto targets, channels emptied or moved.
  void PasteRows(const QString& text, const std::vector<int>& targets);
  void EmptyChannelRows(const std::vector<int>& channels);
  void MoveChannelRows(const std::vector<int>& channels, int direction);
  // Takes an import's image when it has no errors (else reports them); false when nothing was taken.
  bool TakeImport(const CsvImport& result, const QString& label, const QString& done);
  // "channel 3" or "channels 3, 4, 7".
  QString ChannelsText(const std::vector<int>& channels) const;
  ChannelContext channelContext() const;
  QString Text(int n) const;

  AppState& state_;
  UiServices& services_;
  std::function<bool()> save_;
  // Labels, titles and check boxes with the language text each shows.
  std::vector<std::pair<QWidget*, int>> texts_;
  QComboBox* modelBox_ = nullptr;
  QComboBox* monitorKeyBox_ = nullptr;
  QComboBox* voiceLanguageBox_ = nullptr;
  QComboBox* voiceTypeBox_ = nullptr;
  QComboBox* timeOutBox_ = nullptr;
  QComboBox* preAlertBox_ = nullptr;
  QComboBox* rekeyBox_ = nullptr;
  QComboBox* resetBox_ = nullptr;
  QComboBox* squelchBox_ = nullptr;
  QComboBox* bandwidthBox_ = nullptr;
  QComboBox* powerBox_ = nullptr;
  QComboBox* ratioBox_ = nullptr;
  QComboBox* tailBox_ = nullptr;
  QComboBox* scanFunctionBox_ = nullptr;
  QComboBox* priorityBox_ = nullptr;
  QComboBox* revertBox_ = nullptr;
  QComboBox* txPauseBox_ = nullptr;
  QComboBox* dwellBox_ = nullptr;
  QComboBox* lookBackBox_ = nullptr;
  QCheckBox* disablePowerSwitchBox_ = nullptr;
  QCheckBox* batterySaveBox_ = nullptr;
  QCheckBox* beepBox_ = nullptr;
  QCheckBox* manualAdjustBox_ = nullptr;
  QCheckBox* wiredCloneBox_ = nullptr;
  QCheckBox* emergencyBox_ = nullptr;
  QLabel* voiceLanguageLabel_ = nullptr;
  // The controls of option fields whose box shows the field's entry by position, and the switches.
  std::vector<std::pair<QComboBox*, const OptionFieldRow*>> fieldBoxes_;
  std::vector<std::pair<QCheckBox*, const OptionFieldRow*>> fieldChecks_;
  ChannelGrid* grid_ = nullptr;
  ChannelDefaults defaults_;
  // What the controls showed when the image was last shown or stored.
  Options shown_;
  int shownBandwidth_ = 0;
  // An entry added for a byte no list offers: picking it again puts that byte back.
  struct Unlisted {
    QComboBox* box;
    int index;
    int addr;
    int mask;
    int byte;
    int shownIndex;
  };
  std::vector<Unlisted> unlisted_;
  // Save as default was used: a model change carries the defaults over instead of starting afresh.
  bool defaultsSaved_ = false;
  int modelRow_ = -1;
  bool filling_ = false;
  bool prioritySet_ = false;
};

}  // namespace qtr::gui
