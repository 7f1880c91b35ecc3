/*
 * Builds the main window's compare and step-zoom actions, puts them in the View and Zoom menus,
 * and passes the chosen comparison to every result view. The constructor creates four actions
 * parented to the form and connects them. Turning on either compare action turns the other off,
 * and then every view is updated. Each PipelineFinished updates the views again, so a new result
 * gets the loaded original to compare with. Zoom steps go through the form's view synchroniser,
 * which decides whether a view may lead.
 */
#include "gui/mainwindow/view_commands.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include "gui/mainwindow/view_sync.h"
#include "gui/platform/image_view.h"
#include "gui/workspace/form1.h"
#include "gui/platform/core_text.h"

namespace plumvex::gui {

// Parenting to the form ties this object's lifetime to the form, which also owns the actions.
TViewCommands::TViewCommands(TForm1& form) : QObject(&form), form_(form) {
  auto make = [this](const char* name, const QString& caption, const QList<QKeySequence>& keys) {
    auto* action = new QAction(caption, &form_);
    action->setObjectName(name);
    action->setShortcuts(keys);
    form_.addAction(action);  // the shortcuts work with the menus closed
    return action;
  };
  Compare1 = make("Compare1", UiText("Menu", "&Compare with original"), {QKeySequence("Ctrl+K")});
  Difference1 = make("Difference1", UiText("Menu", "Show &difference"), {QKeySequence("Ctrl+D")});
  Compare1->setCheckable(true);
  Difference1->setCheckable(true);
  // Ctrl+= is accepted as well, so the key that carries plus can be pressed without Shift.
  Zoomin1 = make("Zoomin1", UiText("Menu", "Zoom &in"),
                 {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  Zoomout1 = make("Zoomout1", UiText("Menu", "Zoom &out"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
  // The two views of a comparison exclude each other; both off is the plain result.
  connect(Compare1, &QAction::toggled, this, [this](bool on) {
    // Unchecking the other action runs its own toggled(false) handler first, which applies the
    // final mode already; the call after it applies the same mode again.
    if (on) Difference1->setChecked(false);
    ApplyToViews();
  });
  connect(Difference1, &QAction::toggled, this, [this](bool on) {
    if (on) Compare1->setChecked(false);
    ApplyToViews();
  });
  connect(Zoomin1, &QAction::triggered, this, [this] { ZoomStep(1); });
  connect(Zoomout1, &QAction::triggered, this, [this] { ZoomStep(-1); });
  connect(&form_, &TForm1::PipelineFinished, this, [this] { ApplyToViews(); });
}

void TViewCommands::AttachMenus(QMenu* viewMenu, QMenu* zoomMenu) {
  if (viewMenu) {
    viewMenu->addSeparator();
    viewMenu->addActions({Compare1, Difference1});
  }
  if (zoomMenu) {
    zoomMenu->addSeparator();
    zoomMenu->addActions({Zoomin1, Zoomout1});
  }
}

// Split wins if both were checked, though the toggle handlers keep at most one on.
TCompareMode TViewCommands::Mode() const {
  if (Compare1->isChecked()) return TCompareMode::Split;
  if (Difference1->isChecked()) return TCompareMode::Difference;
  return TCompareMode::Off;
}

void TViewCommands::ApplyToViews() {
  const TCompareMode mode = Mode();
  // With nothing loaded, the views get an empty image.
  const QImage original = form_.FLoaded ? form_.ImageEnView1->StoredPicture() : QImage();
  for (TOutputFormat slot : kOutputFormats) {
    TImageEnView* view = form_.ResultView(slot);
    view->SetComparison(mode == TCompareMode::Off ? QImage() : original);
    view->SetCompareMode(mode);
  }
}

// Each pass checks whether the zoom actually changed, because the synchroniser ignores a view that
// does not lead and leaves a capped zoom as it is; the next candidate is then tried.
void TViewCommands::ZoomStep(int steps) {
  // The view under the pointer leads when it may (the synchroniser decides);
  // otherwise the active result view, else "Original", about its centre.
  TImageEnView* candidates[] = {form_.ResultView(form_.ActiveSlot()), form_.ImageEnView1};
  for (TImageEnView* view : candidates) {
    const QPoint at = view->viewport()->mapFromGlobal(QCursor::pos());
    if (view->isVisible() && view->viewport()->rect().contains(at)) {
      const double before = view->Zoom();
      form_.Views->ZoomBy(view, steps, at);
      if (view->Zoom() != before) return;
    }
  }
  // When the pointer is over neither view, or neither accepted, zoom about each candidate's
  // viewport centre in the same order.
  for (TImageEnView* view : candidates) {
    const double before = view->Zoom();
    form_.Views->ZoomBy(view, steps, QPointF(view->viewport()->width() / 2.0, view->viewport()->height() / 2.0));
    if (view->Zoom() != before) return;
  }
}

}  // namespace plumvex::gui
