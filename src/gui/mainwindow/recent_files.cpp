#include "gui/mainwindow/recent_files.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <exception>
#include <string>

#include "core/platform/ini_file.h"
#include "gui/platform/core_text.h"

namespace plumvex::gui {
namespace {
// "[Recent]" with "File1" (the newest) to "File8": read and written through
// the core's settings file class, which never reads nor replaces anything
// but a regular file (or the regular file a link leads to).
constexpr const char* kSection = "Recent";

std::string KeyOf(int i) { return "File" + std::to_string(i + 1); }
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
    : QObject(parent), store_(std::move(store)) {}

QStringList TRecentFiles::Files() const {
  QStringList files;
  try {
    const TIniFile ini(store_);
    for (int i = 0; i < kMaxRecentFiles; ++i) {
      const QString file = QString::fromStdString(ini.ReadString(kSection, KeyOf(i), ""));
      if (!file.isEmpty() && QFileInfo(file).isFile() && !files.contains(file)) files << file;
    }
  } catch (const std::exception&) {
    // An unreadable store (or one that is no regular file) lists nothing.
  }
  return files;
}

void TRecentFiles::Store(const QStringList& files) const {
  try {
    TIniFile ini(store_);
    for (int i = 0; i < kMaxRecentFiles; ++i)
      ini.WriteString(kSection, KeyOf(i), i < files.size() ? files[i].toStdString() : "");
    ini.UpdateFile();
  } catch (const std::exception&) {
    // A failed write only loses the list; opening goes on.
  }
}

void TRecentFiles::Add(const QString& file) {
  const QString absolute = QFileInfo(file).absoluteFilePath();
  // One line per entry: a name with a line break cannot be kept.
  if (absolute.contains('\n') || absolute.contains('\r')) return;
  QStringList files = Files();
  files.removeAll(absolute);
  files.prepend(absolute);
  while (files.size() > kMaxRecentFiles) files.removeLast();
  Store(files);
}

void TRecentFiles::AttachMenu(QMenu* fileMenu, QAction* before, std::function<void(const QString&)> open) {
  open_ = std::move(open);
  menu_ = new QMenu(UiText("Menu", "&Recent files"), fileMenu);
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
  if (files.isEmpty()) menu_->addAction(UiText("Menu", "(none)"))->setEnabled(false);
  menu_->setToolTipsVisible(true);
}

}  // namespace plumvex::gui
