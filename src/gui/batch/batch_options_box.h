#pragma once
// TBatchOptionsBox: the batch dialog's run options — "Skip results larger
// than the original", "Keep file dates", the "Suffix:" box and "Fit inside"
// W × H — as one block of controls that reads and writes a TBatchOptions.
// The fit box keeps its sides while it is off, so the settings file can
// remember them.
#include <QWidget>
#include <string>

#include "core/settings/batch_options.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace plumvex::gui {

// What the settings file keeps of the options: the options and the fit box's
// sides while it is off.
struct TBatchOptionValues {
  bool SkipLarger = false;
  std::string Suffix;
  bool KeepDates = false;
  bool Fit = false;
  int FitWidth = 1920;
  int FitHeight = 1080;
};

// The options block of the batch dialog.
class TBatchOptionsBox : public QWidget {
  Q_OBJECT
 public:
  explicit TBatchOptionsBox(QWidget* parent = nullptr);

  // The options of a run (the fit box only when "Fit inside" is checked).
  TBatchOptions Options() const;
  TBatchOptionValues Values() const;
  void SetValues(const TBatchOptionValues& values);

  QCheckBox* CBSkipLarger;  // "Skip results larger than the original"
  QCheckBox* CBKeepDates;   // "Keep file dates"
  QLabel* LabelSuffix;      // "Suffix:"
  QLineEdit* EditSuffix;
  QCheckBox* CBFit;         // "Fit inside"
  QSpinBox* SEditFitWidth;
  QLabel* LabelFitTimes;    // "×"
  QSpinBox* SEditFitHeight;
};

}  // namespace plumvex::gui
