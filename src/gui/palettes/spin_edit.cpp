#include "gui/palettes/spin_edit.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <algorithm>

namespace plumvex {

TSpinEdit::TSpinEdit(int minValue, int maxValue, int value, QWidget* parent)
    : QAbstractSpinBox(parent), min_(minValue), max_(maxValue) {
  const int start = std::clamp(value, min_, max_);
  lineEdit()->setText(QString::number(start));
  lastReported_ = start;
  // Our own reading rules replace the base class's correction of the text.
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  connect(lineEdit(), &QLineEdit::textChanged, this, &TSpinEdit::OnTextChanged);
}

int TSpinEdit::Value() const {
  bool ok = false;
  const int typed = text().trimmed().toInt(&ok);
  return ok ? typed : min_;
}

void TSpinEdit::SetValue(int value) {
  // Setting the number it already reads raises no change and leaves the text
  // alone: linked controls rely on that to settle after one exchange, and a
  // box the user has just emptied to type a new number stays empty.
  const int clamped = std::clamp(value, min_, max_);
  if (Value() != clamped) ShowNumber(clamped);
}

void TSpinEdit::ShowNumber(int value) {
  const QString text = QString::number(value);
  if (lineEdit()->text() != text) lineEdit()->setText(text);
}

void TSpinEdit::stepBy(int steps) {
  // Clamp the current reading first so an arrow on "150" in 1..100 gives 100, not 151 -> 100.
  const long long next = static_cast<long long>(std::clamp(Value(), min_, max_)) + steps;
  SetValue(static_cast<int>(std::clamp<long long>(next, min_, max_)));
  lineEdit()->selectAll();
}

QValidator::State TSpinEdit::validate(QString& input, int&) const {
  static const QRegularExpression kSignedDigits(QStringLiteral("^\\s*[+-]?[0-9]*\\s*$"));
  // Everything made of a sign and digits is kept (it may be out of range or
  // incomplete while typing); anything else is refused keystroke by keystroke.
  return kSignedDigits.match(input).hasMatch() ? QValidator::Acceptable : QValidator::Invalid;
}

void TSpinEdit::fixup(QString&) const {}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const {
  StepEnabled enabled = StepNone;
  const int v = Value();
  if (isReadOnly()) return enabled;
  if (v < max_) enabled |= StepUpEnabled;
  if (v > min_) enabled |= StepDownEnabled;
  return enabled;
}

void TSpinEdit::focusOutEvent(QFocusEvent* event) {
  QAbstractSpinBox::focusOutEvent(event);
  ShowNumber(std::clamp(Value(), min_, max_));
}

void TSpinEdit::OnTextChanged() {
  const int v = Value();
  if (v == lastReported_) return;
  lastReported_ = v;
  emit valueChanged(v);
}

}  // namespace plumvex
