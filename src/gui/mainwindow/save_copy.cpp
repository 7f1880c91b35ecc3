/*
 * Reads the whole source file into memory and hands the bytes to WriteFileReplacing, turning any
 * open, read or write failure into false.
 */
#include "gui/mainwindow/save_copy.h"

#include <cstdint>
#include <exception>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/platform/file_replace.h"

namespace plumvex::gui {

bool CopyFileReplacing(const std::filesystem::path& source, const std::filesystem::path& destination) {
  try {
    std::ifstream in(source, std::ios::binary);
    if (!in) return false;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    // Only bad() counts: reaching the end of the file is the normal way the read stops.
    if (in.bad()) return false;
    WriteFileReplacing(destination, bytes);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace plumvex::gui
