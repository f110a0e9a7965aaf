#pragma once
// The world map: 360 x 195 packed hex records with their hexsides, a control
// byte per hex, and the lists of places found on the map. Every rule reads
// terrain, hexsides, countries and controllers of hexes through it. The map
// data loader (map_loader.h) builds it; the session keeps it.
//
// Most operations come in two forms, by column and row, and by packed hex
// (named with the ending Hex). A hex off the map reads as a blank record and
// ignores writes, so that no caller can reach past the grid.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "countries/country_map_seam.h"
#include "countries/country_types.h"
#include "countries/unit_colors.h"
#include "tables/small_point.h"
#include "units/alternate_control.h"
#include "units/unit_map.h"
#include "world/coast.h"
#include "world/factory_list.h"
#include "world/game_res.h"
#include "world/geography.h"
#include "world/hex_grid.h"
#include "world/hex_list.h"
#include "world/map_label.h"
#include "world/map_queries.h"
#include "world/map_types.h"
#include "world/rail_hex_table.h"
#include "world/sea_area.h"
#include "world/site.h"
#include "world/weather_types.h"

namespace veltrana {

struct CountryState;
class Session;
class TGovernedArea;
class TMajorCountry;
class TMapStack;
class TMinorCountry;
class TSubCountry;
class TUnit;
enum class TPhase : std::uint8_t;
struct TNamedPlaces;

// The colours of the global map's terrain view, by terrain.
inline constexpr std::array<TColor, kTerrainTypeCount> kGlobeTerrainColors{
    0x8D8438, 0xD7CAA9, 0x46CFC8, 0x3EA700, 0x327010, 0x707072,
    0xC8DDB7, 0x65D0EA, 0x5091B1, 0xDEDFDF, 0xFFFFFF, 0x3C3C78};
inline constexpr TColor kGlobeObjectiveColor = 0xFF00FF;

// The hex and hexside that vertex spine Spine of a hex is read from (no wrap).
void SpineHexside(std::int32_t Column, std::int32_t Row, THexsideRange Spine, std::int32_t& C,
                  std::int32_t& R, THexsideRange& Side);

// The map answers the site orders' and the unit rules' questions, and the
// country rules' seam.
class TMap : public TUnitMapQueries, public TCountryMapSeam {
 public:
  // The grid is always 360 x 195; the arguments are those the callers pass.
  explicit TMap(std::int32_t InitColumns = kMapColumns, std::int32_t InitRows = kMapRows);
  ~TMap() override;
  TMap(const TMap&) = delete;
  TMap& operator=(const TMap&) = delete;

  // The countries and sea areas the hexes' ids refer to.
  void Bind(CountryState* Countries, TSeaAreaTable* SeaAreas);
  CountryState* Countries() const { return FCountries; }
  TSeaAreaTable* SeaAreas() const { return FSeaAreas; }

  std::int32_t Columns() const { return FColumns; }
  std::int32_t Rows() const { return FRows; }

  // Adds a label and answers its index.
  std::int32_t AddLabel(TMapLabel* L);

  // --- The hex record
  PHexData GetHexData(std::int32_t Column, std::int32_t Row);
  const THexData* GetHexData(std::int32_t Column, std::int32_t Row) const;
  THexsideData GetHexsideData(std::int32_t Column, std::int32_t Row) const;

