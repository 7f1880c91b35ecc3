#pragma once
// TQualityMeter: measures the window's created results against the loaded
// picture on a thread of its own, so that a result is shown as soon as it is
// read back and its quality figure follows a moment later instead of holding
// up the next creation.
//
// Results are measured one at a time in the order they were handed in. Each
// carries the number its slot had when it was created; the window drops a
// figure whose number is no longer the slot's (the result was re-created or
// discarded meanwhile).
#include <QObject>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "core/platform/bitmap.h"
#include "core/quality/quality_figures.h"

namespace plumvex::gui {

// The window's background measurer of quality figures.
class TQualityMeter : public QObject {
  Q_OBJECT
 public:
  explicit TQualityMeter(QObject* parent = nullptr);
  ~TQualityMeter() override;

  // Queues `result`, the bitmap a view shows of a result, to be compared with
  // `picture`; the job shares both, so either may be replaced meanwhile. A
  // result that is the picture itself is lossless without a look.
  void Measure(int slot, std::uint64_t ticket, std::shared_ptr<const TBitmap> picture,
               std::shared_ptr<const TBitmap> result);
  // Drops the queued jobs, cancels the running one and waits for it to let go.
  void Stop();
  // Whether a job is queued or running (or its figure is still on its way to
  // the window's thread).
  bool Busy() const;

 signals:
  // Emitted on the meter's (the window's) thread. A result that cannot be
  // compared (its size differs) is reported without figures.
  void Measured(int slot, std::uint64_t ticket, std::optional<TQualityFigures> figures);

 private:
  // One result waiting to be measured.
  struct TJob {
    int Slot = 0;
    std::uint64_t Ticket = 0;
    std::shared_ptr<const TBitmap> Picture;
    std::shared_ptr<const TBitmap> Result;
  };

  void Work();

  mutable std::mutex mutex_;
  std::condition_variable wake_;  // a job was queued, or the meter closes
  std::condition_variable idle_;  // the running job finished or gave up
  std::deque<TJob> queue_;
  bool running_ = false;          // a job is being measured
  bool closing_ = false;
  std::atomic<bool> stop_{false}; // the running job is to give up
  int undelivered_ = 0;           // figures posted to the window's thread, not yet emitted
  std::thread thread_;            // started with the first job
};

}  // namespace plumvex::gui
