#pragma once
// The forms of the message boxes and questions: one look for all of them, a
// read-only text over a row of buttons, each form with its own size, caption
// and buttons. A form keeps the answer of the button last pressed and closes
// with it, so that the close box gives the answer the form started with.

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "game/questions.h"

class QTextEdit;
class QPushButton;

namespace veltrana::ui {

struct MessageFormButton {
  const char* objectName;
  const char* caption;
  int left;
  int top;
  int result;
  int width = 100;
};

struct MessageFormLayout {
  const char* className;  // the form's class, as tools find it
  const char* caption;
  int clientWidth;
  int clientHeight;
  bool stayOnTop;
  int memoLeft, memoTop, memoWidth, memoHeight;
  bool centred;
  // The answer before any button is pressed: what the close box gives.
  int startResult;
  // Any key on the form (or in its text) answers OK.
  bool anyKeyIsOk;
  // A top below this line is raised to it (0: none).
  int greatestTop;
  std::vector<MessageFormButton> buttons;
};

// The six forms.
const MessageFormLayout& MessageOKFormLayout();
const MessageFormLayout& SimpleMessageFormLayout();
const MessageFormLayout& MessageNoYesFormLayout();
const MessageFormLayout& YesNoCancelFormLayout();
const MessageFormLayout& WaitForAResponseFormLayout();
const MessageFormLayout& WaitForADecisionFormLayout();

class MessageForm : public QDialog {
  Q_OBJECT

 public:
  MessageForm(const MessageFormLayout& layout, QWidget* owner);

  // Replaces the text by these lines, centred or left-justified.
  void SetLines(const std::vector<std::string>& lines, bool centred);
  void SetCaption(const QString& caption) { setWindowTitle(caption); }
  // Places the form for the screen it is on, as every form of the program is
  // placed (ui/form_placement.h).
  void Place();

  int ModResult() const { return modResult_; }
  QTextEdit* Memo() const { return memo_; }
  QPushButton* Button(const char* objectName) const;
  Qt::Alignment MemoAlignment() const;

  // Closing, by a button or the close box, answers ModResult.
  void done(int result) override;
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  const MessageFormLayout& layout_;
  QTextEdit* memo_;
  std::vector<QPushButton*> buttons_;
  int modResult_;
};

}  // namespace veltrana::ui
