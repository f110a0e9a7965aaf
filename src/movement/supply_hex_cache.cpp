/*
 * Answers repeated questions about hexes from memory during one recompute. Open raises FEpoch, and
 * an entry counts as known only if its stamp equals that number, so old answers lapse without
 * being erased; the rail and unit bytes carry no stamp and are wiped instead. The header's inline
 * getters try the stored value first and fall back to the methods here, which work it out, store
 * it and return it. While the cache is closed, the questions go to the map, country or stack each
 * time.
 */
#include "movement/supply_hex_cache.h"

#include <algorithm>

#include "countries/sub_country.h"
#include "game/session.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_type.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map_queries.h"

namespace veltrana {

// Row-major index with the column wrapped, so a column past the map's edge shares the slot of the
// hex it wraps to. The row is not checked: callers must pass one on the map.
std::size_t TSupplyHexCache::Slot(std::int32_t Column, std::int32_t Row) {
  return static_cast<std::size_t>(Row) * kMapColumns + static_cast<std::size_t>(WrapColumn(Column));
}

// The remembered pointer outlives a recompute, so key and epoch are both compared before it is
// reused; a table filled in an earlier recompute fails the epoch test.
TSupplyHexCache::TVerdicts* TSupplyHexCache::Verdicts(std::uint64_t Key) {
  if (!FOpen) return nullptr;
  // Most searches ask for the table the one before them asked for.
  if (FLastVerdicts != nullptr && FLastVerdicts->Key == Key && FLastVerdicts->Epoch == FEpoch)
    return FLastVerdicts;
  FLastVerdicts = VerdictsOf(Key);
  return FLastVerdicts;
}

// Tries the hinted index first, then scans all tables for the key, noting the first stale one on
// the way. A stale table is taken over before a new one is added, so the number of tables grows
// only when every existing one is in use in this recompute.
TSupplyHexCache::TVerdicts* TSupplyHexCache::VerdictsOf(std::uint64_t Key) {
  if (const auto hint = FVerdictsOfKey.find(Key);
      hint != FVerdictsOfKey.end() && hint->second < FVerdicts.size()) {
    TVerdicts& v = FVerdicts[hint->second];
    if (v.Key == Key && v.Epoch == FEpoch) return &v;
  }
  // (No two tables hold the same key in one recompute: the first that holds
  // it is the only one.)
  std::size_t index = FVerdicts.size();
  for (std::size_t i = 0; i < FVerdicts.size(); ++i) {
    TVerdicts& v = FVerdicts[i];
    if (v.Key == Key && v.Epoch == FEpoch) {
      FVerdictsOfKey[Key] = i;
      return &v;
    }
    // A table of an earlier recompute serves a key first asked now.
    if (index == FVerdicts.size() && v.Epoch != FEpoch) index = i;
  }
  TVerdicts* table = nullptr;
  if (index == FVerdicts.size()) {
    table = &FVerdicts.emplace_back();
    table->Hexes.assign(static_cast<std::size_t>(kMapColumns * kMapRows), 0);
  } else {
    table = &FVerdicts[index];
    // Only the slots listed in Filled can be non-zero, so this must run before the list is cleared
    // below. Otherwise the old key's verdicts would be read as the new key's.
    for (const std::uint32_t slot : table->Filled) table->Hexes[slot] = 0;
  }
  table->Filled.clear();
  table->Key = Key;
  table->Epoch = FEpoch;
  FVerdictsOfKey[Key] = index;
  return table;
}

void TSupplyHexCache::KeepWalk(std::uint64_t Key, const TConnectionWalk& Walk) {
  if (!FOpen || !FWalksOn) return;
  // Walks stamped in an earlier recompute are dropped before the first new one is stored, so the
  // map never mixes two epochs.
  if (FWalksEpoch != FEpoch) {
    FWalks.clear();
    FWalksEpoch = FEpoch;
  }
  FWalks[Key] = Walk;
}

void TSupplyHexCache::Open() {
  if (NeverOpen) return;
  if (FHexes.empty()) {
    FHexes.resize(static_cast<std::size_t>(kMapColumns * kMapRows));
    FStamp.assign(FHexes.size(), 0);
    FWeatherStamp.assign(FHexes.size(), 0);
  }
  // Zero is kept to mean "never worked out". When the 32-bit counter wraps to 0, every stamp is
  // reset and counting restarts at 1, since otherwise a very old stamp could match a new epoch. A
  // new stamped table must be added to this list.
  if (++FEpoch == 0) {
    std::fill(FStamp.begin(), FStamp.end(), 0);
    std::fill(FWeatherStamp.begin(), FWeatherStamp.end(), 0);
    for (TCountryMarks& marks : FZOC) marks.Epoch = 0;
    for (TCountryMarks& marks : FValid) marks.Epoch = 0;
    for (TVerdicts& v : FVerdicts) v.Epoch = 0;
    FPlacesEpoch = 0;
    FPortEpoch = 0;
    FWalksEpoch = 0;
    std::fill(FCoastStamp.begin(), FCoastStamp.end(), 0);
    for (auto& answers : FAnswers) answers.fill({});
    FEpoch = 1;
  }
  // These two tables hold known bits but no epoch, so they are cleared in full at each opening.
  FRail.assign(FHexes.size(), 0);
  FUnits.assign(FHexes.size(), 0);
  FOpen = true;
}

// Zones is read only on the first request for a hex in a recompute; later calls get the stored
// weather whatever zones they pass.
const TMap::THexWeather& TSupplyHexCache::HexWeather(const TMap& Map,
                                                      const TMap::TZoneWeather& Zones,
                                                      std::int32_t Column, std::int32_t Row) {
  const std::size_t slot = Slot(Column, Row);
  THex& hex = FHexes[slot];
  if (FWeatherStamp[slot] != FEpoch) {
    FWeatherStamp[slot] = FEpoch;
    hex.Weather = Map.HexWeather(Column, Row, Zones);
  }
  return hex.Weather;
}

// Works out all six hexsides at once, as soon as one is asked for. The weather has its own stamp
// because a neighbour's hexsides may already have needed it.
const TSupplyHexCache::THex& TSupplyHexCache::Hex(const TMap& Map, const TMap::TZoneWeather& Zones,
                                                  std::int32_t Column, std::int32_t Row) {
  const std::size_t slot = Slot(Column, Row);
  THex& hex = FHexes[slot];
  if (FStamp[slot] == FEpoch) return hex;
  FStamp[slot] = FEpoch;
  const TMap::THexWeather here = HexWeather(Map, Zones, Column, Row);
  for (THexsideRange h = 0; h < 6; ++h) {
    TSmallPoint nb{};
    // At the map's edge there is no neighbour whose weather could count, so the map is asked with
    // a null one.
    if (!TMap::AdjacentHexLegal(Column, Row, h, nb)) {
      hex.Sides[h] = Map.WeatherHexsideTerrainSet(Column, Row, h, here, nullptr);
      continue;
    }
    const TMap::THexWeather there = HexWeather(Map, Zones, nb.x, nb.y);
    // A hexside is stored with the hex on its side 0 to 2: the neighbour
    // found here holds the other three.
    const THexsideTerrainSet stored =
        h <= 2 ? Map.GetHexsideTerrainSet(Column, Row, h)
               : Map.GetHexsideTerrainSet(nb.x, nb.y, static_cast<THexsideRange>(h - 3));
    // For example, side 4 of this hex is read as side 1 of the neighbour, then combined with the
    // weather of both hexes.
    hex.Sides[h] = TMap::WeatherHexsideSet(stored, here, &there);
  }
  return hex;
}

TMap::THexWeather TSupplyHexCache::WeatherAsked(const TMap& Map, const TMap::TZoneWeather& Zones,
                                                std::int32_t Column, std::int32_t Row) {
  if (!FOpen) return Map.HexWeather(Column, Row, Zones);
  return HexWeather(Map, Zones, Column, Row);
}

THexsideTerrainSet TSupplyHexCache::SideAsked(const TMap& Map, const TMap::TZoneWeather& Zones,
                                              std::int32_t Column, std::int32_t Row,
                                              THexsideRange Hexside) {
  if (FOpen) return Hex(Map, Zones, Column, Row).Sides[Hexside];
  const TMap::THexWeather here = Map.HexWeather(Column, Row, Zones);
  TSmallPoint nb{};
  if (!TMap::AdjacentHexLegal(Column, Row, Hexside, nb))
    return Map.WeatherHexsideTerrainSet(Column, Row, Hexside, here, nullptr);
  const TMap::THexWeather there = Map.HexWeather(nb.x, nb.y, Zones);
  return Map.WeatherHexsideTerrainSet(Column, Row, Hexside, here, &there);
}

bool TSupplyHexCache::SupplyRailAsked(const TMap& Map, std::int32_t Column, std::int32_t Row) {
  // The column is wrapped for the test because Slot wraps it too; a row off the map has no slot
  // and goes to the map itself.
  if (!FOpen || !TMap::LegalHex(WrapColumn(Column), Row)) return Map.SupplyRailInHex(Column, Row);
  std::uint8_t& known = FRail[Slot(Column, Row)];
  if (known == 0) known = Map.SupplyRailInHex(Column, Row) ? 2 : 1;
  return known == 2;
}

bool TSupplyHexCache::PortWithin(const TMap& Map, TSmallPoint Hex, std::int32_t Reach) {
  // True here means "perhaps", so a caller that skips work on false loses nothing when the cache
  // cannot tell.
  if (!FOpen || Reach > kPortReach || !TMap::LegalHex(WrapColumn(Hex.x), Hex.y)) return true;
  if (FPortEpoch != FEpoch) {
    FPortEpoch = FEpoch;
    constexpr auto kFar = static_cast<std::uint8_t>(kPortReach + 1);
    // Each hex starts at 4, one beyond the reach of 3. Every port then lowers the hexes in the 7
    // by 7 box around it, and the smallest distance wins. A box corner farther than 3 away fails
    // the comparison and stays at 4.
    FPortDistance.assign(static_cast<std::size_t>(kMapColumns * kMapRows), kFar);
    for (std::int32_t row = 0; row < kMapRows; ++row) {
      for (std::int32_t column = 0; column < kMapColumns; ++column) {
        if (Map.GetPort(column, row) == TPortTypes::ptNone) continue;
        const TSmallPoint port{static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)};
        // A step changes the column by one at most.
        for (std::int32_t r = std::max(0, row - kPortReach);
             r <= std::min(kMapRows - 1, row + kPortReach); ++r) {
          for (std::int32_t c = column - kPortReach; c <= column + kPortReach; ++c) {
            const TSmallPoint near{static_cast<std::int16_t>(WrapColumn(c)),
                                   static_cast<std::int16_t>(r)};
            const std::int32_t d = PlainHexDistance(port, near);
            std::uint8_t& known = FPortDistance[Slot(near.x, near.y)];
            if (d < known) known = static_cast<std::uint8_t>(d);
          }
        }
      }
    }
  }
  return FPortDistance[Slot(Hex.x, Hex.y)] <= Reach;
}

