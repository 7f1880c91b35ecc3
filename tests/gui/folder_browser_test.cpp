// The folder browser: where it starts for a given destination text, what OK
// writes back, and that Cancel and Esc change nothing.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTreeView>
#include <QPushButton>
#include <QTimer>

#include "gui/batch/folder_browser.h"
#include "support/test_files.h"

namespace plumvex::test {
namespace {

QString Q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

struct TStartCase {
  const char* Name;
  const char* Text;      // "{dir}" is the scratch folder
  const char* Expected;  // "{dir}/..." or "previous"
};
void PrintTo(const TStartCase& c, std::ostream* os) { *os << c.Name; }

class FolderBrowserStart : public ::testing::TestWithParam<TStartCase> {};

// Guards against a browser that follows an unusable text (or shows an error
// for it) instead of staying where it was, and a start folder kept with its
// trailing separator.
TEST_P(FolderBrowserStart, StartsAtTheGivenFolderOrStaysWhereItWas) {
  const TStartCase& c = GetParam();
  TScratchDir dir;
  std::filesystem::create_directories(dir / "a");
  std::filesystem::create_directories(dir / "previous");
  WriteAll(dir / "file.txt", {1});
  gui::TForm13 browser;
  browser.SetStartFolder(Q(dir / "previous"));
  std::string text = c.Text;
  if (auto at = text.find("{dir}"); at != std::string::npos) text.replace(at, 5, dir.Path().string());
  browser.SetStartFolder(QString::fromStdString(text));
  const std::string expected = std::string(c.Expected) == "previous"
                                   ? (dir / "previous").string()
                                   : dir.Path().string() + std::string(c.Expected).substr(5);
  EXPECT_EQ(browser.CurrentFolder().toStdString(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FolderBrowserStart,
    ::testing::Values(TStartCase{"ExistingFolder", "{dir}/a", "{dir}/a"},
                      TStartCase{"TrailingSeparator", "{dir}/a/", "{dir}/a"},
                      TStartCase{"Empty", "", "previous"},
                      TStartCase{"MissingFolder", "{dir}/missing", "previous"},
                      TStartCase{"AFileNotAFolder", "{dir}/file.txt", "previous"},
                      TStartCase{"BlanksAroundAFolderAreNotTrimmed", " {dir}/a", "previous"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Guards against OK writing anything but the full current folder.
TEST(FolderBrowser, OkWritesTheCurrentFolderBack) {
  TScratchDir dir;
  std::filesystem::create_directories(dir / "a");
  gui::TForm13 browser;
  QLineEdit edit(Q(dir / "a") + "/");
  QTimer::singleShot(0, &browser, [&] { browser.Button1->click(); });
  EXPECT_TRUE(browser.Browse(edit));
  EXPECT_EQ(edit.text().toStdString(), (dir / "a").string());
}

// A folder chosen in the tree, as a user clicks it, is what OK writes back
// (not the folder the browser opened at).
TEST(FolderBrowser, FolderChosenInTheTreeIsWrittenByOk) {
  TScratchDir dir;
  std::filesystem::create_directories(dir / "a");
  std::filesystem::create_directories(dir / "b" / "inner");
  gui::TForm13 browser;
  QLineEdit edit(Q(dir / "a"));
  QTimer::singleShot(0, &browser, [&] {
    auto* model = qobject_cast<QFileSystemModel*>(browser.DirectoryListBox1->model());
    ASSERT_NE(model, nullptr);
    const QModelIndex inner = model->index(Q(dir / "b" / "inner"));
    ASSERT_TRUE(inner.isValid());
    browser.DirectoryListBox1->setCurrentIndex(inner);
    EXPECT_EQ(browser.CurrentFolder().toStdString(), (dir / "b" / "inner").string());
    browser.Button1->click();
  });
  EXPECT_TRUE(browser.Browse(edit));
  EXPECT_EQ(edit.text().toStdString(), (dir / "b" / "inner").string());
}

// Guards against Cancel or Esc leaking the navigation into the destination box.
TEST(FolderBrowser, CancelAndEscLeaveTheBoxAlone) {
  TScratchDir dir;
  gui::TForm13 browser;
  QLineEdit edit(Q(dir.Path()));
  QTimer::singleShot(0, &browser, [&] {
    browser.DriveComboBox1Change(0);  // the system root
    EXPECT_EQ(browser.CurrentFolder().toStdString(), "/");
    browser.Button2->click();
  });
  EXPECT_FALSE(browser.Browse(edit));
  EXPECT_EQ(edit.text().toStdString(), dir.Path().string());

  QTimer::singleShot(0, &browser, [&] {
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&browser, &esc);
  });
  EXPECT_FALSE(browser.Browse(edit));
  EXPECT_EQ(edit.text().toStdString(), dir.Path().string());
}

// A root is the one folder written with its separator.
TEST(FolderBrowser, ARootKeepsItsSeparator) {
  gui::TForm13 browser;
  browser.SetStartFolder("/");
  EXPECT_EQ(browser.CurrentFolder().toStdString(), "/");
  ASSERT_GT(browser.DriveComboBox1->count(), 0);
  EXPECT_EQ(browser.DriveComboBox1->currentText().toStdString(), "/");
}

}  // namespace
}  // namespace plumvex::test
