#include "gui/mainwindow/view_sync.h"

#include <QAction>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <cmath>

#include "gui/mainwindow/command_table.h"
#include "gui/mainwindow/status_bar.h"
#include "gui/mainwindow/zoom_math.h"
#include "gui/platform/image_view.h"
#include "gui/platform/screen_cursor.h"
#include "gui/workspace/form1.h"

namespace plumvex::gui {
namespace {
constexpr int kPresets[] = {25, 50, 75, 100, 200, 300};
constexpr int kFullImageItem = 6;
constexpr int kUserDefinedItem = 7;

QString PercentText(int zoom) { return QString::number(zoom) + "%"; }
}  // namespace

TViewSynchroniser::TViewSynchroniser(TForm1& form) : form_(form) {}

void TViewSynchroniser::Attach() {
  connect(form_.ImageEnView1, &TImageEnView::ViewChange, this, [this] { ImageEnView1ViewChange(); });
  for (TResultSlot slot : kResultSlots) {
    connect(form_.ResultView(slot), &TImageEnView::ViewChange, this, [this, slot] { ResultViewChange(int(slot)); });
  }
  for (TImageEnView* view : {form_.ImageEnView1, form_.ImageEnView2, form_.ImageEnView3,
                             form_.ImageEnView4, form_.ImageEnView5}) {
    connect(view, &TImageEnView::MouseMoved, this,
            [this, view](Qt::MouseButtons b) { MouseMoved(view, b); });
    connect(view, &TImageEnView::MouseReleased, this, [] {
      SetScreenCursor(TScreenCursor::crDefault);
      ProcessPendingEvents();
    });
  }
  connect(form_.TrackBar1, &QSlider::valueChanged, this, [this] { TrackBar1Change(); });
}

void TViewSynchroniser::CheckOnly(int item) {
  auto& items = form_.Commands->ZoomItems;
  for (int i = 0; i < int(items.size()); ++i) items[i]->setChecked(i == item);
}

void TViewSynchroniser::Preset(int zoom) {
  if (form_.FBusy) return;
  for (TImageEnView* view : {form_.ImageEnView1, form_.ImageEnView2, form_.ImageEnView3,
                             form_.ImageEnView4, form_.ImageEnView5}) {
    view->SetZoom(zoom);
  }
  for (int i = 0; i < 6; ++i) {
    if (kPresets[i] == zoom) CheckOnly(i);
  }
}

void TViewSynchroniser::Fullimage1Click() {
  if (form_.FBusy) return;
  const double zoom = FullImageZoom(form_.ImageEnView1->viewport()->width(),
                                    form_.ImageEnView1->viewport()->height(),
                                    form_.ImageEnView1->Picture().width(),
                                    form_.ImageEnView1->Picture().height());
  // The check goes on first so that the views' change handlers leave it there.
  CheckOnly(kFullImageItem);
  for (TImageEnView* view : {form_.ImageEnView1, form_.ImageEnView2, form_.ImageEnView3,
                             form_.ImageEnView4, form_.ImageEnView5}) {
    view->SetZoom(zoom);
  }
  CheckOnly(kFullImageItem);
}

void TViewSynchroniser::SetZoom(int z) {
  for (int i = 0; i < 6; ++i) {
    if (kPresets[i] == z) {
      Preset(z);
      return;
    }
  }
  CheckOnly(kUserDefinedItem);
}

void TViewSynchroniser::MoveSliderQuietly(int position) {
  const QSignalBlocker blocker(form_.TrackBar1);
  form_.TrackBar1->setValue(position);
}

void TViewSynchroniser::TrackBar1Change() {
  if (!form_.FLoaded) return;
  const int p = SnapSliderPosition(form_.TrackBar1->value());
  if (p != form_.TrackBar1->value()) MoveSliderQuietly(p);
  form_.ImageEnView1->SetZoom(ZoomOfPosition(p));
  form_.Label15->setText(PercentText(RoundHalfEven(form_.ImageEnView1->Zoom())));
}

TImageEnView* TViewSynchroniser::ActiveResultViewIfCreated() const {
  const TResultSlot slot = form_.ActiveSlot();
  return form_.Created(slot) ? form_.ResultView(slot) : nullptr;
}

void TViewSynchroniser::AlignView(TImageEnView* view) {
  form_.FSyncViews = false;
  view->SetZoom(form_.FZoom);
  view->SetViewXY(form_.FViewX, form_.FViewY);
  form_.FSyncViews = true;
}

void TViewSynchroniser::ImageEnView1ViewChange() {
  TImageEnView* view = form_.ImageEnView1;
  if (view->Zoom() > kMaxZoom) view->SetZoom(kMaxZoom);  // re-enters with the capped zoom
  if (!form_.FLoaded) return;
  const int zoom = RoundHalfEven(view->Zoom());
  form_.SetStatusText(3, "Zoom: " + PercentText(zoom));
  form_.Label15->setText(PercentText(zoom));
  if (!form_.Commands->Fullimage1->isChecked()) SetZoom(zoom);
  if (form_.FSyncViews) {
    form_.FSyncViews = false;
    form_.FViewX = view->ViewX();
    form_.FViewY = view->ViewY();
    form_.FZoom = zoom;
    MoveSliderQuietly(PositionOfZoom(form_.FZoom));
    if (TImageEnView* result = ActiveResultViewIfCreated()) {
      result->SetZoom(form_.FZoom);
      result->SetViewXY(form_.FViewX, form_.FViewY);
    }
    form_.FSyncViews = true;
  }
}

void TViewSynchroniser::ResultViewChange(int slot) {
  TImageEnView* view = form_.ResultView(TResultSlot(slot));
  if (view->Zoom() > kMaxZoom) view->SetZoom(kMaxZoom);
  if (form_.ActiveSlot() != TResultSlot(slot) || !form_.FLoaded) return;
  const int zoom = RoundHalfEven(view->Zoom());
  form_.SetStatusText(3, "Zoom: " + PercentText(zoom));
  if (!form_.Commands->Fullimage1->isChecked()) SetZoom(zoom);
  // A blank result view (slot not created) has no position worth copying: it
  // must not drag the "Original" view to its rounded zoom.
  if (form_.FSyncViews && form_.Created(TResultSlot(slot))) {
    form_.FSyncViews = false;
    form_.FViewX = view->ViewX();
    form_.FViewY = view->ViewY();
    form_.FZoom = zoom;
    MoveSliderQuietly(PositionOfZoom(form_.FZoom));
    form_.ImageEnView1->SetZoom(form_.FZoom);
    form_.ImageEnView1->SetViewXY(form_.FViewX, form_.FViewY);
    form_.FSyncViews = true;
  }
}

bool TViewSynchroniser::ViewHasPicture(TImageEnView* view) const {
  if (view == form_.ImageEnView1) return form_.FLoaded;
  for (TResultSlot slot : kResultSlots) {
    if (form_.ResultView(slot) == view) return form_.Created(slot);
  }
  return false;
}

void TViewSynchroniser::MouseMoved(TImageEnView* view, Qt::MouseButtons buttons) {
  const TScreenCursor wanted = (buttons & Qt::LeftButton) && ViewHasPicture(view)
                                   ? TScreenCursor::crDrag
                                   : TScreenCursor::crDefault;
  if (wanted == ScreenCursor()) return;
  SetScreenCursor(wanted);
  ProcessPendingEvents();
}

}  // namespace plumvex::gui
