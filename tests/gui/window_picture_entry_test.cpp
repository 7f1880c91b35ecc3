// The ways a picture enters the main window besides the open dialog, and the
// way a result leaves it: paste and copy through the clipboard, a dropped
// file, the file named on the command line, and the "Recent files" submenu.
#include <QDir>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDropEvent>
#include <QImageWriter>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

#include <set>

#include <sys/stat.h>

#include "core/platform/size_text.h"
#include "gui/mainwindow/clipboard_commands.h"
#include "gui/mainwindow/command_table.h"
#include "gui/mainwindow/edit_commands.h"
#include "gui/mainwindow/recent_files.h"
#include "gui/mainwindow/status_bar.h"
#include "gui/palettes/palette_base.h"
#include "gui/platform/bitmap_image.h"
#include "gui/platform/image_view.h"
#include "gui/workspace/format_rows.h"
#include "support/pipe_unblocker.h"
#include "window_fixture.h"

namespace plumvex::test {
namespace {

using gui::TForm1;

class PictureEntry : public ::testing::Test {
 protected:
  PictureEntry() : form(ScratchProgramFiles(dir.Path())) {
    WaitAfterEachCommand(form);
    QApplication::clipboard()->clear();
  }
  ~PictureEntry() override { QApplication::clipboard()->clear(); }
  QAction* Paste() const { return form.Commands->Pastfromclipboard1; }
  TScratchDir dir;
  TForm1 form;
};

std::set<QRgb> Colours(const QImage& image) {
  std::set<QRgb> colours;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < rgb.height(); ++y)
    for (int x = 0; x < rgb.width(); ++x) colours.insert(rgb.pixel(x, y));
  return colours;
}

// Text on the clipboard is no picture: the command is off and does nothing.
TEST_F(PictureEntry, PasteWithTextDoesNothing) {
  QApplication::clipboard()->setText("not a picture");
  EXPECT_FALSE(Paste()->isEnabled());
  form.Clipboard->Pastfromclipboard1Click();
  EXPECT_FALSE(form.FLoaded);
  EXPECT_EQ(form.windowTitle().toStdString(), "Plumvex v1.65");
}

// With nothing loaded, the pasted picture becomes the loaded one; its size is
// reported as 3 bytes per pixel (100 x 100 -> 29.3 Kb) once a result exists.
TEST_F(PictureEntry, PasteWithNothingLoadedLoadsThePicture) {
  SetAutoCreate(form, true, false, false, false);
  QApplication::clipboard()->setImage(SamplePicture(100, 100));
  ASSERT_TRUE(Paste()->isEnabled());
  Paste()->trigger();
  ASSERT_TRUE(form.FLoaded);
  EXPECT_EQ(form.windowTitle().toStdString(), "Plumvex v1.65 - image from clipboard");
  EXPECT_EQ(form.FFileName, "***");
  EXPECT_EQ(form.FPicture->BitsPerPixel(), 24);
  EXPECT_EQ(form.ImageEnView1->Picture().size(), QSize(100, 100));
  EXPECT_TRUE(form.Created(TOutputFormat::JPG));
  EXPECT_EQ(form.SBar1->PanelText(gui::spOriginalSize).toStdString(), "Original size: " + RawSizeText(100, 100));
  EXPECT_EQ(form.SBar1->PanelText(gui::spOriginalSize).toStdString(), "Original size: 29.3 Kb");
  EXPECT_FALSE(form.Edits->UndoSlot().Held());  // there was no picture before
}

// Paste over a loaded picture: the previous picture goes to the undo slot,
// the zoom stays, the results are made again from the new picture.
TEST_F(PictureEntry, PasteKeepsThePreviousPictureForUndoAndLeavesTheZoom) {
  SetAutoCreate(form, false, true, false, false);
  OpenThroughCommand(form, WriteSamplePng(dir / "first.png", 60, 40));
  const TBitmap first = *form.FPicture;
  form.Commands->ZoomItems[4]->trigger();  // "200%"
  QApplication::clipboard()->setImage(SamplePicture(30, 20).mirrored(true, false));
  Paste()->trigger();
  EXPECT_TRUE(form.Edits->UndoSlot().Held());
  EXPECT_EQ(form.FPicture->Width(), 30);
  EXPECT_EQ(form.ImageEnView1->Zoom(), 200.0);
  ASSERT_TRUE(form.Created(TOutputFormat::GIF));
  EXPECT_EQ(form.ResultView(TOutputFormat::GIF)->Picture().size(), QSize(30, 20));
  // Undo brings the picture from before the paste back.
  form.Commands->Undo1->trigger();
  EXPECT_TRUE(*form.FPicture == first);
  EXPECT_FALSE(form.Edits->UndoSlot().Held());
}

// Another program usually offers encoded bytes, not Qt's own image type.
class PasteFormat : public PictureEntry, public ::testing::WithParamInterface<const char*> {};

TEST_P(PasteFormat, AcceptsThePictureAsEncodedBytes) {
  const QByteArray writer = GetParam();
  if (!QImageWriter::supportedImageFormats().contains(writer)) GTEST_SKIP() << "Qt lacks " << GetParam();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(SamplePicture(24, 16).save(&buffer, writer.constData()));
  auto* data = new QMimeData;
  data->setData("image/" + writer, bytes);
  QApplication::clipboard()->setMimeData(data);
  ASSERT_TRUE(Paste()->isEnabled());
  Paste()->trigger();
  ASSERT_TRUE(form.FLoaded);
  EXPECT_EQ(form.ImageEnView1->Picture().size(), QSize(24, 16));
}
INSTANTIATE_TEST_SUITE_P(Formats, PasteFormat, ::testing::Values("png", "bmp", "jpeg"),
                         [](const auto& info) { return std::string(info.param); });

// Transparent parts of a pasted picture are white, as when opening a file.
TEST_F(PictureEntry, TransparentPartsArePastedOnWhite) {
  QImage clear(8, 8, QImage::Format_ARGB32);
  clear.fill(Qt::transparent);
  clear.setPixel(0, 0, qRgba(255, 0, 0, 255));
  QApplication::clipboard()->setImage(clear);
  Paste()->trigger();
  ASSERT_TRUE(form.FLoaded);
  EXPECT_EQ(form.FPicture->PixelColor(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(form.FPicture->PixelColor(5, 5), RGB(255, 255, 255));
}

// Copy from the "Original" view's popup with the " GIF" tab active copies the
// GIF result as read back from its file (two colours), not the picture.
TEST_F(PictureEntry, CopyFromTheOriginalPopupCopiesTheActiveResult) {
  form.FSettings.GIF_colors = 0;  // 2 colours
  SetAutoCreate(form, false, true, false, false);
  OpenThroughCommand(form, WriteSamplePng(dir / "sample.png", 48, 32));
  form.SelectResultTab(TOutputFormat::GIF);
  ASSERT_TRUE(form.Created(TOutputFormat::GIF));
  QAction* copy = nullptr;
  for (QAction* item : form.Commands->PopupMenus[0]->actions()) {
    if (item->text() == "Copy to clipboard") copy = item;
  }
  ASSERT_NE(copy, nullptr);
  copy->trigger();
  const QImage copied = QApplication::clipboard()->image();
  ASSERT_EQ(copied.size(), QSize(48, 32));
  const QImage file(QString::fromStdString(form.TempFile(TOutputFormat::GIF).string()));
  EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), file.convertToFormat(QImage::Format_RGB32));
  EXPECT_LE(Colours(copied).size(), 2u);
  EXPECT_GT(Colours(form.ImageEnView1->Picture()).size(), 2u);
}

// A result that is not created gives nothing to copy: the clipboard keeps what it had.
TEST_F(PictureEntry, CopyOfAResultNotCreatedLeavesTheClipboard) {
  SetAutoCreate(form, false, false, false, false);
  OpenThroughCommand(form, WriteSamplePng(dir / "sample.png", 20, 20));
  QApplication::clipboard()->setText("kept");
  form.Commands->Copytoclipboard1->trigger();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "kept");
}

