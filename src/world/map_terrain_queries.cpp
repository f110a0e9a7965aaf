// What the rules ask of a hex's terrain under the weather, of its coasts and
// of the sea areas and regions it belongs to.

#include <algorithm>
#include <bit>

#include "countries/governed_area.h"
#include "game/session.h"
#include "tables/bit_fields.h"
#include "world/map.h"

namespace veltrana {

namespace {

// Turns the stored terrain of a hex into what the weather makes of it, then builds the coast, rail
// and sea area questions on that. HexWeather is the base: it reads terrain and weather zone from
// the hex record, softens the weather over desert, and its result decides freezing, terrain and
// hexsides. The plain coast tests use stored terrain, the Weather ones the frozen form. The sea
// areas a hex touches are kept in Coast and those it cannot be invaded from in NoInvasions, both
// replaced by deleting the old record before adding the new. The geography queries climb from
// region to area to theater by id.
bool DesertTerrain(TTerrainTypes t) {
  return t == TTerrainTypes::teDesert || t == TTerrainTypes::teDesertMountain ||
         t == TTerrainTypes::teQattaraDepression;
}

bool AboveLake(TTerrainTypes t) {
  // Rests on the order of TTerrainTypes: a terrain added before teLake would fail the coast,
  // invasion and island tests below, and one added after it would pass this check.
  return static_cast<int>(t) > static_cast<int>(TTerrainTypes::teLake);
}

bool Water(TTerrainTypes t) {
  return t == TTerrainTypes::teSea || t == TTerrainTypes::teLake;
}

constexpr THexsideTerrainSet kWaterSides =
    HexsideBit(THexsideTerrainTypes::hsCoast) | HexsideBit(THexsideTerrainTypes::hsLake);

template <class T>
T* ById(const TMultiObjectTable<T>& Table, std::int32_t ID) {
  // The range is tested first because the id serves as an index. Negative, too large and deleted
  // ids all give null, so callers can follow an id without checking it.
  if (ID < 0 || ID >= Table.Count() || Table.GetDeleted(ID)) return nullptr;
  return Table.GetItem(ID);
}

}  // namespace

// --- Weather

TMap::THexWeather TMap::HexWeather(std::int32_t Column, std::int32_t Row,
                                   const TZoneWeather& Zones) const {
  const std::uint16_t data = Read(Column, Row).Data0;
  const auto field = [data](std::uint16_t Mask) {
    // The shift comes from the mask's lowest set bit: a mask of 0x0070 has four trailing zeros, so
    // its field is moved down by 4. The masks must not be 0.
    return ExtractBits16(data, Mask, static_cast<unsigned>(std::countr_zero(Mask)));
  };
  THexWeather hex;
  hex.Terrain = static_cast<TTerrainTypes>(field(hexbits::kTerrain));
  // The remainder keeps the index inside the zone table whatever number the record holds.
  hex.Weather = Zones[static_cast<std::size_t>(field(hexbits::kWeatherZone)) % kWeatherZoneCount];
  if (!DesertTerrain(hex.Terrain)) return hex;
  // Desert weather is one kind milder than its zone: rain and snow become fine, a storm becomes
  // rain and a blizzard snow. This happens before anyone asks whether the hex is frozen, so
  // freezing follows the milder weather.
  switch (hex.Weather) {
    case TWeatherTypes::wRain:
    case TWeatherTypes::wSnow:
      hex.Weather = TWeatherTypes::wFine;
      break;
    case TWeatherTypes::wStorm:
      hex.Weather = TWeatherTypes::wRain;
      break;
    case TWeatherTypes::wBlizzard:
      hex.Weather = TWeatherTypes::wSnow;
      break;
    default:
      break;
  }
  return hex;
}

TWeatherTypes TMap::GetHexWeather(std::int32_t Column, std::int32_t Row) const {
  return HexWeather(Column, Row, CurrentSession().weather).Weather;
}

std::uint8_t TMap::GetHexWeatherCombatMod(std::int32_t Column, std::int32_t Row) const {
  switch (GetHexWeather(Column, Row)) {
    case TWeatherTypes::wFine:
      return 0;
    case TWeatherTypes::wRain:
      return 1;
    case TWeatherTypes::wStorm:
    case TWeatherTypes::wSnow:
      return 2;
    case TWeatherTypes::wBlizzard:
      return 3;
  }
  // Reached only by a value outside the listed weathers, which then gives no modifier.
  return 0;
}

bool TMap::Frozen(std::int32_t Column, std::int32_t Row) const {
  return HexWeather(Column, Row, CurrentSession().weather).Frozen();
}

TTerrainTypes TMap::WeatherTerrain(const THexWeather& Hex) {
  // Frost changes two terrains only: a lake becomes clear and a swamp becomes forest.
  if (!Hex.Frozen()) return Hex.Terrain;
  if (Hex.Terrain == TTerrainTypes::teLake) return TTerrainTypes::teClear;
  if (Hex.Terrain == TTerrainTypes::teSwamp) return TTerrainTypes::teForest;
  return Hex.Terrain;
}

TTerrainTypes TMap::GetWeatherTerrain(std::int32_t Column, std::int32_t Row) const {
  return WeatherTerrain(HexWeather(Column, Row, CurrentSession().weather));
}

bool TMap::GetWeatherIcedIn(std::int32_t Column, std::int32_t Row) const {
  // The mark on the hex is not enough: the hex must also be frozen at present.
  return GetIcedIn(Column, Row) && Frozen(Column, Row);
}

THexsideTerrainSet TMap::GetWeatherHexsideTerrainSet(std::int32_t Column, std::int32_t Row,
                                                     THexsideRange Hexside) const {
  const TZoneWeather& zones = CurrentSession().weather;
  const THexWeather a = HexWeather(Column, Row, zones);
  TSmallPoint b;
  // At the edge of the map there is no second hex, and the null passed for it counts as not
  // frozen.
  if (!AdjacentHexLegal(Column, Row, Hexside, b))
    return WeatherHexsideTerrainSet(Column, Row, Hexside, a, nullptr);
  const THexWeather bHex = HexWeather(b.x, b.y, zones);
  return WeatherHexsideTerrainSet(Column, Row, Hexside, a, &bHex);
}

THexsideTerrainSet TMap::WeatherHexsideTerrainSet(std::int32_t Column, std::int32_t Row,
                                                  THexsideRange Hexside, const THexWeather& A,
                                                  const THexWeather* B) const {
  return WeatherHexsideSet(GetHexsideTerrainSet(Column, Row, Hexside), A, B);
}

THexsideTerrainSet TMap::WeatherHexsideSet(THexsideTerrainSet Stored, const THexWeather& A,
                                           const THexWeather* B) {
  using enum THexsideTerrainTypes;
  const THexsideTerrainSet s = Stored;
  // The side is judged from hex A, so swapping the two hexes can change the answer. Nothing is
  // stored: each call starts from the plain set and returns a changed copy.
  const bool bFrozen = B != nullptr && B->Frozen();
  const bool aFrozen = A.Frozen();
  const bool aLake = A.Terrain == TTerrainTypes::teLake;
  // Covers a lake side, or any side of a lake hex, when A is frozen. If B is frozen too, the lake
  // bit gives way to the river bit; if B is open or missing, the stored set stands.
  if ((InSet(s, hsLake) || aLake) && aFrozen) {
    // A frozen lake shore is crossed like a river.
    if (bFrozen)
      return static_cast<THexsideTerrainSet>((s & ~HexsideBit(hsLake)) | HexsideBit(hsRiver));
    return s;
  }
  // A is not frozen here, so a stored lake side stays a lake side even when B is frozen.
  if (InSet(s, hsLake)) return s;
  // A frozen lake reads as clear terrain, which would hide its water from an unfrozen neighbour.
  // The lake bit is put on the side instead: an open clear hex A beside a frozen lake B gains
  // hsLake.
  if (B != nullptr && B->Terrain == TTerrainTypes::teLake && bFrozen && !aFrozen && !aLake)
    return static_cast<THexsideTerrainSet>(s | HexsideBit(hsLake));
  return s;
}

bool TMap::GetWeatherHexsideTerrain(std::int32_t Column, std::int32_t Row, THexsideRange Hexside,
                                    THexsideTerrainTypes HexsideType) const {
  return InSet(GetWeatherHexsideTerrainSet(Column, Row, Hexside), HexsideType);
}

THexsideTerrainSet TMap::GetWeatherHexSpineTerrainSet(std::int32_t Column, std::int32_t Row,
                                                      THexsideRange HexSpine) const {
  // The same hex and hexside as the plain spine reads.
  std::int32_t c = Column, r = Row;
  THexsideRange side = 0;
  SpineHexside(Column, Row, HexSpine, c, r, side);
  // SpineHexside can name a side of another hex, and that hex may lie off the map. Such a spine
  // has no terrain, so the set is empty.
  if (!LegalHex(c, r)) return 0;
  return GetWeatherHexsideTerrainSet(c, r, side);
}

bool TMap::GetWeatherHexSpineTerrain(std::int32_t Column, std::int32_t Row, THexsideRange HexSpine,
                                     THexsideTerrainTypes HexsideType) const {
  return InSet(GetWeatherHexSpineTerrainSet(Column, Row, HexSpine), HexsideType);
}

TColor TMap::WeatherColor(std::int32_t Column, std::int32_t Row) const {
  static constexpr std::array<TColor, 5> kLand{0x00FFFF, 0xFFFF00, 0xFF0000, 0xFF00FF, 0xFFFFFF};
  static constexpr std::array<TColor, 5> kSea{0x008080, 0x808000, 0x800000, 0x800080, 0xC0C0C0};
  // The weather's number picks the color, so both tables must keep the order of TWeatherTypes. The
  // remainder keeps the index within the five entries.
  const auto weather = static_cast<std::size_t>(GetHexWeather(Column, Row)) % kLand.size();
  return SeaHex(Column, Row) ? kSea[weather] : kLand[weather];
}

std::uint8_t TMap::MaximumBasicPathHexes(std::int32_t Column, std::int32_t Row) const {
  switch (GetHexWeather(Column, Row)) {
    case TWeatherTypes::wFine:
      return 4;
    case TWeatherTypes::wSnow:
      return 3;
    // Rain, storm and blizzard all come here.
    default:
      return 2;
  }
}

// --- Coasts and invasions

bool TMap::CoastalHex(std::int32_t Column, std::int32_t Row) const {
  if (!AboveLake(GetTerrain(Column, Row))) return false;
  for (THexsideRange k = 0; k < 6; ++k) {
    TSmallPoint n;
    // A side facing off the map is passed over entirely, even if water is stored on it. For the
    // others, water on the side, water on the spine of the same number, or a sea or lake neighbour
    // each suffice.
    if (!AdjacentHexLegal(Column, Row, k, n)) continue;
    if ((GetHexsideTerrainSet(Column, Row, k) & kWaterSides) != 0 ||
        (GetHexSpineTerrainSet(Column, Row, k) & kWaterSides) != 0 || Water(GetTerrain(n.x, n.y)))
      return true;
  }
  return false;
}

bool TMap::WeatherCoastalHex(std::int32_t Column, std::int32_t Row) const {
  // Only sea hexes are ruled out, so unlike in CoastalHex a lake hex can qualify. A frozen lake
  // next door no longer counts as water by its terrain, but it still counts through the hsLake
  // that WeatherHexsideSet adds when this hex is not frozen.
  if (SeaHex(Column, Row)) return false;
  for (THexsideRange k = 0; k < 6; ++k) {
    TSmallPoint n;
    if (!AdjacentHexLegal(Column, Row, k, n)) continue;
    if ((GetWeatherHexsideTerrainSet(Column, Row, k) & kWaterSides) != 0 ||
        (GetWeatherHexSpineTerrainSet(Column, Row, k) & kWaterSides) != 0 ||
        Water(GetWeatherTerrain(n.x, n.y)))
      return true;
  }
  return false;
}

bool TMap::CoastalAllSeaHex(std::int32_t Column, std::int32_t Row) const {
  if (!AboveLake(GetTerrain(Column, Row))) return false;
  for (THexsideRange k = 0; k < 6; ++k) {
    TSmallPoint n;
    // Only a sea neighbour counts here; lakes and coast sides do not.
    if (AdjacentHexLegal(Column, Row, k, n) && SeaHex(n.x, n.y)) return true;
  }
  return false;
}

bool TMap::CoastalSeaHex(std::int32_t Column, std::int32_t Row) const {
  if (!AboveLake(GetTerrain(Column, Row))) return false;
  // Reads the stored record instead of looking at the neighbours, so the answer is what
  // SetAdjacentSeaAreaData last left. The cast is there because this method is const and Coast is
  // searched through a reference that is not.
  const PCoastalData data = const_cast<TArrayOfCHexRows&>(Coast).Search(
      {static_cast<std::int16_t>(Column), static_cast<std::int16_t>(Row)});
  return data != nullptr && data->AdjacentTotal > 0;
}

bool TMap::InvasionHex(std::int32_t Column, std::int32_t Row) const {
  if (!AboveLake(GetTerrain(Column, Row))) return false;
  for (THexsideRange k = 0; k < 6; ++k) {
    TSmallPoint n;
    if (!AdjacentHexLegal(Column, Row, k, n)) continue;
    // Lakes do not count: it takes a coast side or a sea neighbour.
    if (GetHexsideTerrain(Column, Row, k, THexsideTerrainTypes::hsCoast) || SeaHex(n.x, n.y))
      return true;
  }
  return false;
}

bool TMap::IslandHex(std::int32_t Column, std::int32_t Row) const {
  if (!AboveLake(GetTerrain(Column, Row))) return false;
  for (THexsideRange k = 0; k < 6; ++k) {
    TSmallPoint n;
    // A hex at the edge of the map is never an island, since one of its sides has no neighbour to
    // check. Elsewhere all six sides must have water on them or beyond them.
    if (!AdjacentHexLegal(Column, Row, k, n)) return false;
    if ((GetHexsideTerrainSet(Column, Row, k) & kWaterSides) == 0 && !Water(GetTerrain(n.x, n.y)))
      return false;
  }
  return true;
}

// --- Rail

bool TMap::RailInHex(std::int32_t Column, std::int32_t Row) const {
  return AnyHexsideTerrain(Column, Row, THexsideTerrainTypes::hsRail);
}

bool TMap::SupplyRailInHex(std::int32_t Column, std::int32_t Row) const {
  using enum THexsideTerrainTypes;
  // Roads and the Burma Road carry supply like rail here, while RailInHex accepts rail alone.
  constexpr THexsideTerrainSet kRailLike =
      HexsideBit(hsRail) | HexsideBit(hsRoad) | HexsideBit(hsBurmaRoad);
  for (THexsideRange k = 0; k < 6; ++k) {
    if ((GetHexsideTerrainSet(Column, Row, k) & kRailLike) != 0) return true;
  }
  return false;
}

THexsideArray TMap::HexDirectionRail(TSmallPoint Hex1, TSmallPoint Hex2) const {
  THexsideArray sides = HexDirection(Hex1, Hex2);
  // Sides with rail move to the front, and each group keeps the order HexDirection gave it. If
  // that order begins 2, 1, 3 and only side 3 has rail, it becomes 3, 2, 1.
  std::stable_partition(sides.begin(), sides.end(), [&](THexsideRange k) {
    return GetHexsideTerrain(Hex1.x, Hex1.y, k, THexsideTerrainTypes::hsRail);
  });
  return sides;
}

// --- Sea areas next to a hex

namespace {
TSmallPoint TerrainHexOf(std::int32_t Column, std::int32_t Row) {
  return {static_cast<std::int16_t>(Column), static_cast<std::int16_t>(Row)};
}
TCoastalData EmptyRecord(std::int32_t Column, std::int32_t Row) {
  // A record with just its hex filled in serves both as the answer for a hex without data and as
  // the key for deleting one.
  TCoastalData data;
  data.Column = static_cast<std::int16_t>(Column);
  data.Row = static_cast<std::int16_t>(Row);
  return data;
}
}  // namespace

PCoastalData TMap::AdjacentSeaAreaDataPtr(std::int32_t Column, std::int32_t Row) {
  if (!LegalHex(Column, Row)) return nullptr;
  return Coast.Search(TerrainHexOf(Column, Row));
}

TCoastalData TMap::GetAdjacentSeaAreaData(std::int32_t Column, std::int32_t Row) {
  const PCoastalData data = AdjacentSeaAreaDataPtr(Column, Row);
  // Returns a copy that always carries a hex, so callers need no null check, and changing it
  // leaves the table alone until it is set again.
  return data != nullptr ? *data : EmptyRecord(Column, Row);
}

void TMap::SetAdjacentSeaAreaData(std::int32_t Column, std::int32_t Row, TCoastalData Value) {
  if (!LegalHex(Column, Row)) return;
  // The old record goes first, so that setting a hex twice does not leave two. A value with no sea
  // areas therefore just clears the hex.
  Coast.Delete(EmptyRecord(Column, Row));
  if (Value.AdjacentTotal > 0) {
    // The record is stored under the hex that was asked for, whatever hex Value came with. A
    // record copied from another hex would otherwise be found under the wrong one.
    Value.Column = static_cast<std::int16_t>(Column);
    Value.Row = static_cast<std::int16_t>(Row);
    if (FSeaAreas != nullptr) {
      TArrayOfCHexRows::SortAdjacent(Value, *FSeaAreas);
    } else {
      // Without the sea area table the ids themselves give the order. The end is held to 3, the
      // number of areas the loops over this record read, even if the total says more.
      std::sort(Value.Adjacent.begin(),
                Value.Adjacent.begin() + std::min<int>(Value.AdjacentTotal, 3));
    }
    Coast.Add(Value);
  }
  // The neighbours draw the coast they share with the hex.
  platform::ViewNotifications& views = CurrentSession().Views();
  for (THexsideRange side = 0; side < 6; ++side) {
    TSmallPoint neighbour;
    if (AdjacentHexLegal(Column, Row, side, neighbour)) views.RedrawHex(neighbour.x, neighbour.y);
  }
}

TSeaAreaSet TMap::GetAdjacentSeaAreas(std::int32_t Column, std::int32_t Row) {
  TSeaAreaSet set;
  if (const PCoastalData data = AdjacentSeaAreaDataPtr(Column, Row)) {
    // The total is held to three entries here too. A hex off the map or without a record gives an
    // empty set.
    for (int i = 0; i < data->AdjacentTotal && i < 3; ++i)
      set.set(data->Adjacent[static_cast<std::size_t>(i)]);
  }
  return set;
}

bool TMap::GetAdjacentToSeaArea(std::int32_t Column, std::int32_t Row, std::uint8_t SeaAreaID) {
  return GetAdjacentSeaAreas(Column, Row).test(SeaAreaID);
}

bool TMap::GetAdjacentToSeaAreaMap(std::int32_t Column, std::int32_t Row, const TSeaArea& SeaArea) {
  return GetAdjacentToSeaArea(Column, Row, SeaArea.ID);
}

PCoastalData TMap::NotInvadableDataPtr(std::int32_t Column, std::int32_t Row) {
  if (!LegalHex(Column, Row)) return nullptr;
  return NoInvasions.Search(TerrainHexOf(Column, Row));
}

TCoastalData TMap::GetNotInvadableData(std::int32_t Column, std::int32_t Row) {
  const PCoastalData data = NotInvadableDataPtr(Column, Row);
  return data != nullptr ? *data : EmptyRecord(Column, Row);
}

void TMap::SetNotInvadableData(std::int32_t Column, std::int32_t Row, TCoastalData Value) {
  if (!LegalHex(Column, Row)) return;
  // Replaced in the same way as the adjacent areas, but the list is kept in the order given and no
  // hex is redrawn.
  NoInvasions.Delete(EmptyRecord(Column, Row));
  if (Value.AdjacentTotal == 0) return;
  Value.Column = static_cast<std::int16_t>(Column);
  Value.Row = static_cast<std::int16_t>(Row);
  NoInvasions.Add(Value);
}

bool TMap::GetNotInvadable(std::int32_t Column, std::int32_t Row, std::uint8_t SeaArea) {
  const PCoastalData data = NotInvadableDataPtr(Column, Row);
  // Only the first entry is compared, so the barred sea area has to stand there.
  return data != nullptr && data->AdjacentTotal > 0 && data->Adjacent[0] == SeaArea;
}

std::string TMap::AdjacentSeaAreasToString(std::int32_t Column, std::int32_t Row) {
  std::vector<std::uint8_t> ids;
  const bool sea = SeaHex(Column, Row);
  // A sea hex lists the areas next to its own area, taken from the area table; any other hex lists
  // those of its own coastal record.
  if (sea) {
    const std::uint8_t own = GetHexSeaArea(Column, Row);
    if (FSeaAreas != nullptr && own < FSeaAreas->Count()) {
      const TAdjacentSeaAreaTable& adjacent = FSeaAreas->GetItem(own)->AdjacentSeaAreas();
      for (std::int32_t i = 0; i < adjacent.Count(); ++i) ids.push_back(adjacent.GetItem(i));
    }
  } else if (const PCoastalData data = AdjacentSeaAreaDataPtr(Column, Row)) {
    for (int i = 0; i < data->AdjacentTotal && i < 3; ++i)
      ids.push_back(data->Adjacent[static_cast<std::size_t>(i)]);
  }
  std::string text;
  // A sea hex passes this test outright, while a land hex needs a coast that InvasionHex accepts;
  // otherwise each of its areas is marked. A single area can still be marked through
  // GetNotInvadable, so two areas may read "Adj: A, B (no invasion)".
  const bool invadable = sea || InvasionHex(Column, Row);
  for (const std::uint8_t id : ids) {
    text += text.empty() ? "Adj: " : ", ";
    if (FSeaAreas != nullptr && id < FSeaAreas->Count()) text += FSeaAreas->GetItem(id)->ShortName;
    if (!invadable || GetNotInvadable(Column, Row, id)) text += " (no invasion)";
  }
  return text;
}

// --- Geography

bool TMap::LandConnection(TSmallPoint Hex1, TSmallPoint Hex2) const {
  // Goes by the continent flags of the two countries and looks for no path between the hexes. A
  // hex without a country has no connection.
  const auto inOldWorld = [](const TGovernedArea* c) {
    return c != nullptr && (c->Europe || c->Africa || c->Asia);
  };
  return inOldWorld(GetHexCountry(Hex1.x, Hex1.y)) && inOldWorld(GetHexCountry(Hex2.x, Hex2.y));
}

TLandRegion* TMap::GetLandRegion(std::int32_t Column, std::int32_t Row) const {
  return ById(LandRegions, GetLandRegionID(Column, Row));
}

TAreaOfOperation* TMap::GetAreaOfOp(std::int32_t Column, std::int32_t Row) const {
  const TLandRegion* region = GetLandRegion(Column, Row);
  // A region that is missing or deleted ends the climb with null, and so does an area id the table
  // does not hold.
  return region == nullptr ? nullptr : ById(AreasOfOperations, region->AO_ID);
}

TTheaterOfOperation* TMap::GetTheaterOfOp(std::int32_t Column, std::int32_t Row) const {
  // Sea hexes reach their theater through the sea area group, other hexes through land region and
  // area of operation. A gap at any step gives null.
  if (SeaHex(Column, Row)) {
    const TSeaAreaGroup* group = GetSeaAreaGroup(Column, Row);
    return group == nullptr ? nullptr : ById(TheatersOfOperations, group->TO_ID);
  }
  const TAreaOfOperation* area = GetAreaOfOp(Column, Row);
  return area == nullptr ? nullptr : ById(TheatersOfOperations, area->TO_ID);
}

// --- The Burma Road

const std::array<TMap::TBurmaRoadHexside, 20>& TMap::BurmaRoadHexsides() {
  // Each entry is a hex as column and row, then one of its sides. A stretch of road is listed from
  // one of its two hexes only, so users have to work out the hex across.
  static constexpr std::array<TBurmaRoadHexside, 20> kHexsides{{
      {{124, 89}, 2}, {{126, 88}, 0}, {{127, 88}, 0}, {{128, 88}, 0}, {{129, 88}, 0},
      {{130, 88}, 0}, {{131, 88}, 0}, {{132, 88}, 0}, {{133, 88}, 0}, {{133, 88}, 2},
      {{134, 87}, 0}, {{135, 87}, 0}, {{136, 87}, 0}, {{136, 87}, 2}, {{138, 86}, 0},
      {{138, 86}, 2}, {{139, 85}, 0}, {{140, 85}, 0}, {{141, 85}, 0}, {{142, 85}, 0},
  }};
  return kHexsides;
}

void TMap::SetBurmaRoadOpen(bool Value) {
  // Setting the same state again does no redrawing and asks for no recompute.
  if (Value == FBurmaRoadOpen) return;
  FBurmaRoadOpen = Value;
  platform::ViewNotifications& views = CurrentSession().Views();
  for (const TBurmaRoadHexside& side : BurmaRoadHexsides()) {
    views.RedrawHex(side.Hex.x, side.Hex.y);
    // The road runs over the side between two hexes, so the one across is redrawn as well as the
    // listed one.
    const TSmallPoint across = AdjacentHex(side.Hex.x, side.Hex.y, side.Hexside);
    views.RedrawHex(across.x, across.y);
  }
  views.EnableRecompute();
}

TSeaAreaGroup* TMap::GetSeaAreaGroup(std::int32_t Column, std::int32_t Row) const {
  // Land hexes, and sea hexes whose area is not in the table, fall through to group 0.
  // GetTheaterOfOp asks only for sea hexes, so it never gives a land hex the theater of that
  // group.
  if (SeaHex(Column, Row) && FSeaAreas != nullptr) {
    const std::uint8_t id = GetHexSeaArea(Column, Row);
    if (id < FSeaAreas->Count()) return ById(SeaAreaGroups, FSeaAreas->GetItem(id)->SeaAreaGroup);
  }
  return ById(SeaAreaGroups, 0);
}

}  // namespace veltrana
