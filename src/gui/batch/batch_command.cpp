#include "gui/batch/batch_command.h"

#include <QUrl>

#include "gui/batch/batch_dialog.h"
#include "gui/batch/batch_file_list.h"
#include "gui/workspace/form1.h"

namespace plumvex::gui {

TForm11& BatchDialog(TForm1& main) {
  if (auto* dialog = main.findChild<TForm11*>(QStringLiteral("Form11"), Qt::FindDirectChildrenOnly))
    return *dialog;
  return *new TForm11(main);  // owned by the main window
}

void Batchconversion1Click(TForm1& main) { BatchDialog(main).exec(); }

void OpenBatchWithFiles(TForm1& main, const QStringList& files) {
  TForm11& dialog = BatchDialog(main);
  for (const QString& file : files) {
    // A file URL (as some file managers pass) is taken as its local path.
    const QUrl url(file);
    dialog.ListView1->AddFile(url.isLocalFile() ? url.toLocalFile() : file);
  }
  Batchconversion1Click(main);
}

}  // namespace plumvex::gui
