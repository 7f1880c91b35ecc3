// Results made on worker threads: the window handles events while a creation
// runs, Stop abandons it, a superseded creation never lands, and creations of
// one pass land in the table's order.
#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "core/platform/image_reader.h"
#include "core/quality/workspace_engines.h"
#include "gui/mainwindow/status_bar.h"
#include "gui/platform/image_view.h"
#include "gui/workspace/creation_runner.h"
#include "support/test_files.h"
#include "window_fixture.h"

namespace plumvex::test {
namespace {

using gui::TForm1;
using namespace std::chrono_literals;

// A gate a fake pipeline stage waits at until the test opens it.
class TGate {
 public:
  void Open() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    wake_.notify_all();
  }
  // Waits until opened, or until `stop` says so (checked every few ms).
  template <class Stop>
  bool Wait(Stop stop) {
    std::unique_lock lock(mutex_);
    while (!open_) {
      if (stop()) return false;
      wake_.wait_for(lock, 2ms);
    }
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool open_ = false;
};

// The real pipeline of a slot, as the window runs it.
TPipelineResult RealRun(TOutputFormat slot, const TBitmap& picture, const TCompressionSettings& settings,
                        const TPipelineTarget& target, const TPipelineProgress& progress) {
  TWorkspaceEngines engines;
  return engines.Run(slot, picture, settings, target, progress);
}

// Runs the event loop for `ms` milliseconds.
void Spin(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

class WindowCreation : public ::testing::Test {
 protected:
  WindowCreation() : form(ScratchProgramFiles(dir.Path())) {
    QObject::connect(&form, &TForm1::PipelineFinished,
                     [this](int slot, bool) { finished.push_back(slot); });
  }
  // Opens a sample picture without waiting for its results.
  void StartOpen(const char* name, int width, int height) {
    form.OpenFile(QString::fromStdString(WriteSamplePng(dir / name, width, height).string()));
    WaitForOpen(form);
  }
  TScratchDir dir;
  TForm1 form;
  std::vector<int> finished;
};

// The window's thread only starts the creation: a timer fires and the status
// bar's bar moves while a slow stage holds the creation, and the result lands
// once the stage lets go.
TEST_F(WindowCreation, EventsAreHandledWhileASlowStageRuns) {
  SetAutoCreate(form, true, false, false, false);
  TGate gate;
  std::atomic<bool> stageEntered{false};
  form.RunPipeline = [&](TOutputFormat slot, const TBitmap& picture, const TCompressionSettings& settings,
                         const TPipelineTarget& target, const TPipelineProgress& progress) {
    progress.Mark(1, 2, 40);
    stageEntered = true;
    gate.Wait([] { return false; });
    return RealRun(slot, picture, settings, target, progress);
  };
  StartOpen("a.png", 40, 30);
  ASSERT_TRUE(form.Creating());
  EXPECT_FALSE(form.Created(TOutputFormat::JPG));

  bool timerFired = false;
  QTimer::singleShot(0, [&] { timerFired = true; });
  Spin(100);
  EXPECT_TRUE(stageEntered);
  EXPECT_TRUE(timerFired);
  EXPECT_TRUE(form.Creating());
  EXPECT_EQ(form.SBar1->PanelText(gui::spZoom).toStdString(), "Create JPG:");
  EXPECT_EQ(form.SBar1->BarWidth(), 20);  // 40 % of stage 1 of 2
  EXPECT_FALSE(form.StopButton->isHidden());
  // Busy rule: the tabs stay put while a creation runs.
  form.SelectResultTab(TOutputFormat::GIF);
  EXPECT_TRUE(form.ActiveSlot() == TOutputFormat::JPG);

  gate.Open();
  WaitForCreation(form);
  EXPECT_TRUE(form.Created(TOutputFormat::JPG));
  EXPECT_EQ(finished, std::vector<int>{0});
  EXPECT_EQ(form.SBar1->PanelText(gui::spResultSize).left(10).toStdString(), "JPG size: ");
}

// A creation landing on another tab than the one in view, which has no
// result, leaves the picture's report, not its "Create GIF:" caption and a
// full bar with nothing running.
TEST_F(WindowCreation, TheLastCreationOnAnotherTabLeavesThePicturesReport) {
  SetAutoCreate(form, false, true, false, false);
  StartOpen("a.png", 40, 30);
  WaitForCreation(form);
  ASSERT_TRUE(form.Created(TOutputFormat::GIF));
  ASSERT_FALSE(form.Created(form.ActiveSlot()));
  EXPECT_EQ(form.SBar1->PanelText(gui::spZoom).left(5).toStdString(), "Zoom:");
  EXPECT_EQ(form.SBar1->BarWidth(), 0);
}

// How a stopped stage behaves: one that reports progress gives up at its next
// report; one long call (as an AV1 encode) runs on in the background and
// writes its file, which must never replace the slot's temporary file.
struct TStopCase {
  const char* Name;
  bool Interruptible;
};

class WindowStop : public WindowCreation, public ::testing::WithParamInterface<TStopCase> {};

TEST_P(WindowStop, StopLeavesTheTabNotCreatedAndTheNextChangeRecreates) {
  SetAutoCreate(form, true, false, false, false);
  OpenThroughCommand(form, WriteSamplePng(dir / "first.png", 40, 30));
  ASSERT_TRUE(form.Created(TOutputFormat::JPG));
  const std::vector<std::uint8_t> before = ReadAll(form.TempFile(TOutputFormat::JPG));

  TGate gate;
  std::atomic<bool> sawStop{false}, ended{false};
  form.RunPipeline = [&](TOutputFormat, const TBitmap& picture, const TCompressionSettings& settings,
                         const TPipelineTarget& target, const TPipelineProgress& progress) {
    TPipelineResult result;
    if (GetParam().Interruptible) {
      while (!progress.Stopping()) {
        progress.Mark(1, 2, 10);
        std::this_thread::sleep_for(1ms);
      }
      sawStop = true;
    } else {
      gate.Wait([] { return false; });
      // Written on to the end, as a library call that cannot be interrupted.
      const TBitmap black(picture.Width(), picture.Height(), 24);
      result = RealRun(TOutputFormat::JPG, black, settings, target, {});
    }
    ended = true;
    return result;
  };
  form.CreateCommand(TOutputFormat::JPG);
  Spin(30);
  ASSERT_TRUE(form.Creating());

  form.StopButton->click();
  EXPECT_FALSE(form.Creating());
  EXPECT_TRUE(form.StopButton->isHidden());
  EXPECT_FALSE(form.Created(TOutputFormat::JPG));
  EXPECT_FALSE(form.ResultView(TOutputFormat::JPG)->HasPicture());
  EXPECT_NE(form.SBar1->PanelText(gui::spZoom).toStdString(), "Create JPG:");

  gate.Open();
  QElapsedTimer timer;
  timer.start();
  while (!ended && timer.elapsed() < 10000) Spin(5);
  Spin(50);
  ASSERT_TRUE(ended);
  EXPECT_EQ(sawStop.load(), GetParam().Interruptible);
  EXPECT_FALSE(form.Created(TOutputFormat::JPG));
  EXPECT_EQ(ReadAll(form.TempFile(TOutputFormat::JPG)), before);
  // Nothing of the abandoned creation is left beside the temporary files.
  for (const auto& entry : std::filesystem::directory_iterator(form.FTempDir))
    EXPECT_EQ(entry.path().string().find(".job"), std::string::npos) << entry.path();

  form.RunPipeline = RealRun;
  form.CreateCommand(TOutputFormat::JPG);
  WaitForCreation(form);
  EXPECT_TRUE(form.Created(TOutputFormat::JPG));
  EXPECT_EQ(ReadAll(form.TempFile(TOutputFormat::JPG)), before);
}

INSTANTIATE_TEST_SUITE_P(Stages, WindowStop,
                         ::testing::Values(TStopCase{"ReportingStage", true},
                                           TStopCase{"OneLongCall", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(WindowCreation, EscapeStopsLikeTheButton) {
  SetAutoCreate(form, true, false, false, false);
  form.RunPipeline = [](TOutputFormat, const TBitmap&, const TCompressionSettings&,
                        const TPipelineTarget&, const TPipelineProgress& progress) {
    while (!progress.Stopping()) std::this_thread::sleep_for(1ms);
    return TPipelineResult();
  };
  StartOpen("a.png", 20, 20);
  ASSERT_TRUE(form.Creating());
  int escapes = 0;
  for (QShortcut* shortcut : form.findChildren<QShortcut*>()) {
    if (shortcut->key() != QKeySequence(Qt::Key_Escape)) continue;
    ++escapes;
    emit shortcut->activated();
  }
  EXPECT_EQ(escapes, 1);
  EXPECT_FALSE(form.Creating());
  EXPECT_TRUE(form.StopButton->isHidden());
  EXPECT_FALSE(form.Created(TOutputFormat::JPG));
}

// A creation superseded by a newer change never lands, however late it ends:
// the first run of each case makes a black picture's result and is held until
// the newer creation has landed.
enum class TSupersede { OpenAnotherPicture, ChangeThePalette };
struct TSupersedeCase {
  const char* Name;
  TSupersede Change;
};

class WindowSupersede : public WindowCreation, public ::testing::WithParamInterface<TSupersedeCase> {};

TEST_P(WindowSupersede, TheOlderCreationNeverLands) {
  SetAutoCreate(form, true, false, false, false);
  if (GetParam().Change == TSupersede::ChangeThePalette) {
    OpenThroughCommand(form, WriteSamplePng(dir / "first.png", 40, 30));
    ASSERT_TRUE(form.Created(TOutputFormat::JPG));
    finished.clear();
  }
  TGate gate;
  std::atomic<int> calls{0};
  std::atomic<bool> olderEnded{false};
  form.RunPipeline = [&](TOutputFormat slot, const TBitmap& picture, const TCompressionSettings& settings,
                         const TPipelineTarget& target, const TPipelineProgress& progress) {
    if (++calls > 1) return RealRun(slot, picture, settings, target, progress);
    gate.Wait([] { return false; });
    const TBitmap black(picture.Width(), picture.Height(), 24);
    TPipelineResult result = RealRun(slot, black, settings, target, {});
    olderEnded = true;
    return result;
  };
  if (GetParam().Change == TSupersede::OpenAnotherPicture) {
    StartOpen("first.png", 40, 30);
    Spin(20);
    StartOpen("second.png", 24, 16);
  } else {
    form.CreateCommand(TOutputFormat::JPG);
    Spin(20);
    form.CreateCommand(TOutputFormat::JPG);  // as the palette's timer after a change
  }
  QElapsedTimer timer;
  timer.start();
  while (finished.empty() && timer.elapsed() < 20000) Spin(5);
  ASSERT_EQ(finished, std::vector<int>{0});
  const std::vector<std::uint8_t> newer = ReadAll(form.TempFile(TOutputFormat::JPG));

  gate.Open();
  timer.restart();
  while (!olderEnded && timer.elapsed() < 20000) Spin(5);
  Spin(50);
  ASSERT_TRUE(olderEnded);
  EXPECT_EQ(finished, std::vector<int>{0});
  EXPECT_TRUE(form.Created(TOutputFormat::JPG));
  EXPECT_EQ(ReadAll(form.TempFile(TOutputFormat::JPG)), newer);
  TIOParamsVals params;
  const TBitmap shown = ReadImageFile(form.TempFile(TOutputFormat::JPG), params);
  EXPECT_EQ(shown.Width(), form.FPicture->Width());
  // The newer result is of the picture, not the black one.
  EXPECT_NE(shown, TBitmap(shown.Width(), shown.Height(), 24));
}

INSTANTIATE_TEST_SUITE_P(Changes, WindowSupersede,
                         ::testing::Values(TSupersedeCase{"OpenAnotherPicture", TSupersede::OpenAnotherPicture},
                                           TSupersedeCase{"ChangeThePalette", TSupersede::ChangeThePalette}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Results of one pass appear in the table's order even when a later one is
// ready first.
TEST_F(WindowCreation, APassLandsInTableOrder) {
  SetAutoCreate(form, true, true, false, false);
  TGate gate;
  std::atomic<bool> gifDone{false};
  form.RunPipeline = [&](TOutputFormat slot, const TBitmap& picture, const TCompressionSettings& settings,
                         const TPipelineTarget& target, const TPipelineProgress& progress) {
    // Held until the GIF is done (a one-core machine runs them one by one:
    // then the JPG goes on after a while).
    const auto until = std::chrono::steady_clock::now() + 5s;
    if (slot == TOutputFormat::JPG)
      gate.Wait([&] { return gifDone.load() || std::chrono::steady_clock::now() > until; });
    TPipelineResult result = RealRun(slot, picture, settings, target, progress);
    if (slot == TOutputFormat::GIF) gifDone = true;
    return result;
  };
  StartOpen("a.png", 30, 20);
  WaitForCreation(form);
  EXPECT_EQ(finished, (std::vector<int>{0, 1}));
  EXPECT_TRUE(form.Created(TOutputFormat::JPG));
  EXPECT_TRUE(form.Created(TOutputFormat::GIF));
}

// Two workers run two creations at the same time: each waits until the other
// has started.
TEST(CreationRunner, TwoWorkersRunTwoCreationsAtOnce) {
  gui::TCreationRunner runner(2);
  std::atomic<int> started{0};
  std::vector<int> landed;
  for (int slot = 0; slot < 2; ++slot) {
    gui::TCreationJob job;
    job.Slot = slot;
    job.Pass = 1;
    job.Run = [&started](const TPipelineProgress&, int encoderThreads) {
      ++started;
      const auto until = std::chrono::steady_clock::now() + 10s;
      while (started < 2 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
      TPipelineResult result;
      result.Created = started == 2;
      result.Width = encoderThreads;
      return result;
    };
    job.Land = [&landed, slot](TPipelineResult result) {
      if (result.Created) landed.push_back(slot);
    };
    runner.Start(std::move(job));
  }
  QElapsedTimer timer;
  timer.start();
  while (runner.Busy() && timer.elapsed() < 20000) Spin(5);
  EXPECT_EQ(landed, (std::vector<int>{0, 1}));
}

TEST(CreationRunner, JobFilesKeepTheExtension) {
  EXPECT_EQ(gui::JobFile("Temp/temp.avif", 12), std::filesystem::path("Temp/temp.job12.avif"));
}

// With two workers the head starts beside the creation expected to take
// longest, not beside the next in order; they still land in the order they
// were started.
TEST(CreationRunner, TheLongestStartsBesideTheHeadAndLandingKeepsStartOrder) {
  gui::TCreationRunner runner(2);
  std::vector<int> launched, landed;
  std::mutex launchedMutex;
  const double work[] = {0.1, 1, 5, 2};
  for (int slot = 0; slot < 4; ++slot) {
    gui::TCreationJob job;
    job.Slot = slot;
    job.Pass = 1;
    job.ExpectedWork = work[slot];
    job.Run = [&, slot](const TPipelineProgress&, int) {
      std::lock_guard lock(launchedMutex);
      launched.push_back(slot);
      return TPipelineResult();
    };
    job.Land = [&, slot](TPipelineResult) { landed.push_back(slot); };
    runner.Start(std::move(job));
  }
  QElapsedTimer timer;
  timer.start();
  while (runner.Busy() && timer.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  ASSERT_EQ(launched.size(), 4u);
  EXPECT_EQ(std::set<int>(launched.begin(), launched.begin() + 2), (std::set<int>{0, 2}));
  EXPECT_EQ(landed, (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace plumvex::test
