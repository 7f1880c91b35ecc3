// The open and save dialogs as they are set up before they are shown: their
// own size, filters shown by description, the open dialog's starting folder
// and its picture preview.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

#include "gui/mainwindow/file_dialogs.h"
#include "gui/mainwindow/picture_preview.h"
#include "window_fixture.h"

namespace plumvex::test {
namespace {

using gui::TPicturePreview;

// Guards against dialogs sized to the small main window (truncated columns),
// a type list over 1000 pixels wide from the pattern lists, and an open dialog
// that forgets where the last picture came from.
TEST(FileDialogs, OpenDialogStartsInTheLastFolderWithItsOwnSizeAndShortFilters) {
  TScratchDir dir;
  const auto dialog = gui::MakeOpenDialog(nullptr, QString::fromStdString(dir.Path().string()));
  EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(QString::fromStdString(dir.Path().string())).canonicalPath());
  EXPECT_TRUE(dialog->testOption(QFileDialog::HideNameFilterDetails));
  EXPECT_EQ(dialog->nameFilters(), gui::OpenDialogFilters());  // the patterns still apply
  EXPECT_GE(dialog->width(), gui::kFileDialogSize.width());
  EXPECT_GE(dialog->height(), gui::kFileDialogSize.height());
  EXPECT_NE(dialog->findChild<TPicturePreview*>(), nullptr);

  // A folder that no longer exists is no place to start.
  const auto elsewhere = gui::MakeOpenDialog(nullptr, QString::fromStdString((dir / "gone").string()));
  EXPECT_NE(QDir(elsewhere->directory()).canonicalPath(), QString::fromStdString((dir / "gone").string()));
}

TEST(FileDialogs, SaveDialogHasItsOwnSizeAndAsksBeforeReplacing) {
  const auto dialog = gui::MakeSaveDialog(nullptr, {"Save JPG image", "JPEG Bitmap (JPG) (*.jpg)", "jpg", {}, {}});
  EXPECT_GE(dialog->width(), gui::kFileDialogSize.width());
  EXPECT_TRUE(dialog->testOption(QFileDialog::HideNameFilterDetails));
  EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
}

// The detail view's size, type and date columns fit their texts (they were
// clipped at Qt's fixed start widths); the name column takes the rest.
TEST(FileDialogs, DetailColumnsAreNotClipped) {
  TScratchDir dir;
  WriteSamplePng(dir / "a-picture-with-a-long-name.png", 300, 200);
  const auto dialog = gui::MakeOpenDialog(nullptr, QString::fromStdString(dir.Path().string()));
  dialog->setViewMode(QFileDialog::Detail);
  dialog->show();
  auto* tree = dialog->findChild<QTreeView*>("treeView");
  ASSERT_NE(tree, nullptr);
  for (int i = 0; i < 100 && tree->model()->rowCount(tree->rootIndex()) == 0; ++i) Settle(20);
  ASSERT_GT(tree->model()->rowCount(tree->rootIndex()), 0);
  Settle(50);
  QHeaderView* header = tree->header();
  for (int column = 1; column < header->count(); ++column) {
    // Every shown cell's text fits its column.
    for (int row = 0; row < tree->model()->rowCount(tree->rootIndex()); ++row) {
      const QModelIndex cell = tree->model()->index(row, column, tree->rootIndex());
      EXPECT_GE(header->sectionSize(column), tree->fontMetrics().horizontalAdvance(cell.data().toString()))
          << column << " " << cell.data().toString().toStdString();
    }
    EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << column;
  }
  dialog->hide();
}

// The preview shows what opening would give: the picture and its size, a
// clear word for a file that cannot be read, nothing for a folder.
TEST(FileDialogs, PreviewShowsThePictureAndItsSize) {
  TScratchDir dir;
  TPicturePreview preview;
  preview.ShowFile(QString::fromStdString(WriteSamplePng(dir / "photo.png", 400, 300).string()));
  EXPECT_TRUE(preview.ShowsPicture());
  EXPECT_EQ(preview.SizeText().toStdString(), "400 x 300 pixels");

  WriteAll(dir / "broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
  preview.ShowFile(QString::fromStdString((dir / "broken.png").string()));
  EXPECT_FALSE(preview.ShowsPicture());
  EXPECT_EQ(preview.SizeText().toStdString(), "Cannot be read");

  preview.ShowFile(QString::fromStdString(dir.Path().string()));
  EXPECT_FALSE(preview.ShowsPicture());
  EXPECT_TRUE(preview.SizeText().isEmpty());
}

}  // namespace
}  // namespace plumvex::test
