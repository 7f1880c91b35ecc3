#pragma once
// TSpinEdit: an integer box with up/down arrows whose reading follows the text
// the user typed, the way the palettes' number boxes behave.
//
// Rules (the readers of a palette depend on them):
//  - only an optional sign and digits can be typed;
//  - a value set by the program (SetValue, the arrows) is clamped to the range;
//  - a number typed by the user reads as typed, even outside the range, until
//    the box loses the focus, when it is clamped;
//  - a text that is not an integer (empty, "-") reads as the minimum.
#include <QAbstractSpinBox>

namespace plumvex {

class TSpinEdit : public QAbstractSpinBox {
  Q_OBJECT
 public:
  TSpinEdit(int minValue, int maxValue, int value, QWidget* parent = nullptr);

  int Value() const;            // the reading described above
  void SetValue(int value);     // clamped to MinValue()..MaxValue()
  int MinValue() const { return min_; }
  int MaxValue() const { return max_; }

  void stepBy(int steps) override;
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;

 signals:
  // The reading changed (typed, stepped, set by the program or clamped).
  void valueChanged(int value);

 protected:
  StepEnabled stepEnabled() const override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void OnTextChanged();
  void ShowNumber(int value);  // writes the number as the box's text

  int min_;
  int max_;
  int lastReported_;
};

}  // namespace plumvex
