/*
 * A fixed-size folder picker with a drive selector, a folder-only tree backed by a
 * QFileSystemModel, and OK and Cancel buttons. current_ holds the chosen folder as a cleaned
 * absolute path. It is set from the starting text, from the tree's current row and from a chosen
 * drive. Browse writes it back to the edit only on OK. The model loads folders in the background,
 * so RevealCurrent runs again whenever a folder on the path to current_ finishes loading. The
 * drive selector follows current_ with its signals blocked.
 */
#include "gui/batch/folder_browser.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QTreeView>
#include <algorithm>

#include "gui/batch/batch_messages.h"
#include "gui/platform/core_text.h"

namespace plumvex::gui {
namespace {

// The roots the drive selector offers: the system root, the user's home
// folder, then every other mounted file system that is a folder.
QStringList DriveRoots() {
  QStringList roots{QDir::rootPath()};
  if (QFileInfo(QDir::homePath()).isDir() && !roots.contains(QDir::homePath())) roots << QDir::homePath();
  // The root and home stay first. Only the mounted volumes after them are sorted.
  const qsizetype fixed = roots.size();
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    const QString root = volume.rootPath();
    if (volume.isValid() && volume.isReady() && QFileInfo(root).isDir() && !roots.contains(root))
      roots << root;
  }
  std::sort(roots.begin() + fixed, roots.end());
  return roots;
}

// Cleaning removes "." and ".." parts and doubled separators, so == and startsWith comparisons on
// paths hold. For example, "/a/./b/../c" becomes "/a/c".
QString FullFolder(const QString& path) { return QDir::cleanPath(QDir(path).absolutePath()); }

}  // namespace

// Until a start folder is set, the tree opens on the process's working folder.
TForm13::TForm13(QWidget* parent) : QDialog(parent), current_(FullFolder(QDir::currentPath())) {
  setObjectName(QStringLiteral("Form13"));
  setWindowTitle(UiText("Batch", "Browse for folder"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFixedSize(305, 294);

  DriveComboBox1 = new QComboBox(this);
  DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
  DriveComboBox1->setGeometry(8, 8, 289, 24);
  // The list shows native separators, while each item's data keeps the '/' form that the path
  // comparisons use.
  for (const QString& root : DriveRoots()) DriveComboBox1->addItem(QDir::toNativeSeparators(root), root);

  model_ = new QFileSystemModel(this);
  // Only folders are listed, without "." and "..".
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  model_->setRootPath(QDir::rootPath());
  DirectoryListBox1 = new QTreeView(this);
  DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
  DirectoryListBox1->setGeometry(8, 40, 289, 209);
  DirectoryListBox1->setModel(model_);
  DirectoryListBox1->setHeaderHidden(true);
  // Only the name column stays visible; size, type and date are hidden.
  for (int column = 1; column < model_->columnCount(); ++column) DirectoryListBox1->hideColumn(column);
  DirectoryListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  DirectoryListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DirectoryListBox1->setExpandsOnDoubleClick(true);

  Button1 = new QPushButton(UiText("Batch", "OK"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(136, 261, 77, 25);
  Button1->setDefault(true);
  Button2 = new QPushButton(UiText("Batch", "Cancel"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button2->setGeometry(220, 261, 77, 25);

  connect(DriveComboBox1, &QComboBox::activated, this, &TForm13::DriveComboBox1Change);
  connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& index) {
            // Every move of the tree's current row becomes the chosen folder, so OK returns what
            // is highlighted.
            if (index.isValid()) current_ = FullFolder(model_->filePath(index));
          });
  // The model reads folders in the background: once a folder on the way to
  // the current one has been read, the rows above it have their final
  // places and the current folder is scrolled into view again.
  connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
    // The check needs an exact match, or `loaded` plus '/' as a prefix. This way "/home/ab" is not
    // treated as lying under a loaded "/home/a".
    if (current_ == loaded || current_.startsWith(loaded.endsWith(QLatin1Char('/')) ? loaded : loaded + QLatin1Char('/')))
      RevealCurrent();
  });
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  // Esc closes like "Cancel" (QDialog's own key handling).
}

bool TForm13::Browse(QLineEdit& target) {
  SetStartFolder(target.text());
  // On Cancel or Esc the edit keeps its text, but current_ keeps whatever was browsed to and is
  // where the next Browse starts when the text is unusable.
  if (exec() != QDialog::Accepted) return false;
  target.setText(QDir::toNativeSeparators(CurrentFolder()));
  return true;
}

void TForm13::SetStartFolder(const QString& path) {
  // An empty or unusable text is ignored without a message: the tree stays
  // on the folder it showed before.
  if (!path.isEmpty() && QFileInfo(path).isDir()) current_ = FullFolder(path);
  ShowFolder(current_);
}

QString TForm13::CurrentFolder() const { return current_; }

void TForm13::DriveComboBox1Change(int index) {
  const QString root = DriveComboBox1->itemData(index).toString();
  // An item whose root is no longer a folder, such as a removed volume, is ignored.
  if (!root.isEmpty() && QFileInfo(root).isDir()) ShowFolder(FullFolder(root));
}

void TForm13::ShowFolder(const QString& folder) {
  current_ = folder;
  // If the model cannot give an index for the folder yet, nothing moves now; the directoryLoaded
  // handler calls this again once the path has been read.
  RevealCurrent();
  SelectDriveOf(folder);
}

void TForm13::RevealCurrent() {
  const QModelIndex index = model_->index(current_);
  if (!index.isValid()) return;
  // Every ancestor is expanded, not just the parent, so a deep folder becomes visible in one step.
  for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) DirectoryListBox1->expand(up);
  DirectoryListBox1->expand(index);
  // This also fires currentChanged, which sets current_ to the same cleaned path again.
  DirectoryListBox1->setCurrentIndex(index);
  DirectoryListBox1->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void TForm13::SelectDriveOf(const QString& folder) {
  // The drive of a folder is the longest mounted root it lies under.
  int best = -1;
  qsizetype bestLength = -1;
  for (int i = 0; i < DriveComboBox1->count(); ++i) {
    QString root = DriveComboBox1->itemData(i).toString();
    if (!root.endsWith(QLatin1Char('/'))) root += QLatin1Char('/');
    // Both sides end in '/', so a folder equal to a root matches it, and "/mnt/database" does not
    // match "/mnt/data/".
    const QString inside = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    if (inside.startsWith(root) && root.size() > bestLength) {
      best = i;
      bestLength = root.size();
    }
  }
  // The combo's signals are blocked while it follows the folder, so nothing connected to it reacts
  // to this change.
  const QSignalBlocker quiet(DriveComboBox1);
  // With no matching root, the selector keeps its previous item.
  if (best >= 0) DriveComboBox1->setCurrentIndex(best);
}

void TForm13::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous shows come from the window system, such as a restore from minimised. Centring and
  // focus happen only when the dialog itself is opened.
  if (!event->spontaneous()) {
    CentreOnScreen(this);
    DirectoryListBox1->setFocus();
  }
}

}  // namespace plumvex::gui
