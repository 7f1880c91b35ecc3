// Editing the loaded picture in the window: the commands, the one-step undo,
// the re-creation of the results and the change-size dialog.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/platform/flip_rotate.h"
#include "gui/dialogs/change_size_dialog.h"
#include "gui/mainwindow/command_table.h"
#include "gui/mainwindow/edit_commands.h"
#include "gui/mainwindow/page_control.h"
#include "gui/mainwindow/status_bar.h"
#include "gui/platform/bitmap_image.h"
#include "gui/platform/image_view.h"
#include "gui/platform/screen_cursor.h"
#include "window_fixture.h"

namespace plumvex::test {
namespace {

using gui::TForm1;

// Every auto-create box is on by default: an edit re-creates this many results.
constexpr int kResults = int(kOutputFormats.size());

class EditWindowTest : public ::testing::Test {
 protected:
  EditWindowTest() : form(ScratchProgramFiles(dir.Path())) {
    WaitAfterEachCommand(form);
    QObject::connect(&form, &TForm1::PipelineFinished, [this](int, bool) { ++runs; });
  }
  void Open(const char* name, int width, int height) {
    OpenThroughCommand(form, WriteSamplePng(dir / name, width, height));
    ASSERT_TRUE(form.FLoaded);
    runs = 0;
  }
  // Answers the change-size dialog with `width` x `height` (0 x 0: Cancel).
  void AnswerChangeSize(int width, int height) {
    form.Edits->RunChangeSizeDialog = [width, height] { return QSize(width, height); };
  }
  QSize ShownSize() const { return form.ImageEnView1->Picture().size(); }

