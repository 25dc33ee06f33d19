// The channel edit dialog: one channel at a time. Every change is applied by the rules of the channel
// editor and handed to the caller (channelEdited), which writes it into the image at once.
#pragma once

#include <QDialog>

#include "core/app/app_state.h"
#include "core/data/channel_editor.h"
#include "gui/app/ui_services.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace qtr::gui {

class ChannelEditDialog : public QDialog {
  Q_OBJECT
 public:
  // Shows channel of state's image; context and defaults are the main form's.
  ChannelEditDialog(const AppState& state, UiServices& services, const ChannelContext& context,
                    const ChannelDefaults& defaults, int channel, QWidget* parent = nullptr);

  const ChannelEdit& current() const { return edit_; }
  QSpinBox* channelSpin() const { return channelSpin_; }
  QLineEdit* rxEdit() const { return rxEdit_; }
  QLineEdit* txEdit() const { return txEdit_; }
  QComboBox* rxToneBox() const { return rxToneBox_; }
  QComboBox* txToneBox() const { return txToneBox_; }
  QCheckBox* dqtBox() const { return dqtBox_; }
  QCheckBox* invertBox() const { return invertBox_; }
  QCheckBox* extensionBox() const { return extensionBox_; }
  QCheckBox* busyLockoutBox() const { return busyLockoutBox_; }
  QCheckBox* beatShiftBox() const { return beatShiftBox_; }
  QCheckBox* scanBox() const { return scanBox_; }
  QCheckBox* wideBox() const { return wideBox_; }
  QCheckBox* highPowerBox() const { return highPowerBox_; }
  QCheckBox* channelOnBox() const { return channelOnBox_; }
  QCheckBox* txOnBox() const { return txOnBox_; }
  QPushButton* saveDefaultButton() const { return saveDefaultButton_; }
  QPushButton* deleteAllButton() const { return deleteAllButton_; }
  QPushButton* exitButton() const { return exitButton_; }

 signals:
  // The channel changed: the caller writes it into the image before the dialog shows it again.
  void channelEdited(const qtr::ChannelEdit& edit);
  // Delete all was confirmed: the caller empties the channel table.
  void deleteAllConfirmed();
  // Save as default: the values new channels get from now on.
  void defaultsSaved(const qtr::ChannelDefaults& defaults);
  // The dialog shows channel n (1..16).
  void channelShown(int n);
  // A typed frequency was changed by the band or step rule: what and why, for the status bar.
  void notice(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Enter moves on to the next control; on a button it presses the button.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Build();
  QGridLayout* BuildFields();
  QGridLayout* BuildSwitches();
  QLabel* NewLabel(const char* name);
  QCheckBox* NewCheck(const char* name);
  QLineEdit* NewFrequencyEdit(const char* name);
  QComboBox* NewToneBox(const char* name);
  QPushButton* NewButton(const char* name);
  void ApplyTexts();
  void SelectChannel(int n);
  // Shows channel n without marking its grid row.
  void LoadChannel(int n);
  void Show();
  // Refills both tone boxes for the tone check boxes; a tone no list offers stays in the edit field
  // when keepUnlisted, else the box falls back as the tone rule says.
  void RefillTones(bool keepUnlisted);
  void FromSwitches();
  // After any change: the rules apply, the caller gets the channel, and the dialog shows it again.
  void ApplyEdit();
  // What the focus loss (or Enter) of the frequency and tone boxes does.
  void CommitRx();
  void CommitTx();
  void CommitTone(QComboBox* box);
  // Tells what the band or step rule made of a typed frequency (result "" when transmit went off).
  void TellFrequencyChange(const QString& typed, std::optional<Frequency> result);
  void DeleteAll();
  QString Text(int n) const;

  const AppState& state_;
  UiServices& services_;
  ChannelEditor editor_;
  ChannelDefaults defaults_;
  ChannelEdit edit_;
  bool showing_ = false;
  QLabel* channelLabel_ = nullptr;
  QLabel* rxLabel_ = nullptr;
  QLabel* txLabel_ = nullptr;
  QLabel* rxToneLabel_ = nullptr;
  QLabel* txToneLabel_ = nullptr;
  QSpinBox* channelSpin_ = nullptr;
  QLineEdit* rxEdit_ = nullptr;
  QLineEdit* txEdit_ = nullptr;
  QComboBox* rxToneBox_ = nullptr;
  QComboBox* txToneBox_ = nullptr;
  QCheckBox* dqtBox_ = nullptr;
  QCheckBox* invertBox_ = nullptr;
  QCheckBox* extensionBox_ = nullptr;
  QCheckBox* busyLockoutBox_ = nullptr;
  QCheckBox* beatShiftBox_ = nullptr;
  QCheckBox* scanBox_ = nullptr;
  QCheckBox* wideBox_ = nullptr;
  QCheckBox* highPowerBox_ = nullptr;
  QCheckBox* channelOnBox_ = nullptr;
  QCheckBox* txOnBox_ = nullptr;
  QPushButton* saveDefaultButton_ = nullptr;
  QPushButton* deleteAllButton_ = nullptr;
  QPushButton* exitButton_ = nullptr;
};

}  // namespace qtr::gui
