#include "game/supply_notes.h"

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/options.h"
#include "game/session.h"
#include "movement/supply_invalidation.h"
#include "game/supply_tables.h"
#include "game/phase_types.h"
#include "units/map_stack.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "world/map_types.h"

namespace veltrana {

namespace {

// The side a change is noted for: Axis, or Allied for any other.
TSides NoteSide(TSides Side) {
  return Side == TSides::sdAxis ? TSides::sdAxis : TSides::sdAllied;
}

TGovernedArea* Country(Session& session, TCountryID ID) {
  if (ID == kNoCountryID || !session.countries) return nullptr;
  return session.countries->AllCountries.GetItem(ID);
}

// Nothing to note before the network exists: the first recompute rebuilds
// everything.
TSupplyTables* NotedTables(Session& session) {
  if (!session.supplyTables || !session.supplyTables->Flags.SupplyInitialized) return nullptr;
  return session.supplyTables.get();
}

const TMapStack* StackAt(Session& session, TSmallPoint Hex) {
  const TUnitStacks* stacks = session.unitStacks.get();
  if (stacks == nullptr || !stacks->UnitStackTable) return nullptr;
  return stacks->UnitStackTable->GetItem(Hex.x, Hex.y);
}

bool HoldsLandCombatUnit(Session& session, TSmallPoint Hex) {
  const TMapStack* stack = StackAt(session, Hex);
  return stack != nullptr && stack->HasLandCombatUnit();
}

// While the land combats are resolved both sides carry out their losses at
// once, each on its own computer, so the computers take the two sides' units
// off the map in different orders. A unit leaving a hex then notes what its
// going may change without asking about the other side's units (who holds
// the hexes around, whose zone of control reaches them): more changes are
// noted than happened, and the recompute they bring finds the same supply,
// but every computer notes alike.
bool LeavesInLandCombat(Session& session) {
  return PhaseNow(session) == TPhase::pLandCombatResolution;
}

// The unit's home country, the Commonwealth standing for its members.
TSubCountry* HomeOf(Session& session, const TUnit& U) {
  TGovernedArea* country = Country(session, U.Country());
  TGovernedArea* home = country != nullptr ? country->HomeCountryCommonwealth() : nullptr;
  return home != nullptr ? home->AsSubCountry() : nullptr;
}

// The first neighbour, in hexside order, into which the unit's zone of
// control newly reaches or from which it withdraws: land, across an open
// hexside, held by an enemy of the unit's home country, without a land
// combat unit, and not under an enemy zone of control already. Its
// controller's side is noted with Flag. Without AskUnits the neighbours'
// units and zones of control are not looked at and every enemy-held
// neighbour across an open hexside is noted.
void NoteNeighbourZOC(Session& session, TSupplyTables& Tables, TSubCountry& Home, TSmallPoint Hex,
                      TSideFlags TSupplyFlags::*Flag, bool AskUnits = true) {
  using enum THexsideTerrainTypes;
  const TMap& map = *session.map;
  for (THexsideRange h = 0; h < 6; ++h) {
    TSmallPoint nb{};
    if (!TMap::AdjacentHexLegal(Hex.x, Hex.y, h, nb)) continue;
    const TTerrainTypes terrain = map.GetWeatherTerrain(nb.x, nb.y);
    if (terrain == TTerrainTypes::teSea || terrain == TTerrainTypes::teLake ||
        terrain == TTerrainTypes::teQattaraDepression)
      continue;
    const THexsideTerrainSet set = map.GetWeatherHexsideTerrainSet(Hex.x, Hex.y, h);
    if (InSet(set, hsCoast) || InSet(set, hsStraits) || InSet(set, hsAlpine) || InSet(set, hsLake))
      continue;
    if (!Home.EnemyControlledHex(nb)) continue;
    if (AskUnits && HoldsLandCombatUnit(session, nb)) continue;
    TGovernedArea* area = map.GetHexControl(nb.x, nb.y);
    TSubCountry* controller = area != nullptr ? area->AsSubCountry() : nullptr;
    if (controller == nullptr) continue;
    if (AskUnits && controller->EnemyCountryZOC(nb.x, nb.y, true)) continue;
    const TSides side = NoteSide(controller->Side());
    Tables.Flags.Note(Flag, side);
    Tables.Flags.Note(&TSupplyFlags::LandNetChanged, side);
    if (AskUnits) return;
  }
}

bool HomeNeutral(const TSubCountry* Home) {
  return Home == nullptr || Home->Neutral();
}

void ClearPureOfHQ(TSupplyTables& Tables, const TUnit& U) {
  if (const TSupply_Source* source = HQSource(U))
    if (TSupplyPath* pure = Tables.Paths.GetItem(source->PurePathIndex)) pure->Defined = false;
}

// The capital's secondary source: the source without a unit at the hex that
// owns paths.
TSupply_Source* CapitalSecondarySource(TSupplyTables& Tables, TSmallPoint Hex) {
  for (std::int32_t i = 0; i < Tables.Sources.Count(); ++i) {
    TSupply_Source* source = Tables.Sources.GetItem(i);
    if (source->UnitID == -1 && source->Column == Hex.x && source->Row == Hex.y &&
        source->PurePathIndex >= 0)
      return source;
  }
  return nullptr;
}

bool RegainsCapitals(TPhase Phase) {
  using enum TPhase;
  return Phase == pUkraine || Phase == pConquest || Phase == pMutualPeace || Phase == pVichy ||
         Phase == pLiberation || Phase == pSurrender;
}

// Whether the unit's presence at sea changes who can trace through it.
bool CountsAtSea(const TUnit& U) {
  if (U.AboardTransport() || U.UnitType() == TUnitType::utSubmarine || U.IsLandUnit()) return false;
  const bool transport =
      U.UnitType() >= TUnitType::utAmphibious && U.UnitType() <= TUnitType::utConvoy;
  if (OptionOn(TOptionalRule::LimitedOverseasSupply)) return transport;
  if (U.IsNavalUnit()) return !transport;
  return U.IsAirUnit() && U.Flying() && U.AtSea;
}

bool CouldTrace(const TSubCountry& C, std::uint8_t SeaArea) {
  if (SeaArea >= kSeaAreaSupplyRows) return false;
  const std::uint8_t status =
      C.SeaAreasPureSP[SeaArea][static_cast<std::size_t>(TPathType::pthBasic)].Status;
  return status >= 1 && status <= 4;
}

// The first country whose tracing through the sea area the unit changes:
// a major power in the game at war with the unit's country (or any, when
// the unit's home is completely conquered), else a legal minor country the
// unit's country is at war with. Changed(C) says whether C's tracing changed.
template <class Changed>
TSubCountry* FirstChangedEnemy(Session& session, const TUnit& U, const TSubCountry* Home,
                               Changed&& changed) {
  const CountryState& countries = *session.countries;
  const TMinorCountry* homeMinor = Home != nullptr ? Home->AsMinorCountry() : nullptr;
  const bool homeGone = homeMinor != nullptr && homeMinor->CompletelyConquered;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    TMajorCountry* major = countries.Major(static_cast<TMajorCountries>(mc));
    if (major == nullptr || !major->LegalMajorCountry()) continue;
    if (!homeGone && major->GetRelations(U.Country()) != TRelations::crWar) continue;
    if (changed(*major)) return major;
  }
  const TGovernedArea* own = Country(session, U.ControllingMajorCountry());
  const TMajorCountry* ownMajor = own != nullptr ? own->AsMajorCountry() : nullptr;
  for (int id = 0; id < countries.AllCountries.Count(); ++id) {
    TGovernedArea* area = countries.AllCountries.GetItem(id);
    if (area == nullptr || !area->IsExactly(TCountryClass::MinorCountry) || !area->LegalCountry())
      continue;
    if (ownMajor == nullptr || ownMajor->GetRelations(area->ID) != TRelations::crWar) continue;
    if (changed(*area->AsSubCountry())) return area->AsSubCountry();
  }
  return nullptr;
}

}  // namespace

