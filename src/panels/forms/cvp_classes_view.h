#pragma once
// The Qt view of the classes of a carrier air unit: the unit's name and the
// grid of its periods and classes, each class cell in its class colour. OK
// or any key closes it.

#include <QDialog>
#include <QPointer>
#include <memory>

class QTableWidget;

namespace veltrana {

class Session;
class TCVPClassesForm;

class CVPClassesView : public QDialog {
 public:
  CVPClassesView(std::shared_ptr<TCVPClassesForm> model, Session& session,
                 QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowModel();
  // Closes the form, and with it the view.
  void CloseForm();

  std::shared_ptr<TCVPClassesForm> form_;
  QTableWidget* grid_;
};

// The dialog manager's view: modal on the model the session keeps; 1 once
// it closed (-1 without a model).
int ShowCVPClassesDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);

}  // namespace veltrana
