#include "gui/workspace/creation_runner.h"

#include <QMetaObject>
#include <algorithm>
#include <exception>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "core/pipelines/failed_run.h"
#include "core/platform/usable_cores.h"

namespace plumvex::gui {

std::filesystem::path JobFile(const std::filesystem::path& tempFile, std::uint64_t number) {
  return tempFile.parent_path() / (tempFile.stem().string() + ".job" + std::to_string(number) +
                                   tempFile.extension().string());
}

// One creation: what the window asked for and what its thread made.
struct TCreationRunner::TState {
  TCreationJob Job;
  std::atomic<bool> Abandoned{false};
  // The window's thread only:
  bool Launched = false;
  bool Done = false;  // the thread ended and was joined
  std::thread Thread;
  // Shared with the thread:
  std::mutex Mutex;
  std::optional<TPipelineResult> Result;
  int Stage = 0, Stages = 0, Percent = -1;  // the latest report
  bool ProgressPosted = false;              // a report is on its way to the window's thread
  bool LetGo = false;                       // detached while running (counted in letGoRunning)
};

// The runner as its threads see it: a thread posts to it only while the link
// holds it, so a thread let go never touches a runner that is gone.
struct TCreationRunner::TLink {
  std::mutex Mutex;
  TCreationRunner* Runner = nullptr;

  // Runs `call` on the runner's thread, unless the runner has gone by then.
  void Post(std::function<void(TCreationRunner&)> call) {
    std::lock_guard lock(Mutex);
    if (!Runner) return;
    TCreationRunner* runner = Runner;
    // A runner deleted before the call runs takes its queued calls with it.
    QMetaObject::invokeMethod(runner, [runner, call = std::move(call)] { call(*runner); }, Qt::QueuedConnection);
  }
  void Cut() {
    std::lock_guard lock(Mutex);
    Runner = nullptr;
  }
};

namespace {
std::atomic<int> letGoRunning{0};
}  // namespace

int TCreationRunner::LetGoRunning() { return letGoRunning.load(); }

TCreationRunner::TCreationRunner(int workers, QObject* parent)
    : QObject(parent), workers_(std::max(1, workers)), link_(std::make_shared<TLink>()) {
  link_->Runner = this;
}

void TCreationRunner::LetGo() {
  link_->Cut();
  HeadProgress = nullptr;
  HeadChanged = nullptr;
  Idle = nullptr;
  auto letGo = [](const std::shared_ptr<TState>& state) {
    state->Abandoned = true;
    if (!state->Thread.joinable()) return;
    {
      std::lock_guard lock(state->Mutex);
      if (!state->Result) {
        // Counted down by the thread itself when its run ends.
        ++letGoRunning;
        state->LetGo = true;
      }
    }
    state->Thread.detach();
  };
  for (const auto& state : jobs_) letGo(state);
  for (const auto& state : zombies_) letGo(state);
  jobs_.clear();
  zombies_.clear();
  head_ = nullptr;
}

TCreationRunner::~TCreationRunner() {
  link_->Cut();
  HeadProgress = nullptr;
  HeadChanged = nullptr;
  Idle = nullptr;
  for (const auto& state : jobs_) state->Abandoned = true;
  for (const auto& state : jobs_)
    if (state->Thread.joinable()) state->Thread.join();
  for (const auto& state : zombies_)
    if (state->Thread.joinable()) state->Thread.join();
}

void TCreationRunner::Start(TCreationJob job) {
  auto state = std::make_shared<TState>();
  state->Job = std::move(job);
  jobs_.push_back(std::move(state));
  // Launched at the next turn of the event loop, once the creations started
  // together are all queued: the launch order looks at all of them.
  if (!launchPosted_) {
    launchPosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          launchPosted_ = false;
          Launch();
        },
        Qt::QueuedConnection);
  }
  ShowHead();
}

bool TCreationRunner::Creating(int slot) const {
  return std::any_of(jobs_.begin(), jobs_.end(),
                     [slot](const auto& state) { return state->Job.Slot == slot; });
}

int TCreationRunner::HeadSlot() const { return jobs_.empty() ? -1 : jobs_.front()->Job.Slot; }

int TCreationRunner::Abandoned() const { return int(zombies_.size()); }


void TCreationRunner::Abandon(int slot) {
  const auto found = std::find_if(jobs_.begin(), jobs_.end(),
                                  [slot](const auto& state) { return state->Job.Slot == slot; });
  if (found == jobs_.end()) return;
  std::shared_ptr<TState> state = *found;
  jobs_.erase(found);
  state->Abandoned = true;
  if (state->Launched && !state->Done) {
    zombies_.push_back(state);
  } else if (state->Done && state->Job.Dropped) {
    state->Job.Dropped();
  }
  // A later creation of its pass may have been waiting for it.
  LandReady();
  Launch();
}

