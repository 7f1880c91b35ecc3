// The progress window running the batch engine: the gauge and the count as
// the window shows them, Stop (button or Esc) answered No and Yes, a stop
// request that waits for the next successful file, and a window that cannot
// be closed while it runs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <fstream>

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

struct TStopCase {
  const char* Name;
  bool ByEsc;     // Esc instead of the Stop button
  bool Yes;       // the answer to the question
  int Succeeded;  // files written
};
void PrintTo(const TStopCase& c, std::ostream* os) { *os << c.Name; }

class BatchStop : public BatchProgress, public ::testing::WithParamInterface<TStopCase> {};

// Guards against a stop that interrupts a file, is never asked, is asked
// twice, or does not end the run on Yes.
TEST_P(BatchStop, PressDuringTheFirstOfFiveFiles) {
  const TStopCase& c = GetParam();
  bool pressed = false;
  onGauge = [&](int value) {
    if (pressed || value == 0) return;
    pressed = true;
    if (c.ByEsc) {
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QCoreApplication::sendEvent(&window, &esc);
    } else {
      window.Button1->click();
    }
  };
  answers.Answers = {c.Yes};
  const TBatchSummary summary =
      window.Run(Job(TOutputFormat::JPG, {"p1.png", "p2.png", "p3.png", "p4.png", "p5.png"}));

  ASSERT_EQ(answers.Texts(), std::vector<std::string>{"Would you like to stop compression?"});
  EXPECT_EQ(answers.Shown[0].Icon, gui::TMessageIcon::Warning);
  EXPECT_TRUE(answers.Shown[0].YesNo);
  EXPECT_EQ(summary.Succeeded, c.Succeeded);
  EXPECT_EQ(summary.Stopped, c.Yes);
  EXPECT_EQ(Written("p2.jpg"), !c.Yes);
  EXPECT_EQ(Written("p5.jpg"), !c.Yes);
  EXPECT_EQ(window.Gauge1->value(), 100);
  EXPECT_EQ(window.Label1->text().toStdString(),
            c.Yes ? "1 of 5 files was successfully compressed!" : "5 of 5 files were successfully compressed!");
  EXPECT_EQ(window.Button1->text().toStdString(), "OK");
  window.Button1->click();
  EXPECT_FALSE(window.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Answers, BatchStop,
                         ::testing::Values(TStopCase{"StopButtonAnsweredNo", false, false, 5},
                                           TStopCase{"StopButtonAnsweredYes", false, true, 1},
                                           TStopCase{"EscAnsweredYes", true, true, 1}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Guards against a question asked after a failed file: the press waits for the
// next success, and without one the run ends unasked.
TEST_F(BatchProgress, StopDuringAFailedFileWaitsForTheNextSuccess) {
  onGauge = [&](int value) {
    if (value == 50) window.Button1->click();  // the second of four files failed
  };
  answers.Answers = {true};
  TBatchSummary summary = window.Run(Job(TOutputFormat::PNG, {"a.png", "bad.png", "c.png", "d.png"}));
  EXPECT_EQ(answers.Shown.size(), 1u);
  EXPECT_EQ(summary.Succeeded, 2);
  EXPECT_TRUE(Written("c.png") && !Written("d.png"));

  answers.Shown.clear();
  onGauge = [&](int value) {
    if (value == 67) window.Button1->click();  // nothing succeeds after this
  };
  summary = window.Run(Job(TOutputFormat::PNG, {"e.png", "bad1.png", "bad2.png"}));
  EXPECT_TRUE(answers.Shown.empty());
  EXPECT_EQ(summary.Succeeded, 1);
  EXPECT_FALSE(summary.Stopped);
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
