// The window under a dark theme: the views' surroundings, the status bar and
// the palettes take their colours from the system palette, so nothing is
// drawn dark on dark. `make screenshot` keeps a picture of it.
#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <gtest/gtest.h>

#include <algorithm>

#include "gui/mainwindow/toolbar_icons.h"
#include "gui/platform/image_view.h"
#include "window_fixture.h"

namespace plumvex::test {
namespace {

// A dark Fusion palette, as dark desktop themes give Qt programs.
QPalette DarkPalette() {
  QPalette p;
  p.setColor(QPalette::Window, QColor(45, 45, 48));
  p.setColor(QPalette::WindowText, QColor(230, 230, 230));
  p.setColor(QPalette::Base, QColor(30, 30, 32));
  p.setColor(QPalette::AlternateBase, QColor(50, 50, 54));
  p.setColor(QPalette::Text, QColor(230, 230, 230));
  p.setColor(QPalette::Button, QColor(55, 55, 60));
  p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
  p.setColor(QPalette::Highlight, QColor(42, 130, 218));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Light, QColor(80, 80, 86));
  p.setColor(QPalette::Mid, QColor(35, 35, 38));
  p.setColor(QPalette::ToolTipBase, QColor(60, 60, 64));
  p.setColor(QPalette::ToolTipText, QColor(230, 230, 230));
  return p;
}

// The application's style and palette for one test, given back afterwards.
class TDarkTheme {
 public:
  TDarkTheme() : palette_(QApplication::palette()), style_(QApplication::style()->name()) {
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setPalette(DarkPalette());
  }
  ~TDarkTheme() {
    QApplication::setStyle(QStyleFactory::create(style_));
    QApplication::setPalette(palette_);
  }

 private:
  QPalette palette_;
  QString style_;
};

int Lightness(const QColor& c) { return c.lightness(); }

TEST(DarkTheme, ViewsAndTextFollowTheSystemPalette) {
  TDarkTheme dark;
  TScratchDir dir;
  gui::TForm1 form(ScratchProgramFiles(dir.Path()));
  WaitAfterEachCommand(form);
  form.setGeometry(40, 40, 900, 640);
  form.show();
  Settle(200);
  OpenThroughCommand(form, WriteSamplePng(dir / "sample.png", 320, 240));
  Settle(300);
  // The empty area around a picture is the theme's button colour, not a
  // fixed light grey, and the status texts are light on the dark bar.
  const QImage view = form.ImageEnView1->viewport()->grab().toImage();
  EXPECT_LT(Lightness(view.pixelColor(1, 1)), 100);
  EXPECT_GT(Lightness(form.palette().color(QPalette::WindowText)) -
                Lightness(form.palette().color(QPalette::Window)),
            100);
  const QByteArray out = qgetenv("PLUMVEX_SCREENSHOT_DIR");
  if (!out.isEmpty()) {
    ASSERT_TRUE(form.grab().save(QString::fromLocal8Bit(out) + "/main-window-dark-theme.png", "PNG"));
    if (QScreen* screen = QGuiApplication::primaryScreen())
      screen->grabWindow(0).save(QString::fromLocal8Bit(out) + "/screen-dark-theme.png", "PNG");
  }
}

// Guards against line icons drawn in near-black ink on a dark toolbar.
TEST(DarkTheme, ToolbarLinesAreLightOnADarkToolbar) {
  TDarkTheme dark;
  const QImage icon = gui::ToolIcon(gui::TToolGlyph::MirrorHorizontal).pixmap(24, 24).toImage();
  int lightest = 0;
  for (int y = 0; y < icon.height(); ++y)
    for (int x = 0; x < icon.width(); ++x) {
      const QColor c = icon.pixelColor(x, y);
      if (c.alpha() < 200) continue;
      lightest = std::max(lightest, c.lightness());
    }
  EXPECT_GT(lightest, 150);
}

}  // namespace
}  // namespace plumvex::test
