#pragma once
// The Qt views of the carrier planes' two windows: the plane role question
// ("Set Air Unit's Role as Fighter or Bomber") and the choose-carrier
// window. Each shows its model modally, forwards every click to it and
// closes when the model closes; the close box asks the model first.

#include <QPointer>
#include <memory>

#include "phases/forms/turn_start_views.h"

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace veltrana {

class Session;
class TPlaneRoleForm;
class TChooseCarrierForm;

class PlaneRoleView : public TurnStartDialogView {
 public:
  PlaneRoleView(std::shared_ptr<TPlaneRoleForm> model, QWidget* parent = nullptr);

 protected:
  void ShowModel() override;
  void CloseBox() override;

 private:
  std::shared_ptr<TPlaneRoleForm> form_;
  QListWidget* toBeDecided_;
  QListWidget* friendly_;
  QListWidget* enemy_;
  QLabel* maxAttack_;
  QLabel* ifFighter_;
  QLabel* fighterResult_;
  QLabel* ifBomber_;
  QLabel* bomberResult_;
  QPushButton* fighter_;
  QPushButton* bomber_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

class ChooseCarrierView : public TurnStartDialogView {
 public:
  ChooseCarrierView(std::shared_ptr<TChooseCarrierForm> model, QWidget* parent = nullptr);

 protected:
  void ShowModel() override;
  void CloseBox() override;

 private:
  std::shared_ptr<TChooseCarrierForm> form_;
  QListWidget* carrierAir_;
  QListWidget* eligible_;
  QListWidget* ineligible_;
  QLabel* carrierAirPic_;
  QLabel* carrierPic_;
  QRadioButton* showDamage_;
  QRadioButton* showSection_;
  QPushButton* land_;
  QPushButton* destroy_;
};

// The manager's views: modal on the model the session keeps; the model's
// result once it closed (-1 without a model).
int ShowPlaneRoleDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);
int ShowChooseCarrierDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);

}  // namespace veltrana
