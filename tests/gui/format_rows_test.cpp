// The main window built from the format rows: every output format gets its
// controls under the row's object names, and the menus and the toolbar list
// the formats in the table's order.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <string>

#include "gui/mainwindow/command_table.h"
#include "gui/mainwindow/page_control.h"
#include "gui/mainwindow/save_commands.h"
#include "gui/platform/image_view.h"
#include "gui/workspace/format_rows.h"
#include "window_fixture.h"

namespace plumvex::test {
namespace {

using gui::RowOf;
using gui::TForm1;
using gui::TFormatRow;

std::string FormatName(const ::testing::TestParamInfo<TOutputFormat>& info) {
  return std::string(FormatOf(info.param).Name);
}

QMenu* MenuOf(TForm1& form, const QString& title) {
  for (QAction* a : form.menuBar()->actions())
    if (a->text() == title) return a->menu();
  return nullptr;
}

// What a menu lists, by object name (its text when it has none, "-" for a
// separator), comma-separated.
std::string Listing(const QList<QAction*>& actions) {
  QStringList names;
  for (QAction* a : actions) names << (a->isSeparator() ? "-" : a->objectName().isEmpty() ? a->text() : a->objectName());
  return names.join(",").toStdString();
}

class FormatRowControls : public ::testing::TestWithParam<TOutputFormat> {
 protected:
  TScratchDir dir;
  TForm1 form{ScratchProgramFiles(dir.Path())};
};

// Guards against a control made under a name of its own (tests and the help
// find them by the row's names) or bound to another format's slot.
TEST_P(FormatRowControls, CarryTheRowsNamesAndBelongToTheirSlot) {
  const TOutputFormat format = GetParam();
  const TFormatRow& row = RowOf(format);
  const int index = int(FormatIndex(format));

  auto* view = form.findChild<gui::TImageEnView*>(row.View);
  ASSERT_NE(view, nullptr) << row.View;
  EXPECT_EQ(view, form.ResultView(format));
  auto* sheet = form.findChild<QWidget*>(row.TabSheet);
  ASSERT_NE(sheet, nullptr) << row.TabSheet;
  EXPECT_EQ(form.PageControl1->indexOf(sheet), index);
  EXPECT_TRUE(sheet->isAncestorOf(view));
  EXPECT_EQ(form.PageControl1->tabText(index), QString::fromUtf8(FormatOf(format).TabCaption));

  auto* timer = form.findChild<QTimer*>(row.Timer);
  ASSERT_NE(timer, nullptr) << row.Timer;
  EXPECT_EQ(timer, form.RecreateTimers[std::size_t(index)]);
  EXPECT_EQ(form.findChild<QMenu*>(row.PopupMenu), form.Commands->PopupMenus[std::size_t(index) + 1]);
  EXPECT_EQ(form.findChild<QAction*>(row.ViewItem), form.Commands->TabItems[std::size_t(index)]);
  QAction* save = form.findChild<QAction*>(row.SaveItem);
  ASSERT_NE(save, nullptr) << row.SaveItem;
  EXPECT_EQ(save, form.Commands->SaveItems[std::size_t(index)]);
  EXPECT_EQ(save->text(), QString::fromUtf8(FormatOf(format).SaveMenuCaption));
  EXPECT_EQ(form.TempFile(format).filename().string(), "temp" + std::string(FormatOf(format).Extension));
}

// Each way to save a format (menu item, toolbar button, popup item) opens
// that format's dialog; a created result is needed, so the slot is marked so.
TEST_P(FormatRowControls, EverySaveCommandOpensItsFormatsDialog) {
  const TOutputFormat format = GetParam();
  const TFormatRow& row = RowOf(format);
  form.Created(format) = true;
  QStringList titles;
  form.Saves->ChooseSaveFile = [&titles](const gui::TSaveDialogSpec& spec) {
    titles << spec.Title;
    return QString();  // cancelled
  };
  form.findChild<QAction*>(row.SaveItem)->trigger();
  auto* button = form.findChild<QToolButton*>(row.SaveButton);
  ASSERT_NE(button, nullptr) << row.SaveButton;
  EXPECT_EQ(button->toolTip(), QString::fromUtf8(FormatOf(format).SaveHint));
  button->click();
  form.Commands->PopupMenus[FormatIndex(format) + 1]->actions().last()->trigger();
  const QString title = QString::fromUtf8(FormatOf(format).SaveTitle);
  EXPECT_EQ(titles, QStringList({title, title, title}));
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, FormatRowControls, ::testing::ValuesIn(kOutputFormats), FormatName);

// Guards against a hand-written list that stops at an older last format:
// "Recent files" once came after "Save TIF" and split the save commands.
TEST(FormatRowMenus, FileViewAndToolbarListTheFormatsInTableOrder) {
  TScratchDir dir;
  TForm1 form{ScratchProgramFiles(dir.Path())};
  QStringList saves, tabs, buttons;
  for (TOutputFormat format : kOutputFormats) {
    saves << RowOf(format).SaveItem;
    tabs << RowOf(format).ViewItem;
    buttons << RowOf(format).SaveButton;
  }
  QMenu* file = MenuOf(form, "&File");
  ASSERT_NE(file, nullptr);
  const QStringList fileItems =
      QStringList{"Open1"} + saves + QStringList{"-", "&Recent files", "-", "Batchconversion1", "-", "Exit1"};
  EXPECT_EQ(Listing(file->actions()), fileItems.join(",").toStdString());
  QMenu* view = MenuOf(form, "&View");
  ASSERT_NE(view, nullptr);
  // The compare commands follow in a group of their own.
  const QStringList viewItems = tabs + QStringList{"-", "Vertical1", "Horizontal1", "-"};
  EXPECT_EQ(Listing(view->actions().mid(0, viewItems.size())), viewItems.join(",").toStdString());
  QStringList toolbar;
  for (QAction* a : form.Commands->ToolBar1->actions()) {
    if (QWidget* w = form.Commands->ToolBar1->widgetForAction(a); w && !w->objectName().isEmpty())
      toolbar << w->objectName();
  }
  EXPECT_EQ(toolbar.mid(0, 1 + buttons.size()).join(",").toStdString(),
            (QStringList{"ToolButton1"} + buttons).join(",").toStdString());
}

}  // namespace
}  // namespace plumvex::test
