// HelpWindow: the user manual inside the program, with its contents beside the page and Back,
// Forward and Home buttons. The manual is HTML built into the program, one set of pages per
// language; the edition name is filled in where a page names it.
#pragma once

#include <QTextBrowser>
#include <QWidget>
#include <string>

#include "core/app/app_state.h"

class QListWidget;
class QSplitter;
class QToolButton;

namespace qtr::gui {

// The manual's language folder ("zh", "en") that an edition's help file name stands for; "" for none.
QString ManualLanguage(const std::string& helpFile);

// The page of the manual about the window or control that has the focus: e.g. "channels.html" for
// the channel grid and the channel dialog; the contents page when no page fits.
QString ManualPageFor(const QWidget* focus);

// The manual's pages in the order of its contents.
const QStringList& ManualPages();

// A browser that fills the edition name into the pages it loads.
class ManualBrowser : public QTextBrowser {
  Q_OBJECT
 public:
  ManualBrowser(const QString& edition, QWidget* parent);
  QVariant loadResource(int type, const QUrl& name) override;

 private:
  QString edition_;
};

class HelpWindow : public QWidget {
  Q_OBJECT
 public:
  HelpWindow(const AppState& state, QWidget* parent);

  // Shows page (a file of ManualPages(), with an optional "#anchor") of the manual in language.
  // overModalDialog: the window opens modal so that it can be used while a dialog waits.
  void ShowPage(const QString& language, const QString& page, bool overModalDialog = false);

  ManualBrowser* browser() const { return browser_; }
  QListWidget* contents() const { return contents_; }
  QToolButton* backButton() const { return back_; }
  QToolButton* forwardButton() const { return forward_; }
  QToolButton* homeButton() const { return home_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void FillContents();
  void FollowSource(const QUrl& source);
  QUrl PageUrl(const QString& page) const;

  const AppState& state_;
  QString language_;
  ManualBrowser* browser_;
  QSplitter* splitter_;
  QListWidget* contents_;
  QToolButton* back_;
  QToolButton* forward_;
  QToolButton* home_;
};

}  // namespace qtr::gui
