#pragma once
// TPicturePreview: the preview pane of the open dialog: the selected picture
// scaled into a small square and its size in pixels, read by the same reader
// the open command uses, so what it shows is what opening would give.
#include <QString>
#include <QWidget>

class QLabel;
class QTimer;

namespace plumvex::gui {

// A small pane showing one picture file and its pixel size.
class TPicturePreview : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kSide = 160;  // the square the picture is fitted into

  explicit TPicturePreview(QWidget* parent = nullptr);

  // Shows `file` at once (nothing for a folder, a missing or unreadable file).
  void ShowFile(const QString& file);
  // Shows `file` once the selection has rested briefly, so that walking
  // through a folder with the arrow keys does not decode every photo passed.
  void ShowFileSoon(const QString& file);

  // The size text under the picture ("1920 x 1080 pixels", or empty).
  QString SizeText() const;
  bool ShowsPicture() const;

 private:
  QLabel* picture_ = nullptr;
  QLabel* size_ = nullptr;
  QTimer* rest_ = nullptr;
  QString pending_;
};

}  // namespace plumvex::gui
