#pragma once
// TRecentFiles: the picture files opened lately and the File menu's "Recent
// files" submenu that reopens them. The list lives in a small INI file of its
// own beside the settings file ("plumvex-recent.ini"), written at each open, so
// that the settings file keeps its one write at closing.
#include <QObject>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>

class QAction;
class QMenu;

namespace plumvex::gui {

// A recent entry's text: the file's name, then its folder ("~" for the home
// folder, a long one shortened in the middle), so two files of one name differ.
QString RecentEntryText(const QString& file);

// The recently opened files, newest first, at most kMaxRecentFiles.
class TRecentFiles : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMaxRecentFiles = 8;

  // `store` is the INI file holding the list (created at the first Add).
  explicit TRecentFiles(std::filesystem::path store, QObject* parent = nullptr);

  // Puts `file` (made absolute) at the top; an older entry of it moves up.
  void Add(const QString& file);
  // The list as stored, files that no longer exist dropped.
  QStringList Files() const;

  // Builds the submenu "Recent files" into `fileMenu`, before `before`. Its
  // entries are rebuilt each time it opens; choosing one calls `open`.
  void AttachMenu(QMenu* fileMenu, QAction* before, std::function<void(const QString&)> open);
  QMenu* Menu() const { return menu_; }

 private:
  void Store(const QStringList& files) const;
  void RebuildMenu();

  std::filesystem::path store_;
  QMenu* menu_ = nullptr;
  std::function<void(const QString&)> open_;
};

}  // namespace plumvex::gui