const TSeaPassagePlaces& TSupplyHexCache::SeaPlaces(const Session& Session) {
  if (!FOpen || FPlacesEpoch != FEpoch) {
    FPlaces = SeaPassagePlaces(Session);
    // Stamp 0 never equals an open cache's epoch, so places looked up while closed are looked up
    // again after the next opening.
    FPlacesEpoch = FOpen ? FEpoch : 0;
  }
  return FPlaces;
}

bool TSupplyHexCache::EnemyUnitZOC(const TSubCountry& Country, std::int32_t Column,
                                   std::int32_t Row, bool CheckAdjacent) {
  if (!FOpen || Country.ID >= FZOC.size() || !TMap::LegalHex(Column, Row))
    return Country.EnemyUnitZOC(Column, Row, CheckAdjacent);
  // Fresh must come before the bits are read, as it empties marks left from an earlier recompute.
  TCountryMarks& known = Fresh(FZOC[Country.ID]);
  const std::size_t slot = Slot(Column, Row);
  const std::uint8_t bits = known.Bits[slot];
  const std::uint8_t knownBit = CheckAdjacent ? 4 : 1;
  const std::uint8_t valueBit = CheckAdjacent ? 8 : 2;
  if ((bits & knownBit) != 0) return (bits & valueBit) != 0;
  // As TSubCountry::EnemyUnitZOC: an enemy unit with a zone of control in
  // the hex, or (CheckAdjacent) one that exerts it next door in a
  // neighbour across a hexside that is no coast, straits, alpine or lake
  // hexside; each stack asked once per country.
  bool zoc = EnemyUnitHere(Country, known, Column, Row, false);
  if (CheckAdjacent && !zoc) {
    const Session& session = CurrentSession();
    const TMap& map = *session.map;
    // (A hexside is looked at only when a unit stands across it.)
    for (THexsideRange h = 0; h < 6 && !zoc; ++h) {
      using enum THexsideTerrainTypes;
      TSmallPoint nb{};
      if (!TMap::AdjacentHexLegal(Column, Row, h, nb) || !AnyUnitIn(nb.x, nb.y)) continue;
      const THexsideTerrainSet set = SideOf(map, session.weather, Column, Row, h);
      if (InSet(set, hsCoast) || InSet(set, hsStraits) || InSet(set, hsAlpine) ||
          InSet(set, hsLake))
        continue;
      zoc = EnemyUnitHere(Country, known, nb.x, nb.y, true);
    }
  }
  // Set adds bits without clearing others, so the stack answers that EnemyUnitHere stored for this
  // slot survive. With CheckAdjacent, a hex in a zone gains 4 and 8, one outside it gains only 4.
  known.Set(slot, static_cast<std::uint8_t>(knownBit | (zoc ? valueBit : 0)));
  return zoc;
}

