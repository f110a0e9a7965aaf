#pragma once
// The Qt views of the three small choices: the sea area picker, the
// controlling major power question and the convoy split. Each shows its
// model modally, forwards every change to it and closes when it closes.

#include <QPointer>
#include <memory>

#include "phases/forms/turn_start_views.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace veltrana {

class Session;
class TPickSeaAreaForm;
class TSetControllingMPForm;
class TSplitForm;

class PickSeaAreaView : public TurnStartDialogView {
 public:
  PickSeaAreaView(std::shared_ptr<TPickSeaAreaForm> model, QWidget* parent = nullptr);

 protected:
  void ShowModel() override;
  void CloseBox() override;

 private:
  std::shared_ptr<TPickSeaAreaForm> form_;
  QListWidget* seaAreas_;
  QGroupBox* section_;
  QButtonGroup* sections_;
};

class SetControllingMPView : public TurnStartDialogView {
 public:
  SetControllingMPView(std::shared_ptr<TSetControllingMPForm> model, QWidget* parent = nullptr);

 protected:
  void ShowModel() override;
  // The close box answers as OK does.
  void CloseBox() override;

 private:
  std::shared_ptr<TSetControllingMPForm> form_;
  QLabel* label_;
  QRadioButton* germany_;
  QRadioButton* italy_;
  QRadioButton* japan_;
};

class SplitConvoyView : public TurnStartDialogView {
 public:
  SplitConvoyView(std::shared_ptr<TSplitForm> model, QWidget* parent = nullptr);

 protected:
  void ShowModel() override;
  void CloseBox() override;

 private:
  std::shared_ptr<TSplitForm> form_;
  QSpinBox* points_;
  QSpinBox* number_;
};

// The dialog manager's views: modal on the model the session keeps; the
// model's result once it closed (-1 without a model).
int ShowPickSeaAreaDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);
int ShowSetControllingMPDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);
int ShowSplitConvoyDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);

}  // namespace veltrana
