// How long a user waits for the results after opening a photo in the real
// window, against plumvex-cli making the same files with one job.
//
// The window runs on whatever display Qt is given (an X server, or
// QT_QPA_PLATFORM=offscreen), with the four classic "Automatically create"
// boxes checked (with --six also WEBP and AVIF, with --all every type) and the
// others unchecked, and the default settings, as a fresh install has them;
// plumvex-cli runs with the same default settings and types. Each photo is opened RUNS times, each time alternating with one
// command-line run, and the best time of each side is reported, so a busy
// machine hurts both alike.
//
// Reported per photo: wall seconds from the open command to the last result
// shown, the command line's wall seconds, their ratio; seconds to the first
// result (JPG) shown against plumvex-cli writing the JPG alone (when the
// command line would have written it); CPU seconds; and the longest stretch
// the window's event loop went without a turn meanwhile (what a user feels as
// the window not answering). Last, the window process's peak resident set.
//
// Usage: window_open_timing PLUMVEX_CLI PHOTO... [--runs N] [--six | --all]
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/pipelines/output_formats.h"
#include "gui/workspace/form1.h"
#include "window_bench_support.h"

namespace {

using plumvex::gui::TForm1;

// CPU seconds (user and system) used so far by this process or by its ended children.
double CpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct TWindowRun {
  double Seconds = 0;      // open command to the last result shown
  double FirstSeconds = 0; // open command to the first result shown
  double CpuSeconds = 0;   // CPU time of the window process meanwhile
  double LongestGap = 0;   // longest time between two turns of the event loop
  bool AllCreated = false;
};

// One open of `photo` through the window's open command.
TWindowRun OpenInWindow(TForm1& form, const QString& photo) {
  TWindowRun run;
  for (plumvex::TOutputFormat format : plumvex::kOutputFormats) {
    std::error_code ignored;
    std::filesystem::remove(form.TempFile(format), ignored);
  }
  // A 1 ms timer fires at every turn of the event loop that finds it due; the
  // longest interval between two firings is the longest the window was deaf.
  QElapsedTimer clock;
  qint64 lastTurn = 0;
  qint64 longest = 0;
  QTimer heartbeat;
  heartbeat.setInterval(1);
  QObject::connect(&heartbeat, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    longest = std::max(longest, now - lastTurn);
    lastTurn = now;
  });
  qint64 firstDone = -1, lastDone = -1;
  const auto connection = QObject::connect(&form, &TForm1::PipelineFinished, [&](int, bool) {
    lastDone = clock.nsecsElapsed();
    if (firstDone < 0) firstDone = lastDone;
  });
  form.ChooseOpenFile = [photo] { return photo; };
  const double cpuBefore = CpuSeconds(RUSAGE_SELF);
  clock.start();
  heartbeat.start();
  form.Open1Click();
  // The file is read and the results are made on worker threads; the event
  // loop runs meanwhile.
  while (form.Opening() || form.Creating()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  heartbeat.stop();
  run.CpuSeconds = CpuSeconds(RUSAGE_SELF) - cpuBefore;
  QObject::disconnect(connection);
  // The stretch from the last turn to the end counts as well.
  longest = std::max(longest, clock.nsecsElapsed() - lastTurn);
  run.Seconds = (lastDone >= 0 ? lastDone : clock.nsecsElapsed()) / 1e9;
  run.FirstSeconds = (firstDone >= 0 ? firstDone : clock.nsecsElapsed()) / 1e9;
  run.LongestGap = longest / 1e9;
  run.AllCreated = true;
  for (plumvex::TOutputFormat format : plumvex::kOutputFormats)
    if (form.AutoCreate(format)) run.AllCreated = run.AllCreated && form.Created(format);
  return run;
}

struct TCliRun {
  double Seconds = -1;
  double CpuSeconds = 0;
};

// One run of plumvex-cli -j 1 over `photo` making `types`, writing into `outDir`.
TCliRun RunCli(const QString& cli, const QString& photo, const QString& outDir, const QString& types) {
  TCliRun run;
  const double cpuBefore = CpuSeconds(RUSAGE_CHILDREN);
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QElapsedTimer clock;
  clock.start();
  process.start(cli, {"-j", "1", "-t", types, "-o", outDir, photo});
  if (!process.waitForFinished(-1) || process.exitCode() != 0) {
    std::fprintf(stderr, "window_open_timing: %s failed on %s\n", qPrintable(cli), qPrintable(photo));
    return run;
  }
  run.Seconds = clock.nsecsElapsed() / 1e9;
  run.CpuSeconds = CpuSeconds(RUSAGE_CHILDREN) - cpuBefore;
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QStringList args = QApplication::arguments().mid(1);
  const int runs = plumvex::bench::TakeRuns(args, 3);
  // How many types, in the format table's order: the classic four, the six
  // the window made before JPEG XL, or all of them.
  std::size_t count = 4;
  if (args.removeAll("--six") > 0) count = 6;
  if (args.removeAll("--all") > 0) count = plumvex::kOutputFormats.size();
  QStringList typeNames;
  for (std::size_t i = 0; i < count; ++i)
    typeNames << QString::fromUtf8(plumvex::FormatOf(plumvex::kOutputFormats[i]).Name.data(),
                                   qsizetype(plumvex::FormatOf(plumvex::kOutputFormats[i]).Name.size()));
  const QString types = typeNames.join(',');
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: window_open_timing PLUMVEX_CLI PHOTO... [--runs N] [--six | --all]\n");
    return 2;
  }
  const QString cli = args.takeFirst();

