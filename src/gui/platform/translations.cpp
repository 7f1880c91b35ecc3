#include "gui/platform/translations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace plumvex::gui {

QString InstallTranslations(const QLocale& locale) {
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
