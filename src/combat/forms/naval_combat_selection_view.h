#pragma once
// The Qt view of the naval combat selection (game dialog 29): the grid of
// sea areas and deciders, the two viewers of the shown sea area with the
// section filter, the centring box and "Initiate Combat", "No Combat" and
// "Switch Major Power", each forwarded to the model
// (combat/naval_combat_form.h). Modal; the title bar does nothing.

#include <QDialog>
#include <QPointer>
#include <memory>

#include "phases/forms/turn_start_views.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace veltrana {

class Session;
class TNavalCombatForm;

class NavalCombatSelectionView : public TurnStartDialogView {
 public:
  NavalCombatSelectionView(std::shared_ptr<TNavalCombatForm> model, QWidget* parent = nullptr);

 protected:
  void ShowModel() override;
  void CloseBox() override {}

 private:
  std::shared_ptr<TNavalCombatForm> form_;
  QLabel* prompt_;
  QLabel* subphase_;
  QLabel* weather_;
  QTableWidget* grid_;
  QListWidget* axis_;
  QListWidget* allied_;
  QComboBox* section_;
  QCheckBox* damage_;
  QCheckBox* center_;
  QPushButton* yes_;
  QPushButton* no_;
  QPushButton* next_;
};

// The manager's view of dialog 29, modal on the model the session keeps;
// -1 without a model.
int ShowNavalCombatSelectionDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);

}  // namespace veltrana
