/*
 * Draws the bar after a carriage return so each Update overwrites the last one; Clear erases the
 * line with ESC[K, and Message clears, prints, then redraws.
 */
#include "cli/progress_bar.h"

#include "cli/terminal_text.h"

namespace plumvex::cli {

namespace {
constexpr int kBarWidth = 30;
}

TProgressBar::TProgressBar(std::FILE* stream, std::size_t total, bool enabled)
    : stream_(stream), total_(total), enabled_(enabled) {}

void TProgressBar::Clear() {
  if (shown_) std::fputs("\r\033[K", stream_);
  shown_ = false;
}

void TProgressBar::Update(std::size_t done) {
  done_ = done;
  // A total of 0 draws nothing, since it would divide by zero.
  if (!enabled_ || total_ == 0) return;
  // With total 40 and done 12: 12*30/40 = 9 hashes, 21 dots, and 12*100/40 = 30 percent.
  const std::size_t filled = done * kBarWidth / total_;
  std::string bar(filled, '#');
  bar.append(kBarWidth - filled, '.');
  std::fprintf(stream_, "\r[%s] %zu/%zu %3zu%%", bar.c_str(), done, total_, done * 100 / total_);
  std::fflush(stream_);
  shown_ = true;
}

void TProgressBar::Message(std::FILE* target, const std::string& line) {
  Clear();
  // The erase must reach the terminal before text written to another stream.
  std::fflush(stream_);
  std::fputs((TerminalText(line) + "\n").c_str(), target);
  std::fflush(target);
  // Redraws only after some progress, so a message before the first Update leaves no empty bar.
  if (enabled_ && done_ > 0) Update(done_);
}

void TProgressBar::Finish() {
  Clear();
  std::fflush(stream_);
}

}  // namespace plumvex::cli
