#pragma once
// The 56 named sea areas beside the hexes of the map: each with its adjacency,
// its hex lists and its search boxes, and the table of all of them, loaded
// from the sea-area file "SEA.CSV" and the adjacency file "ADJ.CSV".

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "countries/country_types.h"
#include "tables/named_object.h"
#include "tables/pointer_table.h"
#include "tables/typed_tables.h"
#include "units/unit_location.h"
#include "world/hex_list.h"
#include "world/sea_box_set.h"
#include "world/weather_types.h"

namespace veltrana {

// Sea-area ids, sorted.
class TAdjacentSeaAreaTable : public TSortedByteTable {};

class TMap;
class TMajorCountry;

// The ports on a sea area, walked in the order SortBy gives: without it the
// larger cities first; with it the ports of SortBy's own country first, then
// those of the countries it controls, then of its side, each group by its
// place names (with ResourceSort the ports that ship goods in last within
// each rank).
class TAdjacentPortTable : public TSortedSmallPointTable {
 public:
  std::int32_t Compare(const std::byte* Item1, const std::byte* Item2) const override;

  const TMajorCountry* SortBy() const { return FSortBy; }
  void SetSortBy(const TMajorCountry* Value);
  // The map whose cities and countries rank the ports.
  void SetMap(const TMap* Value) { FMap = Value; }

  bool ResourceSort = false;

 private:
  std::int32_t Rank(TSmallPoint Hex) const;

  const TMajorCountry* FSortBy = nullptr;
  const TMap* FMap = nullptr;
};

// A sea area's edge hexes, nearest to SortHex first.
class TEdgeHexList : public THexList {
 public:
  std::int32_t Compare(const std::byte* Item1, const std::byte* Item2) const override;
  TSmallPoint SortHex() const { return FSortHex; }
  void SetSortHex(TSmallPoint Value);

 private:
  TSmallPoint FSortHex{0, 0};
};

using TSeaAreaSet = std::bitset<256>;

class TSeaAreaTable;
class TArrayOfCHexRows;
class TMapQueries;
class TUnitStack;

class TSeaArea : public TNamedObject {
 public:
  explicit TSeaArea(std::string InitName);

  THexList& AdjacentHexes() { return FAdjacentHexes; }
  TAdjacentPortTable& AdjacentPorts() { return FAdjacentPorts; }
  TEdgeHexList& EdgeHexes() { return FEdgeHexes; }
  const TEdgeHexList& EdgeHexes() const { return FEdgeHexes; }
  THexList& LandHexes() { return FLandHexes; }
  TAdjacentSeaAreaTable& AdjacentSeaAreas() { return FAdjacentSeaAreas; }
  const TAdjacentSeaAreaTable& AdjacentSeaAreas() const { return FAdjacentSeaAreas; }
  TSeaBoxSet& SeaBoxes() { return FSeaBoxes; }
  const TSeaBoxSet& SeaBoxes() const { return FSeaBoxes; }

  TSmallPoint CenterHex() const { return FCenterHex; }
  TSmallPoint CenterTextHex() const { return FCenterHex; }
  void SetCenterHex(TSmallPoint Value) { FCenterHex = Value; }

  TSmallPoint AlliedBoxZero() const { return FSeaBoxes.Allied0(); }
  TSmallPoint AxisBoxZero() const { return FSeaBoxes.Axis0(); }
  // Box 0 of the side that acts now.
  TSmallPoint BoxZero(TSides CurrentSide) const {
    return CurrentSide == TSides::sdAxis ? AxisBoxZero() : AlliedBoxZero();
  }

  // Allied boxes first, 0 to 4; BoxNum and SeaBoxSide stay as they were when
  // the hex is no box.
  void FindSeaBox(std::int32_t SCol, std::int32_t SRow, std::int32_t& BoxNum,
                  TSides& SeaBoxSide) const;