  // Read in the inner loops of the searches: inline.
  TTerrainTypes GetTerrain(std::int32_t Column, std::int32_t Row) const {
    const std::uint16_t word =
        LegalHex(Column, Row) ? FMapData[Offset(Column, Row)].Data0 : THexData{}.Data0;
    return static_cast<TTerrainTypes>((word & hexbits::kTerrain) >> 12);
  }
  void SetTerrain(std::int32_t Column, std::int32_t Row, TTerrainTypes Value);
  TWeatherZones GetWeatherZone(std::int32_t Column, std::int32_t Row) const;
  void SetWeatherZone(std::int32_t Column, std::int32_t Row, TWeatherZones Value);
  bool GetRiverLakeHex(std::int32_t Column, std::int32_t Row) const;
  void SetRiverLakeHex(std::int32_t Column, std::int32_t Row, bool Value);
  std::uint8_t GetHexSeaArea(std::int32_t Column, std::int32_t Row) const;
  void SetHexSeaArea(std::int32_t Column, std::int32_t Row, std::uint8_t Value);
  bool GetHexSeaBox(std::int32_t Column, std::int32_t Row) const;
  void SetHexSeaBox(std::int32_t Column, std::int32_t Row, bool Value);
  // 255 on a sea hex, whose bits hold its sea area.
  std::uint8_t GetHexCountryID(std::int32_t Column, std::int32_t Row) const;
  void SetHexCountryID(std::int32_t Column, std::int32_t Row, std::uint8_t Value);
  bool GetObjective(std::int32_t Column, std::int32_t Row) const;
  void SetObjective(std::int32_t Column, std::int32_t Row, bool Value);
  TCityTypes GetCity(std::int32_t Column, std::int32_t Row) const;
  void SetCity(std::int32_t Column, std::int32_t Row, TCityTypes Value);
  TPortTypes GetPort(std::int32_t Column, std::int32_t Row) const;
  void SetPort(std::int32_t Column, std::int32_t Row, TPortTypes Value);
  std::uint8_t GetCoastalBMPage(std::int32_t Column, std::int32_t Row) const;
  void SetCoastalBMPage(std::int32_t Column, std::int32_t Row, std::uint8_t Value);
  std::uint8_t GetCoastalBMColumn(std::int32_t Column, std::int32_t Row) const;
  void SetCoastalBMColumn(std::int32_t Column, std::int32_t Row, std::uint8_t Value);
  std::uint8_t GetCoastalBMRow(std::int32_t Column, std::int32_t Row) const;
  void SetCoastalBMRow(std::int32_t Column, std::int32_t Row, std::uint8_t Value);
  std::uint16_t GetBitmapIndex(std::int32_t Column, std::int32_t Row) const;
  void SetBitmapIndex(std::int32_t Column, std::int32_t Row, std::uint16_t Value);
  // -1 for none.
  std::int32_t GetCityPortLabel(std::int32_t Column, std::int32_t Row) const;
  void SetCityPortLabel(std::int32_t Column, std::int32_t Row, std::int32_t Value);
  bool GetFactoryHex(std::int32_t Column, std::int32_t Row) const;
  void SetFactoryHex(std::int32_t Column, std::int32_t Row, bool Value);
  bool GetCaptured(std::int32_t Column, std::int32_t Row) const;
  void SetCaptured(std::int32_t Column, std::int32_t Row, bool Value);
  bool GetIcedIn(std::int32_t Column, std::int32_t Row) const;
  void SetIcedIn(std::int32_t Column, std::int32_t Row, bool Value);
  std::uint16_t GetLandRegionID(std::int32_t Column, std::int32_t Row) const;
  void SetLandRegionID(std::int32_t Column, std::int32_t Row, std::uint16_t Value);

  // The control byte: the id of the controlling country, 255 for none. The
  // full change of control, with its consequences, is SetHexControl.
  std::uint8_t HexControlID(std::int32_t HColumn, std::int32_t HRow) const;
  void SetHexControlID(std::int32_t HColumn, std::int32_t HRow, std::uint8_t B);

  // --- Changes of control, with every consequence that belongs to the
  // map: site owners, captures, forts, the city's units, warlords, trade,
  // the claimed border areas and the United States' entry. Nothing when the
  // hex already has that controller.
  void SetHexControl(std::int32_t HColumn, std::int32_t HRow, TSubCountry* Value);
  void SetHexControlHex(TSmallPoint Hex, TSubCountry* Value) { SetHexControl(Hex.x, Hex.y, Value); }
  // Bessarabia and the Finnish Borderlands return to their home countries
  // once the USSR holds none of their land hexes (Undo false), or go back
  // to the USSR when that change of control is undone (Undo true).
  void CheckAllBorderRectification(bool Undo, std::int32_t HColumn, std::int32_t HRow,
                                   TMajorCountry* Value);
  void CheckBessarabia(bool Undo, std::int32_t HColumn, std::int32_t HRow, TMajorCountry* Value);
  void CheckFinnishBorderlands(bool Undo, std::int32_t HColumn, std::int32_t HRow,
                               TMajorCountry* Value);

  // --- Forts: placed and removed through records 45 and 46 only
  void FortAdd(std::int32_t Column, std::int32_t Row, THexsideRange Hexside);
  // The record travels except in the Vichy phase and while a game is made.
  void FortDelete(std::int32_t Column, std::int32_t Row, THexsideRange Hexside, bool Permanent);
  void FortDeleteAll(TSmallPoint Hex);
  // Removes the hex's own forts, permanent before temporary on each
  // hexside; true when one was removed.
  bool DestroyForts(std::int32_t Column, std::int32_t Row);
  // The hexsides of the hex holding its own temporary fort.
  THexsideRangeSet TempFortHexsides(std::int32_t Column, std::int32_t Row) const;
  // 3 when every sea hexside holds a permanent fort of the hex, 2 a fort of
  // some kind, else 1.
  std::uint8_t InvasionFortModifier(TSmallPoint Hex, std::uint8_t SeaArea) const;

