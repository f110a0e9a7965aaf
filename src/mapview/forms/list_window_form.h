#pragma once
// The screen-layout list ("S L") and the map-view list ("M V") as windows:
// always on top, a label per row in the model's font colour, bold and
// underlined as the model says. The mouse on a row and the keys go to the
// model; the model's pop-up menus and dialogs go through the shell. A thin
// Qt view of TListWindowModel.

#include <QWidget>
#include <vector>

#include "mapview/layout_lists.h"

class QLabel;

namespace veltrana {

class TListWindowForm : public QWidget, public TListWindowView {
 public:
  explicit TListWindowForm(TListWindowModel& Model, QWidget* Parent = nullptr);

  TListWindowModel& Model;
  const std::vector<QLabel*>& RowLabels() const { return rows_; }

  void SetVisible(bool Value) override;
  void Changed() override;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void moveEvent(QMoveEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

 private:
  int RowOf(QObject* Label) const;
  bool applying_ = false;
  std::vector<QLabel*> rows_;
};

}  // namespace veltrana
