/*
 * Builds fixed-size message and question dialogs from static layout tables. A table gives the
 * geometry, the buttons and the starting answer, and MessageForm turns it into a read-only text
 * with a row of buttons. All ways of closing meet in done(), which closes with modResult_ and
 * ignores its argument, so code that wants a particular answer must set modResult_ first. Until a
 * button or an accepted key changes it, modResult_ holds the layout's startResult.
 */
#include "ui/forms/message_forms.h"

#include <QFont>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>

#include "ui/form_placement.h"
#include "ui/forms/primary_monitor.h"

namespace veltrana::ui {

// The layout is a function-local static because MessageForm keeps a reference to it rather than a
// copy; a temporary would leave that reference dangling. Any key answers OK here, while the close
// box gives mrNone.
const MessageFormLayout& MessageOKFormLayout() {
  static const MessageFormLayout layout{"TMessageOKForm",
                                        "Informative Message",
                                        637,
                                        184,
                                        true,
                                        4,
                                        4,
                                        625,
                                        137,
                                        false,
                                        mrNone,
                                        true,
                                        164,
                                        {{"OkBut", "OK", 272, 147, mrOk}}};
  return layout;
}

// The zero greatestTop switches off the limit in Place(), so this form stands wherever FormTop
// puts it.
const MessageFormLayout& SimpleMessageFormLayout() {
  static const MessageFormLayout layout{"TSimpleMessageForm",
                                        "Informational Message",
                                        576,
                                        220,
                                        false,
                                        23,
                                        16,
                                        545,
                                        161,
                                        true,
                                        mrNone,
                                        true,
                                        0,
                                        {{"TeButton1", "OK", 232, 183, mrOk}}};
  return layout;
}

// Starting at mrNo makes the close box and Escape count as No. Yes is listed first and so gets the
// focus when the form is shown.
const MessageFormLayout& MessageNoYesFormLayout() {
  static const MessageFormLayout layout{
      "TMessageNoYesForm",
      "Decide Yes or No",
      652,
      183,
      true,
      4,
      4,
      640,
      137,
      true,
      mrNo,
      false,
      164,
      {{"Yes", "&Yes", 192, 149, mrYes}, {"No", "&No", 400, 149, mrNo}}};
  return layout;
}

// The order of the buttons matters: showEvent focuses the first, so No has the focus here, though
// the close box answers mrCancel.
const MessageFormLayout& YesNoCancelFormLayout() {
  static const MessageFormLayout layout{"TYesNoCancelForm",
                                        "Decide Yes or No; or Cancel Making Decision",
                                        640,
                                        162,
                                        true,
                                        4,
                                        4,
                                        628,
                                        117,
                                        true,
                                        mrCancel,
                                        false,
                                        164,
                                        {{"No", "&No", 72, 127, mrNo},
                                         {"Yes", "&Yes", 272, 127, mrYes},
                                         {"TeButtonCancel", "Cancel", 464, 127, mrCancel}}};
  return layout;
}

const MessageFormLayout& WaitForAResponseFormLayout() {
  static const MessageFormLayout layout{
      "TWaitForAResponseForm",
      "Decide Yes or No",
      651,
      183,
      true,
      3,
      8,
      640,
      137,
      true,
      mrNo,
      false,
      0,
      {{"Yes", "&Yes", 184, 151, mrYes}, {"No", "&No", 384, 151, mrNo}}};
  return layout;
}

// The text starts 5 pixels left of the client area, so its right edge is at 635 of 643. The close
// box gives the same mrOk as the button, whose width of 120 replaces the default 100.
const MessageFormLayout& WaitForADecisionFormLayout() {
  static const MessageFormLayout layout{"TWaitForADecisionForm",
                                        "Informative Message",
                                        643,
                                        186,
                                        true,
                                        -5,
                                        8,
                                        640,
                                        137,
                                        true,
                                        mrOk,
                                        false,
                                        0,
                                        {{"OKBut", "OK - Done", 255, 151, mrOk, 120}}};
  return layout;
}

MessageForm::MessageForm(const MessageFormLayout& layout, QWidget* owner)
    : QDialog(owner), layout_(layout), memo_(new QTextEdit(this)), modResult_(layout.startResult) {
  setProperty("formClass", QString::fromLatin1(layout.className));
  setWindowTitle(QString::fromUtf8(layout.caption));
  // The flags are given in full because setWindowFlags replaces the whole set; a title bar or
  // close box not named here could be lost.
  Qt::WindowFlags flags =
      Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (layout.stayOnTop) flags |= Qt::WindowStaysOnTopHint;
  setWindowFlags(flags);
  QFont formFont(QStringLiteral("Tahoma"));
  formFont.setPixelSize(11);
  setFont(formFont);
  setFixedSize(layout.clientWidth, layout.clientHeight);

  QFont memoFont(QStringLiteral("Verdana"));
  memoFont.setPixelSize(13);
  memo_->setObjectName(QStringLiteral("Memo"));
  memo_->setFont(memoFont);
  memo_->setReadOnly(true);
  memo_->setGeometry(layout.memoLeft, layout.memoTop, layout.memoWidth, layout.memoHeight);
  // A focused text edit receives key presses itself, so the form's keyPressEvent alone would not
  // be enough for the any-key answer.
  memo_->installEventFilter(this);

  for (const MessageFormButton& b : layout.buttons) {
    auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
    button->setObjectName(QString::fromLatin1(b.objectName));
    button->setGeometry(b.left, b.top, b.width, 30);
    // Copied so that the lambda holds the number itself and not the loop's reference.
    const int result = b.result;
    connect(button, &QPushButton::clicked, this, [this, result] {
      // Must come before done(), which closes with modResult_ whatever it is passed.
      modResult_ = result;
      done(result);
    });
    buttons_.push_back(button);
  }
}

void MessageForm::SetLines(const std::vector<std::string>& lines, bool centred) {
  memo_->clear();
  QTextCursor cursor(memo_->document());
  QTextBlockFormat block;
  block.setAlignment(centred ? Qt::AlignHCenter : Qt::AlignLeft);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // A cleared document already has one empty block, which takes the first line; three lines need
    // only two new blocks. Starting a block for the first line too would leave a blank line on
    // top.
    if (i > 0) cursor.insertBlock();
    cursor.setBlockFormat(block);
    cursor.insertText(QString::fromStdString(lines[i]));
  }
}

