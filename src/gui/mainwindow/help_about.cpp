/*
 * Builds the Help menu's windows: an about box whose picture is painted in code, a help viewer,
 * and a routine that opens a web address. The viewer reads its HTML page from a file on disk and
 * falls back to a copy built into the program's resources. The web routine shows a critical
 * message box when no browser starts. A caller can pass its own opener in place of
 * QDesktopServices.
 */
#include "gui/mainwindow/help_about.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLinearGradient>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include "gui/platform/core_text.h"

// The built-in copy of the help page sits in a static library, whose resources
// must be registered by hand.
static void InitHelpResource() { Q_INIT_RESOURCE(help); }

namespace plumvex::gui {

const char* const kWebPageAddress = "https://plumvex.org/";
const char* const kBrowserFailedText = QT_TRANSLATE_NOOP(
    "Help", "Unable to start web browser. Make sure you have properly\nsetup Internet access on your system.");

namespace {

// The program's picture: a plum-coloured frame holding four shrinking tiles,
// one per compressed version.
QPixmap AboutPicture() {
  // The width fits four tiles spaced 56 pixels apart: the last one, at i = 3, starts at x 182, is
  // 26 wide and ends at 208.
  QPixmap pixmap(240, 120);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 120);
  sky.setColorAt(0, QColor(92, 40, 110));
  sky.setColorAt(1, QColor(200, 150, 210));
  p.fillRect(pixmap.rect(), sky);
  const QColor tiles[] = {QColor(250, 210, 90), QColor(120, 200, 120), QColor(100, 160, 240),
                          QColor(240, 120, 100)};
  for (int i = 0; i < 4; ++i) {
    // The tile sizes are 44, 38, 32 and 26. Each is centred on y 60; for example, size 44 gives a
    // top of 38 and a bottom of 82.
    const int size = 44 - i * 6;
    p.setBrush(tiles[i]);
    p.setPen(QPen(Qt::white, 2));
    p.drawRoundedRect(QRectF(14 + i * 56, 60 - size / 2, size, size), 6, 6);
  }
  p.setPen(Qt::white);
  QFont f = p.font();
  f.setPointSize(16);
  f.setBold(true);
  p.setFont(f);
  // The text band runs from y 88 to y 118, below the lowest tile edge at 82.
  p.drawText(QRect(0, 88, 240, 30), Qt::AlignCenter, "Plumvex v" PLUMVEX_VERSION);
  return pixmap;
}

}  // namespace

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
  setObjectName("Form3");
  setWindowTitle(UiText("Help", "About"));
  auto* box = new QVBoxLayout(this);
  auto* image = new QLabel(this);
  image->setPixmap(AboutPicture());
  image->setAlignment(Qt::AlignCenter);
  box->addWidget(image);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  box->addWidget(buttons);
}

THelpViewer::THelpViewer(QWidget* parent) : QDialog(parent) {
  // The resource must be registered before ShowContents can fall back to the built-in page.
  InitHelpResource();
  setWindowTitle(UiText("Help", "Plumvex help"));
  resize(560, 480);
  auto* box = new QVBoxLayout(this);
  browser_ = new QTextBrowser(this);
  browser_->setOpenExternalLinks(true);
  box->addWidget(browser_);
}

void THelpViewer::ShowContents(const QString& helpFile) {
  QFile file(helpFile);
  // When the disk file cannot be opened, the same QFile is pointed at the built-in resource. The
  // next line opens it only if the first open failed.
  if (!file.open(QIODevice::ReadOnly)) file.setFileName(":/help/plumvex-help.html");
  if (file.isOpen() || file.open(QIODevice::ReadOnly)) {
    browser_->setHtml(QString::fromUtf8(file.readAll()));
  } else {
    // The message names the file on disk, not the resource path.
    browser_->setPlainText(UiText("Help", "The help file %1 cannot be read.").arg(helpFile));
  }
  // The viewer is not modal. Raising and activating it brings an already open viewer to the front.
  show();
  raise();
  activateWindow();
}

void OpenWebPage(QWidget* parent, const QString& address,
                 const std::function<bool(const QString&)>& opener) {
  // An empty opener falls back to the desktop's default handler for the address.
  const bool started = opener ? opener(address) : QDesktopServices::openUrl(QUrl(address));
  if (!started)
    QMessageBox::critical(parent, UiText("Help", "Error"), UiText("Help", kBrowserFailedText), QMessageBox::Ok);
}

}  // namespace plumvex::gui
