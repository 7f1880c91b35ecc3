#pragma once
// The Help menu's windows and the web page command: the about box TForm3, the
// help viewer that shows the program's own HTML help page, and the browser call.
#include <QDialog>
#include <QString>
#include <functional>

class QTextBrowser;

namespace plumvex::gui {

// The about box: the program's picture and an OK button.
class TForm3 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm3(QWidget* parent = nullptr);
};

// The help viewer: shows the help page (an HTML file next to the program);
// when that file is missing, the copy built into the program.
class THelpViewer : public QDialog {
  Q_OBJECT
 public:
  explicit THelpViewer(QWidget* parent = nullptr);
  // Shows the contents page of `helpFile`.
  void ShowContents(const QString& helpFile);
  QTextBrowser* Browser() const { return browser_; }

 private:
  QTextBrowser* browser_;
};

// The product's web page.
extern const char* const kWebPageAddress;
// The text shown when no browser could be started.
extern const char* const kBrowserFailedText;

// Opens `address` in the default browser; on failure shows the error box
// (one OK button). `opener` replaces the system call in tests.
void OpenWebPage(QWidget* parent, const QString& address,
                 const std::function<bool(const QString&)>& opener = {});

}  // namespace plumvex::gui
