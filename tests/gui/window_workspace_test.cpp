// The main window's workspace end to end: opening pictures, the results and
// their status texts, failures that must leave the program usable, the zoom
// coupling and saving results.
#include "gui/mainwindow/file_dialogs.h"
#include <QLineEdit>
#include <QFileDialog>
#include <QDir>
#include <QMessageBox>
#include <QActionGroup>
#include <QAction>
#include <QLabel>
#include <QLocale>
#include <QScrollBar>
#include <QSlider>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <vector>
#include <atomic>
#include <chrono>
#include <thread>

#include "gui/mainwindow/command_table.h"
#include "gui/mainwindow/help_about.h"
#include "gui/palettes/palette_base.h"
#include "gui/mainwindow/page_control.h"
#include "gui/mainwindow/save_commands.h"
#include "gui/mainwindow/status_bar.h"
#include "gui/mainwindow/view_sync.h"
#include "gui/mainwindow/zoom_math.h"
#include "gui/platform/image_view.h"
#include "gui/platform/screen_cursor.h"
#include "core/platform/size_text.h"
#include "window_fixture.h"

namespace plumvex::test {
namespace {

using gui::TForm1;

class WindowTest : public ::testing::Test {
 protected:
  WindowTest() : form(ScratchProgramFiles(dir.Path())) { WaitAfterEachCommand(form); }
  TScratchDir dir;
  TForm1 form;
};

TEST_F(WindowTest, OpeningCreatesTheResultsInOrderAndReportsTheActiveOne) {
  std::vector<int> finished;
  QObject::connect(&form, &TForm1::PipelineFinished, [&](int slot, bool) { finished.push_back(slot); });
  OpenThroughCommand(form, WriteSamplePng(dir / "sample.png", 64, 48));

  ASSERT_TRUE(form.FLoaded);
  EXPECT_EQ(form.windowTitle().toStdString(), "Plumvex v1.65 - " + (dir / "sample.png").string());
  EXPECT_EQ(form.FOpenPath, dir.Path().string());
  EXPECT_EQ(form.ImageEnView1->Zoom(), 100.0);
  EXPECT_EQ(form.TrackBar1->value(), 315);
  // Every pipeline ran once, in the table's order (JPG, GIF, PNG, TIF, WEBP,
  // AVIF, JXL), and succeeded.
  std::vector<int> inOrder;
  for (TOutputFormat format : kOutputFormats) inOrder.push_back(int(FormatIndex(format)));
  EXPECT_EQ(finished, inOrder);
  for (TOutputFormat slot : kOutputFormats) {
    EXPECT_TRUE(form.Created(slot)) << FormatOf(slot).Name;
    EXPECT_TRUE(std::filesystem::exists(form.TempFile(slot)));
    EXPECT_EQ(form.ResultView(slot)->Picture().size(), QSize(64, 48));
  }
  // The " JPG" tab is active: its figures are on the status bar.
  EXPECT_EQ(form.SBar1->PanelText(gui::spPictureSize).toStdString(), "64x48 pixels");
  EXPECT_EQ(form.SBar1->PanelText(gui::spResultSize).toStdString(),
            "JPG size: " + FileSizeText(form.TempFile(TOutputFormat::JPG)));
  EXPECT_TRUE(form.SBar1->PanelText(gui::spOriginalSize).startsWith("Original size: "));
  EXPECT_FALSE(form.FBusy);
}

// A corrupt file must end the command quietly: old picture, old results, old
// name and caption, and a program that still opens the next file.
TEST_F(WindowTest, AFailedOpenKeepsThePictureAndItsResults) {
  OpenThroughCommand(form, WriteSamplePng(dir / "good.png", 40, 30));
  const std::array<bool, 4> created{form.Created(TOutputFormat::JPG), form.Created(TOutputFormat::GIF), form.Created(TOutputFormat::PNG), form.Created(TOutputFormat::TIF)};
  const QString title = form.windowTitle();
  const TBitmap picture = *form.FPicture;

  WriteAll(dir / "broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
  OpenThroughCommand(form, dir / "broken.png");
  // The first status panel says which file failed and why.
  const std::string said = form.SBar1->PanelText(gui::spPictureSize).toStdString();
  EXPECT_EQ(said.rfind("Cannot read broken.png: ", 0), 0u) << said;
  EXPECT_GT(said.size(), std::string("Cannot read broken.png: ").size());
  EXPECT_EQ(said.find(dir.Path().string()), std::string::npos) << said;
  // The panel is 100 pixels wide: a message box says it whole, without blocking.
  auto* box = form.findChild<QMessageBox*>("OpenFailure");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text().toStdString(), said);
  box->close();
  WriteAll(dir / "unknown.xyz", {1, 2, 3});
  OpenThroughCommand(form, dir / "unknown.xyz");
  EXPECT_EQ(form.SBar1->PanelText(gui::spPictureSize).toStdString(), "Cannot read unknown.xyz: Unsupported file type");

  EXPECT_EQ((std::array<bool, 4>{form.Created(TOutputFormat::JPG), form.Created(TOutputFormat::GIF), form.Created(TOutputFormat::PNG), form.Created(TOutputFormat::TIF)}), created);
  EXPECT_EQ(form.windowTitle(), title);
  EXPECT_EQ(form.FFileName, (dir / "good.png").string());
  EXPECT_TRUE(*form.FPicture == picture);
  EXPECT_FALSE(form.FBusy);

  OpenThroughCommand(form, WriteSamplePng(dir / "next.png", 20, 10));
  EXPECT_EQ(form.FPicture->Width(), 20);
}

// Guards against a re-created result vanishing while its replacement is made:
// a user moving a quality slider compares against the old one meanwhile.
TEST_F(WindowTest, ARecreatedResultStaysInViewUntilTheNewOneIsShown) {
  SetAutoCreate(form, true, false, false, false);
  OpenThroughCommand(form, WriteSamplePng(dir / "sample.png", 64, 48));
  ASSERT_TRUE(form.Created(TOutputFormat::JPG));
  // The new creation waits until the view has been looked at: a small JPEG
  // could otherwise land before the event loop's first turn.
  std::atomic<bool> looked{false};
  bool shownMeanwhile = false;
  const auto realRun = form.RunPipeline;
  form.RunPipeline = [&](TOutputFormat slot, const TBitmap& picture, const TCompressionSettings& settings,
                         const TPipelineTarget& target, const TPipelineProgress& progress) {
    while (!looked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return realRun(slot, picture, settings, target, progress);
  };
  // Looks at every turn of the event loop, the first time inside the creation.
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (looked || !form.Creating()) return;
    shownMeanwhile = form.ResultView(TOutputFormat::JPG)->HasPicture();
    looked = true;
  });
  watch.start();
  form.CreateCommand(TOutputFormat::JPG);
  WaitForCreation(form);
  watch.stop();
  ASSERT_TRUE(looked);
  EXPECT_TRUE(shownMeanwhile);
  EXPECT_TRUE(form.ResultView(TOutputFormat::JPG)->HasPicture());
}

TEST_F(WindowTest, CancellingTheOpenDialogChangesNothing) {
  form.FOpenPath = "kept";
  form.ChooseOpenFile = [] { return QString(); };
  form.Open1Click();
  EXPECT_EQ(form.FOpenPath, "kept");
  EXPECT_FALSE(form.FLoaded);
}

TEST_F(WindowTest, WithEveryAutoCreateOffNothingIsCreated) {
  SetAutoCreate(form, false, false, false, false);
  int runs = 0;
  QObject::connect(&form, &TForm1::PipelineFinished, [&](int, bool) { ++runs; });
  OpenThroughCommand(form, WriteSamplePng(dir / "sample.png", 32, 32));
  ASSERT_TRUE(form.FLoaded);
  EXPECT_EQ(runs, 0);
  for (TOutputFormat slot : kOutputFormats) {
    EXPECT_FALSE(form.Created(slot));
    EXPECT_FALSE(form.ResultView(slot)->HasPicture());
    EXPECT_FALSE(std::filesystem::exists(form.TempFile(slot)));
  }
}

// A "Temp" that cannot be a folder (a file of that name) makes every pipeline
// fail to write: the results stay not created and nothing crashes.
TEST(WindowTemp, AnUnusableTempFolderLeavesResultsNotCreated) {
  TScratchDir dir;
  WriteAll(dir / "Temp", {'x'});
  TForm1 form(ScratchProgramFiles(dir.Path()));
  WaitAfterEachCommand(form);
  OpenThroughCommand(form, WriteSamplePng(dir / "sample.png", 16, 16));
  ASSERT_TRUE(form.FLoaded);
  for (TOutputFormat slot : kOutputFormats) EXPECT_FALSE(form.Created(slot));
  EXPECT_FALSE(form.FBusy);
}

TEST_F(WindowTest, TheSliderSnapsMapsAndIsCappedAtThousand) {
  SetAutoCreate(form, false, false, false, false);
  OpenThroughCommand(form, WriteSamplePng(dir / "sample.png", 50, 50));
  form.TrackBar1->setValue(300);
  EXPECT_EQ(form.TrackBar1->value(), 315);
  EXPECT_EQ(form.ImageEnView1->Zoom(), 100.0);
  form.TrackBar1->setValue(290);
  EXPECT_EQ(form.ImageEnView1->Zoom(), 85.0);
  EXPECT_TRUE(form.Commands->Arbitrary1->isChecked());  // 85 % is no preset
  form.TrackBar1->setValue(340);
  EXPECT_EQ(form.ImageEnView1->Zoom(), 116.0);
  EXPECT_EQ(form.Label15->text().toStdString(), "116%");
  form.TrackBar1->setValue(221);
  EXPECT_TRUE(form.Commands->ZoomItems[1]->isChecked());  // "50%"
  form.ImageEnView1->SetZoom(1200);
  EXPECT_EQ(form.ImageEnView1->Zoom(), 1000.0);
  EXPECT_EQ(form.Views->Zoom(), 1000);
  EXPECT_EQ(form.SBar1->PanelText(gui::spZoom).toStdString(), "Zoom: 1000%");
}

// The zoom presets, "Full image" and "User defined..." are one exclusive
// choice, drawn as a radio group; a click refused while busy keeps the mark
// where the zoom commands put it.
TEST_F(WindowTest, ZoomItemsAreOneRadioGroupWhoseMarkOnlyTheCommandsMove) {
  SetAutoCreate(form, false, false, false, false);
  OpenThroughCommand(form, WriteSamplePng(dir / "sample.png", 50, 50));
  QActionGroup* group = form.Commands->ZoomItems[0]->actionGroup();
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->isExclusive());
  for (QAction* item : form.Commands->ZoomItems) EXPECT_EQ(item->actionGroup(), group);
  auto marked = [this] {
    std::vector<int> on;
    for (int i = 0; i < 8; ++i) {
      if (form.Commands->ZoomItems[i]->isChecked()) on.push_back(i);
    }
    return on;
  };
  form.Commands->ZoomItems[4]->trigger();  // "200%"
  EXPECT_EQ(marked(), std::vector<int>{4});
  EXPECT_EQ(form.ImageEnView1->Zoom(), 200.0);
  form.FBusy = true;
  form.Commands->ZoomItems[1]->trigger();  // "50%", refused
  form.Commands->Fullimage1->trigger();    // refused as well
  form.FBusy = false;
  EXPECT_EQ(marked(), std::vector<int>{4});
  EXPECT_EQ(form.ImageEnView1->Zoom(), 200.0);
}

