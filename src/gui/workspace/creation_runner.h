#pragma once
// TCreationRunner: makes the window's results on worker threads, so that the
// window's thread only starts creations, draws their progress and shows what
// they made, and handles events all the while, also during one long library
// call (an AV1 encode reports nothing until it ends).
//
// Up to `workers` creations run at the same time. Creations started together
// form a pass (the results after an open) and land in the order they were
// started, whichever finishes first; each pass waits only for itself. The bar
// follows the first creation that has not landed yet (the "head"), as if they
// ran one after another.
//
// Launch order: the head first, so that the first result shows as soon as
// it can; then the creation expected to take longest, so that one long
// creation (a PNG of a large photo) does not start last and leave the other
// cores idle at the end. Landing order stays the start order.
//
// A creation can be abandoned at any time (Stop, a newer creation of its slot,
// a new picture): it then never lands. A stage that reports progress gives up
// at its next report; one long call runs to its end on its thread in the
// background, and what it made is dropped. Each creation writes its own file
// (see JobFile), which the window moves into place only when it lands, so an
// abandoned one can never overwrite a newer result.
#include <QObject>
#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/pipelines/pipeline.h"

namespace plumvex::gui {

// The private file creation number `number` writes instead of `tempFile`:
// "temp.png" -> "temp.job12.png" in the same folder (the extension stays, as
// the reader picks its decoder by it).
std::filesystem::path JobFile(const std::filesystem::path& tempFile, std::uint64_t number);

// One creation to run.
struct TCreationJob {
  int Slot = 0;
  std::uint64_t Pass = 0;  // creations of one pass land in start order
  // Runs on a worker thread: `progress` draws on the window's bar and asks the
  // run to stop once abandoned; `encoderThreads` is the share of the cores a
  // multi-threaded encoder may take.
  std::function<TPipelineResult(const TPipelineProgress& progress, int encoderThreads)> Run;
  // Called on the window's thread when the creation lands, in order.
  std::function<void(TPipelineResult result)> Land;
  // Called on the window's thread when an abandoned creation's thread ends
  // (for clearing away what it wrote).
  std::function<void()> Dropped;
  // The work the creation is expected to take, in any unit common to the
  // creations started together (see Launch order below); 0 when unknown.
  double ExpectedWork = 0;
};

// The window's runner of result creations.
class TCreationRunner : public QObject {
  Q_OBJECT
 public:
  explicit TCreationRunner(int workers, QObject* parent = nullptr);
  // Abandons every creation and waits for their threads, unless they were
  // let go (LetGo).
  ~TCreationRunner() override;

  // Queues `job`; it starts as soon as a worker is free, at the earliest at
  // the next turn of the event loop (with the others queued meanwhile).
  void Start(TCreationJob job);
  // Abandons the creation of `slot` that has not landed yet, if any.
  void Abandon(int slot);
  // Abandons every creation that has not landed yet; returns their slots.
  std::vector<int> AbandonAll();
  // Whether a creation is queued, running or waiting to land.
  bool Busy() const { return !jobs_.empty(); }
  // Whether `slot` has a creation that has not landed yet.
  bool Creating(int slot) const;
  // The slot of the head creation, or -1.
  int HeadSlot() const;
  // Threads of abandoned creations still finishing their long call.
  int Abandoned() const;
  // Closing the program: abandons every creation and lets their threads go,
  // so that nothing waits for a long call that cannot be interrupted; they
  // end on their own, and what they make is dropped. Nothing lands any more.
  void LetGo();
  // Threads let go that are still running, in the whole process: a program
  // ending with some ends without waiting for them (their files are in its
  // temporary folder, removed anyway).
  static int LetGoRunning();

  // Window's-thread callbacks: the head creation's bar, and a new head (its
  // caption is due; the bar is redrawn right after through HeadProgress).
  std::function<void(int stage, int stages, int percent)> HeadProgress;
  std::function<void(int slot)> HeadChanged;
  // The runner became idle (every creation landed or was abandoned).
  std::function<void()> Idle;

 private:
  struct TState;
  struct TLink;
  void Launch();
  void Finished(const std::shared_ptr<TState>& state);
  void LandReady();
  void ShowHead();

  const int workers_;
  std::deque<std::shared_ptr<TState>> jobs_;     // not landed, in start order
  std::vector<std::shared_ptr<TState>> zombies_;  // abandoned, thread still running
  std::shared_ptr<TState> head_;
  bool landing_ = false;
  bool launchPosted_ = false;  // a Launch is queued
  // What the threads reach the runner through; cut when it goes or lets go.
  std::shared_ptr<TLink> link_;
};

}  // namespace plumvex::gui
