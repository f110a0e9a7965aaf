#pragma once
// The Qt view of "Resource - Production Summary & Details" (game dialog
// 46): the flag buttons, the summary panel, the resource list, the trade
// grid, the radio groups and the buttons, drawn from the model's cells and
// colour kinds. A radio choice runs 200 ms after the click, as the model
// asks. The detailed map insert follows the model's centre hex; in the
// route layout it draws the selected resource's route, and the route grid,
// "Animate route" and the clicks on the grid and the insert go to the route
// editor (economy/planning_routes.h). The global insert is not built yet.
// All but the row of buttons scrolls, and the dialog is fitted into the
// monitor's work area when shown and when its layout changes, so Close
// stays in reach on a small screen (1366 x 768).

#include <QDialog>
#include <QPointer>
#include <memory>
#include <vector>

#include "economy/route_editor.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QTimer;
class QWidget;

namespace veltrana {

class Session;
class TMapInsert;
class TGlobeDisplay;
class TGlobeWidget;
class TPlanningRoutes;
class TProductionPlanningForm;

class PlanningFormView : public QDialog {
  Q_OBJECT
 public:
  // The route editor searches with finder; by default the game's route
  // search.
  PlanningFormView(Session& session, std::shared_ptr<TProductionPlanningForm> model,
                   QWidget* parent = nullptr, TRouteFinder finder = {});
  ~PlanningFormView() override;
  void ShowModel();
  TPlanningRoutes& Routes() { return *routes_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // Presses on the route grid, with their button.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The route grid, the prompt and the insert's route.
  void ShowRoutes();
  // The insert on the model's centre hex, the main map too when "Center
  // linked map" is ticked.
  void CentreInsert(TSmallPoint hex);
  // As large as its content asks, no larger than the work area of the
  // monitor it is on, and inside it.
  void FitToScreen();

  Session& session_;
  std::shared_ptr<TProductionPlanningForm> model_;
  std::unique_ptr<TPlanningRoutes> routes_;
  TMapInsert* insert_ = nullptr;
  // The globe insert "Switch Map" shows in place of the detailed one, made
  // when first asked for, at 4 pixels per hex.
  void SwitchMap();
  std::unique_ptr<TGlobeDisplay> globeModel_;
  TGlobeWidget* globe_ = nullptr;
  // "Convoys": what the globe insert shows, and the convoy filter a click
  // on one of its sea areas chooses; shown with the globe.
  QButtonGroup* convoys_ = nullptr;
  void GlobalMapChoiceClick(int Item);
  QTableWidget* routeGrid_ = nullptr;
  QCheckBox* center_ = nullptr;
  QCheckBox* animate_ = nullptr;
  QLabel* currentHex_ = nullptr;
  TSmallPoint modelCentre_{-1, -1};
  QLabel* mpName_ = nullptr;
  std::vector<QPushButton*> flags_;
  QWidget* panel_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* content_ = nullptr;
  QWidget* buttonRow_ = nullptr;
  std::vector<QLabel*> values_;
  std::vector<QLabel*> captions_;
  QTableWidget* resources_ = nullptr;
  QTableWidget* trade_ = nullptr;
  QButtonGroup* layouts_ = nullptr;
  QButtonGroup* filters_ = nullptr;
  QButtonGroup* inSitu_ = nullptr;
  QButtonGroup* railShip_ = nullptr;
  QPushButton* valuesShown_ = nullptr;
  QPushButton* clear_ = nullptr;
  QPushButton* recompute_ = nullptr;
  QPushButton* skip_ = nullptr;
  QPushButton* close_ = nullptr;
  QPushButton* coastal_ = nullptr;
  QTimer* choiceTimer_ = nullptr;
  bool showing_ = false;
};

// Game dialog 46, shown modally.
int ShowPlanningDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);

}  // namespace veltrana
