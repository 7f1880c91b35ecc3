/*
 * Places the main window's two tab panes in one splitter, side by side or stacked, and keeps the
 * first pane's size within bounds so neither pane falls below kSplitterMinSize. A position asked
 * for before the panel is visible and sized is kept in wantedPos_ with pending_ set. The first
 * show or resize event then applies it.
 */
#include "gui/mainwindow/layouts.h"

#include <QSplitter>
#include <QTabBar>
#include <algorithm>
#include <QVBoxLayout>

#include "gui/mainwindow/page_control.h"

namespace plumvex::gui {

// The upper bound is applied first, so the minimum wins when the span is too small. With span 300
// and minimum 100, pos 250 becomes 200; with span 150, pos 120 becomes 50 and then 100.
int BoundPaneSize(int pos, int span, int minimum) {
  if (pos > span - minimum) pos = span - minimum;
  if (pos < minimum) pos = minimum;
  return pos;
}

TPanelLayout::TPanelLayout(QWidget* parent) : QWidget(parent) {
  setObjectName("Panel1");
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  splitter1_ = new QSplitter(Qt::Horizontal, this);
  splitter1_->setObjectName("Splitter1");
  splitter1_->setHandleWidth(3);
  splitter1_->setChildrenCollapsible(false);
  splitter1_->setOpaqueResize(true);
  pageControl2_ = new QTabWidget(splitter1_);
  pageControl2_->setObjectName("PageControl2");
  pageControl1_ = new TPageControl(splitter1_);
  pageControl1_->setObjectName("PageControl1");
  pageControl1_->tabBar()->setExpanding(false);
  splitter1_->addWidget(pageControl2_);
  splitter1_->addWidget(pageControl1_);
  splitter1_->setStretchFactor(0, 0);
  splitter1_->setStretchFactor(1, 1);
  pageControl2_->setMinimumSize(kSplitterMinSize, kSplitterMinSize);
  // The splitter's own 3 pixels count towards the result pane's minimum.
  pageControl1_->setMinimumSize(kSplitterMinSize - 3, kSplitterMinSize - 3);
  box->addWidget(splitter1_);
  SetSplitPos(kDesignPaneSize);
}

void TPanelLayout::SetHorizontalPanels(bool horizontal) {
  // The same pixel count is applied again, now measured against the other dimension.
  const int pos = SplitPos();
  splitter1_->setOrientation(horizontal ? Qt::Vertical : Qt::Horizontal);
  SetSplitPos(pos);
}

bool TPanelLayout::HorizontalPanels() const { return splitter1_->orientation() == Qt::Vertical; }

int TPanelLayout::SplitPos() const {
  // While a position is pending, the splitter's sizes do not reflect it yet.
  if (pending_) return wantedPos_;
  return splitter1_->sizes().value(0, wantedPos_);
}

int TPanelLayout::SpanAcrossSplit() const { return HorizontalPanels() ? height() : width(); }

void TPanelLayout::SetSplitPos(int pos) {
  const int span = SpanAcrossSplit();
  wantedPos_ = pos;
  // Before the panel has its size the bound cannot be taken; it is applied at
  // the first resize.
  pending_ = span <= 0 || !isVisible();
  if (pending_) return;
  wantedPos_ = BoundPaneSize(pos, span, kSplitterMinSize);
  // The second pane gets the rest of the span less the handle, never less than 0.
  splitter1_->setSizes({wantedPos_, std::max(0, span - wantedPos_ - splitter1_->handleWidth())});
}

void TPanelLayout::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Only a pending position is applied, so the user's later dragging is not reset on each resize.
  if (pending_ && isVisible()) SetSplitPos(wantedPos_);
}

void TPanelLayout::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (pending_) SetSplitPos(wantedPos_);
}

}  // namespace plumvex::gui
