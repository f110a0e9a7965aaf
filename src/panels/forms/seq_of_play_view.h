#pragma once
// The Qt view of "Sequence of Play": the model's panels drawn as columns of
// caption rows (16 pixels a row, each panel right of its parent's row), the
// acting power's flag right of the current row, "&Close" and "&Help" under
// the main panel. A press on a row or on the background asks the model for
// its help. The main window makes it on its command and redetermines it
// whenever it shows a phase.

#include <QDialog>
#include <QRect>
#include <memory>
#include <vector>

#include "panels/seq_of_play_form.h"

class QPushButton;

namespace veltrana {

class Session;

class SeqOfPlayView : public QDialog {
  Q_OBJECT
 public:
  SeqOfPlayView(Session& session, QWidget* parent = nullptr);
  ~SeqOfPlayView() override;

  TSeqOfPlayForm& Model() { return *model_; }
  // Rebuilds from the game and repaints.
  void Redetermine();
  // Where a panel is drawn (an empty rectangle when it is not shown).
  QRect PanelRect(TSOPPanel Panel) const;
  QRect FlagRect() const { return flagRect_; }
  // A press at a point of the window: the row's help or the background's.
  void PressAt(QPoint At);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Layout();

  std::unique_ptr<TSeqOfPlayForm> model_;
  std::vector<QRect> rects_;
  QRect flagRect_;
  QPushButton* close_ = nullptr;
  QPushButton* help_ = nullptr;
};

}  // namespace veltrana
