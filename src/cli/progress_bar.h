#pragma once
// TProgressBar: a one-line bar on a terminal ("[#####.....]  12/40  30%"),
// redrawn in place; messages written through it clear the bar first so that
// they do not mix with it. When the stream is not a terminal it draws nothing.
#include <cstddef>
#include <cstdio>
#include <string>

namespace plumvex::cli {

// A redrawn progress line on one output stream.
class TProgressBar {
 public:
  TProgressBar(std::FILE* stream, std::size_t total, bool enabled);
  // Shows `done` of the total.
  void Update(std::size_t done);
  // Writes one line of text to `target` (the bar's stream or another one on
  // the same terminal) above the bar, its control characters escaped
  // (TerminalText).
  void Message(std::FILE* target, const std::string& line);
  // Removes the bar.
  void Finish();

 private:
  void Clear();
  std::FILE* stream_;
  std::size_t total_;
  bool enabled_;
  bool shown_ = false;
  std::size_t done_ = 0;
};

}  // namespace plumvex::cli
