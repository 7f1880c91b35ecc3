/*
 * Builds the TIF settings editor and the palette window that shows one. The editor's constructor
 * creates the compression buttons, the black-and-white box and the two resolution spin boxes, and
 * ties each to its TCompressionSettings field. It then settles the buttons with ApplyRules before
 * connecting any signal. Both the constructor and ShowChosen select a button through CheckScheme,
 * which maps a compression value to one of the five buttons.
 */
#include "gui/palettes/tif_palette.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

#include "gui/palettes/spin_edit.h"
#include "gui/palettes/target_size_box.h"
#include "gui/platform/core_text.h"

namespace plumvex {
using gui::UiText;

TTifEditor::TTifEditor(QWidget* area, TEditorPlace place)
    : TSettingsEditor(TOutputFormat::TIF, area, place) {
  // These field descriptors give each spin box its minimum, maximum and starting value, so the
  // limits are kept with the settings rather than in this form.
  const TIntField& xdpi = IntFieldOf(&TCompressionSettings::TIF_xdpi);
  const TIntField& ydpi = IntFieldOf(&TCompressionSettings::TIF_ydpi);

  // The batch panel's rows are a little tighter, so that its target row fits below.
  Label10 = Make<QLabel>("Label10", {8, At(24, 8), 120, 16}, UiText("Palette", "Compression:"));
  const char* names[] = {"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4", "RadioButton5"};
  const QString captions[] = {UiText("Palette", "No compression"), QStringLiteral("PackBits (RLE)"),
                              QStringLiteral("CCITT Group 3, 1D"), QStringLiteral("CCITT Group 3, 2D"),
                              QStringLiteral("CCITT Group 4, 2D")};
  QRadioButton* schemes[5];
  for (int i = 0; i < 5; ++i)
    schemes[i] = Make<QRadioButton>(names[i], {14, At(42 + 18 * i, 26 + 17 * i), At(130, 135), 17}, captions[i]);
  RadioButton1 = schemes[0], RadioButton2 = schemes[1], RadioButton3 = schemes[2];
  RadioButton4 = schemes[3], RadioButton5 = schemes[4];
  // The default is checked before ApplyRules runs, so a CCITT default is replaced by no
  // compression at once while black-and-white is off.
  CheckScheme(IntFieldOf(&TCompressionSettings::TIF_compression).Default);
  Bind({schemes, schemes + 5}, &TCompressionSettings::TIF_compression, tcNone);

  // The doubled ampersand shows one ampersand (a single one would mark a mnemonic).
  BlackWhite = MakeCheck(At("CheckBox3", "CheckBox10"), {8, At(138, 114), At(138, 141), 18},
                         UiText("Palette", "Convert to black&&white"), &TCompressionSettings::TIF_bw, false);

  Label11 = Make<QLabel>("Label11", {8, At(164, 136), 120, 16}, UiText("Palette", "Resolution:"));
  Label12 = Make<QLabel>("Label12", {16, At(186, 157), 14, 16}, QStringLiteral("X:"));
  SpinEdit1 = Make<TSpinEdit>("SpinEdit1", {32, At(183, 154), 70, 21}, xdpi.Min, xdpi.Max, xdpi.Default);
  Bind(SpinEdit1, &TCompressionSettings::TIF_xdpi);
  Label14 = Make<QLabel>("Label14", {108, At(186, 157), 30, 16}, UiText("Palette", "dpi"));
  Label13 = Make<QLabel>("Label13", {16, At(212, 181), 14, 16}, QStringLiteral("Y:"));
  SpinEdit2 = Make<TSpinEdit>("SpinEdit2", {32, At(209, 178), 70, 21}, ydpi.Min, ydpi.Max, ydpi.Default);
  Bind(SpinEdit2, &TCompressionSettings::TIF_ydpi);
  Label16 = Make<QLabel>("Label16", {108, At(212, 181), 30, 16}, UiText("Palette", "dpi"));
  MakeTargetSize(236);
  // This runs before any toggled signal is connected, so settling the buttons here emits no
  // changed.
  ApplyRules();

  // Checking one button unchecks another: only the one turned on speaks.
  for (QRadioButton* r : Schemes())
    connect(r, &QRadioButton::toggled, this, [this](bool checked) {
      if (checked) emit changed();
    });
  connect(BlackWhite, &QCheckBox::toggled, this, [this] {
    // The rules run first, so the enabled buttons and the selection already match the box when
    // changed is emitted.
    ApplyRules();
    emit changed();
  });
  // The resolutions announce nothing: the next creation simply reads them.
  DragSurfaces.insert(DragSurfaces.end(), {Label10, Label11, Label12, Label13, Label14, Label16, RadioButton1,
                                           RadioButton2, RadioButton3, RadioButton4, RadioButton5});
}

std::array<QRadioButton*, 5> TTifEditor::Schemes() const {
  return {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5};
}

void TTifEditor::ApplyRules() {
  const bool bw = BlackWhite->isChecked();
  // Example: turning the box off while Group 3, 2D is selected disables the three CCITT buttons
  // and selects no compression. Turning it back on only enables them again and leaves no
  // compression selected.
  for (QRadioButton* r : {RadioButton3, RadioButton4, RadioButton5}) r->setEnabled(bw);
  if (!bw && (RadioButton3->isChecked() || RadioButton4->isChecked() || RadioButton5->isChecked()))
    RadioButton1->setChecked(true);
}

void TTifEditor::CheckScheme(int scheme) {
  // A checked radio button cannot be unchecked on its own; checking another unchecks it.
  if (scheme >= tcNone && scheme <= tcCcittG4) Schemes()[scheme - tcNone]->setChecked(true);
}

// Only the compression follows the chosen settings; the resolution boxes and the black-and-white
// box keep their values.
void TTifEditor::ShowChosen(const TCompressionSettings& chosen) { CheckScheme(chosen.TIF_compression); }

TForm9::TForm9(QWidget* parent)
    : TSettingsPalette(TOutputFormat::TIF, QSize(150, 363), QStringLiteral("Panel10"), {"ImageEnView5", "TabSheet5"},
                       parent) {
  setObjectName(QStringLiteral("Form9"));
  setWindowTitle(UiText("Palette", "%1 settings").arg(QStringLiteral(" TIF")));  // this one caption begins with a blank
  Editor = new TTifEditor(Body(), TEditorPlace::Palette);
  Attach(Editor, {"CheckBox7", 268, "Button18", 298, "Button19", 328});
}

}  // namespace plumvex
