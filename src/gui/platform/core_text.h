#pragma once
// The window's texts in the user's language. UiText("Context", "text") is the
// window's own way of saying QCoreApplication::translate: the translation tools
// collect its texts (lupdate's alias, src/gui/CMakeLists.txt). CoreText looks
// up a text the core marked with PLUMVEX_UI_TEXT (core/platform/ui_text.h)
// under the same context; any other text (a number, a file name, a composed
// message) comes back unchanged. Without a translation both give the English.
#include <QString>
#include <string_view>

namespace plumvex::gui {

QString UiText(const char* context, const char* text);
QString CoreText(const char* context, std::string_view text);

}  // namespace plumvex::gui
