// The palettes' own number box and dragging and first-show placement.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSlider>

#include "gui/palettes/gif_palette.h"
#include "gui/palettes/jpg_palette.h"
#include "gui/palettes/spin_edit.h"
#include "gui/palettes/tif_palette.h"

namespace plumvex {
namespace {

void Type(QWidget* w, const QString& text) {
  for (QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
  }
}

void Erase(QWidget* w, int count) {
  for (int i = 0; i < count; ++i) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
  }
}

void LoseFocus(QWidget* w) {
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(w, &out);
}

// Guards against a box that clamps typed numbers at once (the reader must see
// what was typed until the focus leaves), never clamps them, takes letters, or
// reads a non-number as anything but its minimum.
TEST(PaletteSpinEdit, ReadsTypedTextUntilFocusLeaves) {
  TSpinEdit box(1, 10000, 300);
  int lastReported = 0;
  QObject::connect(&box, &TSpinEdit::valueChanged, [&](int v) { lastReported = v; });

  Erase(&box, 3);
  EXPECT_EQ(box.Value(), 1);  // empty text reads as the minimum
  Type(&box, QStringLiteral("20000"));
  EXPECT_EQ(box.Value(), 20000);
  EXPECT_EQ(lastReported, 20000);
  LoseFocus(&box);
  EXPECT_EQ(box.Value(), 10000);
  EXPECT_EQ(box.text().toStdString(), "10000");
  EXPECT_EQ(lastReported, 10000);

  Type(&box, QStringLiteral("x."));  // refused keystrokes
  EXPECT_EQ(box.text().toStdString(), "10000");
  Erase(&box, 5);
  Type(&box, QStringLiteral("-"));
  EXPECT_EQ(box.Value(), 1);
  Type(&box, QStringLiteral("5"));
  EXPECT_EQ(box.Value(), -5);
  LoseFocus(&box);
  EXPECT_EQ(box.Value(), 1);

  Erase(&box, 2);
  LoseFocus(&box);
  EXPECT_EQ(box.text().toStdString(), "1");

  box.SetValue(0);
  EXPECT_EQ(box.Value(), 1);
  box.SetValue(123456);
  EXPECT_EQ(box.Value(), 10000);
  box.stepBy(1);
  EXPECT_EQ(box.Value(), 10000);
}

// Guards against the TIF pipeline reading a clamped resolution while the user
// still types (it reads the box as typed), the way the TIF palette is built.
TEST(PaletteSpinEdit, TifResolutionReachesTheReaderAsTyped) {
  TForm9 tif;
  Erase(tif.Editor->SpinEdit1, 3);
  Type(tif.Editor->SpinEdit1, QStringLiteral("12345"));
  TCompressionSettings s;
  tif.ReadPipelineSettings(s);
  EXPECT_EQ(s.TIF_xdpi, 12345);
  LoseFocus(tif.Editor->SpinEdit1);
  tif.ReadPipelineSettings(s);
  EXPECT_EQ(s.TIF_xdpi, 10000);
}

// Guards against the linked track bar writing into a quality box the user has
// just emptied to type a new number (the reading is the minimum meanwhile).
TEST(PaletteSpinEdit, EmptiedQualityBoxStaysEmptyWhileTyping) {
  TForm5 jpg;
  Erase(jpg.Editor->SEdit1, 2);
  EXPECT_EQ(jpg.Editor->SEdit1->text().toStdString(), "");
  EXPECT_EQ(jpg.Editor->TBar1->value(), 1);
  Type(jpg.Editor->SEdit1, QStringLiteral("60"));
  EXPECT_EQ(jpg.Editor->SEdit1->Value(), 60);
  EXPECT_EQ(jpg.Editor->TBar1->value(), 60);
}

// Guards against the linked track bar clamping a typed quality at once: 150
// stands in the box (and reaches the reader) while the bar shows its end,
// until the box loses the focus and is clamped to 100. The track bar's own
// moves still set the box, and 0 on the bar still settles on 1.
TEST(PaletteSpinEdit, TypedQualityAboveTheRangeStandsUntilFocusLeaves) {
  TForm5 jpg;
  Erase(jpg.Editor->SEdit1, 2);
  Type(jpg.Editor->SEdit1, QStringLiteral("150"));
  EXPECT_EQ(jpg.Editor->SEdit1->text().toStdString(), "150");
  EXPECT_EQ(jpg.Editor->TBar1->value(), 100);
  TCompressionSettings s;
  jpg.ReadPipelineSettings(s);
  EXPECT_EQ(s.JPG_quality, 150);
  LoseFocus(jpg.Editor->SEdit1);
  EXPECT_EQ(jpg.Editor->SEdit1->text().toStdString(), "100");
  EXPECT_EQ(jpg.Editor->TBar1->value(), 100);

  jpg.Editor->TBar1->setValue(40);
  EXPECT_EQ(jpg.Editor->SEdit1->Value(), 40);
  jpg.Editor->TBar1->setValue(0);
  EXPECT_EQ(jpg.Editor->SEdit1->Value(), 1);
  EXPECT_EQ(jpg.Editor->TBar1->value(), 1);
}

void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// Guards against a drag that jumps (press point in the wrong coordinates),
// drags without the left button, drags from a control that is not a drag
// surface, or forgets its place when the palette is hidden by a tab change.
TEST(PaletteDrag, MovesByThePointerAndKeepsItsPlace) {
  TForm7 gif;
  gif.move(100, 100);
  gif.show();

  Mouse(gif.Panel1, QEvent::MouseButtonPress, {10, 5}, Qt::LeftButton);
  Mouse(gif.Panel1, QEvent::MouseMove, {40, 25}, Qt::LeftButton);
  EXPECT_EQ(gif.pos(), QPoint(130, 120));
  // The strip moved with the palette: the next move counts from the same press point.
  Mouse(gif.Panel1, QEvent::MouseMove, {12, 5}, Qt::LeftButton);
  EXPECT_EQ(gif.pos(), QPoint(132, 120));
  Mouse(gif.Panel1, QEvent::MouseButtonRelease, {12, 5}, Qt::NoButton);

  Mouse(gif.Panel1, QEvent::MouseMove, {60, 9}, Qt::NoButton);
  EXPECT_EQ(gif.pos(), QPoint(132, 120));

  // A radio button drags too, in its own coordinates.
  Mouse(gif.Editor->RB5, QEvent::MouseButtonPress, {3, 3}, Qt::LeftButton);
  Mouse(gif.Editor->RB5, QEvent::MouseMove, {1, 13}, Qt::LeftButton);
  EXPECT_EQ(gif.pos(), QPoint(130, 130));
  Mouse(gif.Editor->RB5, QEvent::MouseButtonRelease, {1, 13}, Qt::NoButton);

  // The combo box is not a drag surface.
  Mouse(gif.Editor->ComBox1, QEvent::MouseButtonPress, {3, 3}, Qt::LeftButton);
  Mouse(gif.Editor->ComBox1, QEvent::MouseMove, {30, 13}, Qt::LeftButton);
  EXPECT_EQ(gif.pos(), QPoint(130, 130));
  Mouse(gif.Editor->ComBox1, QEvent::MouseButtonRelease, {30, 13}, Qt::NoButton);
  gif.Editor->ComBox1->hidePopup();

  gif.hide();
  gif.show();
  EXPECT_EQ(gif.pos(), QPoint(130, 130));
}

// Guards against the first-show placement missing its result view: the right
// edge 20 pixels inside the view's right edge, the top at the result page's top.
TEST(PaletteDrag, FirstShowPlacementSitsInsideTheResultView) {
  QWidget main;
  main.setGeometry(50, 60, 640, 480);
  auto* pane = new QFrame(&main);
  pane->setObjectName(QStringLiteral("PageControl1"));
  pane->setGeometry(232, 42, 408, 400);
  auto* sheet = new QWidget(pane);
  sheet->setObjectName(QStringLiteral("TabSheet3"));
  sheet->setGeometry(4, 24, 400, 372);
  auto* view = new QWidget(sheet);
  view->setObjectName(QStringLiteral("ImageEnView3"));
  view->setGeometry(0, 0, 400, 372);
  main.show();

  TForm7 gif(&main);
  gif.PlaceBeside(&main);
  const QPoint sheetTop = sheet->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(gif.pos(), QPoint(sheetTop.x() + 400 - 150 - 20, sheetTop.y()));
}

}  // namespace
}  // namespace plumvex
