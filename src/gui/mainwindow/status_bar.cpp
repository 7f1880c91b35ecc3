#include "gui/mainwindow/status_bar.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QToolTip>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>

#include "core/pipelines/output_formats.h"
#include "gui/mainwindow/zoom_math.h"
#include "gui/platform/core_text.h"

namespace plumvex::gui {

TProgressSteps ProgressSteps(int stage, int stages, int percent) {
  if (stages <= 0) return {};
  const float f = 1.0f / static_cast<float>(stages);
  TProgressSteps s;
  s.Offset = RoundHalfEven(static_cast<long double>(stage - 1) * 100 / stages);
  s.Steps = RoundHalfEven(static_cast<long double>(percent) * f);
  return s;
}

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent) {
  setObjectName("SBar1");
  setFixedHeight(kHeight);
  setAutoFillBackground(true);
  // The panel widths are fixed in pixels (the progress bar's place depends on
  // them), so the font is fitted to the panels instead.
  setFont(FittingFont(font()));
}

const std::vector<std::pair<TStatusPanel, QString>>& WidestPanelTexts() {
  static const std::vector<std::pair<TStatusPanel, QString>> texts = [] {
    std::vector<std::pair<TStatusPanel, QString>> t{
        {spPictureSize, UiText("MainWindow", "%1x%2 pixels").arg(10000).arg(10000)},
        {spOriginalSize, UiText("MainWindow", "Original size: %1").arg("1234.5 Kb")},
        {spZoom, UiText("MainWindow", "Zoom: %1").arg("1000%")}, {spQuality, "SSIM 0.987"},
        {spQuality, CoreText("Quality", "lossless")}};
    for (TOutputFormat format : kOutputFormats) {
      t.emplace_back(spResultSize, CoreText("Format", FormatOf(format).SizeLabel) + "1234.5 Kb");
      t.emplace_back(spZoom, CoreText("Format", FormatOf(format).CreateText));
    }
    return t;
  }();
  return texts;
}

namespace {
// Inset of the text from each side of its panel cell.
constexpr int kTextInset = 2;
// Below this the digits stop being readable; the panels then clip instead.
constexpr int kSmallestPixelSize = 7;
constexpr int kLargestPixelSize = 11;

bool AllTextsFit(const QFont& font) {
  const QFontMetrics metrics(font);
  for (const auto& [panel, text] : WidestPanelTexts()) {
    if (metrics.horizontalAdvance(text) > TStatusBar::TextWidth(panel)) return false;
  }
  return true;
}
}  // namespace

int TStatusBar::TextWidth(int panel) {
  // The cell is the panel less its 2-pixel gap, the frame lines sit on its edges.
  return kPanelWidths.at(panel) - 2 - 2 * kTextInset;
}

QFont TStatusBar::FittingFont(const QFont& base) {
  QFont font = base;
  // A condensed face keeps the letters at a readable height in narrow panels.
  font.setStretch(QFont::SemiCondensed);
  for (int size = kLargestPixelSize; size > kSmallestPixelSize; --size) {
    font.setPixelSize(size);
    if (AllTextsFit(font)) return font;
  }
  font.setPixelSize(kSmallestPixelSize);
  return font;
}

int TStatusBar::BarLeft() {
  int left = 5;
  for (int panel = 0; panel < spQuality; ++panel) left += kPanelWidths[std::size_t(panel)];
  return left;
}

void TStatusBar::SetPanelText(TStatusPanel panel, const QString& text) {
  texts_.at(panel) = text;
  update();
}

void TStatusBar::ClearPanels() {
  for (auto& t : texts_) t.clear();
  lastWidth_ = 0;
  paintedWidth_ = 0;
  update();
}

void TStatusBar::Progress(int stage, int stages, int percent) {
  const TProgressSteps s = ProgressSteps(stage, stages, percent);
  if (s.Steps <= 0) return;  // nothing to draw, and no event pass either
  lastWidth_ = s.Offset + s.Steps;
  if (lastWidth_ > paintedWidth_) {
    // Only the newly covered strip needs painting; Qt merges the requests of
    // every call until the next event pass.
    update(BarLeft() + paintedWidth_, kBarTop, lastWidth_ - paintedWidth_, kHeight - 3 - kBarTop);
    paintedWidth_ = lastWidth_;
  }
  const auto now = clock_();
  if (eventPasses_ > 0 && now - lastPass_ < kYieldInterval) return;
  lastPass_ = now;
  ++eventPasses_;
  QCoreApplication::processEvents();
}

int TStatusBar::PanelAt(int x) {
  int left = 0;
  for (int i = 0; i < int(kPanelWidths.size()); ++i) {
    if (x >= left && x < left + kPanelWidths[i]) return i;
    left += kPanelWidths[i];
  }
  return -1;
}

int TStatusBar::CellWidth(int panel) const {
  if (panel != kLastPanel) return kPanelWidths.at(panel);
  int left = 0;
  for (int i = 0; i < kLastPanel; ++i) left += kPanelWidths[i];
  return std::max(kPanelWidths[kLastPanel], width() - left);
}

bool TStatusBar::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    int panel = PanelAt(help->pos().x());
    if (panel < 0 && help->pos().x() >= 0) panel = kLastPanel;  // it reaches to the right end
    if (panel >= 0 && fontMetrics().horizontalAdvance(texts_[panel]) >
                          CellWidth(panel) - 2 - 2 * kTextInset) {
      QToolTip::showText(help->globalPos(), texts_[panel], this);
    } else {
      QToolTip::hideText();
    }
    return true;
  }
  return QWidget::event(event);
}

void TStatusBar::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const QColor shadow = palette().color(QPalette::Mid);
  const QColor light = palette().color(QPalette::Light);
  int x = 0;
  for (int i = 0; i < int(kPanelWidths.size()); ++i) {
    const QRect cell(x, 2, CellWidth(i) - 2, kHeight - 2);
    if (!event->rect().intersects(cell.adjusted(0, -2, 2, 0))) {
      x += kPanelWidths[i];
      continue;  // a progress repaint touches the bar's panel only
    }
    // A sunken frame per panel, as the platform's status bars draw them.
    p.setPen(shadow);
    p.drawLine(cell.topLeft(), cell.topRight());
    p.drawLine(cell.topLeft(), cell.bottomLeft());
    p.setPen(light);
    p.drawLine(cell.bottomLeft(), cell.bottomRight());
    p.drawLine(cell.topRight(), cell.bottomRight());
    p.setPen(palette().color(QPalette::WindowText));
    // The four report panels centre their texts; the quality and saving panels start left.
    const int align = (i < spQuality ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
    // A text longer than its panel (a failed open's reason) ends in an
    // ellipsis; the panel's tooltip shows it whole.
    const QRect textRect = cell.adjusted(kTextInset, 0, -kTextInset, 0);
    p.drawText(textRect, align, p.fontMetrics().elidedText(texts_[i], Qt::ElideRight, textRect.width()));
    x += kPanelWidths[i];
  }
  if (paintedWidth_ > 0) {
    // Navy (red 0, green 0, blue 128), from X0 to X0 + width, rows 5 to H - 4.
    p.fillRect(QRect(BarLeft(), kBarTop, paintedWidth_, kHeight - 3 - kBarTop), QColor(0, 0, 128));
  }
}

}  // namespace plumvex::gui
