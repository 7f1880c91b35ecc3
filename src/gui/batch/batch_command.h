#pragma once
// The main window's "Batch compression..." command.
#include <QStringList>

namespace plumvex::gui {

class TForm1;
class TForm11;

// The batch dialog of `main`, made on first use and kept for the program's
// run, so that its list, type and settings stay between openings.
TForm11& BatchDialog(TForm1& main);

// Batchconversion1Click: shows the batch dialog modally (no busy check: a
// batch run never touches the workspace).
void Batchconversion1Click(TForm1& main);

// `plumvex --batch FILE...` (the file managers' "Compress with Plumvex"): the
// batch dialog with `files` added to its list, shown as the command shows it.
void OpenBatchWithFiles(TForm1& main, const QStringList& files);

}  // namespace plumvex::gui
