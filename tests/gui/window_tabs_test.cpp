// The result tabs' guard: every way of changing the tab asks
// PageControl1Changing first, and none gets past it while a pipeline runs.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/mainwindow/command_table.h"
#include "gui/mainwindow/page_control.h"
#include "gui/platform/image_view.h"
#include "window_fixture.h"

namespace plumvex::test {
namespace {

using gui::TForm1;

// Sends only a key press, with no release, and delivers it at once through sendEvent, so any tab
// change it causes has happened when this returns.
void SendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(target, &press);
}

// One way of asking for another result tab, starting on " JPG".
struct TabWay {
  // Used both for printing the parameter and for building the test-case names.
  const char* Name;
  std::function<void(TForm1&)> Ask;
  // Only checked when the form is idle; when busy, the expected index is always 0.
  int Target;  // the tab it reaches when allowed
};

// googletest finds this by argument-dependent lookup and prints the way's name instead of the raw
// bytes of a struct that holds a std::function.
void PrintTo(const TabWay& way, std::ostream* out) { *out << way.Name; }

const std::vector<TabWay>& Ways() {
  // Built once and kept for the whole run. With seven formats, the Ctrl+Shift+Tab case below
  // expects tab 6.
  static const std::vector<TabWay> ways = {
      {"ClickOnTheTab",
       [](TForm1& f) {
         QTabBar* bar = f.PageControl1->tabBar();
         // Aims at the middle of tab 1 and sends a press and then a release, as a real click does.
         const QPointF at = bar->tabRect(1).center();
         QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(bar, &press);
         QMouseEvent release(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at), Qt::LeftButton,
                             Qt::NoButton, Qt::NoModifier);
         QApplication::sendEvent(bar, &release);
       },
       1},
      {"ArrowKeyOnTheTabBar", [](TForm1& f) { SendKey(f.PageControl1->tabBar(), Qt::Key_Right, Qt::NoModifier); }, 1},
      {"WheelOnTheTabBar",
       [](TForm1& f) {
         QTabBar* bar = f.PageControl1->tabBar();
         const QPointF at = bar->tabRect(0).center();
         // One downward wheel notch (angle delta -120) over tab 0, which the test expects to reach
         // tab 1.
         QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
         QApplication::sendEvent(bar, &wheel);
       },
       1},
      // The focused result view passes Ctrl+Tab up to the tab control.
      {"CtrlTabFromTheResultView", [](TForm1& f) { SendKey(f.ResultView(TOutputFormat::JPG), Qt::Key_Tab, Qt::ControlModifier); }, 1},
      {"CtrlShiftTabFromTheResultView",
       [](TForm1& f) { SendKey(f.ResultView(TOutputFormat::JPG), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier); },
       int(kOutputFormats.size()) - 1},  // wraps round to the last tab
      {"ViewMenuCtrl2", [](TForm1& f) { f.Commands->TabItems[1]->trigger(); }, 1},
      {"ViewMenuCtrl4", [](TForm1& f) { f.Commands->TabItems[3]->trigger(); }, 3},
      {"ProgramSelectsTheTab", [](TForm1& f) { f.PageControl1->SelectTab(2); }, 2},
      {"ViewMenuCtrl6", [](TForm1& f) { f.Commands->TabItems[5]->trigger(); }, 5},
  };
  return ways;
}

class TabGuard : public ::testing::TestWithParam<std::tuple<TabWay, bool>> {
 protected:
  TabGuard() : form(ScratchProgramFiles(dir.Path())) {
    WaitAfterEachCommand(form);
    form.show();
    // Record the guard's verdicts and the changes in the order they happen.
    auto guard = form.PageControl1->Changing;
    // Wraps the form's own guard, captured by value, so its verdict still decides and is only
    // recorded.
    form.PageControl1->Changing = [this, guard] {
      const bool allowed = guard();
      events.push_back(allowed ? "allowed" : "refused");
      return allowed;
    };
    // Runs after the guard allows a change, so when idle the log reads "allowed" and then "changed
    // to N".
    QObject::connect(form.PageControl1, &QTabWidget::currentChanged,
                     [this](int index) { events.push_back("changed to " + std::to_string(index)); });
  }
  // Declared before form so it is built first: members start in declaration order, and form's
  // initializer already calls dir.Path().
  TScratchDir dir;
  TForm1 form;
  std::vector<std::string> events;
};

TEST_P(TabGuard, EveryWayAsksTheGuardFirst) {
  const auto& [way, busy] = GetParam();
  ASSERT_EQ(form.PageControl1->currentIndex(), 0);
  // The busy flag is set only around the request and cleared before the checks.
  form.FBusy = busy;
  way.Ask(form);
  form.FBusy = false;
  if (busy) {
    EXPECT_EQ(form.PageControl1->currentIndex(), 0);
    // When busy, no "changed to" entry may appear among the events.
    for (const std::string& e : events) EXPECT_EQ(e, "refused");
  } else {
    EXPECT_EQ(form.PageControl1->currentIndex(), way.Target);
    // When idle, exactly two events are expected: the guard is asked once before the single
    // change.
    ASSERT_EQ(events.size(), 2u) << testing::PrintToString(events);
    EXPECT_EQ(events[0], "allowed");
    EXPECT_EQ(events[1], "changed to " + std::to_string(way.Target));
  }
}

// Nine ways times busy or idle gives 18 cases, named for example "ClickOnTheTab_Busy".
INSTANTIATE_TEST_SUITE_P(Ways, TabGuard, ::testing::Combine(::testing::ValuesIn(Ways()), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).Name) +
                                  (std::get<1>(info.param) ? "_Busy" : "_Idle");
                         });

}  // namespace
}  // namespace plumvex::test
