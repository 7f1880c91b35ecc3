#pragma once
// TBatchFileList: the batch dialog's list of files to compress, a read-only
// report view with the columns "Name", "Folder" and "Size". Rows keep the
// order they were added in until the user sorts by clicking a column header;
// the batch runs them in the order shown. Duplicates are allowed. Files and
// folders dropped on the list are added too (a folder adds its pictures of
// the "All graphics" extensions, without descending into sub-folders). The
// columns are sized to their texts as rows come in, so that no name, folder
// or size is cut short; the window's width decides the rest.
#include <QStringList>
#include <QTreeWidget>
#include <vector>

#include "core/batch/batch_job.h"

namespace plumvex::gui {

// The file-name patterns of the "All graphics" filter ("*.tif", "*.tiff", ...).
QStringList AllGraphicsPatterns();

// The files of `folder` that match AllGraphicsPatterns(), case-insensitively,
// sorted by name; with `subfolders`, those of every folder below it too (each
// folder's files after its parent's, folders by name; links to folders are
// not followed, so a link back up cannot loop).
QStringList PicturesInFolder(const QString& folder, bool subfolders = false);

class TBatchFileList : public QTreeWidget {
  Q_OBJECT
 public:
  enum TColumn { kName = 0, kFolder = 1, kSize = 2 };

  explicit TBatchFileList(QWidget* parent = nullptr);

  // Appends one row: Name := the file name, Folder := its folder with a
  // trailing separator, Size := the size text of the file at this moment.
  void AddFile(const QString& path);
  // Appends files and folders as a drop does.
  void AddDropped(const QStringList& paths);
  // Appends the pictures of `folder` ("Add folder..."), with its subfolders
  // when asked; returns how many were added.
  int AddFolder(const QString& folder, bool subfolders);
  // Sizes every column to its widest text (header included).
  void FitColumnsToTexts();
  // The rows in the order shown, as the batch engine takes them.
  std::vector<TBatchFile> Rows() const;
  // A click on a column header: sorts by that column, ascending first and
  // descending on the next click of the same column.
  void SortByColumn(int column);

 signals:
  // The Delete key was pressed on the list: the dialog removes the selected row.
  void removeRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  int sortColumn_ = -1;  // none until a header is clicked: rows stay in the order added
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

}  // namespace plumvex::gui
