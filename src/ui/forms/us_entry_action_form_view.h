#pragma once
// The Qt view of the "US Entry Actions" dialog: the grid of every entry
// action and the buttons to the pools and options dialogs. The view closes
// when the model does.

#include <QDialog>
#include <memory>

class QPushButton;
class QTableWidget;

namespace veltrana {

class Session;
class TUSEntryActionForm;

class USEntryActionFormView : public QDialog {
  Q_OBJECT
 public:
  USEntryActionFormView(std::shared_ptr<TUSEntryActionForm> model, QWidget* parent = nullptr);
  ~USEntryActionFormView() override;

  static constexpr const char* kObjectName = "USEntryActionForm";
  const TUSEntryActionForm* Model() const { return model_.get(); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowModel();

  std::shared_ptr<TUSEntryActionForm> model_;
  QTableWidget* grid_ = nullptr;
  QPushButton* pools_ = nullptr;
  QPushButton* options_ = nullptr;
};

// Shows the session's open actions dialog, when there is one, reusing the
// view already shown.
QDialog* ShowUSEntryActionDialog(Session& session, QWidget* parent, QDialog* Shown);

}  // namespace veltrana