  // --- Zones of control reaching a hex: of the units in it, and of those
  // next to it across a hexside that lets a zone of control through.
  TMajorCountrySet GetHexZOCCountries(std::int32_t Column, std::int32_t Row) const;
  // Bit 1 << side for each side.
  std::uint8_t GetHexZOCSides(std::int32_t Column, std::int32_t Row) const;

  // --- The notional defender of a controlled land hex
  // (map_notional_defence.cpp). The country whose units hold the hex for
  // the non-phasing side, Commonwealth members as the Commonwealth; the
  // hex's controller when no unit decides.
  TMinorCountry* NotionalCountry(std::int32_t Column, std::int32_t Row) const;
  // A notional unit of that country in the hex would be in supply. It is
  // moved there and back by records sent to nobody; the game is left as it
  // was, also when the search refuses.
  bool NotionalInSupply(std::int32_t Column, std::int32_t Row);
  // The defence factors of the notional defender; with AddingMovingStack
  // the moving stack's units count as in the hex.
  std::uint8_t NotionalFactors(std::int32_t Column, std::int32_t Row, bool AddingMovingStack);
  // The same with the notional unit's supply given.
  std::uint8_t NotionalFactorsSupplied(std::int32_t Column, std::int32_t Row,
                                       bool AddingMovingStack, bool InSupply) const;
  // The hexes whose notional unit was found out of supply.
  THexList NotionalSupplyFailedHexes;
  // Communist China may set up here: a hex it controls, or a city-less hex
  // of China, within 9 hexes of one of its set-up cities.
  bool ValidComChineseSetupHex(std::int32_t Column, std::int32_t Row) const;

  // --- Air distance for a country's aircraft, kept in each major power's
  // cache: neutral ground is flown around, a sea area counts as one place.
  // MaxDistance + 1 when the target lies beyond MaxDistance. Without
  // FullyCompute the search stops at the first route within MaxDistance.
  std::uint16_t AirDistance(TPhase TestPhase, const TUnit* AUnit, TSmallPoint Hex1,
                            TSmallPoint Hex2, TSubCountry* CheckingCountry,
                            std::uint16_t MaxDistance, bool Process_Messages,
                            bool FullyCompute) const;
  // Every major power's cache emptied: control or relations changed.
  void ClearAirDistances() const;

  // --- Geometry, with the east-west wrap
  static TSmallPoint AdjacentHex(std::int32_t Column, std::int32_t Row, THexsideRange Hexside);
  // False when the neighbour's row is off the map.
  static bool AdjacentHexLegal(std::int32_t Column, std::int32_t Row, THexsideRange Hexside,
                               TSmallPoint& Hex) {
    return veltrana::AdjacentHexLegal(Column, Row, Hexside, Hex, true);
  }
  static bool LegalHex(std::int32_t Column, std::int32_t Row) {
    return Column >= 0 && Column < kMapColumns && Row >= 0 && Row < kMapRows;
  }
  // Hexsides 3..5 become hexside - 3 of the neighbour that stores them.
  static void FixHexside(std::int32_t& Column, std::int32_t& Row, THexsideRange& Hexside);

  // --- Hexsides
  THexsideTerrainSet GetHexsideTerrainSet(std::int32_t Column, std::int32_t Row,
                                          THexsideRange Hexside) const;
  bool GetHexsideTerrain(std::int32_t Column, std::int32_t Row, THexsideRange Hexside,
                         THexsideTerrainTypes HexsideType) const;
  void SetHexsideTerrainSet(std::int32_t Column, std::int32_t Row, THexsideRange Hexside,
                            THexsideTerrainSet Value);
  void SetHexsideTerrain(std::int32_t Column, std::int32_t Row, THexsideRange Hexside,
                         THexsideTerrainTypes HexsideType, bool Value);
  void ClearHexsideTerrain(std::int32_t Column, std::int32_t Row, THexsideRange Hexside);
  void ClearAllHexsideTerrain(std::int32_t Column, std::int32_t Row);
  bool AnyHexsideTerrain(std::int32_t Column, std::int32_t Row,
                         THexsideTerrainTypes HexsideType) const;
  // Vertex spine k: the hexside running out of the corner between hexsides
  // k+1 and k+2. Empty when the spine's hex is off the map (no wrap).
  THexsideTerrainSet GetHexSpineTerrainSet(std::int32_t Column, std::int32_t Row,
                                           THexsideRange HexSpine) const;
  bool GetHexSpineTerrain(std::int32_t Column, std::int32_t Row, THexsideRange HexSpine,
                          THexsideTerrainTypes HexsideType) const;

