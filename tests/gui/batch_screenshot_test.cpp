// Screenshots of the batch windows: the dialog with each type's settings
// panel, the progress window after a run and the folder browser. Run by
// `make screenshot` (scripts/screenshot) with PLUMVEX_SCREENSHOT_DIR naming the
// output folder; in the ordinary test run it still checks the windows'
// sizes and that every panel and caption fits where it is placed.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTimer>
#include <fstream>
#include <string>

#include "batch_fixture.h"
#include "core/pipelines/output_formats.h"
#include "gui/batch/batch_settings_panels.h"
#include "gui/batch/folder_browser.h"
#include "gui/batch/progress_window.h"

namespace plumvex::test {
namespace {

void Shoot(QWidget& window, const char* name) {
  const QByteArray out = qgetenv("PLUMVEX_SCREENSHOT_DIR");
  if (out.isEmpty()) return;
  ASSERT_TRUE(window.grab().save(QString::fromLocal8Bit(out) + "/" + name, "PNG"));
}

// Guards against a panel that overflows its group and a caption cut off by
// the narrow panels.
TEST_F(BatchDialogFixture, EachTypePanelFitsItsGroup) {
  for (const char* name : {"forest.png", "harbour.png", "portrait.png"}) AddPicture(name, 64, 48);
  dialog.FBatchPath = (dir / "web").string();
  Open();
  Settle(200);
  EXPECT_EQ(dialog.size(), QSize(660, 500));

  // Every type's panel, in the table's order: batch-dialog-jpg.png, ...
  for (TOutputFormat type : kOutputFormats) {
    const std::string shot = "batch-dialog-" + std::string(FormatOf(type).Name) + ".png";
    dialog.TypeBox(type)->click();
    Settle(100);
    QFrame* panel = dialog.Panels->PanelOf(type);
    ASSERT_TRUE(panel->isVisible()) << shot;
    EXPECT_EQ(panel->geometry().topLeft(), QPoint(80, 72));
    EXPECT_EQ(panel->width(), 153);
    EXPECT_TRUE(dialog.GroupBox2->rect().contains(panel->geometry())) << shot;
    EXPECT_FALSE(panel->geometry().intersects(dialog.CBGlobal->geometry())) << shot;
    for (QWidget* w : panel->findChildren<QWidget*>()) {
      if (!(qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w))) continue;
      EXPECT_LE(w->sizeHint().width(), w->width() + 2) << w->objectName().toStdString();
      EXPECT_TRUE(panel->rect().contains(w->geometry())) << w->objectName().toStdString();
    }
    Shoot(dialog, shot.c_str());
  }
}

TEST_F(BatchDialogFixture, ProgressWindowAfterARun) {
  for (const char* name : {"forest.png", "notes.png", "portrait.png"}) AddPicture(name, 64, 48);
  std::ofstream(dir / "notes.png") << "not a picture";
  std::filesystem::create_directories(dir / "web");
  dialog.Edit1->setText(QString::fromStdString((dir / "web").string()));
  gui::TForm12& progress = *dialog.Form12;
  progress.show();
  Settle(100);
  EXPECT_EQ(progress.size(), QSize(321, 114));
  progress.Run(dialog.BatchJob());
  Settle(100);
  EXPECT_EQ(progress.Label1->text().toStdString(), "2 of 3 files were successfully compressed!");
  EXPECT_LE(progress.Label1->sizeHint().width(), progress.Label1->width());
  Shoot(progress, "batch-progress.png");
  progress.Button1->click();
}

TEST_F(BatchDialogFixture, FolderBrowserOpenAtTheDestination) {
  std::filesystem::create_directories(dir / "web" / "photos");
  std::filesystem::create_directories(dir / "web" / "thumbs");
  Open();
  dialog.Edit1->setText(QString::fromStdString((dir / "web").string()));
  gui::TForm13& browser = *dialog.Form13;
  bool shot = false;
  QTimer::singleShot(0, &browser, [&] {
    Settle(400);  // the folder tree is read in the background
    EXPECT_EQ(browser.size(), QSize(305, 294));
    EXPECT_EQ(browser.CurrentFolder().toStdString(), (dir / "web").string());
    Shoot(browser, "batch-folder-browser.png");
    shot = true;
    browser.Button2->click();
  });
  dialog.Button6->click();
  EXPECT_TRUE(shot);
}

}  // namespace
}  // namespace plumvex::test
