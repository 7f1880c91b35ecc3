// The numbers of the main window: zoom slider curve and snap, the "Full image"
// fit, the pane-size bound, the progress bar's drawing rule and the status bar's
// texts fitting their fixed panels.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <algorithm>
#include <chrono>

#include "gui/mainwindow/layouts.h"
#include "gui/mainwindow/status_bar.h"
#include "gui/mainwindow/zoom_math.h"

namespace plumvex::gui {
namespace {

struct TSliderCase {
  int Position;
  int Zoom;
};
// Prints a case by its fields, so that its test name reads the same in every run.
void PrintTo(const TSliderCase& c, std::ostream* os) {
  *os << "Position=" << ::testing::PrintToString(c.Position) << " Zoom=" << ::testing::PrintToString(c.Zoom);
}


class ZoomSliderTest : public ::testing::TestWithParam<TSliderCase> {};

// Guards the single-precision curve constant and the half-to-even rounding: a
// double constant or a rounding up would move the presets off their positions.
TEST_P(ZoomSliderTest, PositionAndZoomMapBothWays) {
  const TSliderCase c = GetParam();
  EXPECT_EQ(ZoomOfPosition(c.Position), c.Zoom);
  EXPECT_EQ(std::clamp(PositionOfZoom(c.Zoom), kSliderMin, kSliderMax), c.Position);  // the slider clamps
}

INSTANTIATE_TEST_SUITE_P(Presets, ZoomSliderTest,
                         ::testing::Values(TSliderCase{155, 25}, TSliderCase{221, 50}, TSliderCase{272, 75},
                                           TSliderCase{315, 100}, TSliderCase{446, 200}, TSliderCase{547, 300},
                                           TSliderCase{1, 1}, TSliderCase{1000, 1000}));

TEST(ZoomSlider, SnapsToHundredWithinTwentyFourPositions) {
  EXPECT_EQ(SnapSliderPosition(300), 315);
  EXPECT_EQ(SnapSliderPosition(291), 315);
  EXPECT_EQ(SnapSliderPosition(339), 315);
  EXPECT_EQ(SnapSliderPosition(290), 290);
  EXPECT_EQ(SnapSliderPosition(340), 340);
  EXPECT_EQ(ZoomOfPosition(290), 85);
  EXPECT_EQ(ZoomOfPosition(340), 116);
  EXPECT_EQ(PositionOfZoom(99 + 1), 315);  // the slider position set after opening
}

TEST(FullImage, FitsTheLongerSideAndNeverEnlarges) {
  EXPECT_DOUBLE_EQ(FullImageZoom(400, 400, 2000, 1000), 100.0 * double(0.2f));
  EXPECT_EQ(RoundHalfEven(FullImageZoom(400, 400, 2000, 1000)), 20);
  EXPECT_DOUBLE_EQ(FullImageZoom(400, 400, 100, 100), 100.0);
  EXPECT_EQ(RoundHalfEven(FullImageZoom(400, 300, 800, 1200)), 25);
}

TEST(PaneSize, IsBoundedBySplitterMinimum) {
  EXPECT_EQ(BoundPaneSize(5000, 640, 70), 570);
  EXPECT_EQ(BoundPaneSize(10, 640, 70), 70);
  EXPECT_EQ(BoundPaneSize(230, 640, 70), 230);
  EXPECT_EQ(BoundPaneSize(100, 100, 70), 70);  // a panel narrower than two minimums
}

struct TProgressCase {
  int Stage, Stages, Percent;
  int Width;  // width of the last rectangle drawn, 0 when nothing is drawn
};
// Prints a case by its fields, so that its test name reads the same in every run.
void PrintTo(const TProgressCase& c, std::ostream* os) {
  *os << "Stage=" << ::testing::PrintToString(c.Stage) << " Stages=" << ::testing::PrintToString(c.Stages) << " Percent=" << ::testing::PrintToString(c.Percent) << " Width=" << ::testing::PrintToString(c.Width);
}


class ProgressBarTest : public ::testing::TestWithParam<TProgressCase> {};

// Guards the stage offset D, the single-precision share F and both roundings:
// Progress(1, 4, 2) must draw nothing (0.5 rounds to 0), (1, 4, 6) two pixels.
TEST_P(ProgressBarTest, DrawsTheStageShare) {
  const TProgressCase c = GetParam();
  TStatusBar bar;
  bar.resize(600, TStatusBar::kHeight);
  bar.Progress(c.Stage, c.Stages, c.Percent);
  EXPECT_EQ(bar.BarWidth(), c.Width);
  const TProgressSteps s = ProgressSteps(c.Stage, c.Stages, c.Percent);
  EXPECT_EQ(s.Steps == 0 ? 0 : s.Offset + s.Steps, c.Width);
}

INSTANTIATE_TEST_SUITE_P(Examples, ProgressBarTest,
                         ::testing::Values(TProgressCase{1, 2, 100, 50}, TProgressCase{2, 2, 100, 100},
                                           TProgressCase{3, 4, 0, 0}, TProgressCase{2, 3, 50, 50},
                                           TProgressCase{1, 4, 2, 0}, TProgressCase{1, 4, 6, 2},
                                           TProgressCase{1, 1, 25, 25}, TProgressCase{4, 4, 100, 100}));

TEST(ProgressBar, StartsAt415AndKeepsLongerDrawingsUntilTheTextsChange) {
  EXPECT_EQ(TStatusBar::BarLeft(), 415);
  TStatusBar bar;
  bar.Progress(2, 2, 100);
  bar.Progress(1, 2, 20);
  EXPECT_EQ(bar.BarWidth(), 10);
  EXPECT_EQ(bar.PaintedWidth(), 100);  // the earlier, longer bar is still on screen
  bar.ClearPanels();
  EXPECT_EQ(bar.PaintedWidth(), 0);
}

// A clock the test moves by hand.
struct TFakeClock {
  std::chrono::steady_clock::time_point Now{};
  TMonotonicClock Source() {
    return [this] { return Now; };
  }
};

// Guards the cost of progress: a source that reports every picture row must
// not pay an event pass (a paint flushed to the window system) per pixel or
// per call, yet the bar must end every call at the same width as always.
TEST(ProgressBar, PassesToTheEventLoopOnlyOncePerIntervalWithTheSameWidths) {
  TStatusBar bar;
  TFakeClock clock;
  bar.SetClock(clock.Source());
  // A stage of 4 reported row by row, as a 1000-row picture does.
  for (int row = 1; row <= 1000; ++row) {
    bar.Progress(1, 4, row * 100 / 1000);
    const TProgressSteps s = ProgressSteps(1, 4, row * 100 / 1000);
    if (s.Steps > 0) {
      ASSERT_EQ(bar.BarWidth(), s.Offset + s.Steps) << "row " << row;
    }
  }
  EXPECT_EQ(bar.PaintedWidth(), 25);
  EXPECT_EQ(bar.EventPasses(), 1);  // the clock never moved: only the first call passed
  clock.Now += TStatusBar::kYieldInterval - std::chrono::milliseconds(1);
  bar.Progress(2, 4, 50);
  EXPECT_EQ(bar.EventPasses(), 1);
  clock.Now += std::chrono::milliseconds(1);
  bar.Progress(2, 4, 60);
  EXPECT_EQ(bar.EventPasses(), 2);
  EXPECT_EQ(bar.BarWidth(), 40);
}

// A call that draws nothing (N = 0) makes no event pass either.
TEST(ProgressBar, NothingDrawnMeansNoEventPass) {
  TStatusBar bar;
  TFakeClock clock;
  bar.SetClock(clock.Source());
  bar.Progress(1, 4, 2);
  EXPECT_EQ(bar.EventPasses(), 0);
  EXPECT_EQ(bar.PaintedWidth(), 0);
}

// Guards against clipped status texts: the panels are fixed in pixels, so a
// font too wide for them cut "Original size: 5.5 Kb" off at both ends.
TEST(StatusBarFont, TheWidestTextsFitTheirPanelsAtALegibleSize) {
  TStatusBar bar;
  const QFontMetrics metrics(bar.font());
  EXPECT_GE(QFontInfo(bar.font()).pixelSize(), 7);
  EXPECT_LE(metrics.height(), TStatusBar::kHeight - 2);  // inside the sunken frame
  for (const auto& [panel, text] : WidestPanelTexts()) {
    EXPECT_LE(metrics.horizontalAdvance(text), TStatusBar::TextWidth(panel)) << text.toStdString();
  }
}

}  // namespace
}  // namespace plumvex::gui