  bool GetAdjacent(std::uint8_t SeaArea) const;
  // Keeps adjacency symmetric: the other sea area of Table changes too.
  void SetAdjacent(std::uint8_t SeaArea, bool Value, TSeaAreaTable& Table);

  // The current weather of the sea area's weather zone.
  TWeatherTypes SeaAreaWeather() const;
  // The units at sea here (the session's sea-area stack of this id); null
  // while no game has made the stacks. Defined with the stacks.
  TUnitStack* SeaStack() const;
  // The convoy points of MC's convoys at sea here; AtSea leaves out those
  // returning to base.
  std::int32_t GetConvoyCount(TMajorCountries MC) const;
  std::int32_t GetConvoyCountAtSea(TMajorCountries MC) const;

  // The naval rules' questions about the units at sea here (defined with the
  // stacks, sea_area_naval_queries.cpp). A naval combat may start here in
  // the current naval combat phase.
  bool CanHaveNavalCombat() const;
  // United States convoys here carry trade to an enemy of AxisMP, which is
  // not at war with the United States.
  bool RefuteCombatPossible(const TMajorCountry& AxisMP) const;
  // The best search number of the side's units that have an enemy here; -1
  // when none counts.
  std::int32_t SearchNumber(TSides InterceptingSide, bool CommitSubs) const;
  std::int16_t SearchNumberSection(TSides SSide, TSectionRange SSection, bool CommitSubs) const;
  // The sea area's modifier to a search roll of SSide; MovStck may be null.
  std::int16_t SASearchRollModifier(TSides SSide, const TUnitStack* MovStck,
                                    bool ConvoysAffectMod) const;
  // No unit of the side (not aboard a transport) is left unsurprised here.
  bool SideSurprised(TSides SurprisedSide) const;

  std::array<std::uint8_t, kMajorCountryCount> ConvoyCapacity{};
  std::array<TSmallPoint, kMajorCountryCount> DefaultConvoyHex{
      kNoHex, kNoHex, kNoHex, kNoHex, kNoHex, kNoHex, kNoHex, kNoHex, kNoHex};
  std::array<std::uint16_t, 2> InterceptionUnit{8191, 8191};  // unit numbers, by side
  std::uint8_t ID = 0;
  std::string GMapName;
  bool LegalSeaArea = false;
  std::uint8_t PreviousSeaArea = 255;
  std::int32_t SeaAreaGroup = 0;
  std::string ShortName;
  TWeatherZones WeatherZone = TWeatherZones::wzArctic;

 private:
  void SetAdjacentOne(std::uint8_t SeaArea, bool Value);

  THexList FAdjacentHexes;
  TAdjacentPortTable FAdjacentPorts;
  TSmallPoint FCenterHex{0, 0};
  TEdgeHexList FEdgeHexes;
  THexList FLandHexes;
  TSeaBoxSet FSeaBoxes;
  TAdjacentSeaAreaTable FAdjacentSeaAreas;
};

// The new id of each sea-area id of the file, -1 where the file has none.
using TSeaAreaIdMap = std::array<std::int16_t, 256>;

class TSeaAreaTable : public TObjectTable<TSeaArea> {
 public:
  // The index of the first sea area named exactly Name (case counts), or -1.
  std::int32_t FindSAID(const std::string& Name) const;
  TSeaArea* FindData(const std::string& Name) const;
  // Every sea area's name with the sea area, sorted by name when asked.
  std::vector<std::pair<std::string, TSeaArea*>> NameList(bool Sorted) const;

  // The hex of box Section (0..4) of Side; no hex for a sea area or section
  // that does not exist.
  TSmallPoint SeaAreaHex(std::int32_t SA, std::int32_t Section, TSides Side) const;
  // The full location of that box hex for the side: at sea in SA, in box
  // Section, referring to the side's box zero. Off the map for a sea area or
  // section that does not exist.
  TUnitLocationFull SeaAreaLocation(std::int32_t SA, std::int32_t Section, TSides Side) const;

