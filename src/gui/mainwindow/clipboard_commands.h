#pragma once
// TClipboardCommands: "Past from clipboard" and "Copy to clipboard". Paste
// makes a picture on the clipboard the loaded picture; copy puts the active
// result there, as read back from its compressed file, so that the
// compression artefacts travel with it. The loaded picture is never copied.
#include <QImage>
#include <QObject>

class QAction;

namespace plumvex::gui {

class TForm1;

// The clipboard commands of the main window.
class TClipboardCommands : public QObject {
  Q_OBJECT
 public:
  explicit TClipboardCommands(TForm1& form);

  // Keeps `paste` enabled exactly while the clipboard holds a picture.
  void FollowClipboard(QAction* paste);

  void Pastfromclipboard1Click();
  void Copytoclipboard1Click();

 private:
  TForm1& form_;
};

// The picture on the clipboard, or a null image when it holds none (text,
// nothing, data no image decoder reads). Any image format the clipboard offers
// counts: Qt's own image, image/png, image/bmp, image/jpeg and whatever else
// Qt's image readers decode. Transparent parts are laid on white, as opening
// a file with transparency does.
QImage ClipboardPicture();

// Whether the clipboard offers an image format at all (cheap: nothing decoded).
bool ClipboardOffersPicture();

}  // namespace plumvex::gui