// "Full image" fits the picture into the whole "Original" view. The viewport
// shrinks while scroll bars are shown, so measuring it gave a smaller zoom on
// the first click (bars of the 100 % picture still there) than on the second.
struct FitCase {
  const char* Name;
  int Width, Height;
  bool HorizontalPanels;
};
void PrintTo(const FitCase& c, std::ostream* out) { *out << c.Name; }

class FullImage : public WindowTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FullImage, FitsTheWholeViewWhateverItsScrollBars) {
  const FitCase& c = GetParam();
  SetAutoCreate(form, false, false, false, false);
  form.resize(700, 500);
  form.show();
  if (c.HorizontalPanels) form.Horizontal1Click();
  OpenThroughCommand(form, WriteSamplePng(dir / "picture.png", c.Width, c.Height));
  QCoreApplication::processEvents();  // the scroll bars of the 100 % picture settle
  form.Commands->Fullimage1->trigger();
  QCoreApplication::processEvents();
  const double first = form.ImageEnView1->Zoom();
  const QSize view = form.ImageEnView1->size();
  EXPECT_DOUBLE_EQ(first, gui::FullImageZoom(view.width(), view.height(), c.Width, c.Height));
  form.Commands->Fullimage1->trigger();
  QCoreApplication::processEvents();
  EXPECT_DOUBLE_EQ(form.ImageEnView1->Zoom(), first);
  for (TOutputFormat slot : kOutputFormats) EXPECT_DOUBLE_EQ(form.ResultView(slot)->Zoom(), first);
  EXPECT_TRUE(form.Commands->Fullimage1->isChecked());
  // The fitted picture is shown whole.
  EXPECT_FALSE(form.ImageEnView1->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(form.ImageEnView1->verticalScrollBar()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, FullImage,
    ::testing::Values(FitCase{"WideNeedsBarsSideBySide", 2000, 1000, false},
                      FitCase{"WideNeedsBarsStacked", 2000, 1000, true},
                      FitCase{"TallNeedsBarsSideBySide", 300, 2000, false},
                      FitCase{"TallNeedsBarsStacked", 300, 2000, true},
                      FitCase{"SmallNoBarsSideBySide", 100, 100, false},
                      FitCase{"SmallNoBarsStacked", 100, 100, true}),
    [](const auto& info) { return std::string(info.param.Name); });

// With "Full image" checked, zooming by the slider leaves the mark there.
TEST_F(WindowTest, FullImageKeepsItsMarkWhenTheSliderZooms) {
  SetAutoCreate(form, false, false, false, false);
  OpenThroughCommand(form, WriteSamplePng(dir / "wide.png", 2000, 1000));
  form.Commands->Fullimage1->trigger();
  EXPECT_LT(form.ImageEnView1->Zoom(), 100.0);
  form.TrackBar1->setValue(500);
  EXPECT_TRUE(form.Commands->Fullimage1->isChecked());
  EXPECT_FALSE(form.Commands->Arbitrary1->isChecked());
}

// The size texts follow the user's decimal separator (here a German locale).
TEST_F(WindowTest, SizeTextsUseTheUsersDecimalSeparator) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  SetAutoCreate(form, true, false, false, false);
  const auto file = WriteSamplePng(dir / "sample.png", 60, 40);
  OpenThroughCommand(form, file);
  const QString original = form.SBar1->PanelText(gui::spOriginalSize);
  const QString jpg = form.SBar1->PanelText(gui::spResultSize);
  QLocale::setDefault(before);
  ASSERT_TRUE(form.Created(TOutputFormat::JPG));
  const std::string fileSize = FileSizeText(file, ",");
  ASSERT_NE(fileSize.find(','), std::string::npos) << "pick a picture whose size has tenths: " << fileSize;
  EXPECT_EQ(original.toStdString(), "Original size: " + fileSize);
  EXPECT_EQ(jpg.toStdString(), "JPG size: " + FileSizeText(form.TempFile(TOutputFormat::JPG), ","));
}

TEST_F(WindowTest, TabsRefuseToChangeWhileBusy) {
  form.FBusy = true;
  form.SelectResultTab(TOutputFormat::GIF);
  EXPECT_TRUE(form.ActiveSlot() == TOutputFormat::JPG);
  EXPECT_FALSE(form.PageControl1->Changing());
  form.FBusy = false;
  form.SelectResultTab(TOutputFormat::GIF);
  EXPECT_TRUE(form.ActiveSlot() == TOutputFormat::GIF);
}

// The saved file must be the temporary file byte for byte (nothing encoded
// again), and a save without a result must not even ask for a name.
TEST_F(WindowTest, SavingCopiesTheTemporaryFileExactly) {
  int asked = 0;
  const std::filesystem::path target = dir / "saved.gif";
  form.Saves->ChooseSaveFile = [&](const gui::TSaveDialogSpec& spec) {
    ++asked;
    EXPECT_EQ(spec.DefaultSuffix.toStdString(), "gif");
    return QString::fromStdString(target.string());
  };
  form.Saves->Save(TOutputFormat::GIF);
  EXPECT_EQ(asked, 0);

  OpenThroughCommand(form, WriteSamplePng(dir / "sample.png", 24, 24));
  ASSERT_TRUE(form.Created(TOutputFormat::GIF));
  form.Saves->Save(TOutputFormat::GIF);
  EXPECT_EQ(asked, 1);
  const std::vector<std::uint8_t> saved = ReadAll(target);
  EXPECT_EQ(saved, ReadAll(form.TempFile(TOutputFormat::GIF)));
  ASSERT_GE(saved.size(), 2u);
  EXPECT_EQ(saved[saved.size() - 2], 0x00);  // image data terminator, then the trailer:
  EXPECT_EQ(saved.back(), 0x3B);              // no credit comment survives
  EXPECT_TRUE(form.Saves->SavePath(TOutputFormat::JPG).empty());  // only the JPG save remembers its folder
}

// The save dialog offers "<picture name>.<ext>" in the folder of the last
// save of any result in this run (at first the picture's own folder).
TEST_F(WindowTest, TheSaveDialogSuggestsThePictureNameInTheLastSaveFolder) {
  std::filesystem::create_directories(dir / "pictures");
  std::filesystem::create_directories(dir / "out");
  OpenThroughCommand(form, WriteSamplePng(dir / "pictures" / "holiday.png", 24, 24));
  std::vector<gui::TSaveDialogSpec> asked;
  form.Saves->ChooseSaveFile = [&](const gui::TSaveDialogSpec& spec) {
    asked.push_back(spec);
    return QString::fromStdString((dir / "out" / "first.jpg").string());
  };
  form.Saves->Save(TOutputFormat::JPG);
  form.Saves->Save(TOutputFormat::GIF);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].SuggestedName, "holiday.jpg");
  EXPECT_EQ(asked[0].StartFolder.toStdString(), (dir / "pictures").string());
  EXPECT_EQ(asked[1].SuggestedName, "holiday.gif");
  EXPECT_EQ(asked[1].StartFolder.toStdString(), (dir / "out").string());

  // The dialog itself starts there with the name filled in.
  const auto dialog = gui::MakeSaveDialog(nullptr, asked[1]);
  EXPECT_EQ(QDir(dialog->directory()).canonicalPath().toStdString(),
            std::filesystem::canonical(dir / "out").string());
  auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text(), "holiday.gif");
}