TSupplyHexCache::TCountryMarks& TSupplyHexCache::Emptied(TCountryMarks& Marks) {
  if (Marks.Bits.empty()) {
    Marks.Bits.assign(static_cast<std::size_t>(kMapColumns * kMapRows), 0);
  } else {
    // Set lists a slot when its byte first leaves zero, so this list covers every byte to be
    // cleared.
    for (const std::uint32_t slot : Marks.Marked) Marks.Bits[slot] = 0;
  }
  Marks.Marked.clear();
  Marks.Epoch = FEpoch;
  return Marks;
}

// Known must be this country's marks, already fresh. The own-hex and next-door answers use
// separate bits because HasZOC and HasZOCAdjacent can differ for the same stack.
bool TSupplyHexCache::EnemyUnitHere(const TSubCountry& Country, TCountryMarks& Known,
                                    std::int32_t Column, std::int32_t Row, bool Adjacent) {
  if (!TMap::LegalHex(Column, Row) || !AnyUnitIn(Column, Row)) return false;
  const std::size_t slot = Slot(Column, Row);
  const auto knownBit = static_cast<std::uint8_t>(Adjacent ? 0x40 : 0x10);
  const auto valueBit = static_cast<std::uint8_t>(Adjacent ? 0x80 : 0x20);
  if ((Known.Bits[slot] & knownBit) == 0) {
    bool enemy = false;
    const Session& session = CurrentSession();
    const TMapStack* stack = session.unitStacks && session.unitStacks->UnitStackTable
                                 ? session.unitStacks->UnitStackTable->GetItem(Column, Row)
                                 : nullptr;
    for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
      const TUnit* u = stack->GetItem(i);
      if (u == nullptr || !(Adjacent ? u->HasZOCAdjacent() : u->HasZOC())) continue;
      if (Country.IsEnemyUnit(*u)) {
        enemy = true;
        break;
      }
    }
    Known.Set(slot, static_cast<std::uint8_t>(knownBit | (enemy ? valueBit : 0)));
  }
  return (Known.Bits[slot] & valueBit) != 0;
}