Qt::Alignment MessageForm::MemoAlignment() const {
  // Reads the first block only, which is enough because SetLines gives its lines one shared
  // alignment.
  return memo_->document()->firstBlock().blockFormat().alignment();
}

// Gives null when no button has the name; the match is exact and case-sensitive, so "OkBut" does
// not find "OKBut".
QPushButton* MessageForm::Button(const char* objectName) const {
  for (QPushButton* button : buttons_) {
    if (button->objectName() == QLatin1String(objectName)) return button;
  }
  return nullptr;
}

void MessageForm::Place() {
  const std::vector<platform::MonitorRect> rects = PrimaryMonitorRects();
  int top = FormTop(rects, height());
  // With a limit of 164, a top of 300 becomes 164 and a top of 100 stays.
  if (layout_.greatestTop > 0 && top > layout_.greatestTop) top = layout_.greatestTop;
  move(FormLeft(rects, width()), top);
}

void MessageForm::showEvent(QShowEvent* event) {
  // Runs on each show event, so a form shown again goes back to its computed place.
  Place();
  QDialog::showEvent(event);
  activateWindow();
  if (!buttons_.empty()) buttons_.front()->setFocus();
}

void MessageForm::done(int /*result*/) {
  // Dropping the argument keeps exec()'s result equal to ModResult(), even when Qt itself calls
  // done() with its own code.
  QDialog::done(modResult_);
}

// Escape and the close box come through here, and close with the answer held so far instead of
// QDialog's Rejected.
void MessageForm::reject() {
  done(modResult_);
}

void MessageForm::keyPressEvent(QKeyEvent* event) {
  // Comes before QDialog's handling, so on these forms even Escape answers OK instead of
  // rejecting.
  if (layout_.anyKeyIsOk) {
    modResult_ = mrOk;
    done(mrOk);
    return;
  }
  QDialog::keyPressEvent(event);
}

bool MessageForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == memo_ && event->type() == QEvent::KeyPress && layout_.anyKeyIsOk) {
    modResult_ = mrOk;
    done(mrOk);
    // True stops the key from reaching the text as well, since the form is already closing.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace veltrana::ui
