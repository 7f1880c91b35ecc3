#include "gui/platform/translations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include "core/platform/ui_text.h"

namespace plumvex::gui {
namespace {
// The core's composed messages through the application's translators.
std::string TranslateForCore(const char* context, const char* text) {
  return QCoreApplication::translate(context, text).toStdString();
}
}  // namespace

QString InstallTranslations(const QLocale& locale) {
  SetUiTextLookup(&TranslateForCore);
  // Qt's own texts first: a later translator wins where both have a text.
  auto* qtTexts = new QTranslator(QCoreApplication::instance());
  if (qtTexts->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(qtTexts);
  } else {
    delete qtTexts;
  }
  auto* ownTexts = new QTranslator(QCoreApplication::instance());
  if (!ownTexts->load(locale, QStringLiteral("plumvex"), QStringLiteral("_"), QStringLiteral(":/i18n"))) {
    delete ownTexts;
    return {};
  }
  QCoreApplication::installTranslator(ownTexts);
  return QFileInfo(ownTexts->filePath()).completeBaseName();
}

}  // namespace plumvex::gui
