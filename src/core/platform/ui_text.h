#pragma once
// The core's user-visible texts in the user's language, without Qt.
//
// PLUMVEX_UI_TEXT(context, text) marks a fixed text of a table (a format's
// menu captions, "lossless", the batch's stop question) so that the
// translation tools collect it under `context`; the macro is the English text
// itself, and the window looks it up when it shows it (gui/platform/core_text.h).
//
// LocalText(context, text) is a composed message's pattern ("%1 of %2 files
// were successfully compressed!") in the user's language, through the look-up
// a front end installs; FillIn puts the numbers and names into it. The window
// installs Qt's translation; the command line installs none and stays English,
// as do the tests. The translation tools read LocalText like Qt's translate().
#include <string>
#include <string_view>
#include <vector>

#define PLUMVEX_UI_TEXT(context, text) text

namespace plumvex {

// Returns `text` of `context` in the user's language, or `text` itself.
// Called from any thread.
using TUiTextLookup = std::string (*)(const char* context, const char* text);

// Installs `lookup` for every later LocalText (nullptr: English again). A
// front end calls it once at start, before any worker thread runs.
void SetUiTextLookup(TUiTextLookup lookup);

std::string LocalText(const char* context, const char* text);

// `pattern` with %1 .. %9 replaced by `args` in order; a "%" not followed by
// the number of an argument stays as it is ("%3% saved").
std::string FillIn(std::string_view pattern, const std::vector<std::string>& args);

}  // namespace plumvex
