// The progress window running the batch engine on its worker thread: the
// gauge and the count as the window shows them, Stop (button or Esc) asked at
// once and answered No and Yes, a long stage given up without waiting for it,
// and a window that cannot be closed while it runs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>

#include "batch_fixture.h"
#include "gui/batch/progress_window.h"

namespace plumvex::test {
namespace {

// What the window showed: each new gauge value with the label beside it.
struct TShown {
  int Gauge;
  std::string Label;
  bool operator==(const TShown&) const = default;
};
void PrintTo(const TShown& s, std::ostream* os) { *os << s.Gauge << " \"" << s.Label << "\""; }

class BatchProgress : public ::testing::Test {
 protected:
  BatchProgress() : window(stopFlag) {
    window.AskUser = answers.Asker();
    window.show();
    QObject::connect(window.Gauge1, &QProgressBar::valueChanged, [this](int value) {
      shown.push_back({value, window.Label1->text().toStdString()});
      if (onGauge) onGauge(value);
    });
  }

  // A job of `names` in the scratch folder; names starting with "bad" are not pictures.
  TBatchJob Job(TOutputFormat type, std::initializer_list<const char*> names) {
    TBatchJob job;
    job.FileType = type;
    job.DestFolder = (dir / "out").string();
    std::filesystem::create_directories(dir / "out");
    for (const char* name : names) {
      if (std::string(name).rfind("bad", 0) == 0)
        std::ofstream(dir / name) << "not a picture";
      else
        WriteSamplePng(dir / name, 20, 12);
      job.Files.push_back({dir.Path().string() + "/", name});
    }
    return job;
  }
  bool Written(const char* name) const { return std::filesystem::is_regular_file(dir / "out" / name); }