  // Reads both files into this empty table. The sea areas keep the ids of the
  // file, which rise from line to line but may leave gaps. On bad input the
  // player is told the file and line, the table is left empty and the answer
  // is false.
  bool LoadFromCSV(const std::string& SeaAreaFile, const std::string& AdjacencyFile);
  // Gives every sea area its index as id and rewrites the adjacency lists;
  // answers the new id of each id of the file (-1 for ids it did not list).
  TSeaAreaIdMap RenumberSeaAreas();

  // The sea areas within Range moves of a port whose own sea areas are
  // PortSeaAreas; Ranges holds the fewest moves to each (255 out of range).
  TSeaAreaSet SeaAreasRangeFromPort(std::int32_t Range, std::span<const std::uint8_t> PortSeaAreas);
  // The same from the hex, whose sea areas are those of its coastal record
  // (none for a hex that is not coastal).
  TSeaAreaSet SeaAreasRangeFromPort(std::int32_t Range, std::int32_t Column, std::int32_t Row,
                                    TArrayOfCHexRows& Coast);

  // The union of the ranges from every coastal hex that passes Filter
  // (column, row), with Ranges holding the fewest moves from any of them.
  using TCoastFilter = std::function<bool(std::int32_t Column, std::int32_t Row)>;
  TSeaAreaSet SeaAreasRangeFromPortFilter(std::int32_t Range, const TCoastFilter& Filter,
                                          TArrayOfCHexRows& Coast);
  TSeaAreaSet SeaAreasRangeFromPortHex(std::int32_t Range, TSmallPoint Hex,
                                       TArrayOfCHexRows& Coast);
  // ColumnRange: the first column in its low half, the last in its high half.
  TSeaAreaSet SeaAreasRangeFromPortColumnRange(std::int32_t Range, std::uint32_t ColumnRange,
                                               TArrayOfCHexRows& Coast);
  TSeaAreaSet SeaAreasRangeFromPortNotColumnRange(std::int32_t Range, std::uint32_t ColumnRange,
                                                  TArrayOfCHexRows& Coast);
  TSeaAreaSet SeaAreasRangeFromPortCountry(std::int32_t Range, std::uint8_t Country,
                                           TArrayOfCHexRows& Coast, const TMapQueries& Map);
  TSeaAreaSet SeaAreasRangeFromPortControlCountry(std::int32_t Range,
                                                  const TMajorCountry* ControlCountry,
                                                  TArrayOfCHexRows& Coast, const TMapQueries& Map);

  std::array<std::uint8_t, 256> Ranges{};

 private:
  void VisitRange(std::uint8_t S, std::int32_t D, std::int32_t Range, TSeaAreaSet& Result);
};

// Lays out the boxes that a sea-area line leaves empty: when Allied box 1 has
// no row and Allied box 0 has one, the Allied boxes run east of box 0, the
// Axis boxes along the row below and the name two rows below.
void CompleteSeaBoxes(TSeaBoxSet& Boxes);

// The ids under which the rules know the sea areas, found by display name.
struct TSeaAreaIDs {
  static constexpr std::size_t kCount = 56;
  static const std::array<const char*, kCount> kNames;
  std::array<std::uint8_t, kCount> ids;

  TSeaAreaIDs() { ids.fill(255); }
  std::uint8_t Of(std::string_view Name) const;
};

// Looks up every id the rules use. A name missing from the table fails with a
// message naming the sea-area file; the ids are then left unchanged.
bool InitSeaAreaIDs(const TSeaAreaTable& Table, const std::string& SeaAreaFile, TSeaAreaIDs& IDs);

class Session;
// Loads MapFileStem + "SEA.CSV" and MapFileStem + "ADJ.CSV" (the stem of the
// map files, "...\Data\Map Data\Standard Map ") into a new sea-area table with
// its ids and gives both to the session; on failure the session keeps what it
// had.
bool LoadSeaAreas(Session& Session, const std::string& MapFileStem);

}  // namespace veltrana
