// The batch window's type check boxes, "Add folder...", run options, its
// resizing, and the summary the progress window shows after a run.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <fstream>

#include "batch_fixture.h"
#include "gui/batch/batch_options_box.h"
#include "gui/batch/batch_settings_panels.h"
#include "gui/batch/progress_window.h"

namespace plumvex::test {
namespace {

// Guards against the type buttons still excluding each other, a job that
// carries only the shown type, and a panel left for an unchecked type.
TEST_F(BatchDialogFixture, SeveralTypesAreCheckedAndReachOneJob) {
  Open();
  AddPicture("a.png");
  dialog.Edit1->setText(QString::fromStdString(dir.Path().string()));
  ASSERT_TRUE(dialog.TypeBox(TOutputFormat::JPG)->isChecked());
  dialog.TypeBox(TOutputFormat::PNG)->click();
  dialog.TypeBox(TOutputFormat::GIF)->click();
  EXPECT_TRUE(dialog.TypeBox(TOutputFormat::JPG)->isChecked());
  EXPECT_TRUE(dialog.Panels->PanelOf(TOutputFormat::GIF)->isVisible());  // the type clicked last shows its panel
  EXPECT_FALSE(dialog.Panels->PanelOf(TOutputFormat::PNG)->isVisible());
  dialog.Button4->click();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].Types(), (std::vector<TOutputFormat>{TOutputFormat::JPG, TOutputFormat::GIF,
                                                          TOutputFormat::PNG}));

  // Unchecking the shown type shows the first checked one.
  dialog.TypeBox(TOutputFormat::GIF)->click();
  EXPECT_TRUE(dialog.Panels->PanelOf(TOutputFormat::JPG)->isVisible());
  EXPECT_FALSE(dialog.Panels->PanelOf(TOutputFormat::GIF)->isVisible());

  // No type at all is refused before anything runs.
  dialog.TypeBox(TOutputFormat::JPG)->click();
  dialog.TypeBox(TOutputFormat::PNG)->click();
  dialog.Button4->click();
  EXPECT_EQ(jobs.size(), 1u);
  EXPECT_EQ(messages.Texts().back(), "Please choose a file type.");
}

// Guards against "Add folder..." taking other files, missing the choice of
// subfolders, or adding nothing without a word.
TEST_F(BatchDialogFixture, AddFolderTakesItsPicturesAndSubfoldersWhenAsked) {
  Open();
  std::filesystem::create_directories(dir / "pics" / "sub");
  std::filesystem::create_directories(dir / "empty");
  WriteSamplePng(dir / "pics" / "b.png", 8, 8);
  WriteSamplePng(dir / "pics" / "a.png", 8, 8);
  WriteSamplePng(dir / "pics" / "sub" / "c.png", 8, 8);
  std::ofstream(dir / "pics" / "notes.txt") << "no picture";
  QString chosen = QString::fromStdString((dir / "pics").string());
  dialog.ChooseFolder = [&] { return chosen; };

  dialog.ButtonAddFolder->click();
  std::vector<std::string> names;
  for (const TBatchFile& row : dialog.ListView1->Rows()) names.push_back(row.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"a.png", "b.png"}));

  dialog.CBSubfolders->setChecked(true);
  dialog.ButtonAddFolder->click();
  const auto rows = dialog.ListView1->Rows();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[4].Name, "c.png");
  EXPECT_EQ(std::filesystem::path(rows[4].Folder + rows[4].Name), dir / "pics" / "sub" / "c.png");

  chosen = QString::fromStdString((dir / "empty").string());
  dialog.ButtonAddFolder->click();
  EXPECT_EQ(dialog.ListView1->topLevelItemCount(), 5);
  ASSERT_FALSE(messages.Shown.empty());
  EXPECT_EQ(messages.Texts().back().rfind("There are no pictures in ", 0), 0u);

  // The choice is kept for the next opening.
  Close();
  EXPECT_TRUE(dialog.FBatchSubfolders);
}

// Guards against an option that the window shows but the job does not carry,
// values lost between openings, and a suffix that would write elsewhere.
TEST_F(BatchDialogFixture, OptionsReachTheJobAndAreKept) {
  Open();
  AddPicture("a.png");
  dialog.Edit1->setText(QString::fromStdString(dir.Path().string()));
  gui::TBatchOptionsBox& o = *dialog.Options;
  EXPECT_EQ(dialog.BatchJob().Options, TBatchOptions{});  // off by default
  o.CBSkipLarger->click();
  o.CBKeepDates->click();
  o.EditSuffix->setText(QStringLiteral("_web"));
  o.SEditFitWidth->setValue(800);
  EXPECT_FALSE(o.SEditFitWidth->isEnabled());
  o.CBFit->click();
  EXPECT_TRUE(o.SEditFitWidth->isEnabled());
  o.SEditFitHeight->setValue(600);
  dialog.Button4->click();
  ASSERT_EQ(jobs.size(), 1u);
  TBatchOptions want;
  want.SkipIfLarger = true;
  want.KeepDates = true;
  want.Suffix = "_web";
  want.Fit = {800, 600};
  EXPECT_EQ(jobs[0].Options, want);

  o.CBFit->click();  // off again: the sides are kept, the job fits nothing
  Close();
  EXPECT_FALSE(dialog.FBatchOptions.Fit);
  EXPECT_EQ(dialog.FBatchOptions.FitWidth, 800);
  o.SetValues({});
  Open();
  EXPECT_TRUE(o.CBSkipLarger->isChecked());
  EXPECT_EQ(o.EditSuffix->text(), "_web");
  EXPECT_EQ(o.SEditFitHeight->value(), 600);

  o.EditSuffix->setText(QStringLiteral("../up"));
  dialog.Button4->click();
  EXPECT_EQ(jobs.size(), 1u);
  EXPECT_EQ(messages.Texts().back(), "A suffix must not hold a path separator.");
}

