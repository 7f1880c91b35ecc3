// The batch dialog: validation of Start in its order with its messages,
// folder creation, the list's Remove rules, "Use global settings" at first
// and later openings, the enabling rules of the PNG and TIF panels, and the
// destination folder remembered in the settings file.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <fstream>

#include "batch_fixture.h"
#include "core/batch/batch_paths.h"
#include "core/platform/size_text.h"
#include "core/settings/settings_file.h"
#include "gui/batch/batch_file_list.h"
#include "gui/batch/batch_settings_panels.h"
#include "gui/batch/folder_browser.h"
#include "gui/batch/progress_window.h"
#include "gui/palettes/gif_palette.h"
#include "gui/palettes/jpg_palette.h"
#include "gui/palettes/png_palette.h"
#include "gui/palettes/spin_edit.h"
#include "gui/palettes/tif_palette.h"

namespace plumvex::test {
namespace {

// "{dir}" in a case's texts stands for the scratch folder.
std::string Expand(std::string text, const std::filesystem::path& dir) {
  for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, dir.string());
  return text;
}

std::vector<std::string> RowNames(const gui::TBatchFileList& list) {
  std::vector<std::string> names;
  for (const TBatchFile& row : list.Rows()) names.push_back(row.Name);
  return names;
}

// ---- Start: the checks in their order ----

struct TStartCase {
  const char* Name;
  bool Rows;             // one file listed
  const char* Folder;    // Edit1
  std::deque<bool> Answers;
  std::vector<std::pair<const char*, bool>> Messages;  // text, Yes/No buttons
  bool Runs;
  const char* FocusOn;   // the control that takes the focus after a refusal, or nullptr
};

void PrintTo(const TStartCase& c, std::ostream* os) { *os << c.Name; }

class BatchStart : public BatchDialogFixture, public ::testing::WithParamInterface<TStartCase> {};

// Guards against a check out of order (a folder created for an empty list), a
// wrong message, a batch that starts after No or after a failed creation, and
// a folder that is not created whole.
TEST_P(BatchStart, ValidatesInOrderAndCreatesTheFolderOnRequest) {
  const TStartCase& c = GetParam();
  std::ofstream(dir / "file.txt") << "a file where a folder would go";
  Open();
  if (c.Rows) AddPicture("a.png");
  const std::string folder = Expand(c.Folder, dir.Path());
  dialog.Edit1->setText(QString::fromStdString(folder));
  messages.Answers = c.Answers;

  dialog.Button4->click();

  std::vector<std::string> expected;
  for (const auto& [text, yesNo] : c.Messages) expected.push_back(Expand(text, dir.Path()));
  EXPECT_EQ(messages.Texts(), expected);
  for (std::size_t i = 0; i < messages.Shown.size() && i < c.Messages.size(); ++i) {
    EXPECT_EQ(messages.Shown[i].YesNo, c.Messages[i].second) << i;
    EXPECT_EQ(messages.Shown[i].Icon, gui::TMessageIcon::Information) << i;
  }
  ASSERT_EQ(jobs.size(), c.Runs ? 1u : 0u);
  if (c.Runs) {
    EXPECT_TRUE(std::filesystem::is_directory(TrimText(folder)));
    EXPECT_EQ(jobs[0].Files.size(), 1u);
    EXPECT_EQ(TrimText(jobs[0].DestFolder), TrimText(folder));
  }
  if (c.FocusOn) {
    ASSERT_NE(dialog.focusWidget(), nullptr);
    EXPECT_EQ(dialog.focusWidget()->objectName().toStdString(), c.FocusOn);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchStart,
    ::testing::Values(
        TStartCase{"EmptyListBeforeEmptyFolder", false, "", {}, {{"There are no files to be compressed!", false}}, false, "Button1"},
        TStartCase{"BlankFolder", true, "   ", {}, {{"Please choose a destination folder.", false}}, false, "Edit1"},
        TStartCase{"ExistingFolder", true, "{dir}", {}, {}, true, nullptr},
        TStartCase{"ExistingFolderWithBlanks", true, "  {dir}/  ", {}, {}, true, nullptr},
        TStartCase{"MissingFolderAnsweredNo", true, "{dir}/new", {false},
                   {{"Folder {dir}/new does not exist. Create?", true}}, false, nullptr},
        TStartCase{"MissingThreeLevelsAnsweredYes", true, "{dir}/a/b/c", {true},
                   {{"Folder {dir}/a/b/c does not exist. Create?", true}}, true, nullptr},
        TStartCase{"FolderThatCannotBeCreated", true, "{dir}/file.txt/sub", {true},
                   {{"Folder {dir}/file.txt/sub does not exist. Create?", true},
                    {"Folder {dir}/file.txt/sub can not be created.", false}},
                   false, nullptr}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(BatchDialogFixture, NoFolderIsCreatedAfterNo) {
  Open();
  AddPicture("a.png");
  dialog.Edit1->setText(QString::fromStdString((dir / "new").string()));
  messages.Answers = {false};
  dialog.Button4Click();
  EXPECT_FALSE(std::filesystem::exists(dir / "new"));
}

// ---- The list ----

// Guards against a size taken from the wrong file or unit, a folder without
// its separator, and duplicates that are merged.
TEST_F(BatchDialogFixture, RowsShowNameFolderAndSizeAndKeepDuplicates) {
  WriteAll(dir / "pic.bmp", std::vector<std::uint8_t>(1536, 7));
  const QString path = QString::fromStdString((dir / "pic.bmp").string());
  dialog.ListView1->AddFile(path);
  dialog.ListView1->AddFile(path);
  ASSERT_EQ(dialog.ListView1->topLevelItemCount(), 2);
  const QTreeWidgetItem* row = dialog.ListView1->topLevelItem(1);
  EXPECT_EQ(row->text(gui::TBatchFileList::kName).toStdString(), "pic.bmp");
  EXPECT_EQ(row->text(gui::TBatchFileList::kFolder).toStdString(), dir.Path().string() + "/");
  EXPECT_EQ(row->text(gui::TBatchFileList::kSize).toStdString(), "1.5 Kb");
  const TBatchJob job = dialog.BatchJob();
  ASSERT_EQ(job.Files.size(), 2u);
  EXPECT_EQ(job.Files[0].Folder + job.Files[0].Name, (dir / "pic.bmp").string());
}

// Guards against a removal that leaves the wrong row selected (or one selected
// after removing the first) and one that acts without a selection.
TEST_F(BatchDialogFixture, RemoveSelectsTheRowBeforeTheRemovedOne) {
  Open();
  for (const char* name : {"a.png", "b.png", "c.png"}) AddPicture(name);
  gui::TBatchFileList& list = *dialog.ListView1;

  list.clearSelection();
  dialog.Button2->click();
  EXPECT_EQ(RowNames(list), (std::vector<std::string>{"a.png", "b.png", "c.png"}));

  list.topLevelItem(2)->setSelected(true);
  dialog.Button2->click();
  EXPECT_EQ(RowNames(list), (std::vector<std::string>{"a.png", "b.png"}));
  ASSERT_EQ(list.selectedItems().size(), 1);
  EXPECT_EQ(list.selectedItems()[0]->text(0).toStdString(), "b.png");
  EXPECT_EQ(list.currentItem(), list.topLevelItem(1));

  list.clearSelection();
  list.topLevelItem(0)->setSelected(true);
  dialog.Button2->click();
  EXPECT_EQ(RowNames(list), (std::vector<std::string>{"b.png"}));
  EXPECT_TRUE(list.selectedItems().isEmpty());

  // The Delete key on the list removes like the button.
  list.topLevelItem(0)->setSelected(true);
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QCoreApplication::sendEvent(&list, &del);
  EXPECT_EQ(list.topLevelItemCount(), 0);
}

// Guards against a question on an empty list and a list cleared after No.
TEST_F(BatchDialogFixture, RemoveAllAsksFirst) {
  Open();
  dialog.Button3->click();
  EXPECT_TRUE(messages.Shown.empty());

  AddPicture("a.png");
  AddPicture("b.png");
  messages.Answers = {false};
  dialog.Button3->click();
  EXPECT_EQ(dialog.ListView1->topLevelItemCount(), 2);
  ASSERT_EQ(messages.Texts(), std::vector<std::string>{"Do you really want to clear the list of files?"});
  EXPECT_EQ(messages.Shown[0].Icon, gui::TMessageIcon::Warning);
  EXPECT_TRUE(messages.Shown[0].YesNo);

  messages.Answers = {true};
  dialog.Button3->click();
  EXPECT_EQ(dialog.ListView1->topLevelItemCount(), 0);
}

// Guards against a dropped folder that brings its other files or its
// sub-folders' pictures along, and a header click that does not reorder the job.
TEST_F(BatchDialogFixture, DroppedFolderAddsItsPicturesAndHeadersSortTheJob) {
  const auto drop = dir / "drop";
  std::filesystem::create_directories(drop / "sub");
  WriteAll(drop / "c.png", std::vector<std::uint8_t>(2000, 1));
  WriteAll(drop / "A.PNG", std::vector<std::uint8_t>(10, 1));
  WriteAll(drop / "b.tif", std::vector<std::uint8_t>(1500, 1));
  WriteAll(drop / "notes.txt", std::vector<std::uint8_t>(5, 1));
  WriteAll(drop / "sub" / "d.png", std::vector<std::uint8_t>(5, 1));
  gui::TBatchFileList& list = *dialog.ListView1;
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(drop.string()))});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(list.viewport(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(list.viewport(), &dropped);
  EXPECT_EQ(RowNames(list), (std::vector<std::string>{"A.PNG", "b.tif", "c.png"}));

  list.SortByColumn(gui::TBatchFileList::kSize);
  EXPECT_EQ(RowNames(list), (std::vector<std::string>{"A.PNG", "b.tif", "c.png"}));
  list.SortByColumn(gui::TBatchFileList::kSize);
  EXPECT_EQ(RowNames(list), (std::vector<std::string>{"c.png", "b.tif", "A.PNG"}));
  list.SortByColumn(gui::TBatchFileList::kName);
  EXPECT_EQ(RowNames(list), (std::vector<std::string>{"A.PNG", "b.tif", "c.png"}));

  // A dropped file is taken as it is.
  list.AddDropped({QString::fromStdString((drop / "notes.txt").string())});
  EXPECT_EQ(list.Rows().back().Name, "notes.txt");
}

// ---- Settings panels ----

// Guards against a copy at the first opening, no copy at a later one, and
// "JPG" that does not refresh the copy.
TEST_F(BatchDialogFixture, GlobalSettingsAreCopiedAtLaterOpeningsAndOnJpg) {
  JpgPalette(form).Editor->SEdit1->SetValue(40);
  dialog.CBGlobal->setChecked(true);
  Open();
  EXPECT_EQ(Jpg().SEdit1->Value(), 75);
  EXPECT_TRUE(dialog.TypeBox(TOutputFormat::JPG)->isChecked());
  EXPECT_TRUE(dialog.Panels->PanelOf(TOutputFormat::JPG)->isVisible());
  EXPECT_EQ(Gif().ComBox1->currentIndex(), 7);
  EXPECT_EQ(Png().ComBox2->currentIndex(), 7);
  Close();

  JpgPalette(form).Editor->SEdit1->SetValue(55);
  Open();
  EXPECT_EQ(Jpg().SEdit1->Value(), 55);
  EXPECT_EQ(Jpg().TBar1->value(), 55);

  JpgPalette(form).Editor->SEdit1->SetValue(60);
  dialog.TypeBox(TOutputFormat::JPG)->click();
  EXPECT_EQ(Jpg().SEdit1->Value(), 60);

  // Unchecked, nothing is copied any more; the values stay the user's.
  dialog.CBGlobal->setChecked(false);
  JpgPalette(form).Editor->SEdit1->SetValue(65);
  Close();
  Open();
  dialog.TypeBox(TOutputFormat::JPG)->click();
  EXPECT_EQ(Jpg().SEdit1->Value(), 60);
}

struct TCopyCase {
  const char* Name;
  TCompressionSettings Palettes;
};
void PrintTo(const TCopyCase& c, std::ostream* os) { *os << c.Name; }

TCompressionSettings Reduced() {
  TCompressionSettings s;
  s.JPG_quality = 33, s.JPG_smooth = 0, s.Progressive_JPG = false;
  s.GIF_colors = 3, s.GIF_differing = true, s.Transparent_GIF = true, s.Interlaced_GIF = true;
  s.PNG_colors = 1, s.PNG_differing = true, s.Losless_PNG = false;
  s.TIF_compression = tcCcittG4, s.TIF_bw = true, s.TIF_xdpi = 72, s.TIF_ydpi = 9600;
  s.WEBP_quality = 5, s.WEBP_lossless = true, s.WEBP_effort = 0;
  s.AVIF_quality = 99, s.AVIF_speed = 0, s.AVIF_chroma = acChroma444, s.Keep_metadata = false;
  // Each format's own limit, so that a limit copied to the wrong panel shows.
  s.Targets.JPG = {true, 150 * 1024}, s.Targets.GIF = {true, 20 * 1024};
  s.Targets.PNG = {false, 64 * 1024}, s.Targets.TIF = {true, 3 * 1024};
  s.Targets.WEBP = {true, 40 * 1024}, s.Targets.AVIF = {false, 12 * 1024};
  return s;
}
TCompressionSettings ColourTif() {
  TCompressionSettings s;
  s.JPG_quality = 100, s.JPG_smooth = 100;
  s.GIF_colors = 0, s.PNG_colors = 6;
  s.TIF_compression = tcNone, s.TIF_bw = false, s.TIF_xdpi = 1, s.TIF_ydpi = 10000;
  s.Targets.PNG = {true, 1024};
  s.Targets.AVIF = {true, 5 * 1024};
  return s;
}

class BatchGlobalCopy : public BatchDialogFixture, public ::testing::WithParamInterface<TCopyCase> {};

// Guards against a field copied from the wrong palette control or not at all.
TEST_P(BatchGlobalCopy, EveryFieldComesFromItsPaletteControl) {
  const TCompressionSettings want = GetParam().Palettes;
  for (TOutputFormat slot : kOutputFormats) form.Palette(slot)->LoadSettings(want);
  dialog.CBGlobal->setChecked(true);
  Open();
  Close();
  Open();
  EXPECT_EQ(dialog.Panels->Settings(), want);
}

INSTANTIATE_TEST_SUITE_P(Palettes, BatchGlobalCopy,
                         ::testing::Values(TCopyCase{"ReducedPngAndCcitt", Reduced()},
                                           TCopyCase{"ColourTifAndLosslessPng", ColourTif()}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Guards against PNG colour controls usable in lossless mode, and values lost
// while they were disabled.
TEST_F(BatchDialogFixture, LosslessPngDisablesTheColourControls) {
  Open();
  dialog.TypeBox(TOutputFormat::PNG)->click();
  EXPECT_TRUE(dialog.Panels->PanelOf(TOutputFormat::PNG)->isVisible());
  EXPECT_FALSE(dialog.Panels->PanelOf(TOutputFormat::JPG)->isVisible());
  TPngEditor& p = Png();
  p.RB31->setChecked(true);
  ASSERT_TRUE(p.Lossless->isChecked());
  const std::vector<QWidget*> colour{p.Label7, p.ComBox2, p.Differing, p.RB11, p.RB21, p.RB31,
                                     p.RB41,   p.RB51,    p.RB61,      p.RB71, p.RB81};
  for (QWidget* w : colour) EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  p.Lossless->click();
  for (QWidget* w : colour) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_TRUE(p.RB31->isChecked());
  EXPECT_EQ(p.ComBox2->currentIndex(), 2);
  EXPECT_EQ(dialog.Panels->Settings().PNG_colors, 2);
}

// Guards against a CCITT scheme left selected for a colour TIFF.
TEST_F(BatchDialogFixture, ColourTifDisablesTheCcittSchemes) {
  Open();
  dialog.TypeBox(TOutputFormat::TIF)->click();
  EXPECT_TRUE(dialog.Panels->PanelOf(TOutputFormat::TIF)->isVisible());
  TTifEditor& p = Tif();
  p.RadioButton5->click();
  p.BlackWhite->click();
  EXPECT_TRUE(p.RadioButton1->isChecked());
  for (QRadioButton* r : {p.RadioButton3, p.RadioButton4, p.RadioButton5}) EXPECT_FALSE(r->isEnabled());
  EXPECT_EQ(dialog.Panels->Settings().TIF_compression, tcNone);
  p.BlackWhite->click();
  for (QRadioButton* r : {p.RadioButton3, p.RadioButton4, p.RadioButton5}) EXPECT_TRUE(r->isEnabled());
  EXPECT_TRUE(p.RadioButton1->isChecked());
}

// Guards against a number box and its track bar drifting apart in the batch copy.
TEST_F(BatchDialogFixture, NumberBoxesAndTrackBarsStayEqual) {
  TJpgEditor& p = Jpg();
  p.TBar2->setValue(37);
  EXPECT_EQ(p.SEdit2->Value(), 37);
  p.SEdit1->SetValue(12);
  EXPECT_EQ(p.TBar1->value(), 12);
  p.TBar1->setValue(0);  // the quality box stops at 1
  EXPECT_EQ(p.SEdit1->Value(), 1);
}

// ---- Destination folder ----

// Guards against a destination that is not remembered between openings or
// across program runs, or that keeps its blanks.
TEST_F(BatchDialogFixture, DestinationFolderSurvivesAProgramRestart) {
  dialog.FBatchPath = "  " + (dir / "out").string() + "  ";
  Open();
  EXPECT_EQ(dialog.Edit1->text().toStdString(), (dir / "out").string());
  dialog.Edit1->setText(QString::fromStdString(" " + (dir / "other").string() + " "));
  Close();
  EXPECT_EQ(dialog.FBatchPath, (dir / "other").string());
  form.FormClose();

  gui::TForm1 second(ScratchProgramFiles(dir.Path()));
  EXPECT_EQ(gui::BatchDialog(second).FBatchPath, (dir / "other").string());
  gui::TForm11& again = gui::BatchDialog(second);
  again.show();
  EXPECT_EQ(again.Edit1->text().toStdString(), (dir / "other").string());
}

// Guards against the batch window's remembered values lost by a program run
// that never opened it (the window keeps them, not the main window).
TEST(BatchRemembered, ARunWithoutTheBatchWindowKeepsItsValues) {
  TScratchDir dir;
  {
    gui::TForm1 form(ScratchProgramFiles(dir.Path()));
    gui::TForm11& dialog = gui::BatchDialog(form);
    dialog.FBatchPath = (dir / "out").string();
    dialog.FBatchSubfolders = true;
    dialog.FBatchOptions.Suffix = "_web";
    form.FormClose();
  }
  {
    gui::TForm1 form(ScratchProgramFiles(dir.Path()));
    form.FormClose();
  }
  const TSettingsFileValues v = ReadSettingsFile(dir / "plumvex.ini");
  EXPECT_EQ(v.FBatchPath, (dir / "out").string());
  EXPECT_TRUE(v.FBatchSubfolders);
  EXPECT_EQ(v.FBatchSuffix, "_web");

  gui::TForm1 form(ScratchProgramFiles(dir.Path()));
  EXPECT_EQ(gui::BatchDialog(form).FBatchPath, (dir / "out").string());
}

// Guards against a browser choice that does not reach Edit1 or the job.
TEST_F(BatchDialogFixture, FolderChosenInTheBrowserIsTheDestination) {
  std::filesystem::create_directories(dir / "chosen");
  Open();
  AddPicture("a.png");
  dialog.Edit1->setText(QString::fromStdString(dir.Path().string()));
  QTimer::singleShot(0, &dialog, [this] {
    dialog.Form13->SetStartFolder(QString::fromStdString((dir / "chosen").string()));
    dialog.Form13->Button1->click();
  });
  dialog.Button6->click();
  EXPECT_EQ(dialog.Edit1->text().toStdString(), (dir / "chosen").string());
  dialog.Button4->click();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].DestFolder, (dir / "chosen").string());
}

// Guards against Start that does not reach the progress window, or a window
// that does not wait for "OK" after the run.
TEST_F(BatchDialogFixture, StartRunsTheJobInTheProgressWindow) {
  Open();
  AddPicture("a.png");
  AddPicture("b.png");
  dialog.TypeBox(TOutputFormat::GIF)->click();
  dialog.TypeBox(TOutputFormat::JPG)->click();  // the types are check boxes: GIF alone
  dialog.Edit1->setText(QString::fromStdString((dir / "out").string()));
  std::filesystem::create_directories(dir / "out");
  dialog.RunJob = [this](const TBatchJob& job) { dialog.Form12->ShowModalAndRun(job); };
  bool sawOk = false;
  QTimer dismiss;
  dismiss.setInterval(10);
  QObject::connect(&dismiss, &QTimer::timeout, [&] {
    if (dialog.Form12->isVisible() && !dialog.Form12->Running()) {
      sawOk = dialog.Form12->Button1->text() == "OK";
      dialog.Form12->Button1->click();
    }
  });
  dismiss.start();
  dialog.Button4->click();
  EXPECT_TRUE(sawOk);
  EXPECT_FALSE(dialog.Form12->isVisible());
  EXPECT_EQ(dialog.Form12->Label1->text().toStdString(), "2 of 2 files were successfully compressed!");
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "out" / "a.gif"));
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "out" / "b.gif"));
  EXPECT_EQ(dialog.ListView1->topLevelItemCount(), 2);  // the list stays
}

