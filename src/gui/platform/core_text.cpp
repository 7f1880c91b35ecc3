#include "gui/platform/core_text.h"

#include <QCoreApplication>
#include <string>

namespace plumvex::gui {

QString UiText(const char* context, const char* text) { return QCoreApplication::translate(context, text); }

QString CoreText(const char* context, std::string_view text) {
  // translate() wants a terminated text, and a view need not be one.
  const std::string source(text);
  return QCoreApplication::translate(context, source.c_str());
}

}  // namespace plumvex::gui
