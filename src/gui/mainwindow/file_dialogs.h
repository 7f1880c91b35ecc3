#pragma once
// The open dialog's filter list and the save dialogs of the results.
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>

class QFileDialog;
class QWidget;

namespace plumvex::gui {

// Filter entries of the open dialog, in order, as the dialog shows them
// ("All graphics (*.tif *.tiff ...)", "TIFF Bitmap (TIF;TIFF) (*.tif *.tiff)", ...).
QStringList OpenDialogFilters();

// The file list's columns of a file dialog fit their contents: size, type
// and date are never clipped, the name takes the rest.
void FitFileColumns(QFileDialog& dialog);

// The open dialog, ready to show: starting in `startFolder` (the folder a
// picture was last opened from) when it exists, with the filters above showing
// only their descriptions, a preview pane (TPicturePreview) beside the file
// list, and the size the user last gave an open dialog in this run.
std::unique_ptr<QFileDialog> MakeOpenDialog(QWidget* parent, const QString& startFolder);

// Shows the open dialog; the chosen file or an empty string when cancelled.
QString ExecOpenDialog(QWidget* parent, const QString& startFolder);

// The size a file dialog opens with before the user resizes one: wide enough
// for the name, size, type and date columns.
inline constexpr QSize kFileDialogSize{760, 480};

// One result's save dialog: title, filter entry, default extension, and
// where it starts.
struct TSaveDialogSpec {
  QString Title;   // "Save JPG image"
  QString Filter;  // "JPEG Bitmap (JPG) (*.jpg)"
  QString DefaultSuffix;  // "jpg"
  QString StartFolder;    // the last save folder; empty: the dialog's choice
  QString SuggestedName;  // "<picture name>.jpg"; empty: none
};

// A save dialog, ready to show, that asks before replacing a file, hides the
// read-only option, shows only its filter's description and opens with the
// size the user last gave a save dialog in this run, in the requested start
// folder (when it exists) with its suggested name filled in.
std::unique_ptr<QFileDialog> MakeSaveDialog(QWidget* parent, const TSaveDialogSpec& spec);

// Shows a save dialog; the chosen file (with the default extension added) or
// empty when cancelled.
QString ExecSaveDialog(QWidget* parent, const TSaveDialogSpec& spec);

}  // namespace plumvex::gui