  // --- Countries and control
  TGovernedArea* GetHexCountry(std::int32_t Column, std::int32_t Row) const;
  TGovernedArea* GetHexCountryHex(TSmallPoint Hex) const { return GetHexCountry(Hex.x, Hex.y); }
  TMajorCountry* GetHexCountryMajorCountry(std::int32_t Column, std::int32_t Row) const;
  TGovernedArea* GetHexFTCCountry(std::int32_t Column, std::int32_t Row) const;
  std::uint8_t GetHexFTCCountryID(std::int32_t Column, std::int32_t Row) const;
  TGovernedArea* GetHexHomeCountry(std::int32_t Column, std::int32_t Row) const;
  std::uint8_t GetHexHomeCountryID(std::int32_t Column, std::int32_t Row) const;
  TGovernedArea* GetHexHomeCountryCommonwealth(std::int32_t Column, std::int32_t Row) const;
  std::uint8_t GetHexHomeCountryCommonwealthID(std::int32_t Column, std::int32_t Row) const;
  TGovernedArea* GetHexSupplyHomeCountryCommonwealth(std::int32_t Column, std::int32_t Row) const {
    return GetHexHomeCountryCommonwealth(Column, Row);
  }
  TGovernedArea* GetHexHomeCountryOrTerritory(std::int32_t Column, std::int32_t Row) const;
  std::uint8_t GetHexHomeCountryOrTerritoryID(std::int32_t Column, std::int32_t Row) const;
  TGovernedArea* GetHexHomeCountryOrTerritoryCommonwealth(std::int32_t Column,
                                                          std::int32_t Row) const;
  std::uint8_t GetHexHomeCountryOrTerritoryCommonwealthID(std::int32_t Column,
                                                          std::int32_t Row) const;
  TGovernedArea* GetHexControl(std::int32_t Column, std::int32_t Row) const;
  TGovernedArea* GetHexControlHex(TSmallPoint Hex) const { return GetHexControl(Hex.x, Hex.y); }
  TMajorCountry* GetHexControlMajorCountry(std::int32_t Column, std::int32_t Row) const;
  TMajorCountry* GetHexControlMajorCountryHex(TSmallPoint Hex) const;
  TSides GetHexControlSide(std::int32_t Column, std::int32_t Row) const;
  TSides GetHexControlSideHex(TSmallPoint Hex) const { return GetHexControlSide(Hex.x, Hex.y); }
  TColor HexControlColor(std::int32_t Column, std::int32_t Row) const;
  // Who holds the hex now: the country whose units control its map stack,
  // else its controller.
  TGovernedArea* GetHexOccupation(std::int32_t Column, std::int32_t Row) const;
  // The same by major power; Vichy France stands for the power that
  // installed it.
  TMajorCountry* GetHexOccupationMajorCountry(std::int32_t Column, std::int32_t Row) const;
  TSides GetHexOccupationSide(std::int32_t Column, std::int32_t Row) const;

  // --- Small tests
  bool SeaHex(std::int32_t Column, std::int32_t Row) const;
  bool CityOrPort(std::int32_t Column, std::int32_t Row) const;
  bool GetCityOrObjective(std::int32_t Column, std::int32_t Row) const;
  bool GetCapital(std::int32_t Column, std::int32_t Row) const;
  TRailHexData* GetRailHexData(std::int32_t Column, std::int32_t Row) const {
    return FRailHexes.Search(Column, Row);
  }

  // What the global map shows of a hex: magenta for an objective, else the
  // colour of its terrain. The view paints it.
  TColor GlobeHexColor(std::int32_t Column, std::int32_t Row) const;

