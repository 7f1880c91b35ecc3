#pragma once
// The window's language: the translation of the user's locale (LANGUAGE,
// LC_ALL, LC_MESSAGES, LANG), compiled into the program, and Qt's own texts
// (its dialogs' buttons) from Qt's translations folder when installed. English
// is the source language: without a translation the texts stay as written.
// The core's composed messages (core/platform/ui_text.h) follow the same
// translators.
#include <QLocale>
#include <QString>

class QCoreApplication;

namespace plumvex::gui {

// Installs the translations for `locale` into the application; returns the
// name of the program's translation that was installed ("plumvex_de"), or an
// empty text when the texts stay English.
QString InstallTranslations(const QLocale& locale);

}  // namespace plumvex::gui
