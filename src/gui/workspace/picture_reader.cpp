#include "gui/workspace/picture_reader.h"

#include <QMetaObject>
#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "core/pipelines/colour_plan.h"
#include "core/platform/image_reader.h"
#include "core/platform/io_params.h"

namespace plumvex::gui {

TReadPicture ReadPictureForWindow(const std::string& fileName, const std::function<void(int)>& percent) {
  TReadPicture read;
  try {
    TIOParamsVals params;
    TReadOptions options;
    options.Background = kWhite;  // fill for what the file leaves uncovered
    if (percent) options.OnProgress = percent;
    TBitmap picture = ReadImageFile(fileName, params, options);
    // The views show sRGB and the window's results carry no metadata: a
    // picture with a colour profile is taken into sRGB once, here.
    TakeIntoSrgb(picture, params);
    // The pipelines work on true colour: palette pictures (GIF, 4- and 8-bit
    // BMP) are expanded like 1-bit ones, so GIF palettes come from median cut.
    if (picture.BitsPerPixel() == 1) read.OneBit = picture;
    if (picture.BitsPerPixel() != 24) picture = ToTrueColor(picture);
    read.Picture = std::move(picture);
    read.Ok = true;
  } catch (const std::exception& e) {
    read = TReadPicture();
    read.Error = e.what();
  }
  return read;
}

// One read: its thread and what it made.
struct TPictureReader::TState {
  std::thread Thread;
  std::atomic<bool> Abandoned{false};
  std::function<void(int)> Progress;
  std::function<void(TReadPicture)> Done;
  std::mutex Mutex;
  TReadPicture Result;
  int Percent = -1;
  bool PercentPosted = false;  // a report is on its way to the window's thread
};

TPictureReader::TPictureReader(QObject* parent) : QObject(parent) {}

TPictureReader::~TPictureReader() {
  Abandon();
  for (const auto& state : running_)
    if (state->Thread.joinable()) state->Thread.join();
}

void TPictureReader::Abandon() {
  if (current_) current_->Abandoned = true;
  current_ = nullptr;
}

void TPictureReader::Start(const std::string& fileName, std::function<void(int percent)> progress,
                           std::function<void(TReadPicture read)> done) {
  Abandon();
  auto state = std::make_shared<TState>();
  state->Progress = std::move(progress);
  state->Done = std::move(done);
  current_ = state;
  running_.push_back(state);
  state->Thread = std::thread([this, state, fileName, read = Read] {
    auto percent = [this, state](int value) {
      std::lock_guard lock(state->Mutex);
      state->Percent = value;
      if (state->PercentPosted || state->Abandoned) return;  // the one on its way takes the latest
      state->PercentPosted = true;
      QMetaObject::invokeMethod(
          this,
          [state] {
            int shown = 0;
            {
              std::lock_guard lock(state->Mutex);
              state->PercentPosted = false;
              shown = state->Percent;
            }
            if (!state->Abandoned && state->Progress) state->Progress(shown);
          },
          Qt::QueuedConnection);
    };
    TReadPicture result;
    try {
      result = read(fileName, percent);
    } catch (const std::exception& e) {
      result.Error = e.what();
    }
    {
      std::lock_guard lock(state->Mutex);
      state->Result = std::move(result);
    }
    QMetaObject::invokeMethod(this, [this, state] { Finished(state); }, Qt::QueuedConnection);
  });
}

void TPictureReader::Finished(const std::shared_ptr<TState>& state) {
  if (state->Thread.joinable()) state->Thread.join();
  running_.erase(std::remove(running_.begin(), running_.end(), state), running_.end());
  if (state->Abandoned) return;  // superseded: its picture is dropped here
  current_ = nullptr;
  TReadPicture result;
  {
    std::lock_guard lock(state->Mutex);
    result = std::move(state->Result);
  }
  if (state->Done) state->Done(std::move(result));
}

}  // namespace plumvex::gui