  // --- Weather (the session's current weather by zone)
  // The weather of each zone, as the session holds it.
  using TZoneWeather = std::array<TWeatherTypes, kWeatherZoneCount>;
  // A hex's own terrain and its weather, read at once. The getters below
  // read the session's weather through it; a caller that asks about many
  // hexes (the supply searches) passes the zones' weather in itself.
  struct THexWeather {
    TTerrainTypes Terrain{};
    TWeatherTypes Weather{};
    bool Frozen() const {
      return Weather == TWeatherTypes::wSnow || Weather == TWeatherTypes::wBlizzard;
    }
  };
  THexWeather HexWeather(std::int32_t Column, std::int32_t Row, const TZoneWeather& Zones) const;
  // The terrain under the weather: a frozen lake is clear, a frozen swamp forest.
  static TTerrainTypes WeatherTerrain(const THexWeather& Hex);
  // Hexside Hexside of hex A (Column, Row) under the weather, B its neighbour
  // across it (null off the map).
  THexsideTerrainSet WeatherHexsideTerrainSet(std::int32_t Column, std::int32_t Row,
                                              THexsideRange Hexside, const THexWeather& A,
                                              const THexWeather* B) const;
  // The same from the hexside's stored set (GetHexsideTerrainSet).
  static THexsideTerrainSet WeatherHexsideSet(THexsideTerrainSet Stored, const THexWeather& A,
                                              const THexWeather* B);
  TWeatherTypes GetHexWeather(std::int32_t Column, std::int32_t Row) const;
  std::uint8_t GetHexWeatherCombatMod(std::int32_t Column, std::int32_t Row) const;
  TTerrainTypes GetWeatherTerrain(std::int32_t Column, std::int32_t Row) const;
  bool GetWeatherIcedIn(std::int32_t Column, std::int32_t Row) const;
  THexsideTerrainSet GetWeatherHexsideTerrainSet(std::int32_t Column, std::int32_t Row,
                                                 THexsideRange Hexside) const;
  bool GetWeatherHexsideTerrain(std::int32_t Column, std::int32_t Row, THexsideRange Hexside,
                                THexsideTerrainTypes HexsideType) const;
  THexsideTerrainSet GetWeatherHexSpineTerrainSet(std::int32_t Column, std::int32_t Row,
                                                  THexsideRange HexSpine) const;
  bool GetWeatherHexSpineTerrain(std::int32_t Column, std::int32_t Row, THexsideRange HexSpine,
                                 THexsideTerrainTypes HexsideType) const;
  TColor WeatherColor(std::int32_t Column, std::int32_t Row) const;
  std::uint8_t MaximumBasicPathHexes(std::int32_t Column, std::int32_t Row) const;
  // Snow or blizzard in the hex.
  bool Frozen(std::int32_t Column, std::int32_t Row) const;

  // --- Coasts and invasions
  bool CoastalHex(std::int32_t Column, std::int32_t Row) const;
  bool WeatherCoastalHex(std::int32_t Column, std::int32_t Row) const;
  bool CoastalAllSeaHex(std::int32_t Column, std::int32_t Row) const;
  bool CoastalSeaHex(std::int32_t Column, std::int32_t Row) const;
  bool InvasionHex(std::int32_t Column, std::int32_t Row) const;
  bool IslandHex(std::int32_t Column, std::int32_t Row) const;

  // --- Rail
  bool RailInHex(std::int32_t Column, std::int32_t Row) const;
  bool SupplyRailInHex(std::int32_t Column, std::int32_t Row) const;
  // The hexsides of Hex1 by closeness to the direction of Hex2, those with
  // rail first.
  THexsideArray HexDirectionRail(TSmallPoint Hex1, TSmallPoint Hex2) const;

  // --- Sea areas next to a hex
  PCoastalData AdjacentSeaAreaDataPtr(std::int32_t Column, std::int32_t Row);
  TCoastalData GetAdjacentSeaAreaData(std::int32_t Column, std::int32_t Row);
  void SetAdjacentSeaAreaData(std::int32_t Column, std::int32_t Row, TCoastalData Value);
  TSeaAreaSet GetAdjacentSeaAreas(std::int32_t Column, std::int32_t Row);
  bool GetAdjacentToSeaArea(std::int32_t Column, std::int32_t Row, std::uint8_t SeaAreaID);
  bool GetAdjacentToSeaAreaMap(std::int32_t Column, std::int32_t Row, const TSeaArea& SeaArea);
  PCoastalData NotInvadableDataPtr(std::int32_t Column, std::int32_t Row);
  TCoastalData GetNotInvadableData(std::int32_t Column, std::int32_t Row);
  void SetNotInvadableData(std::int32_t Column, std::int32_t Row, TCoastalData Value);
  bool GetNotInvadable(std::int32_t Column, std::int32_t Row, std::uint8_t SeaArea);
  std::string AdjacentSeaAreasToString(std::int32_t Column, std::int32_t Row);

