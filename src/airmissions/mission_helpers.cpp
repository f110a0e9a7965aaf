/*
 * Answers the shared questions of the air missions about hexes, units and powers by reading the
 * Session and changing nothing itself. The tests build on each other: ReadyOnLand feeds
 * PatrolKind, which with the phasing side and the mission state decides who may escort. The range
 * scan first files each candidate under the map rows its disc touches, then asks the caller's
 * reach test only for hexes inside a disc. Rules that differ between missions come in as function
 * arguments.
 */
#include "airmissions/mission_helpers.h"

#include <algorithm>
#include <string>

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "game/air_mission_state.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_state.h"
#include "units/air_unit.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_filters_state.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana::mission_helpers {

// Null means either that there is no grid or that the grid has no stack for the hex, so callers
// must test the result before use.
TMapStack* StackAt(Session& session, TSmallPoint Hex) {
  TUnitStackTable* grid = session.unitStacks ? session.unitStacks->UnitStackTable.get() : nullptr;
  return grid != nullptr ? grid->GetItem(Hex.x, Hex.y) : nullptr;
}

bool FlyableWeather(Session& session, TSmallPoint Hex) {
  const TWeatherTypes w = session.map->GetHexWeather(Hex.x, Hex.y);
  return w != TWeatherTypes::wStorm && w != TWeatherTypes::wBlizzard;
}

TSides ControllerSide(Session& session, TSmallPoint Hex) {
  const std::uint8_t id = session.map->HexControlID(Hex.x, Hex.y);
  if (id == kNoCountryID || !session.countries) return TSides::sdNone;
  const TGovernedArea* area = session.countries->AllCountries.GetItem(id);
  return area != nullptr ? area->Side() : TSides::sdNone;
}

// Tells an uncontrolled hex from one whose controller has no side, since ControllerSide answers
// sdNone for both.
bool Controlled(Session& session, TSmallPoint Hex) {
  const std::uint8_t id = session.map->HexControlID(Hex.x, Hex.y);
  return id != kNoCountryID && session.countries &&
         session.countries->AllCountries.GetItem(id) != nullptr;
}

bool ReadyOnLand(const TUnit& U) {
  const auto* plane = dynamic_cast<const TAirUnit*>(&U);
  return plane != nullptr && U.OnLand() && !U.Disrupted() && !U.Flying() && !plane->OnCarrier();
}

// A unit that passes CanFlyFromCarrier skips the land and supply tests here; those bind only
// fighters that fail it.
bool PatrolKind(const TUnit& U) {
  return U.CanFlyFromCarrier() ||
         (U.UnitType() == TUnitType::utFighter && ReadyOnLand(U) && !U.OutOfSupply());
}

bool NoIntercept(const TUnit& U) {
  const auto* plane = dynamic_cast<const TAirUnit*>(&U);
  return plane != nullptr && plane->NoIntercept();
}

TSides PhasingSide(Session& session) {
  return session.Game()->FPhasingSide;
}

bool AllDefendersCooperate(Session& session, const TUnit& U, const TMapStack& S) {
  const TSides defender = NonPhasingSide(session);
  return S.HasAllUnit([&](const TUnit& O) {
    if (O.Side() != defender) return true;
    if (!O.IsLandUnit() && !(O.IsAirUnit() && !O.Flying() && !O.AboardTransport())) return true;
    return U.CooperatesWithCountry(O.Country());
  });
}

// An empty Also adds no condition. The surprise test on the whole stack is asked only once a
// flying enemy has been found.
bool MeetsFlyingEnemy(const TUnit& U, const TMapStack& S, const std::function<bool(const TUnit&)>& Also) {
  const bool enemy = S.HasUnit([&](const TUnit& F) {
    return F.IsAirUnit() && F.Flying() && U.EnemyUnit(F) && !U.Surprised_By(F) && (!Also || Also(F));
  });
  return enemy && !S.SurprisedStack(S, U.Side(), ufilter::IsFlyingAir, nullptr);
}

TSides NonPhasingSide(Session& session) {
  return session.Game()->FNonPhasingSide;
}

// Count is read again on each turn, so units appended by Visit are visited too. Null slots are
// skipped.
void ForEachGameUnit(Session& session, const std::function<void(TUnit&)>& Visit) {
  TUnitTable* units = session.gameUnits.get();
  for (std::int32_t i = 0; units != nullptr && i < units->Count(); ++i) {
    if (TUnit* U = units->GetItem(i)) Visit(*U);
  }
}

void ForEachMapStack(Session& session, const std::function<void(TMapStack&)>& Visit) {
  TUnitStackTable* grid = session.unitStacks ? session.unitStacks->UnitStackTable.get() : nullptr;
  if (grid == nullptr) return;
  grid->ForEachStack([&Visit](TMapStack& S) {
    if (S.Count() > 0) Visit(S);
  });
}

