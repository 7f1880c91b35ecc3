#pragma once
// Size texts for the window: the core's kilobyte texts written with the user's
// decimal separator (Qt's default locale, which follows LC_NUMERIC, LC_ALL or
// LANG unless the program sets another).
#include <QString>
#include <filesystem>

namespace plumvex::gui {

// The decimal separator of the user's locale ("." or "," and so on).
QString UserDecimalPoint();

// FileSizeText and RawSizeText of the core, with the user's separator.
QString UserFileSizeText(const std::filesystem::path& path);
QString UserRawSizeText(int width, int height);

}  // namespace plumvex::gui
