#pragma once
// The Qt views of three small naval decisions, each modal on the model the
// session keeps while it is asked: the submarine commitment (dialog 26,
// combat/commit_subs_form.h; the title bar answers No), the choice of the
// US naval units (dialog 30, combat/us_naval_combat_form.h; rows switch on
// a click, OK closes) and the naval replacements (dialog 4,
// combat/naval_replacements_form.h; the title bar is refused while pairs
// remain).

#include <QDialog>
#include <QPointer>
#include <memory>

#include "phases/forms/turn_start_views.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace veltrana {

class Session;
class TCommitSubsForm;
class TUSNavalCombatForm;
class TReplacementsForm;

class CommitSubsView : public TurnStartDialogView {
 public:
  CommitSubsView(std::shared_ptr<TCommitSubsForm> model, QWidget* parent = nullptr);

 protected:
  void ShowModel() override;
  void CloseBox() override;

 private:
  std::shared_ptr<TCommitSubsForm> form_;
  QLabel* units_;
  QLabel* question_;
  QLabel* weather_;
  QListWidget* viewer_;
};

class USNavalCombatView : public TurnStartDialogView {
 public:
  USNavalCombatView(std::shared_ptr<TUSNavalCombatForm> model, QWidget* parent = nullptr);

 protected:
  void ShowModel() override;
  void CloseBox() override;

 private:
  std::shared_ptr<TUSNavalCombatForm> form_;
  QListWidget* viewer_;
};

class ReplacementsView : public TurnStartDialogView {
 public:
  ReplacementsView(std::shared_ptr<TReplacementsForm> model, QWidget* parent = nullptr);

 protected:
  void ShowModel() override;
  void CloseBox() override {}

 private:
  std::shared_ptr<TReplacementsForm> form_;
  QLabel* current_;
  QLabel* currentLoc_;
  QLabel* replacement_;
  QLabel* replacementLoc_;
};

int ShowCommitSubsDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);
int ShowUSNavalCombatDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);
int ShowReplacementsDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);

}  // namespace veltrana