// Online play answers first, before any country is looked up, so a power's own patrol choices
// count only in other games.
bool PatrolOfferedTo(Session& session, TMajorCountries Power) {
  if (OnlinePlay(session.GRL())) return true;
  const TMajorCountry* major = session.countries->Major(Power);
  return major != nullptr && major->CAP.test(static_cast<std::size_t>(session.Game()->Phase()));
}

bool PatrolOffered(Session& session, const TUnit& Defender) {
  const TMajorCountry* power = Defender.ControllingMajorPower();
  return power != nullptr && PatrolOfferedTo(session, power->Value);
}

// The cheap tests on U come before the double loop. Both reach tests must pass for the same hex:
// if U reaches only hex A and its cooperating mission unit only hex B, U is no escort.
bool EscortsAMission(Session& session, const TUnit& U, const ReachTest& EscortReaches,
                     const ReachTest& MissionReaches) {
  const TAirMissionState& st = AirMissions(session);
  if (U.Side() != PhasingSide(session) || !PatrolKind(U)) return false;
  const TMajorCountry* power = U.ControllingMajorPower();
  if (power == nullptr || power->Action_Choice == TMPAction::aPass) return false;
  // Either membership is enough: U's own country or its controlling power.
  if (!st.MissionCountries.test(U.Country()) && !InMajorSet(st.MissionMPs, power->Value)) {
    return false;
  }
  for (std::int32_t h = 0; h < st.TargetHexes.Count(); ++h) {
    const TSmallPoint hex = st.TargetHexes.GetItem(h);
    if (!EscortReaches(U, hex)) continue;
    for (std::int32_t m = 0; m < st.MissionUnits.Count(); ++m) {
      const TUnit& M = *st.MissionUnits.GetItem(m);
      if (M.Cooperates(U) && MissionReaches(M, hex)) return true;
    }
  }
  return false;
}

// Rows are clamped to the map: a candidate in row 3 with range 5 is filed under rows 0 to 8.
// Indices are added in rising order, which keeps each row list in the candidates' order.
TRangeDiscs::TRangeDiscs(const TUnitStack& Candidates) : FRows(kMapRows) {
  for (std::int32_t i = 0; i < Candidates.Count(); ++i) {
    const TUnit& U = *Candidates.GetItem(i);
    const auto* plane = dynamic_cast<const TAirUnit*>(&U);
    // kMapColumns doubles as the mark for "no limit", which InDisc tests for. Air units that are
    // not on land get it as well.
    const std::int32_t range = plane != nullptr && U.OnLand() ? plane->ExtendedRange() : kMapColumns;
    // Every candidate gets a disc, so a disc's index is also its index in Candidates.
    FDiscs.push_back({U.Hex(), range});
    const std::int32_t first = std::max(0, U.Row() - range);
    const std::int32_t last = std::min(kMapRows - 1, U.Row() + range);
    for (std::int32_t row = first; row <= last; ++row) FRows[static_cast<std::size_t>(row)].push_back(i);
  }
}

// Row must lie between 0 and kMapRows - 1; it is not checked here.
const std::vector<std::int32_t>& TRangeDiscs::OnRow(std::int32_t Row) const {
  return FRows[static_cast<std::size_t>(Row)];
}

// The edge belongs to the disc: with range 5, a distance of 5 passes and 6 fails.
bool TRangeDiscs::InDisc(std::int32_t I, TSmallPoint Hex) const {
  const TDisc& disc = FDiscs[static_cast<std::size_t>(I)];
  return disc.Range >= kMapColumns || HexDistanceAtLeast(disc.Centre, Hex) <= disc.Range;
}

// The tests run from cheap to dear: empty row, sea, HexTest, disc, then Reaches. The discs hold
// indices, so AnyReaches must get the same Candidates they were built from.
std::vector<TSmallPoint> HexesInRangeDiscs(Session& session, const TUnitStack& Candidates,
                                           const std::function<bool(TSmallPoint)>& HexTest,
                                           const ReachTest& Reaches) {
  std::vector<TSmallPoint> found;
  const TRangeDiscs discs(Candidates);
  for (std::int16_t row = 0; row < kMapRows; ++row) {
    const std::vector<std::int32_t>& onRow = discs.OnRow(row);
    if (onRow.empty()) continue;
    for (std::int16_t column = 0; column < kMapColumns; ++column) {
      const TSmallPoint hex{column, row};
      if (session.map->GetTerrain(column, row) == TTerrainTypes::teSea || !HexTest(hex)) continue;
      if (discs.AnyReaches(Candidates, hex, Reaches)) found.push_back(hex);
    }
  }
  return found;
}

// A unit shown as Falcon of type Fighter becomes "Falcon" (Fighter); one whose display name equals
// its type name is not given it twice.
std::string CaptionName(const TUnit& U) {
  const std::string shown = U.DisplayName();
  const std::string type(UnitTypeNames(U.UnitType()));
  if (shown == type) return shown;
  return "\"" + shown + "\" (" + type + ")";
}

}  // namespace veltrana::mission_helpers
