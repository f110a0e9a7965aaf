#pragma once
// What the map painting benchmarks share: the shipped world with an infantry
// stack in every tenth land hex, the offscreen application QPainter needs,
// and their floor, the hexes of a paint walked with no rule asked.

#include <QGuiApplication>
#include <string>

#include "game/session.h"
#include "mapview/game_map_paint.h"
#include "mapview/map_painter.h"
#include "mapview/map_viewport.h"
#include "units/land_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"

namespace veltrana::bench {

// A game with no rules running and an infantry stack in every tenth land
// hex of the loaded map.
inline void AddPaintStacks(Session& S) {
  S.gameUnits = std::make_unique<TUnitTable>();
  S.CreateGame();
  CreateUnitStacks(S);
  int land = 0;
  for (int row = 0; row < 195; ++row) {
    for (int column = 0; column < 360; ++column) {
      if (S.map->GetTerrain(column, row) < TTerrainTypes::teClear) continue;
      if (land++ % 10 != 0) continue;
      auto* unit = new TLandUnit("Inf", false, S.map->GetHexCountryID(column, row),
                                 TUnitType::utInfantry, 1941);
      unit->MoveInto({TUnitPlacement::upOnMap, static_cast<std::int16_t>(column),
                      static_cast<std::int16_t>(row), TTurn::tJanFeb},
                     false);
    }
  }
}

inline QGuiApplication& PaintApplication() {
  static int argc = 1;
  static char name[] = "veltrana_bench";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(argc, argv);
  return app;
}

// The floor: the hexes of a paint of the view's 1920 x 1080 pixels walked as
// the paint walks them, each emitting its terrain and its three stored sides.
inline void WalkPaintHexes(const TMap& Map, TMapViewport& View, TMapPainter& Painter) {
  THexAreaGeometry& g = View.Geometry();
  const THexRange range = View.PaintRange({0, 0, 1920, 1080});
  for (int row = range.Top; row <= range.Bottom; ++row) {
    for (int c = TMapViewport::PaintColumnStart(range, row);
         c <= TMapViewport::PaintColumnEnd(range, row); ++c) {
      const int column = (c + 360) % 360;
      g.SetCurrentHex(column, row);
      Painter.SetOrigin(g.HexStart());
      if (row < 0 || row >= 195) continue;
      Painter.DrawPicture(
          TerrainPicture(std::to_string(static_cast<int>(Map.GetTerrain(column, row)))), 0, 0);
      for (int side = 0; side < 3; ++side)
        Painter.Line(g.HexPts()[side], g.HexPts()[side + 1], 0, 1);
    }
  }
}

}  // namespace veltrana::bench
