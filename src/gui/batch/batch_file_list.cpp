/*
 * Holds a batch's file list in a three-column tree widget of name, folder and size. Files enter
 * through AddFile: the dialog calls it for chosen files, AddFolder for a folder's pictures, and
 * drops for dropped items, where folders are expanded with PicturesInFolder. A folder's pictures
 * are the files matching the open dialog's "All graphics" patterns. Rows gives the list back as
 * folder and name pairs in display order. Clicking a header sorts the rows, with the size column
 * compared by byte count, and Delete asks the owner to remove the selected row.
 */
#include "gui/batch/batch_file_list.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>

#include "gui/platform/size_texts.h"
#include "gui/mainwindow/file_dialogs.h"
#include "gui/platform/core_text.h"

namespace plumvex::gui {
namespace {

// A row that sorts its size column by bytes, not by the text ("9 Kb" < "10 Kb").
class TFileRow : public QTreeWidgetItem {
 public:
  // The byte count is stored under this role in the size column beside the display text, so
  // sorting compares numbers, not texts like "9 Kb".
  static constexpr int kBytesRole = Qt::UserRole + 1;
  using QTreeWidgetItem::QTreeWidgetItem;
  bool operator<(const QTreeWidgetItem& other) const override {
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    if (column == TBatchFileList::kSize)
      return data(column, kBytesRole).toULongLong() < other.data(column, kBytesRole).toULongLong();
    return text(column).localeAwareCompare(other.text(column)) < 0;
  }
};

QStringList LocalPaths(const QMimeData* mime) {
  QStringList paths;
  if (mime == nullptr || !mime->hasUrls()) return paths;
  for (const QUrl& url : mime->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  return paths;
}

}  // namespace

QStringList AllGraphicsPatterns() {
  // The open dialog's first entry is "All graphics (*.tif *.tiff ...)".
  const QString all = OpenDialogFilters().value(0);
  // Takes the text inside the first pair of parentheses and splits it on blanks: "All graphics
  // (*.tif *.tiff)" gives *.tif and *.tiff; an entry without parentheses gives an empty list.
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\(([^)]*)\\)")).match(all);
  return m.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QStringList PicturesInFolder(const QString& folder, bool subfolders) {
  QDir dir(folder);
  dir.setNameFilters(AllGraphicsPatterns());
  dir.setFilter(QDir::Files | QDir::Readable);
  dir.setSorting(QDir::Name | QDir::IgnoreCase);
  QStringList files;
  // A folder's own files come before those of its subfolders, and each level is sorted by name
  // ignoring case.
  for (const QFileInfo& info : dir.entryInfoList()) files << info.absoluteFilePath();
  if (!subfolders) return files;
  QDir below(folder);
  // Only subfolders that can be both listed and entered are walked.
  below.setFilter(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable | QDir::Executable);
  below.setSorting(QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& sub : below.entryInfoList()) {
    // Linked folders are skipped, so a link pointing back up the tree cannot make the walk
    // endless.
    if (sub.isSymLink()) continue;
    files << PicturesInFolder(sub.absoluteFilePath(), true);
  }
  return files;
}

TBatchFileList::TBatchFileList(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("ListView1"));
  setColumnCount(3);
  setHeaderLabels({UiText("Batch", "Name"), UiText("Batch", "Folder"), UiText("Batch", "Size")});
  setColumnWidth(kName, 80);
  setColumnWidth(kFolder, 140);
  setColumnWidth(kSize, 55);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAcceptDrops(true);
  setDropIndicatorShown(false);
  header()->setSectionsClickable(true);
  header()->setSortIndicatorShown(false);
  connect(header(), &QHeaderView::sectionClicked, this, &TBatchFileList::SortByColumn);
}

void TBatchFileList::AddFile(const QString& path) {
  const QFileInfo info(path);
  auto* row = new TFileRow(this);
  row->setText(kName, info.fileName());
  QString folder = QDir::toNativeSeparators(info.absolutePath());
  // Appending only when missing gives every folder exactly one trailing separator, including a
  // drive root, whose absolutePath already ends with one.
  if (!folder.endsWith(QDir::separator())) folder += QDir::separator();
  row->setText(kFolder, folder);
  row->setToolTip(kName, info.fileName());
  row->setToolTip(kFolder, folder);
  // Taken once, when the row is added; a file that cannot be sized shows no size.
  row->setText(kSize, UserFileSizeText(path.toStdString()));
  row->setTextAlignment(kSize, Qt::AlignRight | Qt::AlignVCenter);
  row->setToolTip(kSize, row->text(kSize));
  // No duplicate check is made: adding the same file twice gives two rows.
  row->setData(kSize, TFileRow::kBytesRole, QVariant::fromValue<qulonglong>(info.size()));
}

void TBatchFileList::AddDropped(const QStringList& paths) {
  for (const QString& path : paths) {
    const QFileInfo info(path);
    // Paths that are neither folder nor file, such as ones that no longer exist, are skipped.
    if (info.isDir()) {
      for (const QString& file : PicturesInFolder(path)) AddFile(file);
    } else if (info.isFile()) {
      AddFile(path);
    }
  }
  FitColumnsToTexts();
}

int TBatchFileList::AddFolder(const QString& folder, bool subfolders) {
  const QStringList files = PicturesInFolder(folder, subfolders);
  for (const QString& file : files) AddFile(file);
  FitColumnsToTexts();
  return int(files.size());
}

void TBatchFileList::FitColumnsToTexts() {
  for (int column : {kName, kFolder, kSize}) resizeColumnToContents(column);
}

std::vector<TBatchFile> TBatchFileList::Rows() const {
  std::vector<TBatchFile> rows;
  rows.reserve(std::size_t(topLevelItemCount()));
  for (int i = 0; i < topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = topLevelItem(i);
    // Rows are read in the current display order, so a header sort changes the order in which the
    // job lists its files.
    rows.push_back({item->text(kFolder).toStdString(), item->text(kName).toStdString()});
  }
  return rows;
}

void TBatchFileList::SortByColumn(int column) {
  // The first click on a column sorts it ascending, the next one descending.
  // The header flips its own indicator on a click; ours is the one that counts.
  sortOrder_ = column == sortColumn_ && sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                         : Qt::AscendingOrder;
  sortColumn_ = column;
  header()->setSortIndicatorShown(true);
  header()->setSortIndicator(column, sortOrder_);
  sortItems(column, sortOrder_);
}

void TBatchFileList::keyPressEvent(QKeyEvent* event) {
  // Only a bare Delete is taken; Shift+Delete and other keys keep the widget's default handling.
  // The dialog wires the signal to its Remove handler.
  if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
    emit removeRequested();
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

void TBatchFileList::dragEnterEvent(QDragEnterEvent* event) {
  if (LocalPaths(event->mimeData()).isEmpty()) return event->ignore();
  event->acceptProposedAction();
}

void TBatchFileList::dragMoveEvent(QDragMoveEvent* event) {
  // Move events have to be accepted as well, or the drop is refused after the enter event was
  // accepted.
  if (LocalPaths(event->mimeData()).isEmpty()) return event->ignore();
  event->acceptProposedAction();
}

void TBatchFileList::dropEvent(QDropEvent* event) {
  const QStringList paths = LocalPaths(event->mimeData());
  if (paths.isEmpty()) return event->ignore();
  event->acceptProposedAction();
  AddDropped(paths);
}

}  // namespace plumvex::gui
