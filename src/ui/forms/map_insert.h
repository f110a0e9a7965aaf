#pragma once
// A dialog's detailed map insert: a small window onto the map, drawn by the
// map windows' own drawing, centred on one hex, with an optional route
// drawn over it (its steps joined in order, one step highlighted). The
// planning, lending and use-oil dialogs all show their map through it.
// What it shows is this computer's view: nothing of it is saved or hashed.

#include <QWidget>
#include <functional>
#include <vector>

#include "tables/small_point.h"

namespace veltrana {

class Session;
class TMapAreaWidget;
class TMapViewport;

// One step of the route an insert draws.
struct TInsertRouteStep {
  TSmallPoint Hex{-1, -1};
  bool Land = true;
};

class TMapInsert : public QWidget {
 public:
  // Zoom level 0..7 of the map windows; an insert shows a region, so it
  // starts well below a map window's.
  explicit TMapInsert(Session& S, QWidget* Parent = nullptr, int ZoomLevel = 1);
  ~TMapInsert() override;

  // Centres the insert on Hex (a hex off the map is ignored). The centre is
  // kept and applied again whenever the insert changes size, so a centring
  // made before the insert is shown holds.
  void CenterOnHex(TSmallPoint Hex);
  // The same, and Linked is remembered as the player's choice of centring
  // the main map with the insert; when it is set, the main map window is
  // centred too: on the hex, or for a sea hex on its sea area's centre.
  void CenterOnHex(TSmallPoint Hex, bool Linked);
  TSmallPoint CenterHex() const { return FCenter; }

  // The route drawn over the map; Highlight is an index into Steps (-1:
  // none). An empty list draws none.
  void SetRoute(std::vector<TInsertRouteStep> Steps, int Highlight);
  const std::vector<TInsertRouteStep>& Route() const { return FRoute; }
  int Highlight() const { return FHighlight; }

  // A press on a hex of the insert, with its button.
  std::function<void(TSmallPoint Hex, Qt::MouseButton Button)> OnHexClicked;

  TMapViewport& Viewport();
  TMapAreaWidget& MapArea();

 private:
  class Area;
  Session& FSession;
  Area* FArea;
  TSmallPoint FCenter{-1, -1};
  std::vector<TInsertRouteStep> FRoute;
  int FHighlight = -1;
};

}  // namespace veltrana
