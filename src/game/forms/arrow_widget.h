#pragma once
// The arrow (TArrow) as a widget: a square that paints the model's head
// lines and shaft in its colour, sized as the model says.

#include <QWidget>

#include "game/arrow.h"

namespace veltrana::ui {

class ArrowWidget : public QWidget {
  Q_OBJECT
 public:
  explicit ArrowWidget(QWidget* parent = nullptr);

  const TArrow& Model() const { return arrow_; }
  void SetColor(TColor Color);
  void SetDirection(TArrowDirection Direction);
  void SetArrowheadSize(int Size);
  // Asks for a size; the widget takes the square the model allows.
  void AskSize(int Width, int Height);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void ApplyBounds();
  TArrow arrow_;
};

}  // namespace veltrana::ui
