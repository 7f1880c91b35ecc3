#include "gui/mainwindow/save_copy.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace plumvex::gui {

bool CopyFileReplacing(const std::filesystem::path& source, const std::filesystem::path& destination) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_regular_file(source, ec)) return false;
  const fs::path folder = destination.has_parent_path() ? destination.parent_path() : fs::path(".");
  std::random_device rd;
  const fs::path temp = folder / (".plumvex-save-" + std::to_string(rd()) + ".tmp");
  bool ok = false;
  {
    std::ifstream in(source, std::ios::binary);
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (in && out) {
      std::vector<char> buffer(1 << 16);
      while (in) {
        in.read(buffer.data(), std::streamsize(buffer.size()));
        if (in.gcount() > 0) out.write(buffer.data(), in.gcount());
      }
      ok = in.eof() && !in.bad() && static_cast<bool>(out.flush());
    }
  }
  if (ok) {
    fs::rename(temp, destination, ec);
    ok = !ec;
  }
  if (!ok) fs::remove(temp, ec);
  return ok;
}

}  // namespace plumvex::gui