void NoteHexControlSupplyChange(Session& session, TSmallPoint Hex, TCountryID New, TCountryID Old) {
  if (New == Old || !session.map) return;
  TSupplyTables* tables = NotedTables(session);
  if (tables == nullptr) return;
  TSupplyFlags& flags = tables->Flags;
  const TMap& map = *session.map;
  const TCityTypes city = map.GetCity(Hex.x, Hex.y);
  const bool isCity = city != TCityTypes::cyNone;
  const bool capital = city == TCityTypes::cyMinorCapital || city == TCityTypes::cyMajorCapital;
  const TGovernedArea* home = map.GetHexHomeCountry(Hex.x, Hex.y);
  const auto ownHome = [home](TSides S) { return home != nullptr && home->Side() == S; };
  if (const TGovernedArea* old = Country(session, Old)) {
    const TSides s = NoteSide(old->Side());
    flags.Note(&TSupplyFlags::LandPathsLost, s);
    flags.Note(&TSupplyFlags::LandNetChanged, s);
    if (ownHome(s) && !home->Conquered()) {
      if (isCity) flags.Note(&TSupplyFlags::CitySourceLost, s);
      if (capital) {
        flags.Note(&TSupplyFlags::CapitalLost, s);
        TSupply_Source* source = CapitalSecondarySource(*tables, Hex);
        if (source != nullptr && source->BelongsTo != nullptr && source->BelongsTo->Side() == s)
          InvalidateSupplySourcePaths(*tables, *source);
      }
    }
  }
  if (const TGovernedArea* now = Country(session, New)) {
    const TSides s = NoteSide(now->Side());
    flags.Note(&TSupplyFlags::LandPathsGained, s);
    flags.Note(&TSupplyFlags::LandNetChanged, s);
    if (isCity && ownHome(s) && !home->Conquered()) flags.Note(&TSupplyFlags::CitySourceGained, s);
    if (capital && ownHome(s) && RegainsCapitals(PhaseNow(session)))
      flags.Note(&TSupplyFlags::CapitalRegained, s);
  }
}

