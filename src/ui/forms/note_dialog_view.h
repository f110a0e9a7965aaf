#pragma once
// The Qt view of a unit's note dialog.

#include <QDialog>

namespace veltrana {

class TNoteDialog;

class NoteDialogView : public QDialog {
  Q_OBJECT
 public:
  NoteDialogView(TNoteDialog& model, QWidget* parent = nullptr);

 private:
  TNoteDialog& model_;
};

// Shows the dialog modally; its buttons answer the model.
void ExecNoteDialog(TNoteDialog& model, QWidget* parent);

}  // namespace veltrana
