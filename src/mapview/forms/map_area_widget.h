#pragma once
// A map window's control on screen. It only passes paint, mouse, key and
// wheel events to the viewport and the map drawing; everything it shows is
// decided there.

#include <QWidget>
#include <functional>

#include "mapview/map_display.h"
#include "mapview/map_viewport.h"

namespace veltrana {

class Session;

class TMapAreaWidget : public QWidget {
 public:
  TMapAreaWidget(Session& S, QWidget* Parent = nullptr);
  ~TMapAreaWidget() override;

  TMapViewport& Viewport() { return FViewport; }
  TMapDisplay Display;
  TMapMarkers Markers;
  // A press on a legal hex.
  std::function<void(TSmallPoint Hex, Qt::MouseButton Button)> OnHexPressed;
  // The pointer moved onto a legal hex, with the buttons and keys held;
  // told again when a button is let go, since the press may have changed
  // the hex's units (a drop, a pick-up), and when the pointer comes back
  // onto it after leaving the map (leaving empties the panels that follow
  // it, and a menu or dialog over the map takes the pointer away).
  std::function<void(TSmallPoint Hex, Qt::MouseButtons Buttons, Qt::KeyboardModifiers Keys)>
      OnHexUnderPointer;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  Session& FSession;
  TMapViewport FViewport;
  TSmallPoint FHexUnderPointer{-1, -1};
};

}  // namespace veltrana
