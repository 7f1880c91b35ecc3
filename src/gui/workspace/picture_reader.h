#pragma once
// TPictureReader: reads the picture file the window opens on a worker thread,
// so that the window keeps handling events while a large photo is decoded,
// taken into sRGB and expanded to true colour (seconds for a big one).
//
// One read counts at a time: starting another abandons the one running, whose
// picture is then dropped when its thread ends (a decoder cannot be stopped
// midway). The window's thread gets the read's percent and, at the end, the
// picture or the reader's message, never both, and nothing for an abandoned
// read.
#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/bitmap.h"

namespace plumvex::gui {

// What reading a picture file gave.
struct TReadPicture {
  bool Ok = false;
  std::string Error;  // the reader's message when !Ok
  // The picture in sRGB with 24 bits per pixel.
  TBitmap Picture;
  // The picture as the file held it when that was 1 bit per pixel (the
  // expansion is an edit that undo takes back); empty otherwise.
  TBitmap OneBit;
};

// Reads `fileName` as the window opens it: white behind what the file leaves
// uncovered, into sRGB, true colour. Never throws. `percent` (may be empty)
// gets the decoder's progress, on the calling thread.
TReadPicture ReadPictureForWindow(const std::string& fileName, const std::function<void(int)>& percent);

// The window's reader of picture files on worker threads.
class TPictureReader : public QObject {
  Q_OBJECT
 public:
  explicit TPictureReader(QObject* parent = nullptr);
  // Abandons the running read and waits for the threads still reading.
  ~TPictureReader() override;

  // Starts reading `fileName`, abandoning the read that runs. `progress` is
  // called on the window's thread with the percent read; `done` once, on the
  // window's thread, with what was read, unless the read is abandoned first.
  void Start(const std::string& fileName, std::function<void(int percent)> progress,
             std::function<void(TReadPicture read)> done);
  // Abandons the running read, if any: its `done` is never called.
  void Abandon();
  // Whether a read runs that has not been abandoned.
  bool Busy() const { return current_ != nullptr; }

  // Replaces the reading itself (tests give slow or failing ones); runs on
  // the worker thread.
  std::function<TReadPicture(const std::string& fileName, const std::function<void(int)>& percent)> Read =
      ReadPictureForWindow;

 private:
  struct TState;
  void Finished(const std::shared_ptr<TState>& state);

  std::shared_ptr<TState> current_;
  std::vector<std::shared_ptr<TState>> running_;  // every thread not joined yet
};

}  // namespace plumvex::gui
