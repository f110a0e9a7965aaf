#pragma once
// A detailed map window on screen: a free-floating, zoomable window around
// one map area. It passes everything to the std side: its keys to the map's
// keyboard commands, the rules' redraws come through the map-area table, and
// the moving stack's picture rides in an overlay above the map, so that the
// map under it never needs restoring.

#include <QWidget>
#include <optional>
#include <string>
#include <utility>

#include "mapview/forms/map_area_widget.h"
#include "mapview/map_mouse.h"
#include "mapview/map_window.h"
#include "ui/key_state.h"

class QMouseEvent;

namespace veltrana {

class Session;

class TDetailedMapForm : public QWidget, public IMapWindow {
 public:
  explicit TDetailedMapForm(Session& S);
  ~TDetailedMapForm() override;

  TMapAreaWidget& MapArea() { return *FMapArea; }
  // The moving stack's picture, while shown.
  QWidget* StackPicture() const { return FPicture; }

  // IMapWindow.
  std::string Caption() const override;
  void SetCaption(const std::string& Value) override;
  TFormRect Bounds() const override;
  void SetBounds(const TFormRect& Value) override;
  bool Visible() const override { return isVisible(); }
  void SetVisible(bool Value) override;
  bool Minimized() const override { return isMinimized(); }
  bool Showing() const override { return isVisible() && !isMinimized(); }
  void Focus() override;
  void PlaceMapArea(int Margin) override;
  TMapViewport& Viewport() override { return FMapArea->Viewport(); }
  TMapDisplay& Display() override { return FMapArea->Display; }
  int ZoomLevel() const override { return FZoomLevel; }
  void SetZoomLevel(int Value) override;
  void InvalidateHex(int Column, int Row) override;
  void PaintStackNow(int Column, int Row) override;
  void PaintUnitsNow() override { FMapArea->repaint(); }
  void Invalidate() override { FMapArea->update(); }
  void Validate() override {}
  void UpdateNow() override { FMapArea->repaint(); }
  void UpdateCursor() override;
  TPoint ScreenToClient(TPoint Screen) const override;
  bool ClientContains(TPoint Screen) const override;
  void ShowStackPicture(std::optional<TPoint> At) override;

 protected:
  void closeEvent(QCloseEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void moveEvent(QMoveEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;

 private:
  QRect HexRect(int Column, int Row);
  void ApplyWantedBounds();
  // The window manager frames a window a moment after it is shown: the
  // place it was given is taken again once, with its frame.
  void PlaceAgainOnceFramed();
  void Select();
  bool Key(QKeyEvent* Event, bool Down);
  // The mouse over the map area, as the map's mouse handling takes it.
  TMapMouseArgs MouseArgsOf(const QMouseEvent& Event);
  void MouseMoved(const QMouseEvent& Event);
  void MousePressed(const QMouseEvent& Event, bool Double);

  Session& FSession;
  TMapAreaWidget* FMapArea;
  QWidget* FPicture = nullptr;
  int FZoomLevel = 4;
  int FMargin = 10;
  std::optional<TFormRect> FWanted;
  bool FFramed = false;
  // The hex the mouse was last found over, and the last move passed on.
  TSmallPoint FMouseHex{-1, -1};
  std::optional<std::pair<QPoint, std::uint16_t>> FLastMouseMove;
};

}  // namespace veltrana
