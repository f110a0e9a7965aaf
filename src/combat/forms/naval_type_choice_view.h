#pragma once
// The Qt view of the naval combat's question (game dialog 28): the two
// sides' listed units, the section boxes, the combat type buttons, the
// search and surprise lines and Yes/No or OK, as the model gives them.
// Modal: the dialog manager records the answer once it closed.

#include <QDialog>
#include <QPointer>
#include <array>
#include <memory>

#include "phases/forms/turn_start_views.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace veltrana {

class Session;
class TNavalCombatIncludeTypeForm;

class NavalTypeChoiceView : public TurnStartDialogView {
 public:
  NavalTypeChoiceView(std::shared_ptr<TNavalCombatIncludeTypeForm> model, QWidget* parent = nullptr);

 protected:
  void ShowModel() override;
  // The title bar: No (Abort), while OK or Yes shows.
  void CloseBox() override;

 private:
  std::shared_ptr<TNavalCombatIncludeTypeForm> form_;
  QLabel* prompt_;
  QLabel* subphase_;
  QLabel* type_;
  QLabel* weather_;
  QLabel* wRoll_;
  QLabel* lRoll_;
  QLabel* surprise_;
  QLabel* wUnits_;
  QLabel* lUnits_;
  QListWidget* winning_;
  QListWidget* losing_;
  QGroupBox* sections_;
  std::array<QCheckBox*, 5> boxes_{};
  QGroupBox* types_;
  QRadioButton* air_;
  QRadioButton* sub_;
  QRadioButton* surface_;
  QPushButton* yes_;
  QPushButton* no_;
  QPushButton* ok_;
};

// The manager's view of dialog 28: modal on the model the session keeps;
// the model's answer once it closed, -1 without a model.
int ShowNavalTypeChoiceDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);

}  // namespace veltrana
