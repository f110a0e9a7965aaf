#pragma once
// The Qt view of the "US Entry Pools" dialog: the four pools with their
// totals, the move buttons the model allows, Don't Move and OK. Every click
// goes to the model, whose state the view then shows; the view closes when
// the model does.

#include <QDialog>
#include <array>
#include <memory>

class QLabel;
class QListWidget;
class QPushButton;

namespace veltrana {

class Session;
class TEntryPoolForm;

class EntryPoolFormView : public QDialog {
  Q_OBJECT
 public:
  EntryPoolFormView(std::shared_ptr<TEntryPoolForm> model, QWidget* parent = nullptr);
  ~EntryPoolFormView() override;

  static constexpr const char* kObjectName = "EntryPoolForm";

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowModel();

  std::shared_ptr<TEntryPoolForm> model_;
  std::array<QListWidget*, 4> lists_{};
  std::array<QLabel*, 4> totals_{};
  std::array<QPushButton*, 13> moves_{};
  QPushButton* ok_ = nullptr;
};

// Shows the open pools dialog of the session, when there is one.
QDialog* ShowEntryPoolDialog(Session& session, QWidget* parent);

}  // namespace veltrana
