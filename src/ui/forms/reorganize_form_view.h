#pragma once
// The Qt view of the reorganise dialog (game dialog 35): the units that may
// be reorganised with their costs, the reorganising unit, the points left,
// "Use One Point", "Use All Points", OK, Cancel and Help; every click goes to
// the model, and the view closes when the model does.

#include <QDialog>
#include <QPointer>
#include <memory>

class QLabel;
class QListWidget;
class QPushButton;

namespace veltrana {

class Session;
class TReorganizeForm;

class ReorganizeFormView : public QDialog {
  Q_OBJECT
 public:
  ReorganizeFormView(std::shared_ptr<TReorganizeForm> model, QWidget* parent = nullptr);
  ~ReorganizeFormView() override;

 protected:
  void reject() override;

 private:
  void Refresh();

  std::shared_ptr<TReorganizeForm> model_;
  QListWidget* units_;
  QLabel* points_;
  QPushButton* onePoint_;
  QPushButton* allPoints_;
};

// The manager's view of dialog 35: modal on the model the session keeps; 1
// once the model closed, -1 without a model.
int ShowReorganizeDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);

}  // namespace veltrana
