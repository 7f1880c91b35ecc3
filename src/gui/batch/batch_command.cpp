#include "gui/batch/batch_command.h"

#include "gui/batch/batch_dialog.h"
#include "gui/workspace/form1.h"

namespace plumvex::gui {

TForm11& BatchDialog(TForm1& main) {
  if (auto* dialog = main.findChild<TForm11*>(QStringLiteral("Form11"), Qt::FindDirectChildrenOnly))
    return *dialog;
  return *new TForm11(main);  // owned by the main window
}

void Batchconversion1Click(TForm1& main) { BatchDialog(main).exec(); }

}  // namespace plumvex::gui
