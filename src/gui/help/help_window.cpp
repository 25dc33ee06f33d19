/*
 * Builds the in-program manual: free functions map a help file name to a language folder and a
 * focused widget to a page, and HelpWindow shows pages from "qrc:/help/<language>/" in a
 * ManualBrowser. ManualBrowser passes every HTML page it loads through FillEdition, so the edition
 * name appears in the text, and FillContents does the same before reading each page's title for
 * the contents list. ShowPage sets the language and the modality before loading a page. The
 * browser's sourceChanged signal drives FollowSource, which keeps the contents selection on the
 * page being shown.
 */
#include "gui/help/help_window.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>
#include <utility>

#include "gui/app/edition_texts.h"

namespace qtr::gui {

namespace {

// Where the manual's pages live in the program's resources: one folder per language.
const char* const kManualRoot = "qrc:/help/";

// The page of the windows and controls that have one, by object name or by class.
const std::pair<const char*, const char*> kPageOf[] = {
    {"channelGrid", "channels.html"},
    {"ChannelEditDialog", "channels.html"},
    {"PortView", "start.html#port"},
    {"ReadDialog", "read.html"},
    {"WriteDialog", "write.html"},
    {"BandRangeDialog", "options.html#model"},
    {"OptionsDialog", "options.html#lock"},
    {"KeyAssignView", "options.html"},
    {"OptionalFeaturesView", "options.html"},
    {"MainForm", "options.html"},
    {"printPreview", "print.html"},
    {"QPrintDialog", "print.html"},
    {"QFileDialog", "files.html"},
};

// Replaces the text inside every edition span and keeps the span tags through the two captures:
// with edition "ABC", `<span class="edition">x</span>` becomes `<span class="edition">ABC</span>`.
QString FillEdition(QString html, const QString& edition) {
  static const QRegularExpression span(QStringLiteral("(<span class=\"edition\">)[^<]*(</span>)"));
  return html.replace(span, QStringLiteral("\\1") + edition + QStringLiteral("\\2"));
}

// Takes the text between the first <title> and the nearest </title>, non-greedy and across lines,
// strips any tags inside it and collapses whitespace; a page without a title gives an empty
// string.
QString PageTitle(const QString& html) {
  static const QRegularExpression title(
      QStringLiteral("<title>(.*)</title>"),
      QRegularExpression::DotMatchesEverythingOption | QRegularExpression::InvertedGreedinessOption);
  QString text = title.match(html).captured(1);
  text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
  return text.simplified();
}

}  // namespace

// The ending is compared after lowering case, so "MANUAL_E.CHM" gives "en"; any name with neither
// ending gives an empty string.
QString ManualLanguage(const std::string& helpFile) {
  QString name = QString::fromStdString(helpFile).toLower();
  if (name.endsWith(QLatin1String("_c.chm"))) return QStringLiteral("zh");
  if (name.endsWith(QLatin1String("_e.chm"))) return QStringLiteral("en");
  return {};
}

// Walks from the focused widget up through its parents and tries kPageOf in order at each level,
// by object name or by class through inherits, so the innermost widget with a match decides; a
// null focus or no match gives the first page, index.html.
QString ManualPageFor(const QWidget* focus) {
  for (const QWidget* w = focus; w; w = w->parentWidget())
    for (auto [key, page] : kPageOf)
      if (w->objectName() == QLatin1String(key) || w->inherits(key)) return QLatin1String(page);
  return ManualPages().first();
}

// Built once; the first entry is also the Home page and the fallback of ManualPageFor.
const QStringList& ManualPages() {
  static const QStringList pages = {QStringLiteral("index.html"),   QStringLiteral("start.html"),
                                    QStringLiteral("read.html"),    QStringLiteral("channels.html"),
                                    QStringLiteral("options.html"), QStringLiteral("files.html"),
                                    QStringLiteral("write.html"),   QStringLiteral("print.html"),
                                    QStringLiteral("cli.html"),     QStringLiteral("trouble.html")};
  return pages;
}

ManualBrowser::ManualBrowser(const QString& edition, QWidget* parent) : QTextBrowser(parent), edition_(edition) {
  setObjectName(QStringLiteral("manualBrowser"));
  setOpenExternalLinks(true);
}

// Only HTML resources are changed, so images pass through untouched; the base loader may hand back
// bytes or a string, and both become text before the edition is filled in.
QVariant ManualBrowser::loadResource(int type, const QUrl& name) {
  QVariant resource = QTextBrowser::loadResource(type, name);
  if (type != QTextDocument::HtmlResource) return resource;
  QString html =
      resource.typeId() == QMetaType::QByteArray ? QString::fromUtf8(resource.toByteArray()) : resource.toString();
  return FillEdition(html, edition_);
}

// All three buttons are named, labelled from the language texts and given a standard icon in one
// loop; Back and Forward start disabled and afterwards follow the browser's history signals.
HelpWindow::HelpWindow(const AppState& state, QWidget* parent)
    : QWidget(parent, Qt::Window),
      state_(state),
      browser_(new ManualBrowser(EditionUpper(state), this)),
      contents_(new QListWidget(this)),
      back_(new QToolButton(this)),
      forward_(new QToolButton(this)),
      home_(new QToolButton(this)) {
  setObjectName(QStringLiteral("HelpWindow"));
  // Text 8610 holds a "%1" that the upper-case edition name replaces.
  setWindowTitle(Text(state, 8610).replace(QStringLiteral("%1"), EditionUpper(state)));
  contents_->setObjectName(QStringLiteral("manualContents"));
  const std::tuple<QToolButton*, const char*, int, QStyle::StandardPixmap> buttons[] = {
      {back_, "backButton", 8612, QStyle::SP_ArrowBack},
      {forward_, "forwardButton", 8613, QStyle::SP_ArrowForward},
      {home_, "homeButton", 8614, QStyle::SP_DirHomeIcon}};
  auto* bar = new QHBoxLayout;
  for (auto [button, name, text, icon] : buttons) {
    button->setObjectName(QLatin1String(name));
    button->setText(Text(state, text));
    button->setIcon(style()->standardIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addWidget(button);
  }
  bar->addStretch();
  back_->setEnabled(false);
  forward_->setEnabled(false);
  connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
  // Home and the contents entries both build their URL through PageUrl, so they use the language
  // set by the last ShowPage.
  connect(home_, &QToolButton::clicked, this, [this] { browser_->setSource(PageUrl(ManualPages().first())); });
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
  connect(browser_, &QTextBrowser::sourceChanged, this, &HelpWindow::FollowSource);
  connect(contents_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { browser_->setSource(PageUrl(item->data(Qt::UserRole).toString())); });

  splitter_ = new QSplitter(this);
  auto* splitter = splitter_;
  auto* side = new QWidget(splitter);
  auto* sideLayout = new QVBoxLayout(side);
  sideLayout->setContentsMargins(0, 0, 0, 0);
  auto* contentsTitle = new QLabel(Text(state, 8611), side);
  sideLayout->addWidget(contentsTitle);
  sideLayout->addWidget(contents_);
  splitter->addWidget(side);
  splitter->addWidget(browser_);
  splitter->setStretchFactor(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(splitter, 1);
  // On a primary screen with 1280 by 600 free, the window starts at 900 by 600.
  QSize size(900, 640);
  if (QScreen* screen = QGuiApplication::primaryScreen()) size = size.boundedTo(screen->availableGeometry().size());
  resize(size);
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape)
    close();
  else
    QWidget::keyPressEvent(event);
}

// Focus is handed on only when this window was active as it hid. A waiting modal dialog is
// preferred, but when the window was opened modal it can be the active modal widget itself, so
// then its parent's top-level window is used instead.
void HelpWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // The user goes back to where F1 was pressed: the dialog still waiting, or the main window.
  if (!isActiveWindow()) return;
  QWidget* back = QApplication::activeModalWidget();
  if (!back || back == this) back = parentWidget() ? parentWidget()->window() : nullptr;
  if (back) back->activateWindow();
}

QUrl HelpWindow::PageUrl(const QString& page) const {
  return QUrl(QLatin1String(kManualRoot) + language_ + QLatin1Char('/') + page);
}

void HelpWindow::ShowPage(const QString& language, const QString& page, bool overModalDialog) {
  // A new language clears the history, so Back cannot lead into pages of the other language, and
  // rebuilds the contents from the new folder.
  if (language != language_) {
    language_ = language;
    browser_->clearHistory();
    FillContents();
  }
  // ApplicationModal lets the window take input while another modal dialog waits for an answer.
  Qt::WindowModality modality = overModalDialog ? Qt::ApplicationModal : Qt::NonModal;
  if (windowModality() != modality) {
    // Modality changes only while the window is hidden.
    hide();
    setWindowModality(modality);
  }
  browser_->setSource(PageUrl(page));
  // Raising and activating after show brings an already open window to the front as well.
  show();
  raise();
  activateWindow();
}

// Titles are read from each page's own file with the edition filled in, so a title that names the
// edition reads right; a page that cannot be opened is listed under its file name. The file name
// is kept in the item's UserRole for clicks and for FollowSource.
void HelpWindow::FillContents() {
  contents_->clear();
  for (const QString& page : ManualPages()) {
    QFile file(QStringLiteral(":/help/%1/%2").arg(language_, page));
    QString title = file.open(QIODevice::ReadOnly)
                        ? PageTitle(FillEdition(QString::fromUtf8(file.readAll()), EditionUpper(state_)))
                        : page;
    auto* item = new QListWidgetItem(title, contents_);
    item->setData(Qt::UserRole, page);
  }
  // The contents as wide as their longest title, the page gets the rest.
  int side = contents_->sizeHintForColumn(0) + 2 * contents_->frameWidth() + 8;
  splitter_->setSizes({side, std::max(width() - side, side)});
}

// Only file names are compared, so "options.html#lock" selects the options.html entry; a page
// outside the list leaves the selection as it was.
void HelpWindow::FollowSource(const QUrl& source) {
  QString page = source.fileName();
  for (int i = 0; i < contents_->count(); ++i)
    if (contents_->item(i)->data(Qt::UserRole).toString() == page) contents_->setCurrentRow(i);
}

}  // namespace qtr::gui
