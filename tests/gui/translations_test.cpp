// The window's German translation: with it installed the menus, a palette,
// the batch window and the texts the core provides read German, every menu
// keeps its accelerators unique, and the translation file leaves no text
// unfinished; without it everything stays English.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTranslator>
#include <QXmlStreamReader>
#include <ostream>

#include "core/batch/batch_engine.h"
#include "gui/batch/batch_command.h"
#include "gui/batch/batch_dialog.h"
#include "gui/platform/core_text.h"
#include "gui/platform/translations.h"
#include "support/test_files.h"
#include "window_fixture.h"

// Failures show the texts themselves.
static void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace plumvex::test {
namespace {

// Installs the translations of `locale` for one test (whatever the machine's
// own locale) and takes them out again afterwards, so later tests see English.
class TInstalledTexts {
 public:
  explicit TInstalledTexts(const QLocale& locale) : Installed(gui::InstallTranslations(locale)) {}
  ~TInstalledTexts() {
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
      QCoreApplication::removeTranslator(t);
      delete t;
    }
  }
  const QString Installed;
};

QStringList MenuTitles(const gui::TForm1& form) {
  QStringList titles;
  for (QAction* a : form.menuBar()->actions()) titles << a->text();
  return titles;
}

QAction* ActionNamed(const gui::TForm1& form, const char* name) { return form.findChild<QAction*>(name); }

// The letter after a single "&" ("&&" is a literal ampersand), or 0.
QChar Accelerator(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return text[i + 1].toLower();
  }
  return {};
}

// Every accelerator letter used twice in one menu (the menu bar included).
QStringList DoubledAccelerators(const QList<QAction*>& actions, const QString& where) {
  QStringList doubled;
  QSet<QChar> seen;
  for (QAction* a : actions) {
    if (a->isSeparator()) continue;
    const QChar key = Accelerator(a->text());
    if (!key.isNull() && !a->text().isEmpty()) {
      if (seen.contains(key)) doubled << where + ": " + a->text();
      seen.insert(key);
    }
    if (a->menu()) doubled << DoubledAccelerators(a->menu()->actions(), a->text());
  }
  return doubled;
}

TEST(Translations, GermanWindowMenusPalettesAndBatch) {
  TScratchDir dir;
  const TInstalledTexts german(QLocale(QLocale::German, QLocale::Germany));
  ASSERT_EQ(german.Installed, "plumvex_de");
  gui::TForm1 form(ScratchProgramFiles(dir.Path()));

  EXPECT_EQ(MenuTitles(form),
            QStringList({"&Datei", "&Bearbeiten", "&Originalbild", "&Zoom", "&Ansicht", "&Hilfe"}));
  EXPECT_EQ(ActionNamed(form, "Open1")->text(), "Ö&ffnen...");
  EXPECT_EQ(ActionNamed(form, "Exit1")->text(), "&Beenden");
  // Captions of the format table in the core, looked up by the window.
  EXPECT_EQ(ActionNamed(form, "SaveasJPG1")->text(), "&JPG-Bild speichern unter...");
  EXPECT_EQ(ActionNamed(form, "GIFimage1")->text(), "&GIF-Bild");
  EXPECT_EQ(gui::CoreText("Quality", "lossless"), "verlustfrei");
  EXPECT_EQ(gui::CoreText("Batch", kStopQuestion), "Möchten Sie die Komprimierung abbrechen?");
  // A text the core composed (no mark) comes back as it is.
  EXPECT_EQ(gui::CoreText("Quality", "SSIM 0.987"), "SSIM 0.987");

  TForm5& jpg = JpgPalette(form);
  EXPECT_EQ(jpg.windowTitle().trimmed(), "JPG-Einstellungen");
  EXPECT_EQ(jpg.Editor->Label1->text(), "JPG-Qualität:");
  EXPECT_EQ(jpg.findChild<QCheckBox*>("CheckBox4")->text(), "JPG automatisch erstellen");
  EXPECT_EQ(TifPalette(form).windowTitle().trimmed(), "TIF-Einstellungen");

  gui::TForm11& batch = gui::BatchDialog(form);
  EXPECT_EQ(batch.windowTitle(), "Stapelkomprimierung");
  EXPECT_EQ(batch.Button4->text(), "Start");
  EXPECT_EQ(batch.Button5->text(), "Schließen");
  EXPECT_EQ(batch.CBGlobal->text(), "Globale Einstellungen verwenden");

  EXPECT_EQ(DoubledAccelerators(form.menuBar()->actions(), "menu bar"), QStringList());
}

TEST(Translations, WithoutTranslationTheWindowStaysEnglish) {
  TScratchDir dir;
  gui::TForm1 form(ScratchProgramFiles(dir.Path()));
  EXPECT_EQ(MenuTitles(form), QStringList({"&File", "&Edit", "&Original image", "&Zoom", "&View", "&Help"}));
  EXPECT_EQ(ActionNamed(form, "SaveasJPG1")->text(), "Save &JPG image as...");
  EXPECT_EQ(JpgPalette(form).windowTitle().trimmed(), "JPG settings");
  EXPECT_EQ(gui::BatchDialog(form).windowTitle(), "Batch compression");
  EXPECT_EQ(gui::CoreText("Quality", "lossless"), "lossless");
  EXPECT_EQ(DoubledAccelerators(form.menuBar()->actions(), "menu bar"), QStringList());
}

TEST(Translations, LanguageWithoutTranslationKeepsEnglish) {
  TScratchDir dir;
  // Swahili has no translation of ours: the window's own texts stay English.
  const TInstalledTexts swahili(QLocale(QLocale::Swahili, QLocale::Kenya));
  EXPECT_EQ(swahili.Installed, QString());
  gui::TForm1 form(ScratchProgramFiles(dir.Path()));
  EXPECT_EQ(MenuTitles(form).front(), "&File");
}

// "%1" and the like in a text.
QStringList Placeholders(const QString& text) {
  QStringList found;
  const QRegularExpression placeholder(QStringLiteral("%\\d"));
  for (auto it = placeholder.globalMatch(text); it.hasNext();) found << it.next().captured();
  found.sort();
  return found;
}

TEST(Translations, GermanFileIsFinishedAndKeepsPlaceholders) {
  QFile file(QStringLiteral(PLUMVEX_GUI_TRANSLATIONS_FOLDER "/plumvex_de.ts"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  QString context;
  QString source;
  int messages = 0;
  QStringList problems;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("name")) context = xml.readElementText();
    if (xml.name() == QLatin1String("source")) source = xml.readElementText();
    if (xml.name() != QLatin1String("translation")) continue;
    ++messages;
    const QString type = xml.attributes().value(QLatin1String("type")).toString();
    const QString translation = xml.readElementText();
    const QString where = context + ": " + source;
    if (!type.isEmpty()) problems << where + " is " + type;
    if (translation.isEmpty()) problems << where + " has no translation";
    if (Placeholders(translation) != Placeholders(source)) problems << where + " loses a placeholder";
    if (Accelerator(source).isNull() != Accelerator(translation).isNull())
      problems << where + " gains or loses its accelerator";
  }
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_GT(messages, 150);
  EXPECT_EQ(problems, QStringList());
}

}  // namespace
}  // namespace plumvex::test
