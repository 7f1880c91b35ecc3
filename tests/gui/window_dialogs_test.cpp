// The real file dialogs of the main window, answered as a user would: the open
// dialog offers the format filters in their order and opens the chosen file;
// a save dialog adds the format's extension and writes the result there.
// With PLUMVEX_SCREENSHOT_DIR set (`make screenshot`) each dialog is also saved
// as a picture while it is open.
#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPixmap>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "gui/mainwindow/file_dialogs.h"
#include "gui/mainwindow/save_commands.h"
#include "window_fixture.h"

namespace plumvex::test {
namespace {

std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Answers the next file dialog that opens modally with `answer`; the dialog
// is looked for from inside its own event loop.
class TDialogAnswer {
 public:
  TDialogAnswer(const char* shotName, std::function<void(QFileDialog&)> answer)
      : shotName_(shotName), answer_(std::move(answer)) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog || !dialog->isVisible()) return;
      timer_.stop();
      seen_ = true;
      const QByteArray out = qgetenv("PLUMVEX_SCREENSHOT_DIR");
      if (!out.isEmpty()) dialog->grab().save(QString::fromLocal8Bit(out) + "/" + shotName_, "PNG");
      answer_(*dialog);
    });
    timer_.start();
  }
  bool Seen() const { return seen_; }

 private:
  QString shotName_;
  std::function<void(QFileDialog&)> answer_;
  QTimer timer_;
  bool seen_ = false;
};

class WindowDialogsTest : public ::testing::Test {
 protected:
  WindowDialogsTest() : form(ScratchProgramFiles(dir.Path())) { WaitAfterEachCommand(form); }
  // The dialogs are driven through a real window system (the Xvfb run of
  // `make screenshot`): on the offscreen platform the modal file dialog never
  // takes the answer and its loop would never end.
  void SetUp() override {
    if (QGuiApplication::platformName() == "offscreen")
      GTEST_SKIP() << "needs a window system (run by make screenshot)";
  }
  TScratchDir dir;
  gui::TForm1 form;
};

// Guards against a filter list that reaches the dialog reordered or mangled
// (Qt reads the patterns from the last parentheses of each entry), and against
// the dialog's choice not reaching the open command.
TEST_F(WindowDialogsTest, TheOpenDialogOffersTheFiltersAndOpensTheChosenFile) {
  const auto picture = WriteSamplePng(dir / "sample.png", 40, 30);
  QStringList offered;
  TDialogAnswer answer("open-dialog.png", [&](QFileDialog& dialog) {
    offered = dialog.nameFilters();
    dialog.selectFile(QString::fromStdString(picture.string()));
    QMetaObject::invokeMethod(&dialog, "accept");  // as the dialog's own button does
  });
  form.ChooseOpenFile = nullptr;  // the real dialog
  form.Open1Click();
  WaitForCreation(form);  // the chosen file is read on a worker thread
  ASSERT_TRUE(answer.Seen());
  EXPECT_EQ(offered, gui::OpenDialogFilters());
  ASSERT_FALSE(offered.isEmpty());
  EXPECT_TRUE(offered.first().startsWith("All graphics ("));
  EXPECT_TRUE(form.FLoaded);
  EXPECT_TRUE(form.windowTitle().endsWith("sample.png"));
}

// Guards against a save that ignores the typed name or leaves it without the
// format's extension, so the saved result would not open as a JPG.
TEST_F(WindowDialogsTest, TheSaveDialogAddsTheExtensionAndWritesTheResult) {
  OpenThroughCommand(form, WriteSamplePng(dir / "sample.png", 40, 30));
  ASSERT_TRUE(form.Created(TOutputFormat::JPG));
  TDialogAnswer answer("save-jpg-dialog.png", [&](QFileDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Save JPG image");
    dialog.selectFile(QString::fromStdString((dir / "saved").string()));
    QMetaObject::invokeMethod(&dialog, "accept");  // as the dialog's own button does
  });
  form.Saves->ChooseSaveFile = [this](const gui::TSaveDialogSpec& spec) {
    return gui::ExecSaveDialog(&form, spec);
  };
  form.Saves->Save(TOutputFormat::JPG);
  ASSERT_TRUE(answer.Seen());
  ASSERT_TRUE(std::filesystem::exists(dir / "saved.jpg"));
  EXPECT_EQ(Bytes(dir / "saved.jpg"), Bytes(form.TempFile(TOutputFormat::JPG)));
}

}  // namespace
}  // namespace plumvex::test
