#pragma once
// TPanelLayout: the client panel with the "Original" pane, the splitter and
// the result tabs, in the side-by-side or the stacked arrangement.
#include <QWidget>

class QSplitter;
class QTabWidget;

namespace plumvex::gui {

class TPageControl;

// The client panel Panel1: PageControl2 ("Original"), Splitter1 and PageControl1 (results).
class TPanelLayout : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kSplitterMinSize = 70;
  static constexpr int kDesignPaneSize = 229;

  explicit TPanelLayout(QWidget* parent = nullptr);

  QTabWidget* PageControl2() const { return pageControl2_; }
  TPageControl* PageControl1() const { return pageControl1_; }
  QSplitter* Splitter1() const { return splitter1_; }

  // "Vertical panels" (side by side, false) or "Horizontal panels" (stacked, true).
  // The "Original" pane keeps its size in pixels across the switch.
  void SetHorizontalPanels(bool horizontal);
  bool HorizontalPanels() const;

  // Size of the "Original" pane along the split (the splitter's left or top edge).
  int SplitPos() const;
  // Gives the "Original" pane `pos` pixels, bounded as the settings file requires.
  void SetSplitPos(int pos);
  // Panel1's size across the split.
  int SpanAcrossSplit() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QTabWidget* pageControl2_;
  TPageControl* pageControl1_;
  QSplitter* splitter1_;
  int wantedPos_ = kDesignPaneSize;
  bool pending_ = true;  // the wanted size waits for the panel's first real size
};

// The pane-size rule: lowered to span - minimum when greater, then raised to the minimum.
int BoundPaneSize(int pos, int span, int minimum);

}  // namespace plumvex::gui
