#pragma once
// PLUMVEX_UI_TEXT(context, text) marks a text of the core that the window
// shows (a format's menu captions, "lossless", the batch's stop question) so
// that the translation tools collect it under `context`. The core has no Qt
// and stays in English: the macro is the text itself, and the window looks
// the text up in the user's language when it shows it (gui/platform/core_text.h).
// Use the same context here and at the window's look-up.
#define PLUMVEX_UI_TEXT(context, text) text