TEST_F(PictureEntry, PasteAndCopyDoNothingWhileBusy) {
  QApplication::clipboard()->setImage(SamplePicture(10, 10));
  form.FBusy = true;
  Paste()->trigger();
  form.FBusy = false;
  EXPECT_FALSE(form.FLoaded);

  // Copy too: with a created result, a busy window leaves the clipboard alone.
  OpenThroughCommand(form, WriteSamplePng(dir / "sample.png", 20, 20));
  ASSERT_TRUE(form.Created(form.ActiveSlot()));
  QApplication::clipboard()->setText("kept");
  form.FBusy = true;
  form.Commands->Copytoclipboard1->trigger();
  form.FBusy = false;
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "kept");
  form.Commands->Copytoclipboard1->trigger();
  EXPECT_FALSE(QApplication::clipboard()->image().isNull());  // and copies once idle
}

// A file dropped on the window opens as if chosen in the open dialog; a drag
// of anything but a local file is refused.
TEST_F(PictureEntry, ADroppedFileOpens) {
  const auto file = WriteSamplePng(dir / "dropped.png", 30, 20);
  form.show();
  QMimeData text;
  text.setText("words");
  QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &refused);
  EXPECT_FALSE(refused.isAccepted());

  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &drop);
  QCoreApplication::processEvents();
  WaitForCreation(form);  // the file is read on a worker thread
  EXPECT_EQ(form.FFileName, file.string());
  EXPECT_EQ(form.FPicture->Width(), 30);
}

