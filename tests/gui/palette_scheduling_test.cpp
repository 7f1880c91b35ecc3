// Re-creation scheduling of the settings palettes: the timer rule, the hidden
// rule, and the signals of the auto-create boxes and buttons.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QtCore/qtestsupport_core.h>
#include <functional>
#include <memory>

#include "gui/palettes/gif_palette.h"
#include "gui/palettes/jpg_palette.h"
#include "gui/palettes/png_palette.h"
#include "gui/palettes/spin_edit.h"
#include "gui/palettes/tif_palette.h"

namespace plumvex {
namespace {

// The main window's re-creation timer as it sets it up: 1000 ms, fired once
// per start, then disabled.
std::unique_ptr<QTimer> MakeRecreateTimer() {
  auto timer = std::make_unique<QTimer>();
  timer->setInterval(1000);
  timer->setTimerType(Qt::PreciseTimer);
  timer->setSingleShot(true);
  return timer;
}

// Guards against a timer restarted by every change (a creation would then
// follow the last change of a burst, not the first) and against the creation
// reading a stale value.
TEST(PaletteScheduling, BurstOfChangesGivesOneCreationOneSecondAfterTheFirst) {
  TForm5 palette;
  auto timer = MakeRecreateTimer();
  palette.SetRecreateTimer(timer.get());
  int creations = 0;
  int qualityAtCreation = 0;
  QObject::connect(timer.get(), &QTimer::timeout, [&] {
    TCompressionSettings s;
    palette.ReadPipelineSettings(s);
    qualityAtCreation = s.JPG_quality;
    ++creations;
  });
  palette.show();

  QElapsedTimer sinceFirstChange;
  sinceFirstChange.start();
  palette.Editor->TBar1->setValue(40);
  ASSERT_TRUE(timer->isActive());
  QTest::qWait(300);
  palette.Editor->TBar1->setValue(90);
  ASSERT_TRUE(timer->isActive());
  // Not restarted: the deadline still counts from the first change.
  EXPECT_LT(timer->remainingTime(), 850);

  ASSERT_TRUE(QTest::qWaitFor([&] { return creations > 0; }, 3000));
  EXPECT_GE(sinceFirstChange.elapsed(), 950);
  QTest::qWait(100);
  EXPECT_EQ(creations, 1);
  EXPECT_EQ(qualityAtCreation, 90);
  EXPECT_FALSE(timer->isActive());
}

// One setting change per palette, made the way the user makes it.
struct TChangeCase {
  const char* Name;
  std::function<TSettingsPalette*()> Make;
  std::function<void(TSettingsPalette*)> Change;
};
// Prints a case by its name, so that its test name reads the same in every run.
void PrintTo(const TChangeCase& c, std::ostream* os) { *os << c.Name; }


class PaletteChange : public ::testing::TestWithParam<TChangeCase> {};

// Guards against a hidden palette (start values, other tab active) starting a
// re-creation, and against a visible palette's change going unscheduled.
TEST_P(PaletteChange, SchedulesOnlyWhileVisible) {
  std::unique_ptr<TSettingsPalette> palette(GetParam().Make());
  auto timer = MakeRecreateTimer();
  palette->SetRecreateTimer(timer.get());

  TCompressionSettings start;
  start.JPG_quality = 20;
  start.GIF_colors = 2;
  start.PNG_colors = 3;
  start.Losless_PNG = false;
  start.TIF_compression = tcNone;
  palette->LoadSettings(start);
  GetParam().Change(palette.get());
  EXPECT_FALSE(timer->isActive());

  palette->show();
  GetParam().Change(palette.get());
  EXPECT_TRUE(timer->isActive());
}

template <class T>
T* As(TSettingsPalette* p) { return static_cast<T*>(p); }

INSTANTIATE_TEST_SUITE_P(
    AllPalettes, PaletteChange,
    ::testing::Values(
        TChangeCase{"JpgQualityBox", [] { return new TForm5; },
                    [](TSettingsPalette* p) { As<TForm5>(p)->Editor->SEdit1->SetValue(As<TForm5>(p)->Editor->SEdit1->Value() + 7); }},
        TChangeCase{"JpgSmoothBar", [] { return new TForm5; },
                    [](TSettingsPalette* p) { As<TForm5>(p)->Editor->TBar2->setValue(As<TForm5>(p)->Editor->TBar2->value() + 3); }},
        TChangeCase{"JpgProgressive", [] { return new TForm5; },
                    [](TSettingsPalette* p) { As<TForm5>(p)->Editor->CBox2->toggle(); }},
        TChangeCase{"GifRadio", [] { return new TForm7; },
                    [](TSettingsPalette* p) {
                      auto* f = As<TForm7>(p);
                      (f->Editor->RB6->isChecked() ? f->Editor->RB2 : f->Editor->RB6)->click();
                    }},
        TChangeCase{"GifCombo", [] { return new TForm7; },
                    [](TSettingsPalette* p) {
                      auto* c = As<TForm7>(p)->Editor->ComBox1;
                      c->setCurrentIndex(c->currentIndex() == 4 ? 5 : 4);
                    }},
        TChangeCase{"GifInterlaced", [] { return new TForm7; },
                    [](TSettingsPalette* p) { As<TForm7>(p)->Editor->CBox4_1->toggle(); }},
        TChangeCase{"PngLossless", [] { return new TForm8; },
                    [](TSettingsPalette* p) { As<TForm8>(p)->Editor->Lossless->toggle(); }},
        TChangeCase{"PngRadio", [] { return new TForm8; },
                    [](TSettingsPalette* p) {
                      auto* f = As<TForm8>(p);
                      (f->Editor->RB71->isChecked() ? f->Editor->RB11 : f->Editor->RB71)->click();
                    }},
        TChangeCase{"TifScheme", [] { return new TForm9; },
                    [](TSettingsPalette* p) {
                      auto* f = As<TForm9>(p);
                      (f->Editor->RadioButton2->isChecked() ? f->Editor->RadioButton1 : f->Editor->RadioButton2)->click();
                    }},
        TChangeCase{"TifBlackWhite", [] { return new TForm9; },
                    [](TSettingsPalette* p) { As<TForm9>(p)->Editor->BlackWhite->toggle(); }}),
    [](const auto& info) { return std::string(info.param.Name); });

// Guards against the resolution boxes starting a re-creation: the next
// creation simply reads them.
TEST(PaletteScheduling, TifResolutionSchedulesNothing) {
  TForm9 palette;
  auto timer = MakeRecreateTimer();
  palette.SetRecreateTimer(timer.get());
  palette.show();
  palette.Editor->SpinEdit1->SetValue(600);
  palette.Editor->SpinEdit2->SetValue(150);
  EXPECT_FALSE(timer->isActive());
}

// Guards against an auto-create box that waits for the timer (or fires on
// unchecking) instead of creating at once when it becomes checked.
TEST(PaletteScheduling, CheckingAutoCreateRequestsCreationAtOnce) {
  TForm8 palette;
  auto timer = MakeRecreateTimer();
  palette.SetRecreateTimer(timer.get());
  palette.show();
  int turnedOn = 0;
  QObject::connect(&palette, &TSettingsPalette::autoCreateTurnedOn, [&] { ++turnedOn; });
  palette.AutoCreateCheck->click();  // checked at start: this unchecks it
  EXPECT_EQ(turnedOn, 0);
  EXPECT_FALSE(palette.AutoCreate());
  palette.AutoCreateCheck->click();
  EXPECT_EQ(turnedOn, 1);
  EXPECT_TRUE(palette.AutoCreate());
  EXPECT_FALSE(timer->isActive());
}

// Guards against the create and save buttons being wired to the wrong request.
TEST(PaletteScheduling, CreateAndSaveButtonsRaiseTheirRequests) {
  TForm5 jpg;
  TForm7 gif;
  TForm8 png;
  TForm9 tif;
  const std::pair<TSettingsPalette*, std::pair<QPushButton*, QPushButton*>> cases[] = {
      {&jpg, {jpg.CreateButton, jpg.SaveButton}},
      {&gif, {gif.CreateButton, gif.SaveButton}},
      {&png, {png.CreateButton, png.SaveButton}},
      {&tif, {tif.CreateButton, tif.SaveButton}}};
  for (const auto& [palette, buttons] : cases) {
    int create = 0, save = 0;
    QObject::connect(palette, &TSettingsPalette::createRequested, [&] { ++create; });
    QObject::connect(palette, &TSettingsPalette::saveRequested, [&] { ++save; });
    buttons.first->click();
    EXPECT_EQ(create, 1) << palette->objectName().toStdString();
    EXPECT_EQ(save, 0);
    buttons.second->click();
    EXPECT_EQ(create, 1);
    EXPECT_EQ(save, 1);
  }
}

}  // namespace
}  // namespace plumvex
