// Opening reads the file on a worker thread: the window answers meanwhile and
// shows how far the read got, a later open or paste supersedes a read still
// running, and a program that ends lets a long creation go instead of waiting.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "gui/mainwindow/recent_files.h"
#include "gui/mainwindow/status_bar.h"
#include "gui/platform/bitmap_image.h"
#include "gui/platform/image_view.h"
#include "gui/workspace/creation_runner.h"
#include "gui/workspace/picture_reader.h"
#include "window_fixture.h"

namespace plumvex::test {
namespace {

using gui::TForm1;
using namespace std::chrono_literals;

// Runs the event loop for `ms` milliseconds.
void Spin(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

class WindowReading : public ::testing::Test {
 protected:
  WindowReading() : form(ScratchProgramFiles(dir.Path())) {
    SetAutoCreate(form, true, false, false, false);
    // The read of a file whose name holds "held" reports half of it done,
    // then waits until the test lets it go; every other read is the real one.
    form.Reader().Read = [this](const std::string& fileName, const std::function<void(int)>& percent) {
      if (fileName.find("held") != std::string::npos) {
        if (percent) percent(50);
        heldEntered = true;
        while (!released) std::this_thread::sleep_for(1ms);
      }
      return gui::ReadPictureForWindow(fileName, percent);
    };
  }
  ~WindowReading() override {
    released = true;
    WaitForCreation(form);
  }
  QString Sample(const char* name, int width, int height) {
    return QString::fromStdString(WriteSamplePng(dir / name, width, height).string());
  }

  TScratchDir dir;
  TForm1 form;
  std::atomic<bool> heldEntered{false};
  std::atomic<bool> released{false};
};

TEST_F(WindowReading, TheWindowAnswersWhileAFileIsRead) {
  const QString first = Sample("first.png", 40, 30);
  form.OpenFile(first);
  WaitForCreation(form);
  ASSERT_TRUE(form.Created(TOutputFormat::JPG));

  const QString held = Sample("held.png", 24, 16);
  form.OpenFile(held);
  EXPECT_TRUE(form.Opening());
  bool timerFired = false;
  QTimer::singleShot(0, [&] { timerFired = true; });
  Spin(100);
  EXPECT_TRUE(heldEntered);
  EXPECT_TRUE(timerFired);
  // Until the new picture is read, the one shown stays, with its result.
  EXPECT_EQ(form.FFileName, first.toStdString());
  EXPECT_EQ(form.FPicture->Width(), 40);
  EXPECT_TRUE(form.Created(TOutputFormat::JPG));
  EXPECT_EQ(form.SBar1->PanelText(gui::spZoom).toStdString(), "Reading:");
  EXPECT_EQ(form.SBar1->BarWidth(), 50);  // half of the one stage

  released = true;
  WaitForCreation(form);
  EXPECT_FALSE(form.Opening());
  EXPECT_EQ(form.FFileName, held.toStdString());
  EXPECT_EQ(form.FPicture->Width(), 24);
  EXPECT_TRUE(form.windowTitle().endsWith("held.png"));
  EXPECT_TRUE(form.Created(TOutputFormat::JPG));
  EXPECT_EQ(form.ResultView(TOutputFormat::JPG)->PictureSize(), QSize(24, 16));
}

// What comes after a read still running wins, however late the read ends.
struct TSupersedeReadCase {
  const char* Name;
  void (*Then)(TForm1& form, const QString& other);
  int Width;  // of the picture that wins
  std::string FileName;
};

class WindowReadingSuperseded : public WindowReading,
                                public ::testing::WithParamInterface<TSupersedeReadCase> {};

TEST_P(WindowReadingSuperseded, TheHeldReadNeverLands) {
  const QString held = Sample("held.png", 24, 16);
  const QString other = Sample("other.png", 12, 10);
  form.OpenFile(held);
  Spin(20);
  GetParam().Then(form, other);
  WaitForCreation(form);
  released = true;
  while (form.Reader().Busy()) Spin(5);
  Spin(100);  // the held read ends and is dropped
  EXPECT_EQ(form.FPicture->Width(), GetParam().Width);
  EXPECT_EQ(form.FFileName, GetParam().FileName.empty() ? other.toStdString() : GetParam().FileName);
  EXPECT_EQ(form.Recent->Files().contains(held), false);
  EXPECT_TRUE(form.Created(TOutputFormat::JPG));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowReadingSuperseded,
    ::testing::Values(
        TSupersedeReadCase{"AnotherOpen", [](TForm1& f, const QString& other) { f.OpenFile(other); }, 12, ""},
        TSupersedeReadCase{"APaste",
                           [](TForm1& f, const QString&) { f.PastePicture(gui::ToBitmap(SamplePicture(9, 7))); },
                           9, "***"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A file that cannot be read is reported once it has been tried, and leaves
// the picture shown as it was.
TEST_F(WindowReading, AFileThatCannotBeReadLeavesThePictureShown) {
  const QString first = Sample("first.png", 40, 30);
  form.OpenFile(first);
  WaitForCreation(form);
  const auto broken = dir.Path() / "held-broken.png";
  std::ofstream(broken) << "not a picture";
  form.OpenFile(QString::fromStdString(broken.string()));
  Spin(50);
  EXPECT_TRUE(form.Opening());
  released = true;
  WaitForCreation(form);
  EXPECT_EQ(form.FFileName, first.toStdString());
  EXPECT_EQ(form.FPicture->Width(), 40);
  EXPECT_TRUE(form.SBar1->PanelText(gui::spPictureSize).startsWith("Cannot read held-broken.png: "));
  EXPECT_TRUE(form.Created(TOutputFormat::JPG));
}

// Closing the program while an encoder runs that cannot be interrupted does
// not wait for it: the creation is let go, lands nowhere, and its thread ends
// on its own.
TEST(WindowClosing, ALongCreationIsLetGo) {
  TScratchDir dir;
  std::atomic<bool> release{false};
  int landed = 0;
  {
    TForm1 form(ScratchProgramFiles(dir.Path()));
    SetAutoCreate(form, true, false, false, false);
    form.RunPipeline = [&](TOutputFormat, const TBitmap&, const TCompressionSettings&, const TPipelineTarget&,
                           const TPipelineProgress&) {
      // One long call that never asks whether to stop.
      while (!release) std::this_thread::sleep_for(1ms);
      return TPipelineResult();
    };
    QObject::connect(&form, &TForm1::PipelineFinished, [&](int, bool) { ++landed; });
    form.OpenFile(QString::fromStdString(WriteSamplePng(dir.Path() / "a.png", 20, 20).string()));
    WaitForOpen(form);
    ASSERT_TRUE(form.Creating());
    Spin(20);
    form.LetCreationsGo();
    EXPECT_FALSE(form.Creating());
    EXPECT_EQ(gui::TCreationRunner::LetGoRunning(), 1);
  }  // the window goes without waiting for the creation
  release = true;
  QElapsedTimer timer;
  timer.start();
  while (gui::TCreationRunner::LetGoRunning() > 0 && timer.elapsed() < 10000) std::this_thread::sleep_for(1ms);
  EXPECT_EQ(gui::TCreationRunner::LetGoRunning(), 0);
  Spin(50);
  EXPECT_EQ(landed, 0);
}

}  // namespace
}  // namespace plumvex::test
