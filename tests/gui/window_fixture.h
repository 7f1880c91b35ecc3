#pragma once
// Shared set-up of the main-window tests: a TForm1 whose settings file, help
// file and temporary folder live in a scratch folder, sample pictures written
// with Qt's own PNG encoder, and opening a file without the modal dialog.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QThread>
#include <filesystem>
#include <memory>

#include "core/platform/temp_files.h"
#include "gui/palettes/avif_palette.h"
#include "gui/palettes/gif_palette.h"
#include "gui/palettes/jpg_palette.h"
#include "gui/palettes/png_palette.h"
#include "gui/palettes/tif_palette.h"
#include "gui/palettes/webp_palette.h"
#include "gui/workspace/form1.h"
#include "support/test_files.h"

namespace plumvex::test {

// The window's palettes as their own classes.
inline TForm5& JpgPalette(const gui::TForm1& form) { return *qobject_cast<TForm5*>(form.Palette(TOutputFormat::JPG)); }
inline TForm7& GifPalette(const gui::TForm1& form) { return *qobject_cast<TForm7*>(form.Palette(TOutputFormat::GIF)); }
inline TForm8& PngPalette(const gui::TForm1& form) { return *qobject_cast<TForm8*>(form.Palette(TOutputFormat::PNG)); }
inline TForm9& TifPalette(const gui::TForm1& form) { return *qobject_cast<TForm9*>(form.Palette(TOutputFormat::TIF)); }
inline TWebpPalette& WebpPalette(const gui::TForm1& form) {
  return *qobject_cast<TWebpPalette*>(form.Palette(TOutputFormat::WEBP));
}
inline TAvifPalette& AvifPalette(const gui::TForm1& form) {
  return *qobject_cast<TAvifPalette*>(form.Palette(TOutputFormat::AVIF));
}

// A colourful picture: gradients with a few solid shapes, so that every
// compression visibly differs from the original.
// Lets the window system draw for `ms` milliseconds (screenshots).
inline void Settle(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
}

inline QImage SamplePicture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.setPixel(x, y, qRgb(x * 255 / std::max(1, width - 1), y * 255 / std::max(1, height - 1),
                                (x + y) * 255 / std::max(1, width + height - 2)));
    }
  }
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(250, 240, 60));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QRectF(width * 0.1, height * 0.15, width * 0.3, height * 0.4));
  p.setBrush(QColor(30, 30, 120));
  p.drawRect(QRectF(width * 0.55, height * 0.5, width * 0.35, height * 0.35));
  return image;
}

inline std::filesystem::path WriteSamplePng(const std::filesystem::path& path, int width, int height) {
  SamplePicture(width, height).save(QString::fromStdString(path.string()), "PNG");
  return path;
}

// The program's files inside one scratch folder.
inline TProgramFiles ScratchProgramFiles(const std::filesystem::path& folder) {
  TProgramFiles files;
  files.FIniName = folder / "plumvex.ini";
  files.FHelpName = folder / "plumvex.hlp";
  files.Temp = TempFilesIn(folder / "Temp");
  return files;
}

// Handles the window's events while `busy` holds, for at most `limitMs`.
template <class Busy>
void ProcessEventsWhile(Busy busy, int limitMs) {
  QElapsedTimer timer;
  timer.start();
  while (busy() && timer.elapsed() < limitMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(1);
  }
}

// Lets the window take the quality figures its background measurer sends
// (the status panel beside the size); gives up after ten seconds.
inline void WaitForQualityFigures(gui::TForm1& form) {
  ProcessEventsWhile([&] { return form.MeasuringQuality(); }, 10000);
  QCoreApplication::processEvents();
}

// Lets the file being opened and the window's creations (both made on worker
// threads) land; gives up after a minute. Commands that start them return at
// once; a test that looks at the picture or the results waits here first.
inline void WaitForCreation(gui::TForm1& form) {
  ProcessEventsWhile([&] { return form.Opening() || form.Creating(); }, 60000);
  QCoreApplication::processEvents();
}

// Lets the file being opened be read (on its worker thread) and become the
// picture, without waiting for the results it starts.
inline void WaitForOpen(gui::TForm1& form) {
  ProcessEventsWhile([&] { return form.Opening(); }, 60000);
}

// Makes every command that starts creations wait for them to land before it
// returns, for tests that look at the results right after a command.
inline void WaitAfterEachCommand(gui::TForm1& form) {
  form.AfterStartingCreations = [&form] { WaitForCreation(form); };
}

// Opens `path` through the normal open command, answering its file question,
// and lets the results it starts land.
inline void OpenThroughCommand(gui::TForm1& form, const std::filesystem::path& path) {
  const QString name = QString::fromStdString(path.string());
  form.ChooseOpenFile = [name] { return name; };
  form.Open1Click();
  WaitForCreation(form);
}

// Switches every auto-create box as given (JPG, GIF, PNG, TIF; the web
// formats only when named, so that a test of the classic four runs those alone).
inline void SetAutoCreate(gui::TForm1& form, bool jpg, bool gif, bool png, bool tif, bool webp = false,
                          bool avif = false, bool jxl = false) {
  form.FSettings.Create_JPG = jpg;
  form.FSettings.Create_GIF = gif;
  form.FSettings.Create_PNG = png;
  form.FSettings.Create_TIF = tif;
  form.FSettings.Create_WEBP = webp;
  form.FSettings.Create_AVIF = avif;
  form.FSettings.Create_JXL = jxl;
  form.PushSettingsToPalettes();
}

}  // namespace plumvex::test