  TScratchDir dir;
  TForm1 form;
  int runs = 0;
};

TEST_F(EditWindowTest, CommandsAreOfferedWithTheirCaptions) {
  for (QAction* a : {form.Commands->Mirrorhorizontally1, form.Commands->Mirrorvertically1,
                     form.Commands->Changesize1}) {
    EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
  }
  // Nothing to undo yet: "&Undo" is offered only while the slot holds a picture.
  EXPECT_FALSE(form.Commands->Undo1->isEnabled());
  EXPECT_EQ(form.Commands->Undo1->text(), "&Undo");
  EXPECT_EQ(form.Commands->Mirrorhorizontally1->text(), "Mirror &horizontally");
  EXPECT_EQ(form.Commands->Changesize1->text(), "Change size...");
  EXPECT_EQ(form.Commands->RotateLeft[2]->text(), "270 degrees");
  EXPECT_TRUE(form.Commands->RotateRight[0]->isEnabled());
}

// Mirror twice restores the picture; undo then shows the once-mirrored
// picture, and a second undo does nothing.
TEST_F(EditWindowTest, MirrorTwiceThenUndoOnceAndTwice) {
  Open("a.png", 40, 30);
  const TBitmap original = *form.FPicture;
  form.Commands->Mirrorhorizontally1->trigger();
  form.Commands->Mirrorhorizontally1->trigger();
  EXPECT_EQ(*form.FPicture, original);
  EXPECT_EQ(runs, 2 * kResults);  // every edit re-creates every result
  form.Commands->Undo1->trigger();
  EXPECT_EQ(*form.FPicture, FlipHorizontal(original));
  EXPECT_EQ(form.ImageEnView1->Picture().size(), QSize(40, 30));
  // The one undo is used: the command says so instead of staying offered.
  EXPECT_FALSE(form.Commands->Undo1->isEnabled());
  runs = 0;
  form.Commands->Undo1->trigger();
  EXPECT_EQ(*form.FPicture, FlipHorizontal(original));
  EXPECT_EQ(runs, 0);
  form.Commands->Mirrorvertically1->trigger();
  EXPECT_TRUE(form.Commands->Undo1->isEnabled());
  EXPECT_EQ(gui::ScreenCursor(), gui::TScreenCursor::crDefault);
}

// Each rotate item alone, so that two items wired to one angle cannot hide
// behind "left 270 = right 90": the picture equals the core's turn by that
// item's angle (positive counter-clockwise).
struct RotateCase {
  const char* name;
  bool left;
  int index;  // 90, 180, 270 degrees
  int angle;
};
void PrintTo(const RotateCase& c, std::ostream* os) { *os << c.name; }

class RotateItems : public EditWindowTest, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(RotateItems, TurnTheirOwnAngle) {
  const RotateCase& c = GetParam();
  Open("a.png", 30, 20);
  const TBitmap original = *form.FPicture;
  (c.left ? form.Commands->RotateLeft : form.Commands->RotateRight)[c.index]->trigger();
  EXPECT_EQ(*form.FPicture, RotateByAngle(original, c.angle));
  EXPECT_EQ(ShownSize(), c.angle % 180 == 0 ? QSize(30, 20) : QSize(20, 30));
}

INSTANTIATE_TEST_SUITE_P(Items, RotateItems,
                         ::testing::Values(RotateCase{"Left90", true, 0, 90},
                                           RotateCase{"Left180", true, 1, 180},
                                           RotateCase{"Left270", true, 2, 270},
                                           RotateCase{"Right90", false, 0, -90},
                                           RotateCase{"Right180", false, 1, -180},
                                           RotateCase{"Right270", false, 2, -270}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditWindowTest, RotateRightNinetySwapsTheSizesLikeLeftTwoSeventy) {
  Open("a.png", 30, 20);
  const TBitmap original = *form.FPicture;
  form.Commands->RotateRight[0]->trigger();
  EXPECT_EQ(ShownSize(), QSize(20, 30));
  EXPECT_EQ(form.ResultView(TOutputFormat::PNG)->Picture().size(), QSize(20, 30));
  const TBitmap right = *form.FPicture;
  form.Commands->Undo1->trigger();
  form.Commands->RotateLeft[2]->trigger();
  EXPECT_EQ(*form.FPicture, right);
}

TEST_F(EditWindowTest, CancelledChangeSizeChangesAndRecreatesNothing) {
  Open("a.png", 30, 20);
  const TBitmap original = *form.FPicture;
  AnswerChangeSize(0, 0);
  form.Commands->Changesize1->trigger();
  EXPECT_EQ(*form.FPicture, original);
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(form.Created(TOutputFormat::JPG));
  EXPECT_FALSE(form.Edits->UndoSlot().Held());
}

TEST_F(EditWindowTest, ChangeSizeResamplesReportsTheSizeAndRecreates) {
  Open("a.png", 30, 20);
  for (int quality : {0, 1}) {
    TChangeSizeSettings settings = form.Edits->ChangeSizeSettings();
    settings.R_quality = quality;
    form.Edits->SetChangeSizeSettings(settings);
    AnswerChangeSize(15, 7);
    runs = 0;
    form.Commands->Changesize1->trigger();
    EXPECT_EQ(ShownSize(), QSize(15, 7));
    EXPECT_EQ(runs, kResults);
    EXPECT_EQ(form.ResultView(TOutputFormat::GIF)->Picture().size(), QSize(15, 7));
    EXPECT_EQ(form.SBar1->PanelText(gui::spPictureSize).toStdString(), "15x7 pixels");
    form.Commands->Undo1->trigger();
    EXPECT_EQ(ShownSize(), QSize(30, 20));
  }
  // The current size still resamples and re-creates.
  AnswerChangeSize(30, 20);
  runs = 0;
  form.Commands->Changesize1->trigger();
  EXPECT_EQ(runs, kResults);
  EXPECT_TRUE(form.Edits->UndoSlot().Held());
}

TEST_F(EditWindowTest, APictureOnePixelHighCanBeEditedButNotUndone) {
  Open("line.png", 20, 1);
  form.Commands->RotateRight[0]->trigger();
  EXPECT_EQ(ShownSize(), QSize(1, 20));
  form.Commands->Undo1->trigger();
  EXPECT_EQ(ShownSize(), QSize(1, 20));
}

// Opening does not touch the slot: undo after opening B brings back A's
// picture from before its last edit.
TEST_F(EditWindowTest, UndoAfterOpeningAnotherFileShowsThePreviousFilesPicture) {
  Open("a.png", 30, 20);
  const TBitmap a = *form.FPicture;
  form.Commands->Mirrorvertically1->trigger();
  Open("b.png", 50, 10);
  form.Commands->Undo1->trigger();
  EXPECT_EQ(*form.FPicture, a);
  EXPECT_EQ(form.windowTitle().toStdString(), "Plumvex v1.65 - " + (dir / "b.png").string());
}

TEST_F(EditWindowTest, WithoutAutoCreateEveryEditLeavesTheResultsBlank) {
  Open("a.png", 30, 20);
  SetAutoCreate(form, false, false, false, false);
  form.Commands->Mirrorhorizontally1->trigger();
  form.Commands->RotateLeft[0]->trigger();
  for (TOutputFormat slot : kOutputFormats) {
    EXPECT_FALSE(form.Created(slot));
    EXPECT_FALSE(form.ResultView(slot)->HasPicture());
  }
  EXPECT_EQ(runs, 0);
}

TEST_F(EditWindowTest, CommandsWaitWhileBusy) {
  Open("a.png", 30, 20);
  const TBitmap original = *form.FPicture;
  form.FBusy = true;
  form.Commands->Mirrorhorizontally1->trigger();
  form.Commands->RotateRight[1]->trigger();
  AnswerChangeSize(5, 5);
  form.Commands->Changesize1->trigger();
  form.FBusy = false;
  EXPECT_EQ(*form.FPicture, original);
  EXPECT_EQ(runs, 0);
}

// Opening a 1-bit picture expands it to 24 bits, an edit undo can take back.
TEST_F(EditWindowTest, OpeningAOneBitPictureFillsTheUndoSlot) {
  QImage mono(16, 8, QImage::Format_Mono);
  mono.fill(1);
  ASSERT_TRUE(mono.save(QString::fromStdString((dir / "mono.bmp").string()), "BMP"));
  OpenThroughCommand(form, dir / "mono.bmp");
  ASSERT_TRUE(form.FLoaded);
  EXPECT_TRUE(form.Edits->UndoSlot().Held());
  form.Commands->Undo1->trigger();
  EXPECT_EQ(form.FPicture->BitsPerPixel(), 24);  // shown and compressed as true colour
  EXPECT_EQ(ShownSize(), QSize(16, 8));
}

// Undo of a 1-bit picture brings back its pixels, not just its size: a
// pattern that a wrong picture (mirrored, blank, another one) cannot match.
TEST_F(EditWindowTest, UndoOfAOneBitPictureBringsBackItsPixels) {
  QImage mono(16, 8, QImage::Format_Mono);
  mono.fill(1);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < y; ++x) mono.setPixel(x, y, 0);  // a dark triangle at the left
  ASSERT_TRUE(mono.save(QString::fromStdString((dir / "pattern.bmp").string()), "BMP"));
  OpenThroughCommand(form, dir / "pattern.bmp");
  const TBitmap opened = *form.FPicture;
  ASSERT_NE(opened, FlipHorizontal(opened));
  form.Commands->Undo1->trigger();
  EXPECT_EQ(*form.FPicture, opened);
  EXPECT_FALSE(form.Commands->Undo1->isEnabled());

  form.Commands->Mirrorhorizontally1->trigger();
  EXPECT_EQ(*form.FPicture, FlipHorizontal(opened));
  form.Commands->Undo1->trigger();
  EXPECT_EQ(*form.FPicture, opened);
}

// ---- The dialog as a view over its model ----

TEST(ChangeSizeDialogView, ShowsTheInchTextsAndFollowsTyping) {
  gui::TForm4 dialog;
  TChangeSizeSettings s;
  s.U_width = s.U_height = 1;
  dialog.Prepare(s, 1000, 750);
  EXPECT_EQ(dialog.windowTitle(), "Change image size");
  EXPECT_EQ(dialog.size(), QSize(369, 179));
  EXPECT_EQ(dialog.Edit1->text(), "13.889");
  EXPECT_EQ(dialog.Edit2->text(), "10.417");
  EXPECT_EQ(dialog.Box1->currentText(), "inches");
  EXPECT_EQ(dialog.Box2->currentText(), "inches");
  EXPECT_TRUE(dialog.CBox1->isChecked());
  dialog.Edit1->setText("10");
  emit dialog.Edit1->textEdited("10");
  EXPECT_EQ(dialog.Edit2->text(), "7.5");
  dialog.Button1->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.FNewWidth(), 720);
  EXPECT_EQ(dialog.FNewHeight(), 540);
}

TEST(ChangeSizeDialogView, RefusesTextThatIsNotANumberAndOversizedAnswers) {
  gui::TForm4 dialog;
  std::vector<QString> messages;
  dialog.ShowMessage = [&](const QString& m) { messages.push_back(m); };
  dialog.Prepare({}, 1000, 750);
  dialog.Edit1->setText("abc");
  emit dialog.Edit1->textEdited("abc");
  dialog.Edit1Exit();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Invalid number: abc");
  EXPECT_EQ(dialog.Edit1->text(), "abc");
  dialog.CBox1->setChecked(false);
  dialog.Edit1->setText("100000");
  emit dialog.Edit1->textEdited("100000");
  dialog.Edit2->setText("100000");
  emit dialog.Edit2->textEdited("100000");
  dialog.Button1->click();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_TRUE(messages[1].contains("too large"));
  EXPECT_NE(dialog.result(), QDialog::Accepted);
}

// Each way of leaving the width box with a text that is not a number says
// "Invalid number: " exactly once: leaving twice with the same text (which
// editingFinished, firing only on a change, once let pass silently), and
// Enter (which once showed that message and then OK's own).
struct LeaveCase {
  const char* name;
  std::function<void(gui::TForm4&)> leave;
  std::vector<QString> messages;
};
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

void TabAway(gui::TForm4& d) {
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(d.Edit1, &out);
}

class ChangeSizeLeaving : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(ChangeSizeLeaving, ShowsInvalidNumberOncePerExit) {
  gui::TForm4 dialog;
  std::vector<QString> messages;
  dialog.ShowMessage = [&](const QString& m) { messages.push_back(m); };
  dialog.Prepare({}, 1000, 750);
  dialog.show();
  dialog.Edit1->setText("abc");
  emit dialog.Edit1->textEdited("abc");
  GetParam().leave(dialog);
  EXPECT_EQ(messages, GetParam().messages);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.Edit1->text(), "abc");
}

