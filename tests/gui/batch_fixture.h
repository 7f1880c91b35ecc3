#pragma once
// Shared set-up of the batch window tests: a main window in a scratch folder
// with its batch dialog, and message boxes answered from a script.
#include <QString>
#include <deque>
#include <vector>

#include "gui/batch/batch_command.h"
#include "gui/batch/batch_dialog.h"
#include "gui/batch/batch_file_list.h"
#include "gui/batch/batch_messages.h"
#include "gui/batch/batch_settings_panels.h"
#include "window_fixture.h"

namespace plumvex::test {

// Answers message boxes in order from `Answers` (true = Yes / OK; an empty
// script answers No) and records every box shown.
struct TScriptedAnswers {
  std::deque<bool> Answers;
  std::vector<gui::TMessageRequest> Shown;

  gui::TAskUser Asker() {
    return [this](const gui::TMessageRequest& request) {
      Shown.push_back(request);
      if (Answers.empty()) return !request.YesNo;
      const bool answer = Answers.front();
      Answers.pop_front();
      return answer;
    };
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& r : Shown) texts.push_back(r.Text.toStdString());
    return texts;
  }
};

// The main window and its batch dialog; message boxes and the run of a
// validated job are recorded instead of shown.
class BatchDialogFixture : public ::testing::Test {
 protected:
  BatchDialogFixture() : form(ScratchProgramFiles(dir.Path())), dialog(gui::BatchDialog(form)) {
    WaitAfterEachCommand(form);
    dialog.AskUser = messages.Asker();
    dialog.RunJob = [this](const TBatchJob& job) { jobs.push_back(job); };
  }

  // Opens the dialog as the command does, without a modal loop.
  void Open() { dialog.show(); }
  void Close() { dialog.reject(); }

  std::filesystem::path AddPicture(const std::string& name, int width = 24, int height = 16) {
    const auto path = WriteSamplePng(dir / name, width, height);
    dialog.ListView1->AddFile(QString::fromStdString(path.string()));
    return path;
  }

  // The settings editors on the batch panels.
  TJpgEditor& Jpg() { return *dialog.Panels->EditorAs<TJpgEditor>(TOutputFormat::JPG); }
  TGifEditor& Gif() { return *dialog.Panels->EditorAs<TGifEditor>(TOutputFormat::GIF); }
  TPngEditor& Png() { return *dialog.Panels->EditorAs<TPngEditor>(TOutputFormat::PNG); }
  TTifEditor& Tif() { return *dialog.Panels->EditorAs<TTifEditor>(TOutputFormat::TIF); }
  TWebpEditor& Webp() { return *dialog.Panels->EditorAs<TWebpEditor>(TOutputFormat::WEBP); }
  TAvifEditor& Avif() { return *dialog.Panels->EditorAs<TAvifEditor>(TOutputFormat::AVIF); }

  TScratchDir dir;
  gui::TForm1 form;
  gui::TForm11& dialog;
  TScriptedAnswers messages;
  std::vector<TBatchJob> jobs;
};

}  // namespace plumvex::test