  // --- Geography
  bool LandConnection(TSmallPoint Hex1, TSmallPoint Hex2) const;
  TLandRegion* GetLandRegion(std::int32_t Column, std::int32_t Row) const;
  TAreaOfOperation* GetAreaOfOp(std::int32_t Column, std::int32_t Row) const;
  TTheaterOfOperation* GetTheaterOfOp(std::int32_t Column, std::int32_t Row) const;
  TSeaAreaGroup* GetSeaAreaGroup(std::int32_t Column, std::int32_t Row) const;

  // The Burma Road is open. The hexsides carry the road from the map data
  // whether it is open or not; the supply and resource rules read this. A
  // change redraws the road in the map windows and lets the production plan
  // be computed again.
  bool BurmaRoadOpen() const { return FBurmaRoadOpen; }
  void SetBurmaRoadOpen(bool Value);
  struct TBurmaRoadHexside {
    TSmallPoint Hex;
    THexsideRange Hexside;
  };
  static const std::array<TBurmaRoadHexside, 20>& BurmaRoadHexsides();

  // --- Names and places
  std::string GetCityPortName(std::int32_t Column, std::int32_t Row) const;
  std::string GetCityPortNameProper(std::int32_t Column, std::int32_t Row) const;
  std::string PortNameShort(std::int32_t Column, std::int32_t Row) const;
  std::string GetSimpleHexName(std::int32_t Column, std::int32_t Row) const;
  std::string GetSimpleHexNameHex(TSmallPoint Hex) const { return GetSimpleHexName(Hex.x, Hex.y); }
  std::vector<std::string> CityPortList(bool FindCity, bool FindPort) const;
  // The map's cities and ports, in their lists' order.
  const TSiteList& CityList() const { return FCityList; }
  const TSiteList& PortList() const { return FPortList; }
  // With several hexes of that name in different places, the player chooses.
  bool FindCity(const std::string& CName, std::int32_t& Column, std::int32_t& Row,
                bool CityOnly) const;
  // Country 255: any country (the player chooses among several).
  bool FindCityInCountry(const std::string& CName, std::uint8_t Country, std::int32_t& Column,
                         std::int32_t& Row, bool CityOnly) const;
  // Every city-list and then port-list site that FindCityInCountry would
  // take, in that order.
  std::vector<TSmallPoint> CityMatches(const std::string& CName, std::uint8_t Country,
                                       bool CityOnly) const;
  // The city and port sites by upper-cased name, the hexes of one name in
  // the order CityMatches walks them: built once for many look-ups.
  struct TCityName {
    std::string Name;
    TSmallPoint Hex;
  };
  using TCityNameIndex = std::vector<TCityName>;
  TCityNameIndex CityNameIndex() const;
  // CityMatches with CityOnly false, answered from the index.
  std::vector<TSmallPoint> CityMatches(const TCityNameIndex& Index, const std::string& CName,
                                       std::uint8_t Country) const;