  QTemporaryDir scratch;
  if (!scratch.isValid()) return 1;
  const std::filesystem::path folder = scratch.path().toStdString();
  const plumvex::TProgramFiles files = plumvex::bench::ScratchProgramFiles(folder);
  const QString cliOut = QString::fromStdString((folder / "cli").string());
  std::filesystem::create_directories(folder / "cli");

  TForm1 form(files);
  form.show();
  plumvex::bench::Settle(500);
  // The types plumvex-cli is asked for and no other: a fresh settings file
  // checks every box, but the command line writes only the classic four
  // unless told.
  for (std::size_t i = 0; i < plumvex::kOutputFormats.size(); ++i)
    form.FSettings.*plumvex::FormatOf(plumvex::kOutputFormats[i]).Create = i < count;
  form.PushSettingsToPalettes();

  std::printf("%s results\n", qPrintable(types));
  std::printf("%-20s %9s %9s %6s | %8s %8s | %9s %9s %6s | %11s\n", "photo", "window s", "cli -j1 s",
              "ratio", "first s", "cli jpg", "window cpu", "cli cpu", "ratio", "longest gap");
  int status = 0;
  for (const QString& photo : args) {
    double bestWindow = 1e9, bestCli = 1e9, worstGap = 0, bestFirst = 1e9, bestCliJpg = 1e9;
    double leastWindowCpu = 1e9, leastCliCpu = 1e9;
    bool created = true;
    for (int i = 0; i < runs; ++i) {
      const TWindowRun w = OpenInWindow(form, photo);
      created = created && w.AllCreated;
      bestWindow = std::min(bestWindow, w.Seconds);
      bestFirst = std::min(bestFirst, w.FirstSeconds);
      leastWindowCpu = std::min(leastWindowCpu, w.CpuSeconds);
      worstGap = std::max(worstGap, w.LongestGap);
      plumvex::bench::Settle(200);
      const TCliRun c = RunCli(cli, photo, cliOut, types);
      if (c.Seconds < 0) return 1;
      // The command line writes the JPG first: what it takes alone is when
      // it would have been written.
      const TCliRun jpg = RunCli(cli, photo, cliOut, "jpg");
      if (jpg.Seconds < 0) return 1;
      bestCliJpg = std::min(bestCliJpg, jpg.Seconds);
      bestCli = std::min(bestCli, c.Seconds);
      leastCliCpu = std::min(leastCliCpu, c.CpuSeconds);
    }
    if (!created) {
      std::fprintf(stderr, "window_open_timing: not every result was created for %s\n", qPrintable(photo));
      status = 1;
    }
    std::printf("%-20s %9.3f %9.3f %6.2f | %8.3f %8.3f | %9.3f %9.3f %6.2f | %8.0f ms\n",
                qPrintable(QFileInfo(photo).fileName()), bestWindow, bestCli, bestWindow / bestCli,
                bestFirst, bestCliJpg, leastWindowCpu, leastCliCpu, leastWindowCpu / leastCliCpu, worstGap * 1000);
    std::fflush(stdout);
  }
  // The window's own peak (the command-line runs are child processes): what
  // opening the photos and making their results cost in memory at most.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("window peak resident set: %ld KB\n", usage.ru_maxrss);
  return status;
}
