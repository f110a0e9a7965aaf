// The AI script test form's window, shown once offscreen: the clicks reach
// the model, the memos show its listings, and closing it lets the form go.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>

#include "ai/forms/laio_test_form_view.h"
#include "ai/laio_test_form.h"
#include "qt/main_window.h"
#include "qt/qt_shell.h"
#include "support/game_fixture.h"
#include "support/session_fixture.h"
#include "support/test_paths.h"
#include "ui/main_form.h"

namespace veltrana::testing {
namespace {

class LAIOScriptsView : public SessionTest {
 protected:
  // Qt destroys an object given to deleteLater() when its DeferredDelete event is delivered. No
  // event loop runs here, so the events are sent by hand, the null receiver meaning all objects;
  // otherwise such widgets would outlive the test.
  void TearDown() override { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(LAIOScriptsView, ReadsAndStepsThroughTheEightButtons) {
  program().programFolder = std::filesystem::path(VELTRANA_DATA).parent_path().generic_string();
  files().onDisk = true;
  // The session holds the form before the window is shown, and the last check of the test looks at
  // this same pointer after closing.
  session().view.laioScriptsForm = std::make_shared<TTestLAIOScriptsForm>(session());
  QDialog* view = ShowLAIOScriptsDialog(session(), nullptr, nullptr);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->windowTitle(), "Process a LAIO Script");
  EXPECT_TRUE(view->findChild<QRadioButton*>("Directory1")->isChecked());
  EXPECT_EQ(view->findChild<QLabel*>("FileNameLab")->text(), "File name: ");

  // Directory1 starts checked, so this click is a real change. The folder of the file request
  // below shows that it reached the model.
  view->findChild<QRadioButton*>("Directory0")->click();
  const std::string script =
      (std::filesystem::path(VELTRANA_DATA) / "AIO" / "Grand Strategist" / "Example Strategy.txt")
          .string();
  // The answer is queued before the click, because the read button asks for its file while the
  // click is being handled.
  shell().fileChoices.push_back(script);
  view->findChild<QPushButton*>("ReadLAIOScriptBut")->click();
  ASSERT_EQ(shell().fileRequests.size(), 1U);
  EXPECT_NE(shell().fileRequests[0].folder.find("Grand Strategist"), std::string::npos);
  auto* left = view->findChild<QPlainTextEdit*>("LeftMemo");
  auto* right = view->findChild<QPlainTextEdit*>("RightMemo");
  EXPECT_TRUE(left->toPlainText().startsWith("**** Script ****\n\n// Grand Strategist"));
  EXPECT_EQ(view->findChild<QLabel*>("FileNameLab")->text().toStdString(), "File name: " + script);
  // The buttons follow the order of the parser's steps, each working on the result of the one
  // before. With the read button they make eight.
  for (const char* button :
       {"StripLAIOScriptBut", "IdentifyVariablesBut", "FindRulesBut", "SegmentRulesBut",
        "ParseLinesBut", "ParseExpressionsBut", "ParseSetupsBut"}) {
    view->findChild<QPushButton*>(button)->click();
  }
  // Both memos hold a heading and nothing under it: the last steps ran, but this example leaves no
  // expressions or setup details to list.
  EXPECT_EQ(left->toPlainText(), "**** Expressions ****\n");
  EXPECT_EQ(right->toPlainText(), "**** Setup Details ****\n");
  // Qt shows a doubled ampersand as one; a single one would mark a shortcut letter instead.
  EXPECT_EQ(view->findChild<QPushButton*>("FindRulesBut")->text(), "Find Rules && Labels");
  EXPECT_TRUE(messages().Shown().empty());

  view->close();
  EXPECT_EQ(session().view.laioScriptsForm, nullptr) << "the form goes with its window";
}

// The main window's command, through the shell's registered view: the
// example plan read and stepped through, then the game's dialogs closed.
class LAIOScriptsCommand : public GameTest {
 protected:
  void TearDown() override { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(LAIOScriptsCommand, OpensTheFormBesideTheGameUntilTheGamesDialogsClose) {
  Build(0);
  program().programFolder = std::filesystem::path(VELTRANA_DATA).parent_path().generic_string();
  files().onDisk = true;
  TMainForm model(session());
  qt::MainWindow window(model);
  qt::QtShell qtShell;
  qtShell.Attach(&window);
  // The test shell hands this dialog number on to the real Qt shell, so the command opens a true
  // window. The lambda holds qtShell by reference and must not be called after the test's locals
  // are gone.
  shell().dialogFakes[TTestLAIOScriptsForm::kDialogNumber] = [&] {
    return qtShell.ShowGameDialog(TTestLAIOScriptsForm::kDialogNumber);
  };
  window.Execute("ALAIOScrpitsTest");
  QDialog* view = nullptr;
  // The command hands back no window, so it is looked for among the top-level widgets by object
  // name, and must be visible.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == "TestLAIOScriptsForm" && widget->isVisible()) {
      view = qobject_cast<QDialog*>(widget);
    }
  }
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(model.HelpText.find("not available"), std::string::npos);
  view->findChild<QRadioButton*>("Directory8")->click();
  shell().fileChoices.push_back((std::filesystem::path(VELTRANA_DATA) / "AIO" / "Strategic Plans" /
                                 "Germany" / "Example Plan.txt")
                                    .string());
  for (const char* button :
       {"ReadLAIOScriptBut", "StripLAIOScriptBut", "IdentifyVariablesBut", "FindRulesBut",
        "SegmentRulesBut", "ParseLinesBut", "ParseExpressionsBut", "ParseSetupsBut"}) {
    view->findChild<QPushButton*>(button)->click();
  }
  EXPECT_EQ(session().view.laioScriptsForm->Parser().Script()->LAIORu.Count(), 3);
  EXPECT_TRUE(messages().Shown().empty());
  // Asked again, the open window comes up.
  window.Execute("ALAIOScrpitsTest");
  // The second command is recorded as another request, yet the window found earlier is still the
  // visible one.
  EXPECT_EQ(shell().gameDialogs.size(), 2U);
  EXPECT_TRUE(view->isVisible());
  // Closing the dialogs through the shell must release the session's form, just as closing the
  // window itself does.
  qtShell.CloseGameDialogs();
  EXPECT_EQ(session().view.laioScriptsForm, nullptr);
}

}  // namespace
}  // namespace veltrana::testing
