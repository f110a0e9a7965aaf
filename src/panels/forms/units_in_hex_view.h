#pragma once
// The Units-in-Hex window on screen: a small stay-on-top window with the
// side check boxes, the section group, the lock picture, the close and help
// buttons and the stack viewer; it shows what its model holds and hands the
// model the clicks.

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QButtonGroup;

namespace veltrana {

class Session;
class TUnitsInHexForm;
class StackViewerWidget;

class UnitsInHexView : public QWidget {
 public:
  UnitsInHexView(Session& S, TUnitsInHexForm& Model, QWidget* Parent = nullptr);
  ~UnitsInHexView() override;

  void Refresh();
  StackViewerWidget* Viewer() const { return FViewer; }

 protected:
  void closeEvent(QCloseEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  Session& FSession;
  TUnitsInHexForm& FModel;
  QCheckBox* FAllied = nullptr;
  QCheckBox* FAxis = nullptr;
  QButtonGroup* FSection = nullptr;
  QLabel* FLock = nullptr;
  QPushButton* FClose = nullptr;
  QPushButton* FHelp = nullptr;
  StackViewerWidget* FViewer = nullptr;
  bool FRefreshing = false;
};

}  // namespace veltrana