  TScratchDir dir;
  bool stopFlag = false;
  gui::TForm12 window;
  TScriptedAnswers answers;
  std::vector<TShown> shown;
  std::function<void(int)> onGauge;
};

// Guards against a gauge that does not reach the window in its steps, a
// failed file counted, and the wrong one of the two count phrases.
TEST_F(BatchProgress, ThreeGifFilesWithTheMiddleOneNotAPicture) {
  const TBatchSummary summary = window.Run(Job(TOutputFormat::GIF, {"a.png", "bad.png", "c.png"}));
  const std::string first = "1 of 3 files was successfully compressed!";
  const std::string later = "2 of 3 files were successfully compressed!";
  const std::string none = "0 of 3 files were successfully compressed!";
  EXPECT_EQ(shown, (std::vector<TShown>{{11, none}, {22, none}, {33, none}, {67, first},
                                        {78, first}, {89, first}, {100, first}}));
  EXPECT_EQ(window.Label1->text().toStdString(), later);
  EXPECT_EQ(summary.Succeeded, 2);
  EXPECT_TRUE(Written("a.gif"));
  EXPECT_FALSE(Written("bad.gif"));
  EXPECT_TRUE(Written("c.gif"));
  EXPECT_EQ(window.Button1->text().toStdString(), "OK");
  EXPECT_TRUE(answers.Shown.empty());
}

// Holds the worker thread at one gauge report, standing for a long stage (an
// AVIF encode of a large photo) that the window must not wait for.
class TWorkerGate {
 public:
  // Installs the hold on `window`: the worker stops at the first report for
  // which `holdAt` is true, until Release.
  void Install(gui::TForm12& window, std::function<bool(int percent)> holdAt) {
    window.WorkerGauge = [this, holdAt = std::move(holdAt)](int percent) {
      std::unique_lock lock(mutex_);
      if (used_ || !holdAt(percent)) return;
      used_ = true;
      held_ = true;
      changed_.notify_all();
      changed_.wait(lock, [this] { return released_; });
      held_ = false;
    };
  }
  bool Held() {
    std::lock_guard lock(mutex_);
    return held_;
  }
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  ~TWorkerGate() { Release(); }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool used_ = false, held_ = false, released_ = false;
};

// Presses Stop (or Esc) from the window's thread once the gate holds the
// worker, and records whether the worker was still held when the question
// was asked.
void PressWhenHeld(gui::TForm12& window, TWorkerGate& gate, bool byEsc) {
  auto* poll = new QTimer(&window);
  QObject::connect(poll, &QTimer::timeout, &window, [&window, &gate, byEsc, poll] {
    if (!gate.Held()) return;
    poll->stop();
    poll->deleteLater();
    if (byEsc) {
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QCoreApplication::sendEvent(&window, &esc);
    } else {
      window.Button1->click();
    }
  });
  poll->start(2);
}

struct TStopCase {
  const char* Name;
  bool ByEsc;     // Esc instead of the Stop button
  bool Yes;       // the answer to the question
  int Succeeded;  // files written
};
void PrintTo(const TStopCase& c, std::ostream* os) { *os << c.Name; }

class BatchStop : public BatchProgress, public ::testing::WithParamInterface<TStopCase> {};

// Guards against a stop that waits for the file in hand, is never asked, is
// asked twice, lets the abandoned file land, or does not end the run on Yes.
// The question comes while the first file's stage still runs; Yes gives that
// file up, No lets the run finish all five.
TEST_P(BatchStop, PressDuringTheFirstOfFiveFiles) {
  const TStopCase& c = GetParam();
  TWorkerGate gate;
  gate.Install(window, [](int percent) { return percent > 0; });
  bool heldWhenAsked = false;
  window.AskUser = [&, asker = answers.Asker()](const gui::TMessageRequest& request) {
    heldWhenAsked = gate.Held();
    const bool answer = asker(request);
    gate.Release();
    return answer;
  };
  PressWhenHeld(window, gate, c.ByEsc);
  answers.Answers = {c.Yes};
  const TBatchSummary summary =
      window.Run(Job(TOutputFormat::JPG, {"p1.png", "p2.png", "p3.png", "p4.png", "p5.png"}));
  window.WaitForWorker();

  ASSERT_EQ(answers.Texts(), std::vector<std::string>{"Would you like to stop compression?"});
  EXPECT_TRUE(heldWhenAsked) << "the question waited for the file in hand";
  EXPECT_EQ(answers.Shown[0].Icon, gui::TMessageIcon::Warning);
  EXPECT_TRUE(answers.Shown[0].YesNo);
  EXPECT_EQ(summary.Succeeded, c.Succeeded);
  EXPECT_EQ(summary.Stopped, c.Yes);
  EXPECT_EQ(Written("p1.jpg"), !c.Yes);
  EXPECT_EQ(Written("p5.jpg"), !c.Yes);
  if (c.Yes) {
    EXPECT_TRUE(std::filesystem::is_empty(dir / "out")) << "the abandoned file left a scratch file";
  }
  EXPECT_EQ(window.Gauge1->value(), 100);
  EXPECT_EQ(window.Label1->text().toStdString(),
            c.Yes ? "0 of 5 files were successfully compressed!" : "5 of 5 files were successfully compressed!");
  EXPECT_EQ(window.Button1->text().toStdString(), "OK");
  window.Button1->click();
  EXPECT_FALSE(window.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Answers, BatchStop,
                         ::testing::Values(TStopCase{"StopButtonAnsweredNo", false, false, 5},
                                           TStopCase{"StopButtonAnsweredYes", false, true, 0},
                                           TStopCase{"EscAnsweredYes", true, true, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Guards against a window that waits for a long stage before it reacts: with
// the worker held inside the second file (a slow stage that cannot be
// interrupted), Stop and Yes end the run in the window at once. When the
// stage then ends, its file is dropped: the older file of that name stays,
// no scratch file is left, and no later file is started.
TEST_F(BatchProgress, StopGivesUpALongStageAtOnce) {
  TBatchJob job = Job(TOutputFormat::PNG, {"a.png", "b.png", "c.png"});
  job.DestFolder = (dir / "out").string();
  const std::string older = "the user's older file";
  std::ofstream(dir / "out" / "b.png") << older;
  TWorkerGate gate;
  gate.Install(window, [](int percent) { return percent > 33; });  // in the second file
  PressWhenHeld(window, gate, false);
  answers.Answers = {true};
  const TBatchSummary summary = window.Run(job);

  EXPECT_TRUE(gate.Held()) << "the window waited for the stage to end";
  EXPECT_FALSE(window.Running());
  EXPECT_EQ(window.Button1->text().toStdString(), "OK");
  EXPECT_EQ(window.Gauge1->value(), 100);
  EXPECT_EQ(summary.Succeeded, 1);
  EXPECT_TRUE(summary.Stopped);
  EXPECT_EQ(window.Label1->text().toStdString(), "1 of 3 files was successfully compressed!");

  gate.Release();
  window.WaitForWorker();
  EXPECT_FALSE(window.WorkerBusy());
  EXPECT_TRUE(Written("a.png"));
  EXPECT_FALSE(Written("c.png"));
  std::ifstream kept(dir / "out" / "b.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), older);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir / "out")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.png", "b.png"})) << "a scratch file was left";

  // The next run starts cleanly after the given-up one.
  answers.Shown.clear();
  const TBatchSummary next = window.Run(Job(TOutputFormat::PNG, {"d.png"}));
  EXPECT_EQ(next.Succeeded, 1);
  EXPECT_FALSE(next.Stopped);
  EXPECT_TRUE(answers.Shown.empty());
}

// Guards against a new run that starts while the file a given-up run
// abandoned is still being made: it waits for that file (which never lands)
// and then runs as usual.
TEST_F(BatchProgress, ANewRunWaitsForTheAbandonedFile) {
  TWorkerGate gate;
  gate.Install(window, [](int percent) { return percent > 0; });
  PressWhenHeld(window, gate, false);
  answers.Answers = {true};
  window.Run(Job(TOutputFormat::PNG, {"a.png", "b.png"}));
  ASSERT_TRUE(gate.Held());
  QTimer::singleShot(50, &window, [&gate] { gate.Release(); });
  const TBatchSummary next = window.Run(Job(TOutputFormat::PNG, {"c.png"}));
  EXPECT_EQ(next.Succeeded, 1);
  EXPECT_FALSE(next.Stopped);
  EXPECT_EQ(window.Label1->text().toStdString(), "1 of 1 file was successfully compressed!");
  EXPECT_FALSE(Written("a.png"));
  EXPECT_FALSE(Written("b.png"));
  EXPECT_TRUE(Written("c.png"));
}

// Guards against a press lost during a file that fails: it is asked at once
// too, and "No" lets every later file be written.
TEST_F(BatchProgress, StopDuringAFailedFileIsAskedAtOnce) {
  TWorkerGate gate;
  gate.Install(window, [](int percent) { return percent == 50; });  // the second of four failed
  PressWhenHeld(window, gate, false);
  window.AskUser = [&, asker = answers.Asker()](const gui::TMessageRequest& request) {
    const bool answer = asker(request);
    gate.Release();
    return answer;
  };
  answers.Answers = {false};
  const TBatchSummary summary = window.Run(Job(TOutputFormat::PNG, {"a.png", "bad.png", "c.png", "d.png"}));
  EXPECT_EQ(answers.Shown.size(), 1u);
  EXPECT_EQ(summary.Succeeded, 3);
  EXPECT_FALSE(summary.Stopped);
  EXPECT_TRUE(Written("c.png") && Written("d.png"));
}

// Guards against a window closed under a running batch, and one that will
// not close afterwards.
TEST_F(BatchProgress, CloseRequestsDuringTheRunAreIgnored) {
  onGauge = [&](int value) {
    if (value > 0 && value < 100) window.close();
  };
  const TBatchSummary summary = window.Run(Job(TOutputFormat::TIF, {"a.png", "b.png"}));
  EXPECT_EQ(summary.Succeeded, 2);
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(answers.Shown.empty());
  // After the run Esc dismisses it.
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &esc);
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace plumvex::test