  // --- Capacity, points, oil and shipping
  // With the bonus of the engineers and headquarters in the hex, unless it
  // is ignored.
  std::uint8_t AirStackingLimits(std::int32_t Column, std::int32_t Row,
                                 bool IgnoreAirStackingBonus = false) const;
  // A minor port holds 4 ships and what its active naval supply units add.
  std::uint16_t NavalStackingLimits(std::int32_t Column, std::int32_t Row) const;
  std::uint8_t PossiblePointsInHex(std::int32_t Column, std::int32_t Row) const;
  // Build points the hex can take: its city (two for a major capital), an
  // uncaptured major port and its usable factories.
  std::uint8_t PossibleBPsSentToHex(std::int32_t Column, std::int32_t Row) const;
  std::uint8_t GetResources(std::int32_t Column, std::int32_t Row) const;
  bool GetOil(std::int32_t Column, std::int32_t Row) const;
  std::uint8_t GetOilDamaged(std::int32_t Column, std::int32_t Row) const;
  void SetOilDamaged(std::int32_t Column, std::int32_t Row, std::uint8_t Value);
  std::uint8_t GetOilProduction(std::int32_t Column, std::int32_t Row) const;
  std::uint8_t GetOilProductionLost(std::int32_t Column, std::int32_t Row) const;
  std::uint8_t GetSynthOilProductionLost(std::int32_t Column, std::int32_t Row) const;
  // Production less what is lost, not below 0.
  std::uint8_t GetOilTargetProductionCount(std::int32_t Column, std::int32_t Row) const;
  // What strategic bombing may aim at: every well with synthetic oil plants
  // in play, else the production still to lose.
  std::uint8_t GetOilTargetCount(std::int32_t Column, std::int32_t Row) const;
  // Production less the target count; below 0 when synthetic oil plants make
  // every well a target.
  std::int32_t GetOilRealProductionLost(std::int32_t Column, std::int32_t Row) const;
  // One more well damaged, logged as a change of the map, and an oil-repair
  // counter for it in the repair pool of the power holding the hex's
  // factories. Answers the counter; null while a saved game is restored or
  // when no power holds the hex.
  TUnit* OilDamage(std::int32_t OColumn, std::int32_t ORow);
  // One damaged well fewer, and its entry out of the log.
  void OilRepair(std::int32_t OColumn, std::int32_t ORow);
  // The hex's location text, "#Index" added when it has several resources.
  std::string GetHexResourceName(std::int32_t Column, std::int32_t Row, std::int32_t Index) const;
  std::uint8_t GetShipped(std::int32_t Column, std::int32_t Row) const;
  void SetShipped(std::int32_t Column, std::int32_t Row, std::uint8_t Value);
  bool IsShippingInHex(std::int32_t Column, std::int32_t Row) const;
  bool IsShippingOutHex(std::int32_t Column, std::int32_t Row) const;
  // Two blue or green factories, or three of any colour, are the most a hex
  // holds, counting the factory units in it and those bound for it.
  bool NoRoomForFactory(std::int32_t Column, std::int32_t Row) const;
  // A rail hex with a city, a port or a headquarters.
  bool IsStationHex(std::int32_t Column, std::int32_t Row) const;
  // The build and oil points saved in the hex, with saving resources in play.
  std::uint16_t GetSavedBuildTargetCount(std::int32_t Column, std::int32_t Row) const;
  std::uint16_t GetSavedOilTargetCount(std::int32_t Column, std::int32_t Row) const;

  // --- What the sites ask of the map
  TGovernedArea* GetHexCountry(TSmallPoint Hex) const override {
    return GetHexCountry(Hex.x, Hex.y);
  }
  TGovernedArea* GetHexHomeCountry(TSmallPoint Hex) const override {
    return GetHexHomeCountry(Hex.x, Hex.y);
  }
  std::uint8_t GetHexCountryID(TSmallPoint Hex) const override {
    return GetHexCountryID(Hex.x, Hex.y);
  }
  TMajorCountry* GetHexControlMajorPower(TSmallPoint Hex) const override {
    return GetHexControlMajorCountry(Hex.x, Hex.y);
  }
  TGovernedArea* GetHexControl(TSmallPoint Hex) const override {
    return GetHexControl(Hex.x, Hex.y);
  }
  std::string GetCityPortNameProper(TSmallPoint Hex) const override {
    return GetCityPortNameProper(Hex.x, Hex.y);
  }
  TMajorCountry* LocalMajorPower() const override;
  const TGameResList* ResourceList() const override { return &FResourceList; }
  // The game's distance: a sea area counts as one place, reached from land
  // or another sea area through its edge hexes; 10000 for unreachable or a
  // hex off the map.
  std::uint16_t HexDistance(TSmallPoint Hex1, TSmallPoint Hex2) const override;

