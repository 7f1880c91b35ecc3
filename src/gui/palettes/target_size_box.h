#pragma once
// TTargetSizeBox: the "Target size:" check box and its size box in kilobytes,
// the one row each palette and each batch panel gives a format's size limit.
// The size box is usable only while the check box is checked; its value is
// kept when the limit is turned off.
#include <QWidget>

#include "core/settings/target_sizes.h"

class QCheckBox;
class QSpinBox;

namespace plumvex {

class TTargetSizeBox : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHeight = 22;

  // A row `width` pixels wide, placed by the caller (move()).
  explicit TTargetSizeBox(int width, QWidget* parent = nullptr);

  // The limit as the controls hold it (whole kilobytes).
  TTargetSize Value() const;
  // Shows `limit` (its kilobytes, rounded down, at least 1 KB).
  void SetValue(const TTargetSize& limit);

  QCheckBox* CBoxTarget;  // "Target size:"
  QSpinBox* SEditTarget;  // 1..1048576 " KB"

 signals:
  // Either control changed (by the user or the program).
  void changed();
};

}  // namespace plumvex
