// The channel edit dialog: one channel at a time, every change written at once into the grid row
// and the image.
#pragma once

#include <QDialog>
#include <map>

#include "core/data/channel_editor.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace qtr::gui {

class MainForm;

class ChannelEditDialog : public QDialog {
  Q_OBJECT
 public:
  ChannelEditDialog(MainForm& form, int channel, QWidget* parent = nullptr);

  QLineEdit* edit(int id) const;
  QComboBox* combo(int id) const;
  QCheckBox* check(int id) const;
  QPushButton* button(int id) const;
  QSpinBox* channelSpin() const { return spin_; }
  const ChannelEdit& current() const { return edit_; }

  // What the focus loss of the frequency and tone boxes does, callable by tests and the keyboard.
  void CommitRx();
  void CommitTx();
  void CommitTone(int id);
  void SelectChannel(int n);
  void DeleteAll();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  void ApplyTexts();
  void Show();
  void RefillTones();
  void FromSwitches();
  void Store();
  QString Text(int n) const;

  MainForm& form_;
  ChannelEditor editor_;
  ChannelEdit edit_;
  bool showing_ = false;
  QSpinBox* spin_ = nullptr;
  std::map<int, QLineEdit*> edits_;
  std::map<int, QComboBox*> combos_;
  std::map<int, QCheckBox*> checks_;
  std::map<int, QPushButton*> buttons_;
};

}  // namespace qtr::gui
