/*
 * Edits a TNoteDialog through a modal dialog with a text box, a group of radio buttons and three
 * push buttons. Text and choice are copied into the model as they change, so the model is up to
 * date when a button handler runs. The model decides whether OK is enabled and whether pressing it
 * closes the dialog.
 */
#include "ui/forms/note_dialog_view.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/note_dialog.h"

namespace veltrana {

namespace {

// The memo takes no line break from the Enter key: Enter presses OK.
class NoteMemo : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      // An ignored key passes on to the parent dialog, where QDialog clicks the default button;
      // while OK is disabled, Enter therefore does nothing.
      event->ignore();
      return;
    }
    QPlainTextEdit::keyPressEvent(event);
  }
};

}  // namespace

NoteDialogView::NoteDialogView(TNoteDialog& model, QWidget* parent) : QDialog(parent), model_(model) {
  setObjectName(QStringLiteral("NoteDialog"));
  setWindowTitle(QString::fromStdString(model_.Caption));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* label = new QLabel(QStringLiteral("Note"));
  label->setObjectName(QStringLiteral("LNote"));
  auto* memo = new NoteMemo(QString::fromStdString(model_.Note));
  memo->setObjectName(QStringLiteral("NoteMemo"));
  memo->selectAll();
  // Connected after the memo has been filled, so only later edits write to the model.
  connect(memo, &QPlainTextEdit::textChanged, this,
          [this, memo] { model_.Note = memo->toPlainText().toStdString(); });

  auto* attach = new QGroupBox(QStringLiteral("Attach note to"));
  attach->setObjectName(QStringLiteral("GAttach"));
  auto* attachBox = new QVBoxLayout(attach);
  auto* group = new QButtonGroup(this);
  for (int i = 0; i < static_cast<int>(TNoteDialog::kAttachItems.size()); ++i) {
    auto* button = new QRadioButton(QString::fromUtf8(TNoteDialog::kAttachItems[static_cast<std::size_t>(i)]));
    // The button's id is its index in kAttachItems, and that id is what ends up in model_.Attach.
    group->addButton(button, i);
    attachBox->addWidget(button);
  }

  auto* ok = new QPushButton(QStringLiteral("OK"));
  ok->setObjectName(QStringLiteral("OK"));
  ok->setDefault(true);
  ok->setEnabled(model_.OKEnabled());
  auto* cancel = new QPushButton(QStringLiteral("Cancel"));
  cancel->setObjectName(QStringLiteral("Cancel"));
  auto* clear = new QPushButton(QStringLiteral("Clear"));
  clear->setObjectName(QStringLiteral("Clear"));
  connect(group, &QButtonGroup::idClicked, this, [this, ok](int choice) {
    model_.Attach = choice;
    ok->setEnabled(model_.OKEnabled());
  });
  connect(ok, &QPushButton::clicked, this, [this] {
    model_.OKButClick();
    // If the model did not close itself, the dialog stays open for the user to go on.
    if (model_.Closed) done(model_.ModResult);
  });
  connect(cancel, &QPushButton::clicked, this, [this] {
    model_.CancelButClick();
    done(model_.ModResult);
  });
  connect(clear, &QPushButton::clicked, this, [this, memo] {
    model_.ClearButClick();
    // Clearing the memo emits textChanged, which also empties model_.Note.
    memo->clear();
    memo->setFocus();
  });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addWidget(clear);
  // The widgets made above without a parent become children of the dialog through this layout, so
  // the dialog deletes them.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(memo);
  layout->addWidget(attach);
  layout->addLayout(buttons);
}

void ExecNoteDialog(TNoteDialog& model, QWidget* parent) {
  NoteDialogView view(model, parent);
  view.exec();
  // Escape and the window's close button end exec() without running a button handler; the model is
  // then still open and is told of a cancel.
  if (!model.Closed) model.CancelButClick();
}

}  // namespace veltrana
