#pragma once
// The selectable-units window on screen: a small stay-on-top window with a
// header ("Select", "Help") over a scrolling list of counters, one per row.
// It shows what its model holds and hands the model the presses; it goes
// when its model goes.

#include <QWidget>

class QScrollArea;

namespace veltrana {

class Session;
class TSelectableUnitsForm;

class SelectableUnitsView : public QWidget {
 public:
  SelectableUnitsView(Session& S, TSelectableUnitsForm& Model, QWidget* Parent = nullptr);
  ~SelectableUnitsView() override;

  void Refresh();
  TSelectableUnitsForm* Model() const { return FModel; }
  QWidget* List() const { return FRows; }

 protected:
  void resizeEvent(QResizeEvent* Event) override;
  void leaveEvent(QEvent* Event) override;

 private:
  Session& FSession;
  TSelectableUnitsForm* FModel;
  QScrollArea* FScroll = nullptr;
  QWidget* FRows = nullptr;
  bool FRefreshing = false;
};

}  // namespace veltrana
