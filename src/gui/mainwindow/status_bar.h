#pragma once
// TStatusBar: the six-panel status bar SBar1 (panels named in
// status_panels.h) with the navy progress bar that the pipelines draw over
// the quality panel. Once a result is created, that panel shows the result's
// quality figure ("SSIM 0.987", "lossless"), and the saving panel, which
// reaches to the bar's right end, the saving and a missed size limit.
#include <QFont>
#include <QString>
#include <QWidget>
#include <array>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#include "gui/mainwindow/status_panels.h"

namespace plumvex::gui {

// Width in pixels of the stage share and of the drawn part of one Progress call.
struct TProgressSteps {
  int Offset = 0;  // D: pixels of the stages before this one
  int Steps = 0;   // N: pixels drawn for this stage's percent
};
// Progress(stage, stages, percent): D = Round((stage - 1) * 100 / stages) and
// N = Round(percent * F) with F = 1 / stages in single precision.
TProgressSteps ProgressSteps(int stage, int stages, int percent);

// The widest texts each panel is expected to show (panel, text): the longest
// picture size, file sizes up to 1234.5 Kb, the highest zoom and every
// "Create ...:" caption. The status bar font is chosen so that all of them fit.
const std::vector<std::pair<TStatusPanel, QString>>& WidestPanelTexts();

// The time source of the progress bar's event passes (tests give a fake one).
using TMonotonicClock = std::function<std::chrono::steady_clock::time_point()>;

// The status bar: six fixed-width panels and the progress bar drawn over the quality panel.
class TStatusBar : public QWidget {
  Q_OBJECT
 public:
  static constexpr std::array<int, spSaving + 1> kPanelWidths{100, 120, 110, 80, 108, 50};
  static constexpr int kHeight = 19;
  static constexpr int kBarTop = 5;

  explicit TStatusBar(QWidget* parent = nullptr);

  void SetPanelText(TStatusPanel panel, const QString& text);
  QString PanelText(TStatusPanel panel) const { return texts_.at(panel); }
  // Clears the simple text and all six panels; this repaint also wipes the bar.
  void ClearPanels();

  // Draws the bar for `percent` of stage `stage` of `stages`: a rectangle of
  // D + N pixels from X0, the width the bar ends every call at. The window
  // stays responsive through the event passes made here, but a progress source
  // may call this once per picture row: the repaint is only requested (Qt
  // paints it at the next pass, once however many calls came before), and
  // pending events are processed only when kYieldInterval has passed since the
  // last pass. Drawing the bar one pixel at a time with a pass after each,
  // synchronously flushed to the window system, cost more than the
  // compression itself.
  void Progress(int stage, int stages, int percent);
  // Least time between two event passes made by Progress.
  static constexpr std::chrono::milliseconds kYieldInterval{10};
  // Replaces the steady clock that times the event passes.
  void SetClock(TMonotonicClock clock) { clock_ = std::move(clock); }
  // Event passes Progress has made so far.
  int EventPasses() const { return eventPasses_; }

  // Left edge of the bar: the panels before the quality panel plus 5 pixels (415).
  static int BarLeft();
  // Pixels available to the text of `panel` inside its sunken frame.
  static int TextWidth(int panel);
  // The largest legible size of `base` (condensed when the system has such a
  // face) at which every text of WidestPanelTexts() fits its panel.
  static QFont FittingFont(const QFont& base);
  // The panel under x (-1 right of the last one).
  static int PanelAt(int x);
  // Width of `panel` as drawn: the fixed widths, except the last panel, which
  // takes the rest of the bar (at least its fixed width).
  int CellWidth(int panel) const;
  static constexpr int kLastPanel = spSaving;
  // Width of the last rectangle drawn (0 after the panels were rewritten).
  int BarWidth() const { return lastWidth_; }
  // Widest rectangle still on screen (earlier longer drawings stay until a repaint).
  int PaintedWidth() const { return paintedWidth_; }

 protected:
  bool event(QEvent* event) override;  // the tooltip of a text too long for its panel
  void paintEvent(QPaintEvent* event) override;

 private:
  std::array<QString, kPanelWidths.size()> texts_;
  int lastWidth_ = 0;
  int paintedWidth_ = 0;
  TMonotonicClock clock_ = [] { return std::chrono::steady_clock::now(); };
  std::chrono::steady_clock::time_point lastPass_{};
  int eventPasses_ = 0;
};

}  // namespace plumvex::gui
