#include "gui/mainwindow/view_sync.h"

#include <QAction>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "gui/mainwindow/zoom_math.h"
#include "gui/platform/image_view.h"
#include "gui/platform/screen_cursor.h"
#include "gui/workspace/form1.h"  // ProcessPendingEvents
#include "gui/platform/core_text.h"

namespace plumvex::gui {
namespace {
constexpr int kPresets[] = {25, 50, 75, 100, 200, 300};
constexpr int kUserDefinedItem = 7;

QString PercentText(int zoom) { return QString::number(zoom) + "%"; }
}  // namespace

TViewSynchroniser::TViewSynchroniser(TViewSet views, TViewSyncContext context)
    : views_(views), context_(std::move(context)) {}

std::array<TImageEnView*, kOutputFormats.size() + 1> TViewSynchroniser::AllViews() const {
  std::array<TImageEnView*, kOutputFormats.size() + 1> all{views_.Original};
  std::copy(views_.Results.begin(), views_.Results.end(), all.begin() + 1);
  return all;
}

void TViewSynchroniser::Attach(TZoomControls controls) {
  controls_ = controls;
  connect(views_.Original, &TImageEnView::ViewChange, this, [this] { ImageEnView1ViewChange(); });
  for (int slot = 0; slot < int(views_.Results.size()); ++slot) {
    connect(views_.Results[slot], &TImageEnView::ViewChange, this, [this, slot] { ResultViewChange(slot); });
  }
  for (TImageEnView* view : AllViews()) {
    connect(view, &TImageEnView::WheelZoom, this,
            [this, view](int steps, QPointF at) { ZoomBy(view, steps, at); });
    connect(view, &TImageEnView::MouseMoved, this,
            [this, view](Qt::MouseButtons b) { MouseMoved(view, b); });
    connect(view, &TImageEnView::MouseReleased, this, [] {
      SetScreenCursor(TScreenCursor::crDefault);
      ProcessPendingEvents();
    });
  }
  connect(controls_.TrackBar1, &QSlider::valueChanged, this, [this] { TrackBar1Change(); });
}

void TViewSynchroniser::CheckOnly(int item) {
  zoomMark_ = item;
  ShowZoomMark();
}

void TViewSynchroniser::ShowZoomMark() {
  // The items form an exclusive group: marking one unmarks the others.
  controls_.ZoomItems[zoomMark_]->setChecked(true);
}

void TViewSynchroniser::Preset(int zoom) {
  if (context_.Busy()) return;
  for (TImageEnView* view : AllViews()) view->SetZoom(zoom);
  for (int i = 0; i < 6; ++i) {
    if (kPresets[i] == zoom) CheckOnly(i);
  }
}

void TViewSynchroniser::Fullimage1Click() {
  if (context_.Busy()) return;
  // The whole view, scroll bars included: the viewport shrinks while bars are
  // shown, and the fit must not depend on whether they happen to be.
  // In device pixels, since 100 % is one picture pixel per device pixel.
  const TImageEnView* original = views_.Original;
  const double ratio = original->devicePixelRatioF();
  const double zoom = FullImageZoom(int(original->width() * ratio), int(original->height() * ratio),
                                    original->PictureSize().width(), original->PictureSize().height());
  // The check goes on first so that the views' change handlers leave it there.
  CheckOnly(kFullImageItem);
  for (TImageEnView* view : AllViews()) view->SetZoom(zoom);
  CheckOnly(kFullImageItem);
}

int TViewSynchroniser::SteppedZoom(double zoom, int steps) {
  double z = zoom;
  for (int i = 0; i < std::abs(steps); ++i) {
    const double next = steps > 0 ? std::round(z * 1.25) : std::round(z / 1.25);
    // At small zooms a quarter rounds away: one percent is the least step.
    z = steps > 0 ? std::max(next, std::floor(z) + 1) : std::min(next, std::ceil(z) - 1);
  }
  return std::clamp(int(z), 1, int(kMaxZoom));
}

void TViewSynchroniser::ZoomBy(TImageEnView* view, int steps, QPointF at) {
  if (context_.Busy() || !context_.Loaded() || steps == 0) return;
  // Only a view that leads: "Original", or the active result view.
  if (view != views_.Original && view != ActiveResultViewIfCreated()) return;
  // A zoom the user steered leaves "&Full image": the view-change handler
  // then marks the preset or "User defined..." it reaches, and a resize no
  // longer re-fits.
  if (FullImageChecked()) CheckOnly(kUserDefinedItem);
  view->SetZoomAbout(SteppedZoom(view->Zoom(), steps), at);
}

void TViewSynchroniser::UserDefinedZoom(double zoom) { RestoreZoom(zoom, kUserDefinedItem); }

void TViewSynchroniser::RestoreZoom(double zoom, int zoomMark) {
  // As with "&Full image": the mark goes on first so that the views' change
  // handlers (which mark a preset they meet) leave it, and again afterwards.
  CheckOnly(std::clamp(zoomMark, 0, int(controls_.ZoomItems.size()) - 1));
  for (TImageEnView* view : AllViews()) view->SetZoom(zoom);
  CheckOnly(std::clamp(zoomMark, 0, int(controls_.ZoomItems.size()) - 1));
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
  const QSignalBlocker blocker(controls_.TrackBar1);
  controls_.TrackBar1->setValue(position);
}

void TViewSynchroniser::TrackBar1Change() {
  if (!context_.Loaded()) return;
  const int p = SnapSliderPosition(controls_.TrackBar1->value());
  if (p != controls_.TrackBar1->value()) MoveSliderQuietly(p);
  views_.Original->SetZoom(ZoomOfPosition(p));
  controls_.Label15->setText(PercentText(RoundHalfEven(views_.Original->Zoom())));
}

TImageEnView* TViewSynchroniser::ActiveResultViewIfCreated() const {
  const int slot = context_.ActiveSlot();
  return context_.Created(slot) ? views_.Results[slot] : nullptr;
}

void TViewSynchroniser::AlignView(TImageEnView* view) {
  FSyncViews = false;
  view->SetZoom(followZoom_);
  view->SetViewXY(FViewX, FViewY);
  FSyncViews = true;
}

void TViewSynchroniser::TakeOriginalPosition() {
  FSyncViews = false;
  FViewX = views_.Original->ViewX();
  FViewY = views_.Original->ViewY();
  FSyncViews = true;
}

void TViewSynchroniser::ImageEnView1ViewChange() {
  TImageEnView* view = views_.Original;
  if (view->Zoom() > kMaxZoom) view->SetZoom(kMaxZoom);  // re-enters with the capped zoom
  if (!context_.Loaded()) return;
  const int zoom = RoundHalfEven(view->Zoom());
  context_.ShowZoomText(UiText("MainWindow", "Zoom: %1").arg(PercentText(zoom)));
  controls_.Label15->setText(PercentText(zoom));
  if (!FullImageChecked()) SetZoom(zoom);
  if (FSyncViews) {
    FSyncViews = false;
    FViewX = view->ViewX();
    FViewY = view->ViewY();
    FZoom = zoom;
    followZoom_ = FollowZoom(view->Zoom());
    MoveSliderQuietly(PositionOfZoom(FZoom));
    if (TImageEnView* result = ActiveResultViewIfCreated()) {
      result->SetZoom(followZoom_);
      result->SetViewXY(FViewX, FViewY);
    }
    FSyncViews = true;
  }
}

void TViewSynchroniser::ResultViewChange(int slot) {
  TImageEnView* view = views_.Results[slot];
  if (view->Zoom() > kMaxZoom) view->SetZoom(kMaxZoom);
  if (context_.ActiveSlot() != slot || !context_.Loaded()) return;
  const int zoom = RoundHalfEven(view->Zoom());
  context_.ShowZoomText(UiText("MainWindow", "Zoom: %1").arg(PercentText(zoom)));
  if (!FullImageChecked()) SetZoom(zoom);
  // A blank result view (slot not created) has no position worth copying: it
  // must not drag the "Original" view to its rounded zoom.
  if (FSyncViews && context_.Created(slot)) {
    FSyncViews = false;
    FViewX = view->ViewX();
    FViewY = view->ViewY();
    FZoom = zoom;
    followZoom_ = FollowZoom(view->Zoom());
    MoveSliderQuietly(PositionOfZoom(FZoom));
    views_.Original->SetZoom(followZoom_);
    views_.Original->SetViewXY(FViewX, FViewY);
    FSyncViews = true;
  }
}

double TViewSynchroniser::FollowZoom(double exact) const {
  // The fitted zoom of "&Full image" is kept whole: rounded up to a whole
  // percent it no longer fits and leaves scroll bars of a few pixels.
  return FullImageChecked() ? exact : double(FZoom);
}

bool TViewSynchroniser::ViewHasPicture(TImageEnView* view) const {
  if (view == views_.Original) return context_.Loaded();
  for (int slot = 0; slot < int(views_.Results.size()); ++slot) {
    if (views_.Results[slot] == view) return context_.Created(slot);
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
