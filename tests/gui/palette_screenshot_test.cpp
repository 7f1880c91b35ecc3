// Screenshots of each settings palette floating over its result tab. Run by
// `make screenshot` (scripts/screenshot) with PLUMVEX_SCREENSHOT_DIR naming the
// output folder; in the ordinary test run it still checks that each palette
// is shown over its own result view.
#include <gtest/gtest.h>

#include <iterator>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>
#include <QThread>

#include "gui/palettes/palette_base.h"
#include "gui/platform/image_view.h"
#include "window_fixture.h"

namespace plumvex::test {
namespace {

// The window with the palette painted where it floats: the palette is a
// window of its own, so a grab of the main window alone does not show it.
QPixmap WindowWithPalette(gui::TForm1& form, TSettingsPalette& palette) {
  QPixmap shot = form.grab();
  QPainter painter(&shot);
  painter.drawPixmap(palette.mapToGlobal(QPoint(0, 0)) - form.mapToGlobal(QPoint(0, 0)), palette.grab());
  return shot;
}

// Guards against a palette that floats outside its result view (the first
// placement puts it inside the view's right edge, at the top of the page).
TEST(PaletteScreenshot, EachPaletteFloatsOverItsResultTab) {
  TScratchDir dir;
  gui::TForm1 form(ScratchProgramFiles(dir.Path()));
  WaitAfterEachCommand(form);
  form.resize(900, 640);
  form.show();
  Settle(200);
  OpenThroughCommand(form, WriteSamplePng(dir / "sample.png", 320, 240));
  ASSERT_TRUE(form.FLoaded);

  const QByteArray out = qgetenv("PLUMVEX_SCREENSHOT_DIR");
  for (TOutputFormat slot : kOutputFormats) {
    // "palette-jpg.png" .. : one screenshot per format, named by its type.
    const QString name = "palette-" + QString::fromUtf8(FormatOf(slot).Name) + ".png";
    form.SelectResultTab(slot);
    Settle(300);
    TSettingsPalette& palette = *form.Palette(slot);
    ASSERT_TRUE(palette.isVisible());
    const QRect view(form.ResultView(slot)->mapToGlobal(QPoint(0, 0)), form.ResultView(slot)->size());
    EXPECT_TRUE(view.contains(QRect(palette.mapToGlobal(QPoint(0, 0)), palette.size())))
        << name.toStdString();
    if (!out.isEmpty()) {
      ASSERT_TRUE(WindowWithPalette(form, palette).save(QString::fromLocal8Bit(out) + "/" + name, "PNG"));
    }
  }
}

}  // namespace
}  // namespace plumvex::test
