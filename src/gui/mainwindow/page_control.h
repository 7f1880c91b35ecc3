#pragma once
// TPageControl: a tab control that asks before it changes tabs, so that the
// main window can refuse a change while a result is being produced.
#include <QTabWidget>
#include <functional>

class QKeyEvent;

namespace plumvex::gui {

// Tab control whose every tab change passes through `Changing` first:
// a click, a wheel turn or an arrow key on the tab bar, Ctrl+Tab and
// Ctrl+Shift+Tab from any widget on a page, and SelectTab from the program.
// Returning false keeps the current tab.
class TPageControl : public QTabWidget {
  Q_OBJECT
 public:
  explicit TPageControl(QWidget* parent = nullptr);
  std::function<bool()> Changing;

  // Asks `Changing`, then makes `index` the current tab. False when refused.
  // Selecting the tab that is already current still asks, so the caller can
  // rely on `Changing` having run.
  bool SelectTab(int index);

  // Whether `Changing` allows a change now (true when no guard is set).
  bool ChangeAllowed() const { return !Changing || Changing(); }

 protected:
  // QTabWidget moves to the next or previous tab on Ctrl+Tab itself, without
  // asking; the key reaches it from the focused page widget.
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace plumvex::gui