// A save that fails (temporary file gone) must leave an existing destination intact.
TEST_F(WindowTest, AFailedSaveNeverTouchesTheDestination) {
  const std::filesystem::path target = dir / "keep.jpg";
  WriteAll(target, {1, 2, 3, 4});
  form.Created(TOutputFormat::JPG) = true;  // a created slot whose file was deleted meanwhile
  form.Saves->ChooseSaveFile = [&](const gui::TSaveDialogSpec&) { return QString::fromStdString(target.string()); };
  form.Saves->Save(TOutputFormat::JPG);
  EXPECT_EQ(ReadAll(target), (std::vector<std::uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(form.Saves->SavePath(TOutputFormat::JPG), dir.Path().string());
  size_t files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.Path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);  // no temporary copy left behind
}

// Scrolling the active result view carries the "Original" view along; another
// result view follows only when its tab becomes active.
TEST_F(WindowTest, TheActiveResultViewAndTheOriginalScrollTogether) {
  form.resize(640, 480);
  form.show();
  OpenThroughCommand(form, WriteSamplePng(dir / "sample.png", 300, 200));
  ASSERT_TRUE(form.Created(TOutputFormat::JPG) && form.Created(TOutputFormat::GIF));
  form.Commands->ZoomItems[5]->trigger();  // "300%"
  EXPECT_EQ(form.ResultView(TOutputFormat::GIF)->Zoom(), 300.0);
  const int gifX = form.ResultView(TOutputFormat::GIF)->ViewX();

  form.ResultView(TOutputFormat::JPG)->SetViewXY(120, 90);  // as a drag of the JPG view does
  EXPECT_EQ(form.ImageEnView1->ViewX(), 120);
  EXPECT_EQ(form.ImageEnView1->ViewY(), 90);
  EXPECT_EQ(form.Views->ViewX(), 120);
  EXPECT_EQ(form.ResultView(TOutputFormat::GIF)->ViewX(), gifX);

  form.SelectResultTab(TOutputFormat::GIF);
  EXPECT_EQ(form.ResultView(TOutputFormat::GIF)->ViewX(), 120);
  EXPECT_EQ(form.ResultView(TOutputFormat::GIF)->ViewY(), 90);
  EXPECT_TRUE(form.SBar1->PanelText(gui::spResultSize).startsWith("GIF size: "));
  EXPECT_EQ(form.SBar1->PanelText(gui::spZoom).toStdString(), "Zoom: 300%");
}

void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
  QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)),
                    type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &event);
}

