/*
 * Draws a route and a kept centre over an embedded map area. The outer widget holds the centre,
 * route and highlight; the nested Area reads them back through its owner reference when it paints
 * or is resized. Changing the route therefore only stores it and asks for a repaint. Hex presses
 * travel the other way, from the map area to the owner's OnHexClicked.
 */
#include "ui/forms/map_insert.h"

#include <QPaintEvent>
#include <algorithm>
#include <cstdlib>
#include <QPainter>
#include <QVBoxLayout>

#include "game/session.h"
#include "mapview/forms/map_area_widget.h"
#include "mapview/map_viewport.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

QPoint MiddleOf(TMapViewport& Viewport, TSmallPoint Hex) {
  const TRect r = Viewport.HexRect(Hex.x, Hex.y);
  return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

}  // namespace

// The map area with the route drawn over what the map drawing paints.
class TMapInsert::Area : public TMapAreaWidget {
 public:
  // FArea is initialised before FCenter, FRoute and FHighlight, so this constructor may store the
  // owner but must not read those members.
  Area(Session& S, TMapInsert& Owner) : TMapAreaWidget(S, &Owner), FOwner(Owner) {}

 protected:
  void paintEvent(QPaintEvent* Event) override {
    // The base paints the map first; the route drawn before it would be covered.
    TMapAreaWidget::paintEvent(Event);
    const std::vector<TInsertRouteStep>& route = FOwner.FRoute;
    if (route.empty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    std::vector<QPoint> points;
    points.reserve(route.size());
    for (const TInsertRouteStep& step : route) points.push_back(MiddleOf(Viewport(), step.Hex));
    // A leg by land is a solid red line, a leg touching the sea a dashed
    // blue one; only legs wholly in the insert's width are joined, so that
    // a route across the map's seam does not cross the insert.
    for (std::size_t i = 1; i < points.size(); ++i) {
      const bool sea = !route[i - 1].Land || !route[i].Land;
      // In an insert 300 wide, points at x 10 and 290 are joined, but 10 and 350 are 340 apart and
      // are not.
      if (std::abs(points[i].x() - points[i - 1].x()) > width()) continue;
      painter.setPen(QPen(sea ? QColor(Qt::blue) : QColor(Qt::red), 3, sea ? Qt::DashLine : Qt::SolidLine));
      painter.drawLine(points[i - 1], points[i]);
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
      const bool lit = static_cast<int>(i) == FOwner.FHighlight;
      painter.setPen(QPen(Qt::black, 1));
      painter.setBrush(lit ? QColor(Qt::yellow) : (route[i].Land ? QColor(Qt::red) : QColor(Qt::blue)));
      const int radius = lit ? 9 : 5;
      painter.drawEllipse(points[i], radius, radius);
    }
  }

  void resizeEvent(QResizeEvent* Event) override {
    TMapAreaWidget::resizeEvent(Event);
    // A negative x is the starting value of FCenter, meaning no hex has been centred yet.
    if (FOwner.FCenter.x >= 0) Viewport().CenterOnHex(FOwner.FCenter.x, FOwner.FCenter.y);
  }

 private:
  TMapInsert& FOwner;
};

TMapInsert::TMapInsert(Session& S, QWidget* Parent, int ZoomLevel)
    : QWidget(Parent), FSession(S), FArea(new Area(S, *this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FArea);
  // Clamped before it indexes kZoomFactors: 9 becomes 7 and -2 becomes 0.
  ZoomLevel = std::clamp(ZoomLevel, 0, 7);
  FArea->Display.ZoomLevel = ZoomLevel;
  FArea->Viewport().SetZoomFactor(kZoomFactors[ZoomLevel]);
  FArea->OnHexPressed = [this](TSmallPoint Hex, Qt::MouseButton Button) {
    // Looked up at each press, so the handler may be set or replaced after construction, and an
    // empty one is skipped.
    if (OnHexClicked) OnHexClicked(Hex, Button);
  };
}

TMapInsert::~TMapInsert() = default;

TMapViewport& TMapInsert::Viewport() { return FArea->Viewport(); }
TMapAreaWidget& TMapInsert::MapArea() { return *FArea; }

void TMapInsert::CenterOnHex(TSmallPoint Hex) {
  if (!TMap::LegalHex(Hex.x, Hex.y)) return;
  FCenter = Hex;
  FArea->Viewport().CenterOnHex(Hex.x, Hex.y);
  FArea->update();
}

void TMapInsert::CenterOnHex(TSmallPoint Hex, bool Linked) {
  // The choice is stored before the hex is checked, so it is remembered even for a hex off the
  // map.
  FSession.view.centerLinkedMap = Linked;
  CenterOnHex(Hex);
  if (!Linked || !TMap::LegalHex(Hex.x, Hex.y)) return;
  TSmallPoint main = Hex;
  if (FSession.map && FSession.seaAreas && FSession.map->SeaHex(Hex.x, Hex.y)) {
    const std::uint8_t area = FSession.map->GetHexSeaArea(Hex.x, Hex.y);
    // An area number outside the list leaves main on the hex itself.
    if (area < FSession.seaAreas->Count()) main = FSession.seaAreas->GetItem(area)->CenterHex();
  }
  FSession.Views().CenterOnHex(main.x, main.y);
}

void TMapInsert::SetRoute(std::vector<TInsertRouteStep> Steps, int Highlight) {
  FRoute = std::move(Steps);
  // Checked against FRoute because Steps has been moved from. With 3 steps, 2 is kept and 3
  // becomes -1, which matches no index when painting.
  FHighlight = Highlight >= 0 && Highlight < static_cast<int>(FRoute.size()) ? Highlight : -1;
  FArea->update();
}

}  // namespace veltrana
