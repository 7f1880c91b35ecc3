#pragma once
// What the window benchmarks share: the event loop run for a while, the
// "--runs N" option, and a window whose files live in a scratch folder.
#include <QEventLoop>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <filesystem>

#include "core/platform/temp_files.h"

namespace plumvex::bench {

// Lets the event loop run for `ms` milliseconds (window mapping, first paints).
inline void Settle(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Takes "--runs N" out of `args`; `fallback` when it is not there.
inline int TakeRuns(QStringList& args, int fallback) {
  const int at = args.indexOf("--runs");
  if (at < 0 || at + 1 >= args.size()) return fallback;
  const int runs = std::max(1, args[at + 1].toInt());
  args.remove(at, 2);
  return runs;
}

// The settings, help and temporary files of a window kept in `folder`.
inline TProgramFiles ScratchProgramFiles(const std::filesystem::path& folder) {
  TProgramFiles files;
  files.FIniName = folder / "plumvex.ini";
  files.FHelpName = folder / "plumvex.hlp";
  files.Temp = TempFilesIn(folder / "Temp");
  return files;
}

}  // namespace plumvex::bench
