#pragma once
// The window "Global Map": its toolbar (pictures, zoom, convoy viewpoint,
// legend), the globe with its joystick scroll bars, and the frame of the
// linked map window. A thin Qt view of TGlobalMapWindow.

#include <QWidget>

#include "mapview/global_map_window.h"

class QListWidget;
class QMenu;
class QScrollBar;
class QTimer;
class QToolButton;

namespace veltrana {

class TGlobeWidget;

class TGlobalMapForm : public QWidget, public TGlobalMapView {
 public:
  TGlobalMapForm(TGlobalMapWindow& Model, QWidget* Parent = nullptr);
  ~TGlobalMapForm() override;

  TGlobalMapWindow& Model;
  TGlobeWidget* Globe() const { return globe_; }
  QToolButton* ConvoyButtonWidget() const { return convoys_; }
  QMenu* ConvoyMenuWidget() const { return convoyMenu_; }

  void SetVisible(bool Value) override;
  void Resized() override;
  void ConvoyButtonChanged() override;
  void DrawFrame(bool DoDraw) override;
  void Placed() override;
  // RedoScrollBars.
  void RedoScrollBars();

 protected:
  void resizeEvent(QResizeEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void moveEvent(QMoveEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;

 private:
  void PlaceGlobe();
  // The auto-scroll timer's tick.
  void AutoScroll();
  TGlobeWidget* globe_ = nullptr;
  QScrollBar* hbar_ = nullptr;
  QScrollBar* vbar_ = nullptr;
  QToolButton* convoys_ = nullptr;
  QMenu* convoyMenu_ = nullptr;
  QTimer* timer_ = nullptr;
  bool placing_ = false;
};

// The convoy button's picture as the project draws it: a convoy, a power's
// flag, or the solo convoy, 80 x 28 pixels.
QPixmap ConvoyButtonPicture(const TConvoyButton& Button, TColor FlagColour);

// The legend window "Globe Map Legend", shown modally.
void ShowGlobeLegend(Session& S, QWidget* Parent);
// Its list's items, drawn by the project (for tests).
QListWidget* NewGlobeLegendList(Session& S, QWidget* Parent);

}  // namespace veltrana
