#pragma once
// The Qt views of the air reserves dialog (game dialog 6) and of the HQ
// choice for an offensive chit (17). Both are shown modally: the game's
// timers go on, and the dialog manager holds the control step until the
// player has decided.

#include <QDialog>
#include <QPointer>
#include <memory>

#include "phases/forms/turn_start_views.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace veltrana {

class Session;
class TAirReservesForm;
class TPickHQForm;

class AirReservesView : public TurnStartDialogView {
 public:
  AirReservesView(std::shared_ptr<TAirReservesForm> model, QWidget* parent = nullptr);

 protected:
  void ShowModel() override;
  void CloseBox() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::shared_ptr<TAirReservesForm> form_;
  QListWidget* units_;
  QLabel* pilots_;
  QPushButton* reinforcements_;
  QPushButton* ok_;
};

class PickHQView : public TurnStartDialogView {
 public:
  PickHQView(std::shared_ptr<TPickHQForm> model, QWidget* parent = nullptr);

 protected:
  void ShowModel() override;
  void CloseBox() override {}

 private:
  std::shared_ptr<TPickHQForm> form_;
  QListWidget* hqs_;
  QListWidget* seaAreas_;
  QLabel* seaAreasLabel_;
};

// The manager's views of dialogs 6 and 17: modal on the model the session
// keeps; the result is 1 once the model closed, -1 without a model.
int ShowAirReservesDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);
int ShowPickHQDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);

}  // namespace veltrana
