#pragma once
// The list dialog as a list the player clicks an entry of (the valid moves
// list opens this way, with no entry chosen): OK takes the entry chosen and
// is offered only while there is one; a double click takes the entry at
// once.

#include <QDialog>
#include <optional>

#include "platform/messages.h"

class QListWidget;
class QPushButton;

namespace veltrana::ui {

class ListDialogForm : public QDialog {
  Q_OBJECT
 public:
  ListDialogForm(const platform::Messages::ListRequest& request, QWidget* parent = nullptr);

  QListWidget* List() const { return list_; }
  QPushButton* OkButton() const { return ok_; }
  // The entry taken: the one chosen when OK closed the dialog.
  std::optional<int> Chosen() const { return chosen_; }

 private:
  QListWidget* list_ = nullptr;
  QPushButton* ok_ = nullptr;
  std::optional<int> chosen_;
};

}  // namespace veltrana::ui