// Guards against the fixed window of old: it resizes, the list takes the
// room, and a size of 1000 Kb and more is not cut short.
TEST_F(BatchDialogFixture, WindowResizesAndColumnsFitTheirTexts) {
  Open();
  const auto big = dir / "a picture with a long name.png";
  std::ofstream(big, std::ios::binary) << std::string(1100 * 1024, 'x');
  dialog.ListView1->AddDropped({QString::fromStdString(big.string())});
  QTreeWidget& list = *dialog.ListView1;
  const QTreeWidgetItem& row = *list.topLevelItem(0);
  EXPECT_EQ(row.text(2).toStdString(), "1100 Kb");
  for (int column = 0; column < 3; ++column)
    EXPECT_GE(list.columnWidth(column), list.fontMetrics().horizontalAdvance(row.text(column)))
        << row.text(column).toStdString();

  const int before = list.width();
  dialog.resize(dialog.width() + 200, dialog.height() + 100);
  EXPECT_EQ(list.width(), before + 200);
  EXPECT_TRUE(dialog.GroupBox2->geometry().right() < dialog.width());
  EXPECT_TRUE(dialog.GroupBox1->rect().contains(dialog.Button3->geometry()));
  dialog.resize(100, 100);
  EXPECT_EQ(dialog.size(), dialog.minimumSize());
  // Even at its smallest the options and the Start button do not overlap.
  EXPECT_FALSE(dialog.Options->geometry().intersects(dialog.Button4->geometry()));
}

// Guards against a finished run that says nothing of its failures: the
// summary line in the user's separator and each failed file with its reason.
TEST_F(BatchDialogFixture, ProgressWindowListsFailedFilesAndTheSummary) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  for (const char* name : {"forest.png", "notes.png", "portrait.png"}) AddPicture(name, 64, 48);
  std::ofstream(dir / "notes.png") << "not a picture";
  std::filesystem::create_directories(dir / "web");
  dialog.Edit1->setText(QString::fromStdString((dir / "web").string()));
  dialog.TypeBox(TOutputFormat::GIF)->click();  // two types: the bad file fails twice, and is listed once
  gui::TForm12& progress = *dialog.Form12;
  progress.show();
  const TBatchSummary summary = progress.Run(dialog.BatchJob());
  QLocale::setDefault(before);
  ASSERT_EQ(summary.Totals.Failed, 2);
  const std::string text = progress.LabelSummary->text().toStdString();
  EXPECT_EQ(text, BatchSummaryText(summary.Totals, ","));
  EXPECT_NE(text.find(','), std::string::npos) << text;
  EXPECT_TRUE(progress.LabelSummary->isVisible());
  ASSERT_TRUE(progress.ListFailed->isVisible());
  ASSERT_EQ(progress.ListFailed->topLevelItemCount(), 1);
  EXPECT_EQ(std::filesystem::path(progress.ListFailed->topLevelItem(0)->text(0).toStdString()), dir / "notes.png");
  // The reason without the file's name, which the first column shows.
  const std::string reason = summary.Totals.Failures[0].Reason;
  const std::string prefix = (dir / "notes.png").string() + ": ";
  ASSERT_EQ(reason.rfind(prefix, 0), 0u) << reason;
  EXPECT_EQ(progress.ListFailed->topLevelItem(0)->text(1).toStdString(), reason.substr(prefix.size()));
  EXPECT_GE(progress.width(), 560);
  EXPECT_TRUE(progress.rect().contains(progress.Button1->geometry()));
  EXPECT_FALSE(progress.ListFailed->geometry().intersects(progress.Button1->geometry()));

  // The next run starts from the small window again.
  progress.Button1->click();
  progress.show();
  dialog.ListView1->clear();
  dialog.TypeBox(TOutputFormat::GIF)->click();
  AddPicture("forest.png", 64, 48);
  progress.Run(dialog.BatchJob());
  EXPECT_FALSE(progress.ListFailed->isVisible());
  EXPECT_EQ(progress.LabelSummary->text().toStdString().rfind("1 done, 0 failed, 0 skipped; ", 0), 0u);
  progress.Button1->click();
}

}  // namespace
}  // namespace plumvex::test
