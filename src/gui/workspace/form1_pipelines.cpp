// TForm1: the create commands and the window side of the format pipelines: the
// busy gate, the status text, the progress bar and the result view.
#include "gui/mainwindow/status_bar.h"
#include "gui/palettes/palette_base.h"
#include "gui/platform/image_view.h"
#include "gui/platform/screen_cursor.h"
#include "gui/workspace/form1.h"
#include "gui/workspace/quality_meter.h"
#include "core/platform/pixel_memory.h"
#include "core/pipelines/workspace_engines.h"

namespace plumvex::gui {

void TForm1::CreateCommand(TResultSlot slot) {
  if (FBusy) return;
  SetScreenCursor(TScreenCursor::crHourGlass);
  ProcessPendingEvents();
  ApplyPipeline(slot);
  SetScreenCursor(TScreenCursor::crDefault);
  ProcessPendingEvents();
}

void TForm1::ApplyPipeline(TResultSlot slot) {
  if (!FLoaded) return;
  FBusy = true;
  // The figures belong to the result being replaced.
  const std::size_t index = FormatIndex(slot);
  figures_[index] = {};
  const std::uint64_t ticket = ++resultTickets_[index];
  SetStatusText(3, QString::fromUtf8(FormatOf(slot).CreateText));
  SetStatusText(4, QString());
  SetStatusText(5, QString());
  // The result being replaced stays in view until the new one can be shown:
  // a user moving a quality slider compares against it meanwhile.
  ProcessPendingEvents();

  const TStageProgress progress = [this](int stage, int stages, int percent) {
    Progress(stage, stages, percent);
  };
  TPipelineTarget target(TempFile(slot));
  // Nothing in the window looks at the work image after a run; letting it go
  // keeps one picture fewer beside the results.
  target.KeepWorkImage = false;
  TPipelineResult result = engines_->Run(slot, *FPicture, PipelineSettings(slot), target, progress);

  if (result.TransparentColor) StoreTransparentColor(*result.TransparentColor);
  TImageEnView* view = ResultView(slot);
  const std::shared_ptr<const TBitmap> shown =
      result.Created ? ShownResult(result) : nullptr;
  // A result that cannot be shown counts as not created, so that what the view
  // shows and what save and copy act on never differ.
  Created(slot) = result.Created && shown;
  if (Created(slot)) {
    figures_[index] = TResultFigures::Of(result);
    // The SSIM panel's figure is measured beside the next creation.
    qualityMeter_->Measure(int(index), ticket, FPicture, shown);
    // The palette shows what a size limit chose, without scheduling anything.
    if (result.Target && Palette(slot)) Palette(slot)->ShowChosenSettings(result.Target->Chosen);
    view->SetPicture(shown);
    view->SetBackground(palette().color(QPalette::Button));
  } else {
    view->Blank();
  }
  // The window keeps every result it shows; what the pipeline freed must not
  // stay resident beside them.
  ReleaseIdleMemory();
  FBusy = false;
  PageControl1Change();
  ProcessPendingEvents();
  emit PipelineFinished(int(index), Created(slot));
}

std::shared_ptr<const TBitmap> TForm1::ShownResult(TPipelineResult& result) const {
  // A lossless result is the loaded picture itself: the view shows the
  // picture's own pixels instead of keeping a second copy of them.
  if (result.ReadBackIsPicture) return FPicture;
  TBitmap readBack = std::move(result.ReadBack);
  if (readBack.Empty()) return nullptr;
  if (readBack == *FPicture) return FPicture;
  return std::make_shared<const TBitmap>(std::move(readBack));
}

void TForm1::TakeQualityFigures(int slot, std::uint64_t ticket,
                                const std::optional<TQualityFigures>& figures) {
  const std::size_t index = std::size_t(slot);
  if (index >= resultTickets_.size() || resultTickets_[index] != ticket) return;
  figures_[index].Quality = figures;
  // While a creation runs, the status bar is its; the figure shows when the
  // tab's report is written again.
  const TResultSlot resultSlot = kResultSlots[index];
  if (!FBusy && Created(resultSlot) && ActiveSlot() == resultSlot)
    SBar1->SetPanelText(4, QString::fromStdString(QualityPanelText(figures_[index])));
  emit QualityMeasured(slot);
}

bool TForm1::MeasuringQuality() const { return qualityMeter_->Busy(); }

void TForm1::ReplacePicture(TBitmap picture) {
  qualityMeter_->Stop();
  FPicture = std::make_shared<const TBitmap>(std::move(picture));
  ImageEnView1->SetPicture(FPicture);
}

}  // namespace plumvex::gui