void NoteUnitEntersHexSupply(TUnit& U, TSmallPoint Hex) {
  Session& session = U.GameSession();
  TSupplyTables* tables = NotedTables(session);
  if (tables == nullptr || !session.map) return;
  TSupplyPath* path = UnitSupplyPath(U);
  if (path != nullptr) path->Defined = false;
  if (session.map->SeaHex(Hex.x, Hex.y)) {
    RecordSupplyStatus(session, U, false, false, false);
    return;
  }
  TSupplyFlags& flags = tables->Flags;
  const TSides side = NoteSide(U.Side());
  if (IsHQUnit(U)) {
    ClearPureOfHQ(*tables, U);
    flags.Note(&TSupplyFlags::HQEntered, side);
    flags.Note(&TSupplyFlags::LandPathsGained, side);
  }
  flags.UnitPathsValid = false;
  if (path != nullptr) path->Mark();
  if (session.map->HexControlID(Hex.x, Hex.y) == kNoCountryID) return;
  // The unit will cancel an enemy zone of control here for supply.
  if (!HoldsLandCombatUnit(session, Hex) && U.Enemy_ZOC(Hex, true)) {
    flags.Note(&TSupplyFlags::LandPathsGained, side);
    flags.Note(&TSupplyFlags::LandNetChanged, side);
  }
  TSubCountry* home = HomeOf(session, U);
  if (U.Small() || HomeNeutral(home)) return;
  NoteNeighbourZOC(session, *tables, *home, Hex, &TSupplyFlags::LandPathsLost);
}

void NoteUnitLeavesHexSupply(TUnit& U, TSmallPoint Hex) {
  Session& session = U.GameSession();
  TSupplyTables* tables = NotedTables(session);
  if (tables == nullptr || !session.map) return;
  if (TSupplyPath* path = UnitSupplyPath(U)) path->Defined = false;
  if (session.map->SeaHex(Hex.x, Hex.y)) return;
  TSupplyFlags& flags = tables->Flags;
  if (IsHQUnit(U)) {
    ClearPureOfHQ(*tables, U);
    flags.Note(&TSupplyFlags::HQPathLost, NoteSide(U.Side()));
    InvalidateHQDependants(U);
  }
  RemoveUnitFromSupplySources(U);
  TGovernedArea* area = session.map->GetHexControl(Hex.x, Hex.y);
  TSubCountry* controller = area != nullptr ? area->AsSubCountry() : nullptr;
  if (controller == nullptr) return;
  const bool combat = LeavesInLandCombat(session);
  if (!HoldsLandCombatUnit(session, Hex) &&
      (combat || controller->EnemyCountryZOC(Hex.x, Hex.y, true))) {
    const TSides side = NoteSide(controller->Side());
    flags.Note(&TSupplyFlags::LandPathsLost, side);
    flags.Note(&TSupplyFlags::LandNetChanged, side);
  }
  TSubCountry* home = HomeOf(session, U);
  if (U.Small() || HomeNeutral(home)) return;
  NoteNeighbourZOC(session, *tables, *home, Hex, &TSupplyFlags::LandPathsGained, !combat);
}

namespace {
bool IgnoredAtLandHex(const TUnit& U) {
  using enum TUnitType;
  const TUnitType t = U.UnitType();
  return t == utPartisan || t == utSupply || t == utSynthOil || t == utFort || t == utOilPoints ||
         t == utBuildPoints || U.AboardTransport();
}

void MarkEnteringPath(TUnit& U) {
  TSupplyTables* tables = NotedTables(U.GameSession());
  if (tables == nullptr || IgnoredAtLandHex(U) || CarriesNoSupplyPath(U)) return;
  if (TSupplyPath* path = UnitSupplyPath(U)) path->Mark();
  tables->Flags.UnitPathsValid = false;
}

void ForgetLeavingPath(TUnit& U) {
  if (NotedTables(U.GameSession()) == nullptr || CarriesNoSupplyPath(U)) return;
  if (TSupplyPath* path = UnitSupplyPath(U)) path->Defined = false;
  RemoveUnitFromSupplySources(U);
}
}  // namespace

