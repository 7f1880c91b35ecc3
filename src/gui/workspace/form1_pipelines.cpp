// TForm1: the create commands and the window side of the format pipelines:
// starting creations on the runner's workers, Stop, and showing what landed.
#include "gui/mainwindow/status_bar.h"
#include "gui/palettes/palette_base.h"
#include "gui/platform/image_view.h"
#include "gui/mainwindow/edit_commands.h"
#include "gui/platform/screen_cursor.h"
#include <QPushButton>
#include <system_error>

#include "gui/workspace/creation_runner.h"
#include "gui/workspace/form1.h"
#include "gui/workspace/format_rows.h"
#include "gui/workspace/quality_meter.h"
#include "core/platform/pixel_memory.h"
#include "gui/platform/core_text.h"

namespace plumvex::gui {

void TForm1::CreateCommand(TOutputFormat slot) {
  if (FBusy) return;
  ApplyPipeline(slot);
  if (AfterStartingCreations) AfterStartingCreations();
}

void TForm1::ApplyPipeline(TOutputFormat slot, std::uint64_t pass) {
  if (!FLoaded) return;
  const std::size_t index = FormatIndex(slot);
  // A newer creation of the slot supersedes the running one.
  runner_->Abandon(int(index));
  // The figures belong to the result being replaced, which stays in view
  // until the new one can be shown: a user moving a quality slider compares
  // against it meanwhile.
  figures_[index] = {};
  const std::uint64_t ticket = ++resultTickets_[index];
  const std::filesystem::path jobFile = JobFile(TempFile(slot), ++jobNumbers_);

  TCreationJob job;
  job.Slot = int(index);
  job.ExpectedWork = RowOf(slot).SecondsPerMegapixel * FPicture->Width() * double(FPicture->Height()) / 1e6;
  job.Pass = pass ? pass : ++passes_;
  // The creation works on its own copies: the picture it was started for
  // and the settings of that moment.
  job.Run = [run = RunPipeline, slot, picture = FPicture, settings = PipelineSettings(slot), jobFile,
             jpeg = UneditedJpeg()](const TPipelineProgress& progress, int encoderThreads) {
    TPipelineTarget target(jobFile);
    target.UneditedJpeg = jpeg;
    // Nothing in the window looks at the work image after a run; letting it
    // go keeps one picture fewer beside the results.
    target.KeepWorkImage = false;
    target.EncoderThreads = encoderThreads;
    return run(slot, *picture, settings, target, progress);
  };
  job.Land = [this, slot, ticket, jobFile](TPipelineResult result) {
    LandCreation(slot, ticket, jobFile, std::move(result));
  };
  job.Dropped = [jobFile] {
    std::error_code ignored;
    std::filesystem::remove(jobFile, ignored);
  };
  runner_->Start(std::move(job));
  ShowStopButton();
}

void TForm1::LandCreation(TOutputFormat slot, std::uint64_t ticket,
                          const std::filesystem::path& jobFile, TPipelineResult result) {
  const std::size_t index = FormatIndex(slot);
  std::error_code ec;
  if (result.Created) {
    // Moved into place only now: a creation abandoned meanwhile never gets here.
    std::filesystem::rename(jobFile, TempFile(slot), ec);
    if (ec) {
      result.Created = false;
      result.Error = UiText("MainWindow", "Cannot write %1: %2")
                         .arg(QString::fromStdString(TempFile(slot).string()), QString::fromStdString(ec.message()))
                         .toStdString();
    }
  }
  std::filesystem::remove(jobFile, ec);  // what a failed run left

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
  PageControl1Change();
  ProcessPendingEvents();
  emit PipelineFinished(int(index), Created(slot));
}

bool TForm1::Creating() const { return runner_ && runner_->Busy(); }

void TForm1::AbandonCreations() {
  for (int index : runner_->AbandonAll()) ++resultTickets_[std::size_t(index)];
  ShowStopButton();
}

void TForm1::StopCreation() {
  if (!Creating()) return;
  for (int index : runner_->AbandonAll()) {
    const TOutputFormat slot = kOutputFormats[std::size_t(index)];
    ++resultTickets_[std::size_t(index)];
    Created(slot) = false;
    figures_[std::size_t(index)] = {};
    ResultView(slot)->Blank();
  }
  ShowStopButton();
  // The caption and bar of the stopped creation give way to the picture's report.
  if (FLoaded) ReportPicture();
  PageControl1Change();
}

void TForm1::LetCreationsGo() {
  runner_->LetGo();
  ShowStopButton();
}

void TForm1::ShowStopButton() {
  if (StopButton) StopButton->setVisible(Creating());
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
  const TOutputFormat resultSlot = kOutputFormats[index];
  if (!FBusy && !Creating() && Created(resultSlot) && ActiveSlot() == resultSlot)
    SBar1->SetPanelText(spQuality, QualityPanel(figures_[index]));
  emit QualityMeasured(slot);
}

bool TForm1::MeasuringQuality() const { return qualityMeter_->Busy(); }

void TForm1::ReplacePicture(TBitmap picture) {
  // What runs for the previous picture must not land beside the new one.
  AbandonCreations();
  qualityMeter_->Stop();
  FPicture = std::make_shared<const TBitmap>(std::move(picture));
  ImageEnView1->SetPicture(FPicture);
  ImageEnView1->SetBackground(palette().color(QPalette::Button));
  FLoaded = true;
  Edits->UpdateUndo1();
}

}  // namespace plumvex::gui
