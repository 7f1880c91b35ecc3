#pragma once
// The open dialog's filter list and the four save dialogs of the results.
#include <QString>
#include <QStringList>

class QWidget;

namespace plumvex::gui {

// Filter entries of the open dialog, in order, as the dialog shows them
// ("All graphics (*.tif *.tiff ...)", "TIFF Bitmap (TIF;TIFF) (*.tif *.tiff)", ...).
QStringList OpenDialogFilters();

// Shows the open dialog; the chosen file or an empty string when cancelled.
QString ExecOpenDialog(QWidget* parent);

// One result's save dialog: title, filter entry, default extension.
struct TSaveDialogSpec {
  QString Title;   // "Save JPG image"
  QString Filter;  // "JPEG Bitmap (JPG) (*.jpg)"
  QString DefaultSuffix;  // "jpg"
};

// Shows a save dialog that asks before replacing a file and hides the read-only
// option; the chosen file (with the default extension added) or empty when cancelled.
QString ExecSaveDialog(QWidget* parent, const TSaveDialogSpec& spec);

}  // namespace plumvex::gui
