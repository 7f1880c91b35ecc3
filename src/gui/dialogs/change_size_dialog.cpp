/*
 * Builds the fixed-size modal "Change image size" dialog as a view over TChangeSizeModel: each
 * control event is handed to the model's handler, and the width and height boxes are then
 * rewritten from the model's texts. Prepare must run before exec(): it rebuilds the model from the
 * settings and the picture's size, and sets the controls with their signals blocked so loading
 * them triggers no change reactions. An event filter turns a box losing the focus into its exit
 * validation through ExitBox. OK validates through the model; done copies the model's final size
 * into newWidth_ and newHeight_ for FNewWidth and FNewHeight.
 */
#include "gui/dialogs/change_size_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <algorithm>

#include "gui/palettes/spin_edit.h"
#include "gui/platform/core_text.h"

namespace plumvex::gui {

namespace {

// The separators of the user's locale, which the boxes are read and written with.
TNumberSeparators UserSeparators() {
  // A default QLocale follows the application's default locale, so the model reads and writes the
  // boxes with the same separators the user sees elsewhere.
  const QLocale locale;
  return {locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()};
}

}  // namespace

TForm4::TForm4(QWidget* parent) : QDialog(parent) {
  setObjectName("Form4");
  setWindowTitle(UiText("Dialog", "Change image size"));
  // Fixed single border with a system menu only. Above the stay-on-top
  // settings palettes, which would otherwise cover a modal dialog.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::WindowStaysOnTopHint);
  setModal(true);
  BuildControls();
  // The size matches the absolute geometry set in BuildControls, whose buttons end at x 357,
  // leaving a 12-pixel right margin.
  setFixedSize(369, 179);
}

void TForm4::BuildControls() {
  auto makeLabel = [this](const char* name, const QString& caption) {
    auto* label = new QLabel(caption, this);
    label->setObjectName(name);
    return label;
  };
  auto makeBox = [this](const char* name, const QStringList& items) {
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    box->addItems(items);
    return box;
  };
  auto makeEdit = [this](const char* name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    return edit;
  };
  const QStringList units = {UiText("Dialog", "pixels"), UiText("Dialog", "inches"), UiText("Dialog", "cm")};
  Label2 = makeLabel("Label2", UiText("Dialog", "Width:"));
  Edit1 = makeEdit("Edit1");
  Box1 = makeBox("Box1", units);
  Label1 = makeLabel("Label1", UiText("Dialog", "Height:"));
  Edit2 = makeEdit("Edit2");
  Box2 = makeBox("Box2", units);
  Label5 = makeLabel("Label5", UiText("Dialog", "Resolution:"));
  // Starts at 72; Prepare replaces the value with the remembered resolution.
  SpinEdit1 = new TSpinEdit(kMinResolution, kMaxResolution, 72, this);
  SpinEdit1->setObjectName("SpinEdit1");
  Box3 = makeBox("Box3", {UiText("Dialog", "pixels/inch"), UiText("Dialog", "pixels/cm")});
  CBox1 = new QCheckBox(UiText("Dialog", "Keep aspect ratio"), this);
  CBox1->setObjectName("CBox1");
  Label3 = makeLabel("Label3", UiText("Dialog", "Resampling quality:"));
  Box4 = makeBox("Box4", {UiText("Dialog", "Normal"), UiText("Dialog", "High")});
  Button1 = new QPushButton(UiText("Dialog", "OK"), this);
  Button1->setObjectName("Button1");
  Button1->setDefault(true);
  Button2 = new QPushButton(UiText("Dialog", "Cancel"), this);
  Button2->setObjectName("Button2");
  Label2->setBuddy(Edit1);
  Label1->setBuddy(Edit2);
  Label5->setBuddy(SpinEdit1);
  Label3->setBuddy(Box4);

  // A fixed client of 369 x 179 pixels: the controls have fixed places.
  const int labelX = 12, fieldX = 96, fieldW = 118, unitX = 222, unitW = 135, rowH = 25;
  const int rows[] = {12, 44, 76};
  const QWidget* labels[] = {Label2, Label1, Label5};
  QWidget* fields[] = {Edit1, Edit2, SpinEdit1};
  QWidget* unitBoxes[] = {Box1, Box2, Box3};
  // Each row puts a label, a field and a unit box at one y; each label is fieldX - labelX - 4 = 80
  // pixels wide.
  for (int i = 0; i < 3; ++i) {
    const_cast<QWidget*>(labels[i])->setGeometry(labelX, rows[i], fieldX - labelX - 4, rowH);
    fields[i]->setGeometry(fieldX, rows[i], fieldW, rowH);
    unitBoxes[i]->setGeometry(unitX, rows[i], unitW, rowH);
  }
  CBox1->setGeometry(fieldX, 106, 250, rowH);
  // OK and Cancel end at the right margin; a translated caption longer than
  // its 62 pixels widens its button leftwards, moving the quality box along.
  const auto buttonWidth = [](const QPushButton* b) {
    // With the 16 pixels of padding, a caption measuring 40 pixels keeps the 62-pixel minimum, and
    // one measuring 70 gives an 86-pixel button.
    return std::max(62, b->fontMetrics().horizontalAdvance(b->text()) + 16);
  };
  const int cancelW = buttonWidth(Button2), okW = buttonWidth(Button1);
  // With both buttons at 62, OK starts at 357 - 62 - 7 - 62 = 226.
  const int okX = 357 - cancelW - 7 - okW;
  // At okX 226 this is min(138, 140) = 138. If OK widens to 80, okX becomes 208, the box starts at
  // 122 and its label narrows to 108 pixels.
  const int qualityX = std::min(138, okX - 6 - 80);
  Label3->setGeometry(labelX, 142, qualityX - labelX - 2, rowH);
  Box4->setGeometry(qualityX, 142, 80, rowH);
  Button1->setGeometry(okX, 142, okW, rowH + 2);
  Button2->setGeometry(357 - cancelW, 142, cancelW, rowH + 2);

  // textEdited fires only for user edits, not for setText, so ShowTexts writing the boxes back
  // does not re-enter these handlers.
  connect(Edit1, &QLineEdit::textEdited, this, [this] { Edit1Change(); });
  connect(Edit2, &QLineEdit::textEdited, this, [this] { Edit2Change(); });
  // Leaving a box is its focus going elsewhere, every time: editingFinished
  // fires only when the text changed since, and Enter would report a bad
  // text twice (once on leaving, once from OK).
  Edit1->installEventFilter(this);
  Edit2->installEventFilter(this);
  connect(Box1, &QComboBox::activated, this, [this] { Box1Change(); });
  connect(Box2, &QComboBox::activated, this, [this] { Box2Change(); });
  connect(Box3, &QComboBox::activated, this, [this] { Box3Change(); });
  connect(Box4, &QComboBox::activated, this, [this] { Box4Change(); });
  connect(SpinEdit1, &TSpinEdit::valueChanged, this, [this] { SpinEdit1Change(); });
  // The model is told directly and no texts are rewritten; Prepare blocks CBox1 so setChecked does
  // not reach this handler.
  connect(CBox1, &QCheckBox::toggled, this, [this](bool on) { model_.CBox1Change(on); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TForm4::Prepare(const TChangeSizeSettings& settings, int pictureWidth, int pictureHeight) {
  // Reset so a reused dialog validates its boxes again after the last close set it.
  closing_ = false;
  model_ = TChangeSizeModel(settings, UserSeparators());
  model_.Open(pictureWidth, pictureHeight);
  const TChangeSizeSettings& s = model_.Settings();
  const QSignalBlocker b1(Box1), b2(Box2), b3(Box3), b4(Box4), b5(SpinEdit1), b6(CBox1);
  Box1->setCurrentIndex(s.U_width);
  // Both unit boxes take the width unit; Box1Change and Box2Change keep them on the same index
  // afterwards.
  Box2->setCurrentIndex(s.U_width);
  Box3->setCurrentIndex(s.U_resolution);
  Box4->setCurrentIndex(s.R_quality);
  SpinEdit1->SetValue(s.R_resolution);
  CBox1->setChecked(model_.KeepAspectRatio());
  // Set here as well, so FNewWidth and FNewHeight give the model's size even before the dialog
  // closes.
  newWidth_ = model_.FNewWidth;
  newHeight_ = model_.FNewHeight;
  ShowTexts();
  // The width box starts with the focus and all of its text selected, so typing replaces the
  // value.
  Edit1->setFocus();
  Edit1->selectAll();
}

void TForm4::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred on the screen.
  if (const QScreen* s = screen())
    move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void TForm4::ShowTexts() {
  const QString width = QString::fromStdString(model_.WidthText());
  const QString height = QString::fromStdString(model_.HeightText());
  // Only a differing text is set, because setText moves the caret to the end and drops the
  // selection in the box being typed into.
  if (Edit1->text() != width) Edit1->setText(width);
  if (Edit2->text() != height) Edit2->setText(height);
}

void TForm4::Edit1Change() {
  // The model reads the typed text; ShowTexts then shows whatever texts it now holds for both
  // boxes.
  model_.Edit1Change(Edit1->text().toStdString());
  ShowTexts();
}

void TForm4::Edit2Change() {
  model_.Edit2Change(Edit2->text().toStdString());
  ShowTexts();
}

void TForm4::ExitBox(QLineEdit* edit, std::optional<std::string> (TChangeSizeModel::*exit)()) {
  // Leaving for Cancel needs no valid number, and the message box taking the
  // focus must not validate a second time.
  if (inMessage_ || closing_ || focusWidget() == Button2) return;
  // A returned text means the box's content was rejected: it is shown and the focus goes back to
  // the box, keeping the user there.
  if (const auto error = (model_.*exit)()) {
    Message(QString::fromStdString(*error));
    edit->setFocus();
    return;
  }
  ShowTexts();
}

void TForm4::Edit1Exit() { ExitBox(Edit1, &TChangeSizeModel::Edit1Exit); }
void TForm4::Edit2Exit() { ExitBox(Edit2, &TChangeSizeModel::Edit2Exit); }

void TForm4::Box1Change() {
  model_.Box1Change(Box1->currentIndex());
  // The two unit boxes always show the same unit; the blocker keeps the mirrored change from
  // reaching Box2's own signals.
  const QSignalBlocker block(Box2);
  Box2->setCurrentIndex(Box1->currentIndex());
  ShowTexts();
}

void TForm4::Box2Change() {
  model_.Box2Change(Box2->currentIndex());
  const QSignalBlocker block(Box1);
  Box1->setCurrentIndex(Box2->currentIndex());
  ShowTexts();
}

void TForm4::Box3Change() {
  model_.Box3Change(Box3->currentIndex());
  ShowTexts();
}

void TForm4::Box4Change() { model_.Box4Change(Box4->currentIndex()); }

void TForm4::SpinEdit1Change() { model_.SpinEdit1Change(SpinEdit1->Value()); }

bool TForm4::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    // A focus lost to another window (a message box, the desktop) is no exit.
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // ActiveWindowFocusReason and PopupFocusReason mean the focus left the dialog's window or went
    // to a popup. Only a move inside the dialog counts as leaving the box.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      if (watched == Edit1) Edit1Exit();
      if (watched == Edit2) Edit2Exit();
    }
  }
  // The base filter lets the focus event through, so the line edit still handles its own
  // focus-out.
  return QDialog::eventFilter(watched, event);
}

void TForm4::Button1Click() {
  int badBox = 0;
  // The model sets badBox to 1 for the width box and 2 for the height box. Any other value leaves
  // the focus where it is.
  if (const auto error = model_.Button1Click(&badBox)) {
    Message(QString::fromStdString(*error));
    if (badBox == 1) Edit1->setFocus();
    if (badBox == 2) Edit2->setFocus();
    return;
  }
  accept();
}

void TForm4::Button2Click() { reject(); }

void TForm4::done(int result) {
  // Anything but OK (Cancel, Esc, the close box) leaves the picture as it is.
  if (result != QDialog::Accepted) model_.Button2Click();
  // Set before QDialog::done hides the dialog, so the focus leaving a box as it closes does not
  // trigger validation.
  closing_ = true;
  newWidth_ = model_.FNewWidth;
  newHeight_ = model_.FNewHeight;
  QDialog::done(result);
}

void TForm4::Message(const QString& text) {
  inMessage_ = true;
  // When set, the hook receives the text in place of the critical message box.
  if (ShowMessage)
    ShowMessage(text);
  else
    QMessageBox::critical(this, UiText("Dialog", "Error"), text);
  inMessage_ = false;
}

}  // namespace plumvex::gui
