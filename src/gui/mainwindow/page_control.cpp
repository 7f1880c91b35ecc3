#include "gui/mainwindow/page_control.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QWheelEvent>

namespace plumvex::gui {
namespace {

// The tab bar that consults the page control before every change the user makes.
class TGuardedTabBar : public QTabBar {
 public:
  explicit TGuardedTabBar(TPageControl* owner) : QTabBar(owner), owner_(owner) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    const int index = tabAt(event->position().toPoint());
    if (index >= 0 && index != currentIndex() && !Allowed()) return;
    QTabBar::mousePressEvent(event);
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (!Allowed()) return;
    QTabBar::keyPressEvent(event);
  }
  void wheelEvent(QWheelEvent* event) override {
    if (!Allowed()) return;
    QTabBar::wheelEvent(event);
  }

 private:
  bool Allowed() const { return !owner_->Changing || owner_->Changing(); }
  TPageControl* owner_;
};

}  // namespace

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent) {
  setTabBar(new TGuardedTabBar(this));
  setDocumentMode(false);
}

}  // namespace plumvex::gui
