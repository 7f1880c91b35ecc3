/*
 * Wraps the core's size texts: the locale's decimal separator goes in as a UTF-8 std::string, and
 * the result comes back as a QString.
 */
#include "gui/platform/size_texts.h"

#include <QLocale>

#include "core/platform/size_text.h"

namespace plumvex::gui {

QString UserDecimalPoint() { return QLocale().decimalPoint(); }

QString UserFileSizeText(const std::filesystem::path& path) {
  return QString::fromStdString(FileSizeText(path, UserDecimalPoint().toStdString()));
}

QString UserRawSizeText(int width, int height) {
  return QString::fromStdString(RawSizeText(width, height, UserDecimalPoint().toStdString()));
}

}  // namespace plumvex::gui