// Guards against the menu command being left disabled or opening a second
// dialog that forgets the first one's list.
TEST_F(BatchDialogFixture, TheCommandOpensTheOneDialog) {
  EXPECT_EQ(&gui::BatchDialog(form), &dialog);
  auto* command = form.findChild<QAction*>("Batchconversion1");
  ASSERT_NE(command, nullptr);
  EXPECT_TRUE(command->isEnabled());
  AddPicture("a.png");
  QTimer::singleShot(0, &dialog, [this] { dialog.Button5->click(); });
  command->trigger();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.ListView1->topLevelItemCount(), 1);
}

}  // namespace
}  // namespace plumvex::test

namespace plumvex::test {
namespace {

// The web formats are two more file types: each shows its own panel alone,
// and the job carries that type and the panel's values.
TEST_F(BatchDialogFixture, WebTypesShowTheirPanelAndReachTheJob) {
  Open();
  AddPicture("a.png");
  dialog.Edit1->setText(QString::fromStdString(dir.Path().string()));
  dialog.TypeBox(TOutputFormat::WEBP)->click();
  EXPECT_EQ(dialog.TypeBox(TOutputFormat::WEBP)->text(), "WEBP");
  EXPECT_TRUE(dialog.Panels->PanelOf(TOutputFormat::WEBP)->isVisible());
  EXPECT_FALSE(dialog.Panels->PanelOf(TOutputFormat::JPG)->isVisible());
  EXPECT_FALSE(dialog.Panels->PanelOf(TOutputFormat::AVIF)->isVisible());
  Webp().EffortBar->setValue(2);
  Webp().KeepMetadata->setChecked(false);
  EXPECT_FALSE(Jpg().KeepMetadata->isChecked());  // one setting on every panel
  Avif().KeepAlpha->setChecked(false);
  EXPECT_FALSE(Png().KeepAlpha->isChecked());  // so is "Keep transparency"
  dialog.Button4->click();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_TRUE(jobs[0].FileType == TOutputFormat::WEBP);
  EXPECT_EQ(jobs[0].Settings.WEBP_effort, 2);
  EXPECT_FALSE(jobs[0].Settings.Keep_metadata);
  EXPECT_FALSE(jobs[0].Settings.Keep_alpha);

  dialog.TypeBox(TOutputFormat::AVIF)->click();
  EXPECT_TRUE(dialog.Panels->PanelOf(TOutputFormat::AVIF)->isVisible());
  EXPECT_FALSE(dialog.Panels->PanelOf(TOutputFormat::WEBP)->isVisible());
  Avif().Chroma444->click();
  dialog.Button4->click();
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_TRUE(jobs[1].FileType == TOutputFormat::AVIF);
  EXPECT_EQ(jobs[1].Settings.AVIF_chroma, acChroma444);
}

}  // namespace
}  // namespace plumvex::test
