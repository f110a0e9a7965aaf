// The boxes and questions on Qt: their forms, what the close box and a key
// answer, and a box asked for while one of its kind is still open.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <functional>

#include "qt/qt_platform.h"
#include "qt/when_open.h"
#include "ui/forms/message_forms.h"

namespace veltrana::qt {
namespace {

using ui::MessageForm;

// Runs `act` on the visible message form with object name `id` once it is open.
void WhenOpen(const QString& id, std::function<void(MessageForm&)> act) {
  // Must be called before the box is asked for: the asking call does not return until the box
  // closes, so the answer has to be waiting already.
  testing::WhenOpen<MessageForm>(id, std::move(act));
}

void Press(MessageForm& form, const char* button) {
  form.Button(button)->click();
}

TEST(QtMessages, TheOkBoxesCarryTheirCaptionAndAnswerByHowTheyClose) {
  QtMessages messages;
  struct Case {
    platform::MessageKind kind;
    const char* caption;
  };
  // The same id serves all four kinds, so each pass must have closed its box before the next one
  // arms its handler.
  for (const Case& c : {Case{platform::MessageKind::Information, "Informative Message"},
                        Case{platform::MessageKind::Error, "Error Message"},
                        Case{platform::MessageKind::Warning, "Warning Message"},
                        Case{platform::MessageKind::Simple, "Informational Message"}}) {
    QString caption, text;
    QSize size;
    // The values are copied out while the form is open and compared after Show has returned.
    WhenOpen("box", [&](MessageForm& form) {
      caption = form.windowTitle();
      text = form.Memo()->toPlainText();
      size = form.size();
      form.close();  // the close box
    });
    // An OK box closed by its close box answers false; the button and the key press further down
    // answer true.
    EXPECT_FALSE(messages.Show(c.kind, "box", "The map could not be loaded.")) << c.caption;
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(text, "The map could not be loaded.");
    // Only the Simple kind has a size of its own; the other three share 637 by 184.
    EXPECT_EQ(size, c.kind == platform::MessageKind::Simple ? QSize(576, 220) : QSize(637, 184));
  }
  WhenOpen("box", [](MessageForm& form) { Press(form, "OkBut"); });
  EXPECT_TRUE(messages.Show(platform::MessageKind::Information, "box", "Text"));
  // A plain letter typed into the text closes the box and counts as OK. The event goes to the
  // memo, so a key must work even when the text receives it and not the form.
  WhenOpen("box", [](MessageForm& form) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(form.Memo(), &key);
  });
  EXPECT_TRUE(messages.Show(platform::MessageKind::Information, "box", "Text"));
}

TEST(QtMessages, TheQuestionsAnswerTheirButtonsAndTheCloseBox) {
  QtMessages messages;
  WhenOpen("ask", [](MessageForm& form) { Press(form, "Yes"); });
  EXPECT_TRUE(messages.AskYesNo("ask", "Proceed?"));
  // With two answers the close box means No, as false is all that can be returned.
  WhenOpen("ask", [](MessageForm& form) { form.close(); });
  EXPECT_FALSE(messages.AskYesNo("ask", "Proceed?"));
  WhenOpen("ask3", [](MessageForm& form) { Press(form, "No"); });
  EXPECT_EQ(messages.AskYesNoCancel("ask3", "Save first?"), platform::YesNoCancel::No);
  // With three answers the close box gives Cancel and not No, so a caller can tell a refusal to
  // save from a wish to stop.
  WhenOpen("ask3", [](MessageForm& form) { form.close(); });
  EXPECT_EQ(messages.AskYesNoCancel("ask3", "Save first?"), platform::YesNoCancel::Cancel);
}

// Both questions go through one QtMessages, centred first, so an alignment left over from the
// first question would show up in the second.
TEST(QtMessages, TheThreeLinesAreLeftJustifiedAfterACentredQuestion) {
  QtMessages messages;
  Qt::Alignment centred, lines;
  QString text;
  WhenOpen("ask3", [&](MessageForm& form) {
    centred = form.MemoAlignment();
    Press(form, "Yes");
  });
  EXPECT_EQ(messages.AskYesNoCancel("ask3", "Save first?"), platform::YesNoCancel::Yes);
  WhenOpen("lines", [&](MessageForm& form) {
    lines = form.MemoAlignment();
    text = form.Memo()->toPlainText();
    Press(form, "TeButtonCancel");
  });
  EXPECT_EQ(messages.AskYesNoCancelLines("lines", {"Save the current game as:", "x?", ""}),
            platform::YesNoCancel::Cancel);
  EXPECT_TRUE(centred.testFlag(Qt::AlignHCenter));
  EXPECT_TRUE(lines.testFlag(Qt::AlignLeft));
  // The lines are joined by line breaks, and an empty third line still counts: "x?" is followed by
  // a break with nothing after it.
  EXPECT_EQ(text, "Save the current game as:\nx?\n");
}

TEST(QtMessages, ABoxAskedWhileOneOfItsKindIsOpenGetsItsOwnForm) {
  QtMessages messages;
  MessageForm* outer = nullptr;
  MessageForm* inner = nullptr;
  bool innerAnswer = false;
  // The second box is asked for from inside the handler of the first, so two Show calls are
  // nested. The inner one must return before the outer is pressed, and each must give its own
  // answer.
  WhenOpen("outer", [&](MessageForm& form) {
    outer = &form;
    // A timer of the main window asks while the first box waits.
    WhenOpen("inner", [&](MessageForm& second) {
      inner = &second;
      Press(second, "OkBut");
    });
    innerAnswer = messages.Show(platform::MessageKind::Information, "inner", "Second");
    EXPECT_EQ(form.Memo()->toPlainText(), "First");  // untouched by the second box
    Press(form, "OkBut");
  });
  EXPECT_TRUE(messages.Show(platform::MessageKind::Information, "outer", "First"));
  EXPECT_TRUE(innerAnswer);
  EXPECT_NE(outer, nullptr);
  // Two addresses prove that the open form was not reused. Both boxes are of the Information kind,
  // the case in which sharing one form would overwrite the first text.
  EXPECT_NE(outer, inner);
}

TEST(QtMessages, ThePseudoModalFormsAnswerThroughTheirCallback) {
  QtMessages messages;
  int answers = 0;
  bool yes = false;
  // Returns at once, unlike the questions above, and the answer comes later through the callback.
  // The locals it captures by reference must therefore still exist when the button is pressed.
  messages.OpenYesNoForm("claim", "Allow the claim?", [&](bool y) {
    ++answers;
    yes = y;
  });
  MessageForm* form = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* f = qobject_cast<MessageForm*>(widget);
    // Visibility is tested as well as the name, because an answered form is hidden but may still
    // be among the top-level widgets.
    if (f != nullptr && f->isVisible() && f->objectName() == "claim") form = f;
  }
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->isModal());
  EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  Press(*form, "Yes");
  // Counting the calls, and not just keeping the last answer, shows that one press answers exactly
  // once.
  EXPECT_EQ(answers, 1);
  EXPECT_TRUE(yes);
  EXPECT_FALSE(form->isVisible());  // hidden and kept for the next question

  bool acknowledged = false;
  messages.OpenDecisionForm("entry", "Choose.", [&] { acknowledged = true; });
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* f = qobject_cast<MessageForm*>(widget);
    if (f != nullptr && f->isVisible() && f->objectName() == "entry") {
      // The button's name here is OKBut, while the OK boxes use OkBut; the lookup needs the
      // spelling that belongs to the form.
      EXPECT_EQ(f->Button("OKBut")->text(), "OK - Done");
      Press(*f, "OKBut");
    }
  }
  EXPECT_TRUE(acknowledged);
}

}  // namespace
}  // namespace veltrana::qt