  // --- What the country rules ask of the map (country_map_seam.h)
  void ChangeDisplayedCountry(TGovernedArea& Area) override;
  void ChangeParentHexes(TGovernedArea& Area, TGovernedArea* NewParent) override;
  void AddAllForeignTroops() override;
  // --- What the unit rules ask of the map
  TTerrainTypes GetWeatherTerrain(TSmallPoint Hex) const override {
    return GetWeatherTerrain(Hex.x, Hex.y);
  }
  TWeatherTypes GetHexWeather(TSmallPoint Hex) const override {
    return GetHexWeather(Hex.x, Hex.y);
  }
  THexsideTerrainSet GetWeatherHexsideTerrainSet(TSmallPoint Hex,
                                                 THexsideRange Hexside) const override {
    return GetWeatherHexsideTerrainSet(Hex.x, Hex.y, Hexside);
  }
  bool GetWeatherIcedIn(TSmallPoint Hex) const override { return GetWeatherIcedIn(Hex.x, Hex.y); }
  // For two neighbouring hexes; false otherwise.
  bool GetFortHexside(TSmallPoint AHex, TSmallPoint DHex) const override;
  // The units in the hex count as surprised in the current phase; from the
  // invasion to the land combats' resolution it asks the land combats.
  bool SurprisedHex(TSmallPoint Hex, const TUnit* SUnit) const override;
  // In the current phase, fully computed.
  std::uint16_t AirDistance(TSmallPoint From, TSmallPoint To, std::uint16_t Limit,
                            std::uint8_t Country) const override;
  TSingleFactoryTypes GetFactorySingleType(TSmallPoint Hex, std::int32_t Index) const override {
    return FFactoryList.GetFactorySingleType(Hex.x, Hex.y, Index);
  }
  std::uint8_t AirStackingLimits(TSmallPoint Hex) const override {
    return AirStackingLimits(Hex.x, Hex.y, true);
  }
  // Without a dialog: the first match, city list before port list.
  TSmallPoint FindCityInCountry(const std::string& Name, std::uint8_t Country) const override;

  // --- The lists of the map
  TMapLabelTable Labels;
  TArrayOfCHexRows Coast;
  TArrayOfCHexRows NoInvasions;
  TSiteList FCityList;
  TSiteList FPortList;
  TFactoryList FFactoryList;
  TObjectiveList FObjectiveList;
  THexList Qattara;
  TRailHexTable FRailHexes;
  TPermResourceList FPermResourceList;
  TGameResList FResourceList;
  TSiteList FShippingList;
  TTheaterOfOperationTable TheatersOfOperations;
  TAreaOfOperationTable AreasOfOperations;
  TLandRegionTable LandRegions;
  TSeaAreaGroupTable SeaAreaGroups;
  // The hexes given to another country in some years at a game's start.
  TAlternateControlTable AlternateControl;
  // The named places, the fixed hex lists and the supply-port lists.
  std::unique_ptr<TNamedPlaces> NamedPlaces;

  bool Changed = false;
  bool UndoingControlMove = false;

  // The units in the hex, null while the game has no stack grid.
  static const TMapStack* MapStack(std::int32_t Column, std::int32_t Row);

  // The grid and the control bytes, row after row.
  const std::vector<THexData>& Grid() const { return FMapData; }
  const std::vector<std::uint8_t>& HexControl() const { return FHexControl; }

 private:
  static std::size_t Offset(std::int32_t Column, std::int32_t Row) {
    return static_cast<std::size_t>(Row) * kMapColumns + static_cast<std::size_t>(Column);
  }
  // Null off the map.
  THexData* At(std::int32_t Column, std::int32_t Row);
  const THexData& Read(std::int32_t Column, std::int32_t Row) const;
  std::uint16_t LandAirDistance(TSmallPoint Hex1, TSmallPoint Hex2, const TSubCountry* Checking,
                                std::uint16_t MaxDistance) const;
  bool NeutralFor(const TSubCountry* Checking, TSmallPoint Hex) const;
  TGovernedArea* Country(std::uint8_t ID) const;
  THexsideTerrainSet StoredHexsideSet(std::int32_t Column, std::int32_t Row,
                                      THexsideRange Hexside) const;

  std::vector<THexData> FMapData;
  std::vector<std::uint8_t> FHexControl;
  std::int32_t FRowSize = kMapColumns * kPackedHexDataSize;
  bool FBurmaRoadOpen = false;
  std::int32_t FColumns = kMapColumns;
  std::int32_t FRows = kMapRows;
  CountryState* FCountries = nullptr;
  TSeaAreaTable* FSeaAreas = nullptr;
  // The land search's fewest steps per hex, stamped by search so that a
  // search starts empty without clearing the grid.
  // Open hexes wait in buckets by their bound (steps so far plus the
  // straight distance left), as the grid offset and the steps.
  struct TAirSearch {
    std::vector<std::uint16_t> Steps;
    std::vector<std::uint32_t> Stamp;
    std::uint32_t Epoch = 0;
    std::vector<std::vector<std::pair<std::uint32_t, std::uint16_t>>> Open;
  };
  mutable TAirSearch FAirSearch;
};

// The game's spare notional counter, which the notional supply tests stand
// in a hex (the table's, or the unit named as one in a game put together by
// hand); a game without one is a broken contract.
TUnit* GameNotionalUnit(Session& session);

}  // namespace veltrana
