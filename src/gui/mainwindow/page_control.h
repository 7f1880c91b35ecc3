#pragma once
// TPageControl: a tab control that asks before it changes tabs, so that the
// main window can refuse a change while a result is being produced.
#include <QTabWidget>
#include <functional>

namespace plumvex::gui {

// Tab control whose user-made tab changes pass through `Changing` first;
// returning false keeps the current tab.
class TPageControl : public QTabWidget {
  Q_OBJECT
 public:
  explicit TPageControl(QWidget* parent = nullptr);
  std::function<bool()> Changing;
};

}  // namespace plumvex::gui
