/*
 * Measures results on one worker thread that starts with the first job and is fed through a queue
 * guarded by mutex_. Work takes jobs in order and posts each figure back through a queued call
 * that emits Measured. Stop empties the queue, asks the running measurement to give up and waits
 * on idle_ until running_ clears. undelivered_ counts figures posted but not yet emitted, so Busy
 * stays true until the window has them.
 */
#include "gui/workspace/quality_meter.h"

#include <QMetaObject>
#include <cstdint>
#include <exception>
#include <utility>

namespace plumvex::gui {

// Registration lets the optional figures travel through queued connections to Measured.
TQualityMeter::TQualityMeter(QObject* parent) : QObject(parent) {
  qRegisterMetaType<std::optional<TQualityFigures>>();
}

TQualityMeter::~TQualityMeter() {
  {
    std::lock_guard lock(mutex_);
    // closing_ makes Work return at its next wait even with jobs left. stop_ cuts short a
    // measurement in progress so that the join does not wait for it to finish.
    closing_ = true;
    queue_.clear();
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void TQualityMeter::Measure(int slot, std::uint64_t ticket, std::shared_ptr<const TBitmap> picture,
                            std::shared_ptr<const TBitmap> result) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(TJob{slot, ticket, std::move(picture), std::move(result)});
    // The thread is started under the lock, so only the first Measure starts one.
    if (!thread_.joinable()) thread_ = std::thread([this] { Work(); });
  }
  wake_.notify_one();
}

void TQualityMeter::Stop() {
  std::deque<TJob> dropped;  // freed outside the lock
  std::unique_lock lock(mutex_);
  dropped.swap(queue_);
  stop_ = true;
  // Returns at once when nothing runs. Once it returns, the running job has released both bitmaps,
  // and stop_ is lowered so later jobs are not cut short.
  idle_.wait(lock, [this] { return !running_; });
  stop_ = false;
}

bool TQualityMeter::Busy() const {
  std::lock_guard lock(mutex_);
  return running_ || !queue_.empty() || undelivered_ > 0;
}

void TQualityMeter::Work() {
  for (;;) {
    TJob job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return closing_ || !queue_.empty(); });
      if (closing_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
      running_ = true;
    }
    std::optional<TQualityFigures> figures;
    bool stopped = false;
    try {
      // ShownResult hands back FPicture itself for a lossless result, so pointer equality means
      // lossless without a pixel comparison.
      if (job.Result == job.Picture) {
        figures = TQualityFigures{};  // the picture itself: lossless
      } else {
        figures = MeasureQualityUnlessStopped(*job.Picture, *job.Result, stop_);
        // An empty answer means the measurement gave up. An exception leaves figures empty but
        // stopped false, so that result is still reported, without figures.
        stopped = !figures;
      }
    } catch (const std::exception&) {
      // Not comparable: reported without figures.
    }
    // The views may have let go of both meanwhile; the last holder frees them.
    job.Picture.reset();
    job.Result.reset();
    {
      std::lock_guard lock(mutex_);
      running_ = false;
      // A stopped job posts nothing, so it is not counted.
      if (!stopped) ++undelivered_;
    }
    idle_.notify_all();
    if (stopped) continue;
    // Queued to the meter's thread; dropped by Qt if the meter is gone by then.
    QMetaObject::invokeMethod(
        this,
        [this, slot = job.Slot, ticket = job.Ticket, figures] {
          {
            std::lock_guard lock(mutex_);
            // The count drops before the emit, so a handler that asks Busy no longer counts this
            // figure.
            --undelivered_;
          }
          emit Measured(slot, ticket, figures);
        },
        Qt::QueuedConnection);
  }
}

}  // namespace plumvex::gui
