// The window's German translation: with it installed the menus, a palette,
// the batch window and the texts the core provides read German, every menu
// keeps its accelerators unique, and the translation file leaves no text
// unfinished; without it everything stays English.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTranslator>
#include <QXmlStreamReader>
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "core/batch/batch_engine.h"
#include "core/batch/batch_summary.h"
#include "core/platform/errors.h"
#include "core/platform/image_reader.h"
#include "gui/batch/batch_command.h"
#include "gui/batch/batch_dialog.h"
#include "gui/mainwindow/save_commands.h"
#include "gui/platform/core_text.h"
#include "gui/platform/translations.h"
#include "support/test_files.h"
#include "window_fixture.h"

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

std::vector<std::string> MenuTitles(const gui::TForm1& form) {
  std::vector<std::string> titles;
  for (QAction* a : form.menuBar()->actions()) titles.push_back(a->text().toStdString());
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
std::vector<std::string> DoubledAccelerators(const QList<QAction*>& actions, const QString& where) {
  std::vector<std::string> doubled;
  QSet<QChar> seen;
  for (QAction* a : actions) {
    if (a->isSeparator()) continue;
    const QChar key = Accelerator(a->text());
    if (!key.isNull() && !a->text().isEmpty()) {
      if (seen.contains(key)) doubled.push_back((where + ": " + a->text()).toStdString());
      seen.insert(key);
    }
    if (a->menu()) {
      const std::vector<std::string> inner = DoubledAccelerators(a->menu()->actions(), a->text());
      doubled.insert(doubled.end(), inner.begin(), inner.end());
    }
  }
  return doubled;
}

TEST(Translations, GermanWindowMenusPalettesAndBatch) {
  TScratchDir dir;
  const TInstalledTexts german(QLocale(QLocale::German, QLocale::Germany));
  ASSERT_EQ(german.Installed.toStdString(), "plumvex_de");
  gui::TForm1 form(ScratchProgramFiles(dir.Path()));

  EXPECT_EQ(MenuTitles(form),
            std::vector<std::string>({"&Datei", "&Bearbeiten", "&Originalbild", "&Zoom", "&Ansicht", "&Hilfe"}));
  EXPECT_EQ(ActionNamed(form, "Open1")->text().toStdString(), "Ö&ffnen...");
  EXPECT_EQ(ActionNamed(form, "Exit1")->text().toStdString(), "&Beenden");
  // Captions of the format table in the core, looked up by the window.
  EXPECT_EQ(ActionNamed(form, "SaveasJPG1")->text().toStdString(), "&JPG-Bild speichern unter...");
  EXPECT_EQ(ActionNamed(form, "GIFimage1")->text().toStdString(), "&GIF-Bild");
  EXPECT_EQ(gui::SaveDialogSpec(TOutputFormat::PNG).Title.toStdString(), "PNG-Bild speichern");
  // Format names in the file filters stay as they are.
  EXPECT_EQ(gui::SaveDialogSpec(TOutputFormat::PNG).Filter.toStdString(), "Portable Network Graphics (PNG) (*.png)");
  EXPECT_EQ(gui::CoreText("Quality", "lossless").toStdString(), "verlustfrei");
  EXPECT_EQ(gui::CoreText("Batch", kStopQuestion).toStdString(), "Möchten Sie die Komprimierung abbrechen?");
  // A text the core composed (no mark) comes back as it is.
  EXPECT_EQ(gui::CoreText("Quality", "SSIM 0.987").toStdString(), "SSIM 0.987");
  // Messages the core composes follow the window's language.
  try {
    TIOParamsVals params;
    ReadImageFile(dir / "notes.txt", params);
    ADD_FAILURE() << "a text file was read as a picture";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(std::string(e.what()), (dir / "notes.txt").string() + ": Dateityp wird nicht unterstützt");
  }
  EXPECT_EQ(BatchCountText(1, 3), "1 von 3 Dateien erfolgreich komprimiert!");
  TBatchTotals totals;
  totals.Done = 2;
  totals.Failed = 1;
  totals.BytesBefore = 4096;
  totals.BytesAfter = 1024;
  EXPECT_EQ(BatchSummaryText(totals, ","),
            "2 fertig, 1 fehlgeschlagen, 0 ausgelassen; 4 KB vorher, 1 KB nachher, 75 % gespart");

  TForm5& jpg = JpgPalette(form);
  EXPECT_EQ(jpg.windowTitle().trimmed().toStdString(), "JPG-Einstellungen");
  EXPECT_EQ(jpg.Editor->Label1->text().toStdString(), "JPG-Qualität:");
  EXPECT_EQ(jpg.findChild<QCheckBox*>("CheckBox4")->text().toStdString(), "JPG automatisch erstellen");
  EXPECT_EQ(TifPalette(form).windowTitle().trimmed().toStdString(), "TIF-Einstellungen");

  gui::TForm11& batch = gui::BatchDialog(form);
  EXPECT_EQ(batch.windowTitle().toStdString(), "Stapelkomprimierung");
  EXPECT_EQ(batch.Button4->text().toStdString(), "Start");
  EXPECT_EQ(batch.Button5->text().toStdString(), "Schließen");
  EXPECT_EQ(batch.CBGlobal->text().toStdString(), "Globale Einstellungen verwenden");

  EXPECT_EQ(DoubledAccelerators(form.menuBar()->actions(), "menu bar"), std::vector<std::string>());
}

TEST(Translations, WithoutTranslationTheWindowStaysEnglish) {
  TScratchDir dir;
  gui::TForm1 form(ScratchProgramFiles(dir.Path()));
  EXPECT_EQ(MenuTitles(form),
            std::vector<std::string>({"&File", "&Edit", "&Original image", "&Zoom", "&View", "&Help"}));
  EXPECT_EQ(ActionNamed(form, "SaveasJPG1")->text().toStdString(), "Save &JPG image as...");
  EXPECT_EQ(JpgPalette(form).windowTitle().trimmed().toStdString(), "JPG settings");
  EXPECT_EQ(gui::BatchDialog(form).windowTitle().toStdString(), "Batch compression");
  EXPECT_EQ(gui::CoreText("Quality", "lossless").toStdString(), "lossless");
  EXPECT_EQ(BatchCountText(1, 3), "1 of 3 files was successfully compressed!");
  EXPECT_EQ(DoubledAccelerators(form.menuBar()->actions(), "menu bar"), std::vector<std::string>());
}

TEST(Translations, LanguageWithoutTranslationKeepsEnglish) {
  TScratchDir dir;
  // Swahili has no translation of ours: the window's own texts stay English.
  const TInstalledTexts swahili(QLocale(QLocale::Swahili, QLocale::Kenya));
  EXPECT_EQ(swahili.Installed.toStdString(), "");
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

// Every translation file in the source tree: each text translated, keeping its
// placeholders and its accelerator (or its lack of one).
std::vector<std::string> TranslationFiles() {
  std::vector<std::string> files;
  const QDir folder(QStringLiteral(PLUMVEX_GUI_TRANSLATIONS_FOLDER));
  for (const QString& name : folder.entryList({QStringLiteral("plumvex_*.ts")}, QDir::Files, QDir::Name))
    files.push_back(name.toStdString());
  return files;
}

class TranslationFile : public ::testing::TestWithParam<std::string> {};

TEST_P(TranslationFile, IsFinishedAndKeepsPlaceholdersAndAccelerators) {
  QFile file(QDir(QStringLiteral(PLUMVEX_GUI_TRANSLATIONS_FOLDER)).filePath(QString::fromStdString(GetParam())));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  QString context;
  QString source;
  int messages = 0;
  std::vector<std::string> problems;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("name")) context = xml.readElementText();
    if (xml.name() == QLatin1String("source")) source = xml.readElementText();
    if (xml.name() != QLatin1String("translation")) continue;
    ++messages;
    const QString type = xml.attributes().value(QLatin1String("type")).toString();
    const QString translation = xml.readElementText();
    const QString where = context + ": " + source;
    if (!type.isEmpty()) problems.push_back((where + " is " + type).toStdString());
    if (translation.isEmpty()) problems.push_back((where + " has no translation").toStdString());
    if (Placeholders(translation) != Placeholders(source))
      problems.push_back((where + " loses a placeholder").toStdString());
    if (Accelerator(source).isNull() != Accelerator(translation).isNull())
      problems.push_back((where + " gains or loses its accelerator").toStdString());
  }
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  // The window has some two hundred texts: a file with few has not been updated.
  EXPECT_GT(messages, 150);
  EXPECT_EQ(problems, std::vector<std::string>());
}

std::string FileCaseName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param.substr(0, info.param.find('.'));
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Sources, TranslationFile, ::testing::ValuesIn(TranslationFiles()), FileCaseName);

TEST(Translations, GermanIsAmongTheFiles) {
  const std::vector<std::string> files = TranslationFiles();
  EXPECT_NE(std::find(files.begin(), files.end(), "plumvex_de.ts"), files.end());
}

}  // namespace
}  // namespace plumvex::test
