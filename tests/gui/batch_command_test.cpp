// `plumvex --batch FILE...`, what the file managers' "Compress with Plumvex"
// runs: the batch dialog opens with the files in its list, local paths and
// file URLs alike, after anything already listed.
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include "batch_fixture.h"

namespace plumvex::test {
namespace {

TEST_F(BatchDialogFixture, FilesFromTheFileManagerOpenInTheList) {
  AddPicture("listed.png");
  const auto plain = WriteSamplePng(dir / "plain.png", 8, 8);
  const auto viaUrl = WriteSamplePng(dir / "with space.png", 8, 8);
  int rowsWhileOpen = -1;
  QTimer::singleShot(0, &dialog, [&] {
    rowsWhileOpen = dialog.ListView1->topLevelItemCount();
    dialog.Button5->click();
  });
  gui::OpenBatchWithFiles(form, {QString::fromStdString(plain.string()),
                                 QUrl::fromLocalFile(QString::fromStdString(viaUrl.string())).toString()});
  EXPECT_EQ(rowsWhileOpen, 3);
  ASSERT_EQ(dialog.ListView1->topLevelItemCount(), 3);
  EXPECT_EQ(dialog.ListView1->topLevelItem(1)->text(0), "plain.png");
  EXPECT_EQ(dialog.ListView1->topLevelItem(2)->text(0), "with space.png");
}

}  // namespace
}  // namespace plumvex::test
