#pragma once
// The Qt views of the dialogs of a turn's start: initiative (8), move first
// (9), weather report (10), action choice (16) and activities (48). Each
// view holds its model while it shows, forwards every click to it and
// shows what the model says; when the model closes, the view goes. The
// views are not modal: the game's timers, and with them the control step,
// go on while they are open.

#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/dialog_model.h"

class QLabel;
class QShowEvent;
class QListWidget;
class QPushButton;
class QCheckBox;
class QRadioButton;
class QSlider;
class QTableWidget;

namespace veltrana {

class Session;
class TInitiativeForm;
class TMoveFirstForm;
class TWeatherForm;
class TActionForm;
class TActionLimitsForm;

// The common frame: the model kept alive while the view shows, its change
// notice bound to Refresh, the view closed and freed with the model.
class TurnStartDialogView : public QDialog {
 public:
  TurnStartDialogView(std::shared_ptr<TDialogModel> model, QWidget* parent);
  ~TurnStartDialogView() override;
  const TDialogModel* Model() const { return model_.get(); }
  // Shows the model's state; closes the view once the model has closed.
  void Refresh();

 protected:
  virtual void ShowModel() = 0;
  // The close box and Escape: what the dialog does when closed that way.
  virtual void CloseBox() = 0;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  // Runs a click on the model; the model may close itself meanwhile.
  void Click(const std::function<void()>& work);

 private:
  std::shared_ptr<TDialogModel> model_;
  bool refreshing_ = false;
};

class InitiativeFormView : public TurnStartDialogView {
 public:
  InitiativeFormView(std::shared_ptr<TInitiativeForm> model, QWidget* parent = nullptr);

 protected:
  void ShowModel() override;
  void CloseBox() override;

 private:
  std::shared_ptr<TInitiativeForm> form_;
  QLabel* roll_;
  QLabel* impulse_;
  QLabel* endOfTurn_;
  QLabel* initiative_;
  QLabel* bonus_;
  QLabel* explanation_;
  QLabel* tie_;
  QSlider* track_;
  QListWidget* trackList_;
  QListWidget* impulseTrack_;
  QPushButton* reroll_;
  QPushButton* noReroll_;
  QPushButton* ok_;
  QPushButton* weather_;
};

class MoveFirstFormView : public TurnStartDialogView {
 public:
  MoveFirstFormView(std::shared_ptr<TMoveFirstForm> model, QWidget* parent = nullptr);

 protected:
  void ShowModel() override;
  void CloseBox() override;

 private:
  std::shared_ptr<TMoveFirstForm> form_;
  QLabel* initiative_;
  QLabel* bonus_;
  QPushButton* weather_;
};

class WeatherFormView : public TurnStartDialogView {
 public:
  WeatherFormView(std::shared_ptr<TWeatherForm> model, QWidget* parent = nullptr);

 protected:
  void ShowModel() override;
  void CloseBox() override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::shared_ptr<TWeatherForm> form_;
  QLabel* roll_;
  QLabel* zones_;
  QLabel* modifier_;
  QLabel* advance_;
  QTableWidget* weatherGrid_;
  QTableWidget* advanceGrid_;
  QTableWidget* modifierGrid_;
};

class ActionFormView : public TurnStartDialogView {
 public:
  ActionFormView(std::shared_ptr<TActionForm> model, QWidget* parent = nullptr);

 protected:
  void ShowModel() override;
  // The choice has to be made: the close box does nothing.
  void CloseBox() override {}
  // Centred on the primary monitor, whatever window opened it.
  void showEvent(QShowEvent* event) override;

 private:
  std::shared_ptr<TActionForm> form_;
  QRadioButton* actions_[5];
  QCheckBox* offensive_;
  QCheckBox* restore_;
  QCheckBox* setDefault_;
  QPushButton* ok_;
  QTableWidget* limits_;
  QLabel* allButOne_;
  QLabel* allPass_;
  QLabel* endOfTurn_;
};

class ActionLimitsFormView : public TurnStartDialogView {
 public:
  ActionLimitsFormView(std::shared_ptr<TActionLimitsForm> model, QWidget* parent = nullptr);

 protected:
  void ShowModel() override;
  void CloseBox() override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::shared_ptr<TActionLimitsForm> form_;
  QTableWidget* grid_;
  QLabel* footnotes_;
};

// The dialog manager's part for these dialogs: shows game dialog Number on
// the model the phase keeps, reusing Shown when it still shows that model.
// Null when Number is none of them or no model is open.
QDialog* ShowTurnStartDialog(Session& session, int Number, QWidget* parent, QDialog* Shown);
// The numbers ShowTurnStartDialog shows: initiative, move first, weather,
// action choice, activities, overstacked hex, naval interception.
inline constexpr std::array<int, 7> kTurnStartDialogNumbers{8, 9, 10, 16, 48, 20, 25};

// A label (word-wrapped) and a button, named as the dialog names them.
QLabel* NamedLabel(const char* name, QWidget* parent);
QPushButton* NamedButton(const char* name, const char* caption, QWidget* parent);

// Fills a table widget with the rows of a model's grid (the first row and
// column as headings, the first cell as the heading of the row names, shown
// in the table's corner).
void FillGrid(QTableWidget& table, const std::vector<std::vector<std::string>>& rows);
// The heading a grid shows in its corner.
QString CornerCaptionOf(const QTableWidget& table);
// Sizes the table to show every cell without scrolling.
void FitGrid(QTableWidget& table);

}  // namespace veltrana