void InvalidateEnteringUnitSupplyPath(TUnit& U) {
  MarkEnteringPath(U);
}
void InvalidateEnteringUnitSupplyPath2(TUnit& U) {
  MarkEnteringPath(U);
}
void InvalidateLeavingUnitSupplyPath(TUnit& U) {
  ForgetLeavingPath(U);
}
void InvalidateLeavingUnitSupplyPath2(TUnit& U) {
  ForgetLeavingPath(U);
}

void NoteEnterSeaTraceSupplyChange(TUnit& U, std::uint8_t SeaArea) {
  Session& session = U.GameSession();
  TSupplyTables* tables = NotedTables(session);
  if (tables == nullptr) return;
  RecordSupplyStatus(session, U, false, false, false);
  if (!CountsAtSea(U)) return;
  TSubCountry* home = HomeOf(session, U);
  if (home != nullptr && !CouldTrace(*home, SeaArea) && home->CanTraceThroughSeaArea(SeaArea)) {
    const TSides side = NoteSide(home->Side());
    tables->Flags.Note(&TSupplyFlags::SeaAreasGained, side);
    tables->Flags.Note(&TSupplyFlags::SeaNetChanged, side);
  }
  TSubCountry* blocked = FirstChangedEnemy(session, U, home, [SeaArea](TSubCountry& C) {
    return CouldTrace(C, SeaArea) && !C.CanTraceThroughSeaArea(SeaArea);
  });
  if (blocked == nullptr) return;
  const TSides side = NoteSide(blocked->Side());
  tables->Flags.Note(&TSupplyFlags::SeaAreasLost, side);
  tables->Flags.Note(&TSupplyFlags::SeaNetChanged, side);
  InvalidateSeaAreaPaths(session, SeaArea, side);
}

void NoteLeaveSeaTraceSupplyChange(TUnit& U, std::uint8_t SeaArea) {
  Session& session = U.GameSession();
  TSupplyTables* tables = NotedTables(session);
  if (tables == nullptr || !CountsAtSea(U)) return;
  TSubCountry* home = HomeOf(session, U);
  if (home != nullptr && CouldTrace(*home, SeaArea) && !home->CanTraceThroughSeaArea(SeaArea)) {
    const TSides side = NoteSide(home->Side());
    tables->Flags.Note(&TSupplyFlags::SeaAreasLost, side);
    tables->Flags.Note(&TSupplyFlags::SeaNetChanged, side);
    InvalidateSeaAreaPaths(session, SeaArea, side);
  }
  TSubCountry* freed = FirstChangedEnemy(session, U, home, [SeaArea](TSubCountry& C) {
    return !CouldTrace(C, SeaArea) && C.CanTraceThroughSeaArea(SeaArea);
  });
  if (freed == nullptr) return;
  const TSides side = NoteSide(freed->Side());
  tables->Flags.Note(&TSupplyFlags::SeaAreasGained, side);
  tables->Flags.Note(&TSupplyFlags::SeaNetChanged, side);
  InvalidateSeaAreaPaths(session, SeaArea, side);
}

void NoteStackMoveSupplyChange(Session& session, const TUnitStack& Stack) {
  TSupplyTables* tables = NotedTables(session);
  if (tables == nullptr) return;
  const TPhase phase = PhaseNow(session);
  const bool groundStrike = phase == TPhase::pGroundStrike || phase == TPhase::pGroundSupport;
  for (std::int32_t i = 0; i < Stack.Count(); ++i) {
    TUnit* u = Stack.GetItem(i);
    if (u == nullptr || (groundStrike && u->IsLandUnit())) continue;
    using enum TUnitType;
    const TUnitType t = u->UnitType();
    if (t == utPartisan || t == utSupply || t == utSynthOil || t == utFort || t == utOilPoints ||
        t == utBuildPoints)
      continue;
    TSupplyPath* path = CarriesNoSupplyPath(*u) ? nullptr : UnitSupplyPath(*u);
    if (path == nullptr) continue;
    path->Mark();
    // Only a completed recompute says every path is valid again.
    tables->Flags.UnitPathsValid = false;
  }
}

}  // namespace veltrana
