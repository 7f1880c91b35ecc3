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
    if (index >= 0 && index != currentIndex() && !owner_->ChangeAllowed()) return;
    QTabBar::mousePressEvent(event);
  }
  // A refused key or wheel turn is ignored, so that it goes on to the window.
  void keyPressEvent(QKeyEvent* event) override {
    if (!owner_->ChangeAllowed()) return event->ignore();
    QTabBar::keyPressEvent(event);
  }
  void wheelEvent(QWheelEvent* event) override {
    if (!owner_->ChangeAllowed()) return event->ignore();
    QTabBar::wheelEvent(event);
  }

 private:
  TPageControl* owner_;
};

bool IsTabCycleKey(const QKeyEvent* event) {
  return (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
         (event->modifiers() & Qt::ControlModifier);
}

}  // namespace

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent) {
  setTabBar(new TGuardedTabBar(this));
  setDocumentMode(false);
}

bool TPageControl::SelectTab(int index) {
  if (!ChangeAllowed()) return false;
  setCurrentIndex(index);
  return true;
}

void TPageControl::keyPressEvent(QKeyEvent* event) {
  // A refused Ctrl+Tab is consumed here: the change it asks for is refused,
  // and no other widget should act on it instead.
  if (IsTabCycleKey(event) && count() > 1 && !ChangeAllowed()) return event->accept();
  QTabWidget::keyPressEvent(event);
}

}  // namespace plumvex::gui
