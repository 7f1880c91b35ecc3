#include "gui/workspace/quality_meter.h"

#include <QMetaObject>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

namespace plumvex::gui {
namespace {

// The rows of a display copy as blue-green-red triples.
class TImageRows final : public TBgrRowSource {
 public:
  explicit TImageRows(const QImage& image)
      : image_(image), table_(image.colorTable()), scratch_(std::size_t(image.width()) * 3) {}

  int Width() const override { return image_.width(); }
  int Height() const override { return image_.height(); }

  const std::uint8_t* Row(int y) override {
    const uchar* in = image_.constScanLine(y);
    std::uint8_t* out = scratch_.data();
    const int w = image_.width();
    if (image_.format() == QImage::Format_Indexed8) {
      for (int x = 0; x < w; ++x, out += 3) {
        // An index past the table is black, as in the core's own rows.
        const QRgb c = in[x] < table_.size() ? table_[in[x]] : qRgb(0, 0, 0);
        out[0] = std::uint8_t(qBlue(c));
        out[1] = std::uint8_t(qGreen(c));
        out[2] = std::uint8_t(qRed(c));
      }
    } else {  // Format_RGB888
      for (int x = 0; x < w; ++x, in += 3, out += 3) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
      }
    }
    return scratch_.data();
  }

 private:
  const QImage& image_;
  const QList<QRgb> table_;
  std::vector<std::uint8_t> scratch_;
};

}  // namespace

TQualityMeter::TQualityMeter(QObject* parent) : QObject(parent) {
  qRegisterMetaType<std::optional<TQualityFigures>>();
}

TQualityMeter::~TQualityMeter() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
    queue_.clear();
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void TQualityMeter::Measure(int slot, std::uint64_t ticket, const TBitmap& picture,
                            QImage shown) {
  // Only the two forms the window shows results in are understood.
  if (shown.format() != QImage::Format_RGB888 && shown.format() != QImage::Format_Indexed8)
    shown = shown.convertToFormat(QImage::Format_RGB888);
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(TJob{slot, ticket, &picture, std::move(shown)});
    if (!thread_.joinable()) thread_ = std::thread([this] { Work(); });
  }
  wake_.notify_one();
}

void TQualityMeter::Stop() {
  std::deque<TJob> dropped;  // freed outside the lock
  std::unique_lock lock(mutex_);
  dropped.swap(queue_);
  stop_ = true;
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
      TImageRows rows(job.Shown);
      figures = MeasureQualityUnlessStopped(*job.Picture, rows, stop_);
      stopped = !figures;
    } catch (const std::exception&) {
      // Not comparable: reported without figures.
    }
    job.Shown = QImage();  // the view may have let go of it meanwhile
    {
      std::lock_guard lock(mutex_);
      running_ = false;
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
            --undelivered_;
          }
          emit Measured(slot, ticket, figures);
        },
        Qt::QueuedConnection);
  }
}

}  // namespace plumvex::gui
