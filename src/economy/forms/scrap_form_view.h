#pragma once
// The Qt view of the scrap dialog ("Scrap Obsolete Units"): its seven unit
// lists, the view and unit-kind buttons, the year boxes, the three list
// buttons and the scrap and undo buttons, as the model shows them. Shown
// modally; gives 1 for "OK - Done", 2 otherwise.

#include <QDialog>
#include <QPointer>
#include <array>
#include <memory>
#include <vector>

#include "panels/stack_viewer.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace veltrana {

class TGameStackViewer;

class Session;
class TScrapForm;
class TUnit;

class ScrapFormView : public QDialog {
  Q_OBJECT
 public:
  ScrapFormView(Session& session, std::shared_ptr<TScrapForm> model, QWidget* parent = nullptr);
  ~ScrapFormView() override;
  void ShowModel();

 private:
  Session& session_;
  std::shared_ptr<TScrapForm> model_;
  QLabel* units_ = nullptr;
  QLabel* filter_ = nullptr;
  QLabel* onMapLab_ = nullptr;
  QLabel* reservesLab_ = nullptr;
  QLabel* unitType_ = nullptr;
  QLabel* needed_ = nullptr;
  QLabel* available_ = nullptr;
  QLabel* scrappedCnt_ = nullptr;
  // The seven unit viewers (the scrap list, the scrapped units, then the
  // five that only show), each bound to its game stack viewer.
  std::array<std::unique_ptr<TStackViewer>, 7> viewers_{};
  std::array<TGameStackViewer*, 7> entries_{};
  // Their controls, which go before the viewers they draw.
  std::array<QWidget*, 7> widgets_{};
  std::array<QCheckBox*, 4> years_{};
  QPushButton* scrapBut_ = nullptr;
  QPushButton* undo_ = nullptr;
  QPushButton* undoAll_ = nullptr;
  std::vector<QWidget*> listButtons_;
};

int ShowScrapDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown);

}  // namespace veltrana
