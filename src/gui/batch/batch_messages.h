#pragma once
// The message boxes of the batch windows: one request type for every question
// and notice they show, and the asker that shows it. Each batch window keeps
// its asker in a public member so that tests can answer in its place.
#include <QString>
#include <functional>

class QWidget;

namespace plumvex::gui {

// The icon of a batch message box.
enum class TMessageIcon { Information, Warning };

// One message box: its text, icon and buttons (OK alone, or Yes and No).
struct TMessageRequest {
  QString Text;
  TMessageIcon Icon = TMessageIcon::Information;
  bool YesNo = false;
};

// Shows a request and returns the answer: true for Yes (or OK).
using TAskUser = std::function<bool(const TMessageRequest&)>;

// The asker that shows a real message box over `parent` (the application's
// display name as its title).
TAskUser MessageBoxAsker(QWidget* parent);

// Moves a top-level window to the middle of the screen it is on.
void CentreOnScreen(QWidget* window);

}  // namespace plumvex::gui