// Dragging a view with the left button scrolls it under the drag hand; the
// release brings the default cursor back.
TEST_F(WindowTest, DraggingScrollsUnderTheDragCursor) {
  SetAutoCreate(form, false, false, false, false);
  form.resize(640, 480);
  form.show();
  OpenThroughCommand(form, WriteSamplePng(dir / "sample.png", 600, 600));
  QWidget* port = form.ImageEnView1->viewport();
  const int y0 = form.ImageEnView1->ViewY();
  SendMouse(port, QEvent::MouseButtonPress, {50, 100}, Qt::LeftButton);
  SendMouse(port, QEvent::MouseMove, {50, 60}, Qt::LeftButton);
  EXPECT_EQ(gui::ScreenCursor(), gui::TScreenCursor::crDrag);
  EXPECT_EQ(form.ImageEnView1->ViewY(), y0 + 40);
  EXPECT_EQ(form.Views->ViewY(), y0 + 40);
  SendMouse(port, QEvent::MouseButtonRelease, {50, 60}, Qt::NoButton);
  EXPECT_EQ(gui::ScreenCursor(), gui::TScreenCursor::crDefault);
  // A blank result view never shows the drag hand.
  SendMouse(form.ResultView(TOutputFormat::JPG)->viewport(), QEvent::MouseMove, {10, 10}, Qt::LeftButton);
  EXPECT_EQ(gui::ScreenCursor(), gui::TScreenCursor::crDefault);
}