INSTANTIATE_TEST_SUITE_P(
    Exits, ChangeSizeLeaving,
    ::testing::Values(
        LeaveCase{"TabbingAwayTwice",
                  [](gui::TForm4& d) {
                    TabAway(d);
                    TabAway(d);
                  },
                  {"Invalid number: abc", "Invalid number: abc"}},
        LeaveCase{"EnterInTheBox",
                  [](gui::TForm4& d) {
                    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                    QCoreApplication::sendEvent(d.Edit1, &enter);
                  },
                  {"Invalid number: abc"}},
        LeaveCase{"OkClicked", [](gui::TForm4& d) { d.Button1->click(); },
                  {"Invalid number: abc"}},
        LeaveCase{"FocusLostToAnotherWindow",
                  [](gui::TForm4& d) {
                    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
                    QCoreApplication::sendEvent(d.Edit1, &out);
                  },
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

// "1,000" in a locale that writes 1.5 is a thousand pixels, not one.
TEST(ChangeSizeDialogView, ThousandsSeparatorTypedAsTheWidth) {
  const QLocale before;
  QLocale::setDefault(QLocale::c());
  gui::TForm4 dialog;
  dialog.Prepare({}, 1000, 750);
  dialog.CBox1->setChecked(false);
  dialog.Edit1->setText("1,000");
  emit dialog.Edit1->textEdited("1,000");
  dialog.Button1->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.FNewWidth(), 1000);
  EXPECT_EQ(dialog.FNewHeight(), 750);
  QLocale::setDefault(before);
}

// The real modal path: the unit chosen in the dialog reaches the settings
// file even when the dialog is cancelled, and comes back in a new window.
TEST(ChangeSizeDialogView, SettingsRoundTripThroughTheSettingsFile) {
  TScratchDir dir;
  {
    TForm1 form(ScratchProgramFiles(dir.Path()));
    WaitAfterEachCommand(form);
    OpenThroughCommand(form, WriteSamplePng(dir / "a.png", 30, 20));
    QTimer::singleShot(0, [&form] {
      gui::TForm4& d = form.Edits->Form4();
      d.Box1->setCurrentIndex(2);
      emit d.Box1->activated(2);
      d.Box3->setCurrentIndex(1);
      emit d.Box3->activated(1);
      d.Box4->setCurrentIndex(1);
      emit d.Box4->activated(1);
      d.Button2->click();
    });
    form.Commands->Changesize1->trigger();
    EXPECT_EQ(form.Edits->FNewWidth(), 0);
    EXPECT_EQ(form.FPicture->Width(), 30);
    form.FormClose();
  }
  TForm1 again(ScratchProgramFiles(dir.Path()));
  const TChangeSizeSettings& kept = again.Edits->ChangeSizeSettings();
  EXPECT_EQ(kept.U_width, 2);
  EXPECT_EQ(kept.U_height, 2);
  EXPECT_EQ(kept.U_resolution, 1);
  EXPECT_EQ(kept.R_quality, 1);
  EXPECT_EQ(kept.R_resolution, 72);
}

}  // namespace
}  // namespace plumvex::test