std::vector<int> TCreationRunner::AbandonAll() {
  std::vector<int> abandoned;
  while (!jobs_.empty()) {
    abandoned.push_back(jobs_.front()->Job.Slot);
    Abandon(abandoned.back());
  }
  return abandoned;
}

void TCreationRunner::Launch() {
  int running = 0, waiting = 0;
  for (const auto& state : jobs_) {
    if (state->Launched && !state->Done) ++running;
    if (!state->Done) ++waiting;
  }
  while (running < workers_) {
    // The head first, then the longest expected (the first of equals).
    std::shared_ptr<TState> state;
    for (const auto& candidate : jobs_) {
      if (candidate->Launched) continue;
      if (candidate == jobs_.front()) {
        state = candidate;
        break;
      }
      if (!state || candidate->Job.ExpectedWork > state->Job.ExpectedWork) state = candidate;
    }
    if (!state) break;
    state->Launched = true;
    ++running;
    // The creations that will run beside this one share the cores.
    const int threads = EncoderThreadsPerJob(std::min(workers_, waiting));
    state->Thread = std::thread([link = link_, state, threads] {
      TPipelineProgress progress = [link, state](int stage, int stages, int percent) {
        std::lock_guard lock(state->Mutex);
        state->Stage = stage;
        state->Stages = stages;
        state->Percent = percent;
        if (state->ProgressPosted) return;  // the one on its way takes the latest
        state->ProgressPosted = true;
        link->Post([state](TCreationRunner& runner) {
              int stage = 0, stages = 0, percent = 0;
              {
                std::lock_guard lock(state->Mutex);
                state->ProgressPosted = false;
                stage = state->Stage;
                stages = state->Stages;
                percent = state->Percent;
              }
              if (state == runner.head_ && !state->Abandoned && runner.HeadProgress)
                runner.HeadProgress(stage, stages, percent);
            });
      };
      progress.StopWhen([state] { return state->Abandoned.load(); });
      TPipelineResult result;
      try {
        result = state->Job.Run(progress, threads);
      } catch (...) {
        result = FailedRunResult();
      }
      bool letGo = false;
      {
        std::lock_guard lock(state->Mutex);
        state->Result = std::move(result);
        letGo = state->LetGo;
      }
      if (letGo) {
        --letGoRunning;
        return;
      }
      link->Post([state](TCreationRunner& runner) { runner.Finished(state); });
    });
  }
}

void TCreationRunner::Finished(const std::shared_ptr<TState>& state) {
  if (state->Thread.joinable()) state->Thread.join();
  state->Done = true;
  const auto zombie = std::find(zombies_.begin(), zombies_.end(), state);
  if (zombie != zombies_.end()) {
    zombies_.erase(zombie);
    if (state->Job.Dropped) state->Job.Dropped();
  } else {
    LandReady();
  }
  Launch();
}

void TCreationRunner::LandReady() {
  // A creation landing runs window code that handles events; what finishes
  // meanwhile lands from the loop below, after it.
  if (landing_) return;
  {
    landing_ = true;
    for (;;) {
      // The first finished creation with no unfinished one of its pass before it.
      std::set<std::uint64_t> blocked;
      std::shared_ptr<TState> ready;
      for (const auto& state : jobs_) {
        if (blocked.count(state->Job.Pass)) continue;
        if (!state->Done) {
          blocked.insert(state->Job.Pass);
          continue;
        }
        ready = state;
        break;
      }
      if (!ready) break;
      jobs_.erase(std::find(jobs_.begin(), jobs_.end(), ready));
      TPipelineResult result;
      {
        std::lock_guard lock(ready->Mutex);
        result = std::move(*ready->Result);
      }
      if (ready->Job.Land) ready->Job.Land(std::move(result));
    }
    landing_ = false;
  }
  ShowHead();
  if (jobs_.empty() && Idle) Idle();
}

void TCreationRunner::ShowHead() {
  if (landing_) return;
  const std::shared_ptr<TState> head = jobs_.empty() ? nullptr : jobs_.front();
  if (head == head_) return;
  head_ = head;
  if (!head_) return;
  if (HeadChanged) HeadChanged(head_->Job.Slot);
  int stage = 0, stages = 0, percent = -1;
  {
    std::lock_guard lock(head_->Mutex);
    stage = head_->Stage;
    stages = head_->Stages;
    percent = head_->Percent;
  }
  if (percent >= 0 && HeadProgress) HeadProgress(stage, stages, percent);
}

}  // namespace plumvex::gui
