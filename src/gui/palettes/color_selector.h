#pragma once
// TColorSelector: keeps a palette's colour-count combo box and its eight radio
// buttons naming the same count (index 0..7 for 2, 4, ..., 256 colours).
#include <QObject>
#include <QRect>
#include <array>

class QComboBox;
class QRadioButton;

namespace plumvex {

// Where a palette puts colour button `index`: 2..16 in the left column, 32..256 in the right.
QRect ColorButtonGeometry(int index);

class TColorSelector : public QObject {
  Q_OBJECT
 public:
  static constexpr int kCount = 8;
  // Fills the combo box with "2 colors" .. "256 colors", checks the radio
  // button of `defaultIndex` and leaves the combo box without selection until
  // start values are applied.
  TColorSelector(QComboBox* combo, std::array<QRadioButton*, kCount> radios, int defaultIndex,
                 QObject* parent);

  // The count the pipelines use: the checked radio button's index (-1 when none).
  int CheckedIndex() const;
  // The count the settings file stores: the combo box index (-1 without selection).
  int ComboIndex() const;
  // A start value from the settings file: negative becomes `fallbackIndex`; an
  // index the combo box refuses leaves it without selection and the radio
  // buttons unchanged.
  void LoadIndex(int index, int fallbackIndex);
  void SetEnabled(bool enabled);

 signals:
  void changed();  // a radio button was checked or the combo box changed

 private:
  void OnComboChanged(int index);
  void OnRadioToggled(int index, bool checked);

  QComboBox* combo_;
  std::array<QRadioButton*, kCount> radios_;
};

}  // namespace plumvex