TSupplyHexCache::TCountryMarks* TSupplyHexCache::ValidityOf(const TSubCountry& Country,
                                                            TSmallPoint Hex) {
  if (!FOpen || Country.ID >= FValid.size() || !TMap::LegalHex(Hex.x, Hex.y)) return nullptr;
  return &Fresh(FValid[Country.ID]);
}

bool TSupplyHexCache::AnyUnitAsked(std::int32_t Column, std::int32_t Row) {
  // A hex off the map counts as occupied, so it is never skipped as empty; EnemyUnitHere makes its
  // own test for legality.
  if (!TMap::LegalHex(Column, Row)) return true;
  std::uint8_t& known = FUnits[Slot(Column, Row)];
  if ((known & 0x40) == 0) {
    const Session& session = CurrentSession();
    const TMapStack* stack = session.unitStacks && session.unitStacks->UnitStackTable
                                 ? session.unitStacks->UnitStackTable->GetItem(Column, Row)
                                 : nullptr;
    // The bits are added, not assigned, because the low four bits of the same byte hold the land
    // combat answers.
    known |= stack != nullptr && stack->Count() > 0 ? 0xC0 : 0x40;
  }
  return (known & 0x80) != 0;
}

bool TSupplyHexCache::LandCombatUnitAsked(const Session& Session, TSmallPoint Hex, TSides Side) {
  const auto stackOf = [&]() -> const TMapStack* {
    const TUnitStacks* stacks = Session.unitStacks.get();
    if (stacks == nullptr || !stacks->UnitStackTable) return nullptr;
    return stacks->UnitStackTable->GetItem(Hex.x, Hex.y);
  };
  // The shift picks a side's pair of bits: the Allied pair is known bit 4 and value bit 8. Any
  // other side has no bits and is asked of the stack each time.
  const int shift = Side == TSides::sdAxis ? 0 : Side == TSides::sdAllied ? 2 : -1;
  if (!FOpen || shift < 0 || !TMap::LegalHex(Hex.x, Hex.y)) {
    const TMapStack* stack = stackOf();
    return stack != nullptr && stack->HasLandCombatUnitSide(Side);
  }
  std::uint8_t& known = FUnits[Slot(Hex.x, Hex.y)];
  const auto knownBit = static_cast<std::uint8_t>(1 << shift);
  const auto valueBit = static_cast<std::uint8_t>(2 << shift);
  if ((known & knownBit) == 0) {
    // Both sides are found in one walk of the stack (its
    // HasLandCombatUnitSide for each): a land unit neither aboard nor
    // invading, and no supply unit.
    known |= 0x05;
    const TMapStack* stack = stackOf();
    for (std::int32_t i = 0; stack != nullptr && i < stack->Count() && (known & 0x0A) != 0x0A;
         ++i) {
      const TUnit* u = stack->GetItem(i);
      if (u == nullptr || !IsLandType(u->UnitType()) || u->AboardTransport() || u->Invading() ||
          u->UnitType() == TUnitType::utSupply)
        continue;
      const TSides side = u->Side();
      if (side == TSides::sdAxis) known |= 0x02;
      if (side == TSides::sdAllied) known |= 0x08;
    }
  }
  return (known & valueBit) != 0;
}

TCoastalData TSupplyHexCache::CoastOf(TMap& Map, std::int32_t Column, std::int32_t Row) {
  if (!FOpen || !TMap::LegalHex(Column, Row)) return Map.GetAdjacentSeaAreaData(Column, Row);
  // Allocated on first use, apart from the tables Open sizes. The zero stamps match no open epoch,
  // so each hex is looked up on its first request.
  if (FCoast.empty()) {
    FCoast.resize(static_cast<std::size_t>(kMapColumns * kMapRows));
    FCoastStamp.assign(FCoast.size(), 0);
  }
  const std::size_t slot = Slot(Column, Row);
  if (FCoastStamp[slot] != FEpoch) {
    FCoastStamp[slot] = FEpoch;
    FCoast[slot] = Map.GetAdjacentSeaAreaData(Column, Row);
  }
  return FCoast[slot];
}

}  // namespace veltrana
