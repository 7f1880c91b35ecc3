#include "gui/mainwindow/recent_files.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

namespace plumvex::gui {
namespace {
constexpr const char* kKey = "Recent/Files";
// Folders longer than this are shortened in the middle.
constexpr int kFolderChars = 48;
}  // namespace

QString RecentEntryText(const QString& file) {
  const QFileInfo info(file);
  QString folder = QDir::toNativeSeparators(info.absolutePath());
  const QString home = QDir::toNativeSeparators(QDir::homePath());
  if (home.size() > 1 && (folder == home || folder.startsWith(home + QDir::separator())))
    folder = "~" + folder.mid(home.size());
  if (folder.size() > kFolderChars)
    folder = folder.left(kFolderChars / 2 - 1) + QStringLiteral("\u2026") + folder.right(kFolderChars / 2);
  return info.fileName() + QStringLiteral("   ") + folder;
}

TRecentFiles::TRecentFiles(std::filesystem::path store, QObject* parent)
    : QObject(parent), store_(QString::fromStdString(store.string())) {}

QStringList TRecentFiles::Files() const {
  const QSettings settings(store_, QSettings::IniFormat);
  QStringList files;
  for (const QString& file : settings.value(kKey).toStringList()) {
    if (QFileInfo(file).isFile() && !files.contains(file)) files << file;
    if (files.size() == kMaxRecentFiles) break;
  }
  return files;
}

void TRecentFiles::Store(const QStringList& files) const {
  QSettings settings(store_, QSettings::IniFormat);
  settings.setValue(kKey, files);
  settings.sync();  // a failed write only loses the list; opening goes on
}

void TRecentFiles::Add(const QString& file) {
  const QString absolute = QFileInfo(file).absoluteFilePath();
  QStringList files = Files();
  files.removeAll(absolute);
  files.prepend(absolute);
  while (files.size() > kMaxRecentFiles) files.removeLast();
  Store(files);
}

void TRecentFiles::AttachMenu(QMenu* fileMenu, QAction* before, std::function<void(const QString&)> open) {
  open_ = std::move(open);
  menu_ = new QMenu("&Recent files", fileMenu);
  menu_->setObjectName("Recentfiles1");
  fileMenu->insertMenu(before, menu_);
  connect(menu_, &QMenu::aboutToShow, this, &TRecentFiles::RebuildMenu);
  RebuildMenu();
}

void TRecentFiles::RebuildMenu() {
  menu_->clear();
  const QStringList files = Files();
  for (int i = 0; i < files.size(); ++i) {
    // "&1 name   folder" gives each entry a number key and tells apart two
    // files of one name; the full path is the tool tip.
    QAction* item = menu_->addAction(QString("&%1 %2").arg(i + 1).arg(RecentEntryText(files[i]).replace("&", "&&")));
    item->setToolTip(files[i]);
    item->setStatusTip(files[i]);
    const QString file = files[i];
    connect(item, &QAction::triggered, this, [this, file] {
      if (open_) open_(file);
    });
  }
  if (files.isEmpty()) menu_->addAction("(none)")->setEnabled(false);
  menu_->setToolTipsVisible(true);
}

}  // namespace plumvex::gui
