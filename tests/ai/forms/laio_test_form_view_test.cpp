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
#include "support/session_fixture.h"
#include "support/test_paths.h"

namespace veltrana::testing {
namespace {

class LAIOScriptsView : public SessionTest {
 protected:
  void TearDown() override { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(LAIOScriptsView, ReadsAndStepsThroughTheEightButtons) {
  program().programFolder = std::filesystem::path(VELTRANA_DATA).parent_path().generic_string();
  files().onDisk = true;
  session().view.laioScriptsForm = std::make_shared<TTestLAIOScriptsForm>(session());
  QDialog* view = ShowLAIOScriptsDialog(session(), nullptr, nullptr);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->windowTitle(), "Process a LAIO Script");
  EXPECT_TRUE(view->findChild<QRadioButton*>("Directory1")->isChecked());
  EXPECT_EQ(view->findChild<QLabel*>("FileNameLab")->text(), "File name: ");

  view->findChild<QRadioButton*>("Directory0")->click();
  const std::string script =
      (std::filesystem::path(VELTRANA_DATA) / "AIO" / "Grand Strategist" / "Example Strategy.txt")
          .string();
  shell().fileChoices.push_back(script);
  view->findChild<QPushButton*>("ReadLAIOScriptBut")->click();
  ASSERT_EQ(shell().fileRequests.size(), 1U);
  EXPECT_NE(shell().fileRequests[0].folder.find("Grand Strategist"), std::string::npos);
  auto* left = view->findChild<QPlainTextEdit*>("LeftMemo");
  auto* right = view->findChild<QPlainTextEdit*>("RightMemo");
  EXPECT_TRUE(left->toPlainText().startsWith("**** Script ****\n\n// Grand Strategist"));
  EXPECT_EQ(view->findChild<QLabel*>("FileNameLab")->text().toStdString(), "File name: " + script);
  for (const char* button : {"StripLAIOScriptBut", "IdentifyVariablesBut", "FindRulesBut",
                             "SegmentRulesBut", "ParseLinesBut", "ParseExpressionsBut",
                             "ParseSetupsBut"}) {
    view->findChild<QPushButton*>(button)->click();
  }
  EXPECT_EQ(left->toPlainText(), "**** Expressions ****\n");
  EXPECT_EQ(right->toPlainText(), "**** Setup Details ****\n");
  EXPECT_EQ(view->findChild<QPushButton*>("FindRulesBut")->text(), "Find Rules && Labels");
  EXPECT_TRUE(messages().Shown().empty());

  view->close();
  EXPECT_EQ(session().view.laioScriptsForm, nullptr) << "the form goes with its window";
}

}  // namespace
}  // namespace veltrana::testing