// `plumvex FILE` opens FILE (a path or a file URL); no argument opens nothing.
TEST_F(PictureEntry, TheFileOnTheCommandLineOpens) {
  form.OpenCommandLineFile({"plumvex"});
  EXPECT_FALSE(form.FLoaded);
  const auto file = WriteSamplePng(dir / "argument.png", 12, 34);
  form.OpenCommandLineFile({"plumvex", QString::fromStdString(file.string())});
  WaitForCreation(form);
  EXPECT_EQ(form.FFileName, file.string());
  const auto other = WriteSamplePng(dir / "url.png", 7, 7);
  form.OpenCommandLineFile({"plumvex", QUrl::fromLocalFile(QString::fromStdString(other.string())).toString()});
  WaitForCreation(form);
  EXPECT_EQ(form.FFileName, other.string());
}

// Opened files are listed newest first, at most eight, without files that
// have gone; choosing an entry opens it.
TEST_F(PictureEntry, RecentFilesListTheOpenedFiles) {
  SetAutoCreate(form, false, false, false, false);
  std::vector<std::filesystem::path> files;
  for (int i = 0; i < 10; ++i) files.push_back(WriteSamplePng(dir / ("p" + std::to_string(i) + ".png"), 4 + i, 4));
  for (const auto& f : files) OpenThroughCommand(form, f);
  OpenThroughCommand(form, files[5]);  // opened again: moves to the top
  QStringList expected{QString::fromStdString(files[5].string())};
  for (int i = 9; expected.size() < 8; --i) {
    if (i != 5) expected << QString::fromStdString(files[i].string());
  }
  EXPECT_EQ(form.Recent->Files(), expected);
  std::filesystem::remove(files[9]);
  expected.removeAll(QString::fromStdString(files[9].string()));
  EXPECT_EQ(form.Recent->Files(), expected);

  // The list outlives the window: a new one offers it in its File menu.
  gui::TForm1 next(ScratchProgramFiles(dir.Path()));
  QMenu* menu = next.Recent->Menu();
  ASSERT_NE(menu, nullptr);
  emit menu->aboutToShow();
  ASSERT_EQ(menu->actions().size(), expected.size());
  // The entry names the file and its folder.
  EXPECT_EQ(menu->actions()[1]->text(), "&2 " + gui::RecentEntryText(QString::fromStdString(files[8].string())));
  EXPECT_TRUE(menu->actions()[1]->text().startsWith("&2 " + QString::fromStdString(files[8].filename().string()) + "   "));
  menu->actions()[1]->trigger();
  WaitForCreation(next);
  EXPECT_EQ(next.FFileName, files[8].string());

  // Its place: after every save command, in a group of its own.
  auto* fileMenu = qobject_cast<QMenu*>(menu->parent());
  ASSERT_NE(fileMenu, nullptr);
  QStringList order;
  for (QAction* a : fileMenu->actions()) order << (a->isSeparator() ? "-" : a->objectName().isEmpty() ? a->text() : a->objectName());
  const qsizetype recent = order.indexOf("&Recent files");
  ASSERT_GT(recent, 0) << order.join(",").toStdString();
  EXPECT_EQ(order[recent - 1], "-") << order.join(",").toStdString();
  EXPECT_EQ(order[recent + 1], "-") << order.join(",").toStdString();
  EXPECT_EQ(order[recent - 2], gui::RowOf(kOutputFormats.back()).SaveItem) << order.join(",").toStdString();
}

TEST(RecentEntry, NamesTheFolderAfterTheFileAndShortensALongOne) {
  EXPECT_EQ(gui::RecentEntryText("/srv/pictures/cat.png"), "cat.png   /srv/pictures");
  EXPECT_EQ(gui::RecentEntryText(QDir::homePath() + "/cat.png"), "cat.png   ~");
  const QString deep = "/a/" + QString(80, 'x') + "/cat.png";
  const QString text = gui::RecentEntryText(deep);
  EXPECT_LT(text.size(), 70);
  EXPECT_TRUE(text.contains(QChar(0x2026)));
}


// The recent list's file linked to a named pipe (or anything else that is not
// a regular file) is neither waited on nor replaced; linked to a regular file,
// the link stays and its target holds the list.
TEST(RecentFilesStore, IsOnlyARegularFileOrALinkToOne) {
  TScratchDir dir;
  const auto picture = WriteSamplePng(dir / "p.png", 4, 4);
  const QString file = QString::fromStdString(picture.string());
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
  std::filesystem::create_symlink("pipe", dir / "to-pipe.ini");
  {
    const TPipeUnblocker unblock(dir / "pipe");
    gui::TRecentFiles recent(dir / "to-pipe.ini");
    recent.Add(file);
    EXPECT_TRUE(recent.Files().isEmpty());
  }
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "to-pipe.ini"));

  WriteAll(dir / "kept.ini", {});
  std::filesystem::create_symlink("kept.ini", dir / "to-file.ini");
  gui::TRecentFiles(dir / "to-file.ini").Add(file);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "to-file.ini"));
  EXPECT_EQ(gui::TRecentFiles(dir / "kept.ini").Files(), QStringList{file});
}

}  // namespace
}  // namespace plumvex::test
