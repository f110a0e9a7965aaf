#pragma once
// The small country fixture with a world map in the session: every hex sea
// (of sea area 0) until a test makes land, and three sea areas named
// "North Sea", "Baltic Sea" and "Bay of Biscay".

#include <memory>
#include <string>

#include "countries/country_fixture.h"
#include "game/session.h"
#include "world/coast.h"
#include "world/map.h"
#include "world/sea_area.h"
#include "world/site.h"

namespace veltrana::testing {

// A minor port on the coast of one sea area, in the map's list of ports.
inline void CoastalPort(Session& session, TSmallPoint Hex, std::uint8_t SeaArea) {
  TMap& map = *session.map;
  map.SetPort(Hex.x, Hex.y, TPortTypes::ptMinor);
  TCoastalData coast;
  coast.Column = Hex.x;
  coast.Row = Hex.y;
  coast.AdjacentTotal = 1;
  coast.Adjacent[0] = SeaArea;
  map.SetAdjacentSeaAreaData(Hex.x, Hex.y, coast);
  session.seaAreas->GetItem(SeaArea)->AdjacentPorts().Add(Hex);
  const_cast<TSiteList&>(map.PortList()).Add(TSiteClass::Port, Hex.x, Hex.y, nullptr);
}

class SmallWorldTest : public CountryTest {
 protected:
  void SetUp() override {
    CountryTest::SetUp();
    session().seaAreas = std::make_unique<TSeaAreaTable>();
    for (const char* name : {"North Sea", "Baltic Sea", "Bay of Biscay"}) {
      auto* seaArea = new TSeaArea(name);
      seaArea->ID = static_cast<std::uint8_t>(session().seaAreas->Count());
      session().seaAreas->Add(seaArea);
    }
    session().map = std::make_unique<TMap>();
    map().Bind(&countries(), session().seaAreas.get());
    countries().MapSeam = &map();
  }

  TMap& map() { return *session().map; }

  void Land(std::int32_t Column, std::int32_t Row, TCountryID Country,
            TTerrainTypes Terrain = TTerrainTypes::teClear) {
    map().SetTerrain(Column, Row, Terrain);
    map().SetHexCountryID(Column, Row, Country);
    map().SetCityPortLabel(Column, Row, -1);
  }
  // A city (or, with a port, a port city) named as the map prints it.
  void City(std::int32_t Column, std::int32_t Row, const std::string& Name,
            TCityTypes Type = TCityTypes::cyCity) {
    map().SetCity(Column, Row, Type);
    Label(Column, Row, Name);
  }
  void Label(std::int32_t Column, std::int32_t Row, const std::string& Name) {
    const std::int32_t label =
        map().AddLabel(new TMapLabel(Name, Column, Row, 0, 0, 0, 0, 0, 0, 8, 0));
    map().SetCityPortLabel(Column, Row, label);
  }
};

}  // namespace veltrana::testing