namespace plumvex::test {
namespace {

// One way of replacing the loaded picture of a window that shows a 40 x 30
// picture and its JPG result.
struct TReplaceWay {
  const char* Name;
  std::function<void(gui::TForm1&, const std::filesystem::path& scratch)> Run;
  QSize NewSize;
};

std::vector<TReplaceWay> ReplaceWays() {
  return {
      {"mirror", [](gui::TForm1& f, const auto&) { f.Commands->Mirrorvertically1->trigger(); }, {40, 30}},
      {"rotate", [](gui::TForm1& f, const auto&) { f.Commands->RotateLeft[0]->trigger(); }, {30, 40}},
      {"change_size",
       [](gui::TForm1& f, const auto&) {
         f.Edits->RunChangeSizeDialog = [] { return QSize(20, 15); };
         f.Commands->Changesize1->trigger();
       },
       {20, 15}},
      {"undo",
       [](gui::TForm1& f, const auto&) {
         f.Commands->RotateLeft[0]->trigger();
         f.Commands->Undo1->trigger();
       },
       {40, 30}},
      {"paste", [](gui::TForm1& f, const auto&) { f.PastePicture(gui::ToBitmap(SamplePicture(16, 12))); }, {16, 12}},
      {"open", [](gui::TForm1& f, const auto& scratch) { OpenThroughCommand(f, WriteSamplePng(scratch / "b.png", 24, 18)); },
       {24, 18}},
  };
}

class PictureReplaced : public ::testing::TestWithParam<TReplaceWay> {};

// Every way of replacing the picture takes one path: the old result goes,
// and the status bar and the tab's tip no longer report it (an edit left
// the discarded result's size on the bar), but the new picture's size.
TEST_P(PictureReplaced, DiscardsTheResultAndReportsTheNewPicture) {
  TScratchDir dir;
  TForm1 form(ScratchProgramFiles(dir.Path()));
  WaitAfterEachCommand(form);
  SetAutoCreate(form, true, false, false, false);
  OpenThroughCommand(form, WriteSamplePng(dir / "a.png", 40, 30));
  ASSERT_TRUE(form.Created(TOutputFormat::JPG));
  ASSERT_TRUE(form.SBar1->PanelText(gui::spResultSize).startsWith("JPG size: "));
  // Nothing is made again, so what the window shows is what the one path left.
  SetAutoCreate(form, false, false, false, false);
  GetParam().Run(form, dir.Path());
  const QSize size = GetParam().NewSize;
  EXPECT_EQ(form.ImageEnView1->Picture().size(), size);
  EXPECT_FALSE(form.Created(TOutputFormat::JPG));
  EXPECT_EQ(form.SBar1->PanelText(gui::spPictureSize), QString("%1x%2 pixels").arg(size.width()).arg(size.height()));
  EXPECT_TRUE(form.SBar1->PanelText(gui::spOriginalSize).startsWith("Original size: "));
  EXPECT_EQ(form.SBar1->PanelText(gui::spResultSize), "");
  EXPECT_EQ(form.PageControl1->tabToolTip(int(FormatIndex(TOutputFormat::JPG))), "");
  EXPECT_FALSE(form.ResultView(TOutputFormat::JPG)->HasPicture());
}

INSTANTIATE_TEST_SUITE_P(EveryWay, PictureReplaced, ::testing::ValuesIn(ReplaceWays()),
                         [](const ::testing::TestParamInfo<TReplaceWay>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace plumvex::test
