// What the quality figure costs a user of the window: how long the fastest
// result (TIF, default settings) takes to be created and shown, and how much
// later its SSIM figure reaches the status bar, measured on the window's
// thread and on the measurer's. The measurement runs beside the window's
// work, so the creation time should be that of the result alone.
//
// Usage: window_figure_timing PHOTO [--runs N]   (QT_QPA_PLATFORM=offscreen works)
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "gui/workspace/form1.h"
#include "window_bench_support.h"

namespace {

using plumvex::TOutputFormat;
using plumvex::gui::TForm1;

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QStringList args = QApplication::arguments().mid(1);
  const int runs = plumvex::bench::TakeRuns(args, 5);
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: window_figure_timing PHOTO [--runs N]\n");
    return 2;
  }
  QTemporaryDir scratch;
  if (!scratch.isValid()) return 1;
  const std::filesystem::path folder = scratch.path().toStdString();
  TForm1 form(plumvex::bench::ScratchProgramFiles(folder));
  form.show();
  plumvex::bench::Settle(300);
  form.FSettings.Create_JPG = form.FSettings.Create_GIF = form.FSettings.Create_PNG = false;
  form.FSettings.Create_WEBP = form.FSettings.Create_AVIF = false;
  form.FSettings.Create_TIF = true;
  const QString photo = args.first();
  form.ChooseOpenFile = [photo] { return photo; };
  form.Open1Click();
  while (form.Creating()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  if (!form.Created(TOutputFormat::TIF)) {
    std::fprintf(stderr, "window_figure_timing: cannot open %s\n", qPrintable(photo));
    return 1;
  }
  form.SelectResultTab(TOutputFormat::TIF);

  double bestWall = 1e9, bestCpu = 1e9, bestFigure = 1e9;
  for (int run = 0; run < runs; ++run) {
    while (form.MeasuringQuality()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QElapsedTimer clock;
    qint64 figureAt = -1;
    const auto connection = QObject::connect(&form, &TForm1::QualityMeasured, [&](int) {
      figureAt = clock.nsecsElapsed();
    });
    const double cpu = ThreadCpuSeconds();
    clock.start();
    form.CreateCommand(TOutputFormat::TIF);
    // Made on a worker thread: the window's thread only waits for it to land
    // (its CPU time below is the window's part alone).
    while (form.Creating()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double wall = clock.nsecsElapsed() / 1e9;
    bestCpu = std::min(bestCpu, ThreadCpuSeconds() - cpu);
    bestWall = std::min(bestWall, wall);
    while (figureAt < 0 && clock.elapsed() < 10000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QObject::disconnect(connection);
    if (figureAt >= 0) bestFigure = std::min(bestFigure, figureAt / 1e9 - wall);
  }
  std::printf("%-44s %8.1f ms\n", "TIF result created and shown (wall)", bestWall * 1e3);
  std::printf("%-44s %8.1f ms\n", "  of it processor time on the window's thread", bestCpu * 1e3);
  std::printf("%-44s %8.1f ms\n", "SSIM figure shown after the result", bestFigure * 1e3);
  return 0;
}
