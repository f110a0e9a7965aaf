#pragma once
// The Qt view of "Destroy Factory/Oil": the five radio buttons as the model
// shows and enables them, the label "Destroy", OK (only with a button
// checked), Cancel and Help.

#include <QDialog>
#include <QPointer>
#include <array>
#include <memory>

class QLabel;
class QPushButton;
class QRadioButton;

namespace veltrana {

class Session;
class TDestroyFactoryForm;

class DestroyFactoryFormView : public QDialog {
  Q_OBJECT
 public:
  DestroyFactoryFormView(Session& session, std::shared_ptr<TDestroyFactoryForm> model,
                         QWidget* parent = nullptr);
  ~DestroyFactoryFormView() override;
  void ShowModel();

 private:
  Session& session_;
  std::shared_ptr<TDestroyFactoryForm> model_;
  std::array<QRadioButton*, 5> buttons_{};
  QLabel* destroy_ = nullptr;
  QPushButton* ok_ = nullptr;
};

// The dialog of the factory destruction phase, shown modally: 1 OK, 2 Cancel.
int ShowDestroyFactoryDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);

}  // namespace veltrana
