// The zoom dialog "User defined...": the square-law curve both ways, the
// preview on the active result view, OK on all five views, and Cancel (or Esc)
// bringing back the zoom and the zoom menu's marks found at showing.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>

#include "gui/dialogs/zoom_dialog.h"
#include "gui/mainwindow/command_table.h"
#include "gui/mainwindow/view_sync.h"
#include "gui/palettes/spin_edit.h"
#include "gui/platform/image_view.h"
#include "window_fixture.h"

namespace plumvex::test {
namespace {

using gui::TForm1;

class ZoomDialog : public ::testing::Test {
 protected:
  ZoomDialog() : form(ScratchProgramFiles(dir.Path())), dialog(*form.Form2) {
    WaitAfterEachCommand(form);
  }
  ~ZoomDialog() override { dialog.hide(); }
  void OpenPicture(int width, int height, bool createResults) {
    SetAutoCreate(form, createResults, createResults, createResults, createResults);
    form.resize(700, 500);
    form.show();
    OpenThroughCommand(form, WriteSamplePng(dir / "picture.png", width, height));
  }
  std::array<bool, 8> Marks() const {
    std::array<bool, 8> marks{};
    for (int i = 0; i < 8; ++i) marks[i] = form.Commands->ZoomItems[i]->isChecked();
    return marks;
  }
  TScratchDir dir;
  TForm1 form;
  gui::TForm2& dialog;
};

struct CurvePoint {
  int Position;
  int Zoom;
};
void PrintTo(const CurvePoint& p, std::ostream* out) { *out << p.Position << " <-> " << p.Zoom << "%"; }

class ZoomCurve : public ZoomDialog, public ::testing::WithParamInterface<CurvePoint> {};

// Track bar position -> spin edit, the square law with the single-precision factor.
TEST_P(ZoomCurve, TheTrackBarGivesTheZoom) {
  dialog.CheckBox1->setChecked(false);
  dialog.TrackBar1->setValue(GetParam().Position == 1 ? 2 : 1);
  dialog.TrackBar1->setValue(GetParam().Position);
  EXPECT_EQ(dialog.SpinEdit1->Value(), GetParam().Zoom);
}
INSTANTIATE_TEST_SUITE_P(Samples, ZoomCurve,
                         ::testing::Values(CurvePoint{1, 1}, CurvePoint{50, 3}, CurvePoint{100, 11},
                                           CurvePoint{200, 41}, CurvePoint{315, 100}, CurvePoint{500, 251},
                                           CurvePoint{707, 500}, CurvePoint{1000, 1000}));

class ZoomCurveBack : public ZoomDialog, public ::testing::WithParamInterface<CurvePoint> {};

// Spin edit -> track bar position, without zooming any view.
TEST_P(ZoomCurveBack, TheZoomGivesThePosition) {
  dialog.SpinEdit1->SetValue(GetParam().Zoom == 7 ? 8 : 7);
  dialog.SpinEdit1->SetValue(GetParam().Zoom);
  EXPECT_EQ(dialog.TrackBar1->value(), GetParam().Position);
  EXPECT_EQ(gui::ZoomDialogPosition(GetParam().Zoom), GetParam().Position);
}
INSTANTIATE_TEST_SUITE_P(Samples, ZoomCurveBack,
                         ::testing::Values(CurvePoint{155, 25}, CurvePoint{221, 50}, CurvePoint{272, 75},
                                           CurvePoint{315, 100}, CurvePoint{446, 200}, CurvePoint{547, 300},
                                           CurvePoint{1, 1}, CurvePoint{1000, 1000}));

TEST_F(ZoomDialog, ShowsTheOriginalZoomAndPreviewsOnTheActiveResult) {
  OpenPicture(80, 60, true);
  form.Arbitrary1Click();
  ASSERT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Zoom");
  EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(dialog.isModal());
  EXPECT_EQ(dialog.TrackBar1->value(), 315);
  EXPECT_EQ(dialog.SpinEdit1->Value(), 100);
  dialog.TrackBar1->setValue(500);
  EXPECT_EQ(dialog.SpinEdit1->Value(), 251);
  EXPECT_EQ(form.ResultView(TOutputFormat::JPG)->Zoom(), 251.0);  // " JPG" is the active tab
  EXPECT_EQ(form.TrackBar1->value(), 500);      // the main slider follows
}

// Typing a zoom moves the track bar but zooms nothing; OK zooms all five views
// and leaves "User defined..." as the only mark.
TEST_F(ZoomDialog, TypedZoomIsAppliedByOk) {
  OpenPicture(80, 60, false);
  form.Arbitrary1Click();
  dialog.SpinEdit1->SetValue(50);
  EXPECT_EQ(dialog.TrackBar1->value(), 221);
  EXPECT_EQ(form.ImageEnView1->Zoom(), 100.0);
  EXPECT_EQ(form.ResultView(TOutputFormat::JPG)->Zoom(), 100.0);
  dialog.Button1->click();
  EXPECT_FALSE(dialog.isVisible());
  for (gui::TImageEnView* view : {form.ImageEnView1, form.ResultView(TOutputFormat::JPG), form.ResultView(TOutputFormat::GIF), form.ResultView(TOutputFormat::PNG),
                                  form.ResultView(TOutputFormat::TIF)}) {
    EXPECT_EQ(view->Zoom(), 50.0) << view->objectName().toStdString();
  }
  EXPECT_EQ(Marks(), (std::array<bool, 8>{false, false, false, false, false, false, false, true}));
}

// Cancel after several previews: the zoom of "Original" and the "Full image"
// mark come back, whatever the previews did.
TEST_F(ZoomDialog, CancelRestoresTheZoomAndTheFullImageMark) {
  OpenPicture(2000, 1000, false);
  form.Commands->Fullimage1->trigger();
  const double fitted = form.ImageEnView1->Zoom();
  const auto marks = Marks();
  ASSERT_TRUE(marks[6]);
  form.Arbitrary1Click();
  for (int position : {500, 700, 221}) dialog.TrackBar1->setValue(position);
  ASSERT_NE(form.ImageEnView1->Zoom(), fitted);
  dialog.Button2->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_DOUBLE_EQ(form.ImageEnView1->Zoom(), fitted);
  EXPECT_DOUBLE_EQ(form.ResultView(TOutputFormat::JPG)->Zoom(), fitted);
  EXPECT_EQ(Marks(), marks);
}

// A zoom chosen with OK after "Full image" outlives a resize of the window:
// the dialog once set the menu marks behind the synchroniser's back, and the
// resize timer, reading the synchroniser's "Full image", re-fitted the views.
TEST_F(ZoomDialog, ZoomChosenAfterFullImageSurvivesAResize) {
  OpenPicture(2000, 1000, true);
  form.Commands->Fullimage1->trigger();
  form.Arbitrary1Click();
  dialog.SpinEdit1->SetValue(50);
  dialog.Button1->click();
  EXPECT_FALSE(form.Views->FullImageChecked());
  form.Timer1->setInterval(1);
  form.resize(900, 640);
  QTest::qWait(100);
  for (int slot = 0; slot < int(kOutputFormats.size()); ++slot)
    EXPECT_EQ(form.ResultView(TOutputFormat(slot))->Zoom(), 50.0) << slot;
  EXPECT_EQ(form.ImageEnView1->Zoom(), 50.0);
  EXPECT_TRUE(form.Commands->Arbitrary1->isChecked());
}

// "Preview" off: the track bar zooms nothing; checking it again previews the
// dialog's zoom on the active result view at once.
TEST_F(ZoomDialog, RecheckingPreviewShowsTheZoomOnTheActiveResult) {
  OpenPicture(80, 60, true);
  form.Arbitrary1Click();
  dialog.CheckBox1->click();
  ASSERT_FALSE(dialog.CheckBox1->isChecked());
  dialog.TrackBar1->setValue(446);
  EXPECT_EQ(form.ResultView(TOutputFormat::JPG)->Zoom(), 100.0);
  EXPECT_EQ(form.ImageEnView1->Zoom(), 100.0);
  dialog.CheckBox1->click();
  EXPECT_EQ(form.ResultView(TOutputFormat::JPG)->Zoom(), 200.0);
}

TEST_F(ZoomDialog, EscapeCancelsToo) {
  OpenPicture(80, 60, false);
  form.Commands->ZoomItems[4]->trigger();  // "200%"
  form.Arbitrary1Click();
  dialog.TrackBar1->setValue(700);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&dialog, &escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(form.ImageEnView1->Zoom(), 200.0);
  EXPECT_TRUE(form.Commands->ZoomItems[4]->isChecked());
}

TEST_F(ZoomDialog, IsNotShownWhileBusy) {
  form.FBusy = true;
  form.Arbitrary1Click();
  form.FBusy = false;
  EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace plumvex::test