// The active tab's palette floats once a picture is loaded; the others hide.
TEST_F(WindowTest, TheActiveTabsPaletteIsTheOneShown) {
  form.show();
  EXPECT_FALSE(form.Palette(TOutputFormat::JPG)->isVisible());  // nothing loaded yet
  SetAutoCreate(form, false, false, false, false);
  OpenThroughCommand(form, WriteSamplePng(dir / "sample.png", 16, 16));
  EXPECT_TRUE(form.Palette(TOutputFormat::JPG)->isVisible());
  form.SelectResultTab(TOutputFormat::PNG);
  EXPECT_FALSE(form.Palette(TOutputFormat::JPG)->isVisible());
  EXPECT_TRUE(form.Palette(TOutputFormat::PNG)->isVisible());
  EXPECT_FALSE(form.FPlacePalette[FormatIndex(TOutputFormat::PNG)]);  // placed on its first showing
}

// The help page ships with the program; without the file next to it the
// built-in copy is shown rather than an empty window.
TEST_F(WindowTest, HelpTopicsShowsTheHelpPage) {
  form.Helptopics1Click();
  auto* viewer = form.findChild<gui::THelpViewer*>();
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_TRUE(viewer->Browser()->toPlainText().contains("Opening a picture"));
}

}  // namespace
}  // namespace plumvex::test
