#include "gui/batch/batch_messages.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

namespace plumvex::gui {

TAskUser MessageBoxAsker(QWidget* parent) {
  return [parent](const TMessageRequest& request) {
    const QMessageBox::Icon icon =
        request.Icon == TMessageIcon::Warning ? QMessageBox::Warning : QMessageBox::Information;
    const QMessageBox::StandardButtons buttons =
        request.YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok;
    QMessageBox box(icon, QGuiApplication::applicationDisplayName(), request.Text, buttons, parent);
    const int answer = box.exec();
    return answer == QMessageBox::Yes || answer == QMessageBox::Ok;
  };
}

void CentreOnScreen(QWidget* window) {
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  // The client size, not the frame: before its first showing a window's frame
  // is not known yet, and the place must be the same at every opening.
  QRect client(QPoint(0, 0), window->size());
  client.moveCenter(screen->availableGeometry().center());
  window->move(client.topLeft());
}

}  // namespace plumvex::gui
