/*
 * Counts and changes the synthetic oil, saved oil points and saved build points of a hex. Oil
 * kinds are counted as entries of the map's resource list, build points as the points on counters
 * in the hex's stack. ChangeResourceAmt compares the present count with the wanted amount, then
 * adds resources or calls DeleteResource once for each surplus point. DeleteResource keeps the
 * list, the power's oil total and the counter in step.
 */
#include "world/resource_amounts.h"

#include <algorithm>

#include "countries/major_country.h"
#include "game/session.h"
#include "units/recording_procedures.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/game_res.h"
#include "world/map.h"

namespace veltrana {

namespace {

TGameResList* Resources(Session& session) {
  return session.map ? const_cast<TGameResList*>(session.map->ResourceList()) : nullptr;
}

TUnit* CounterOf(Session& session, std::uint16_t UnitID) {
  TUnitTable* units = session.gameUnits.get();
  return units && UnitID < units->Count() ? units->GetItem(UnitID) : nullptr;
}

// A counter left without points leaves the game.
void LosePoint(Session& session, TUnit& U) {
  // A counter already at zero is not lowered, since the byte would wrap to 255. The deletion is
  // recorded first; the move to the removed pool follows only if the counter is not there yet.
  if (U.Points() > 0) U.SetPoints(static_cast<std::uint8_t>(U.Points() - 1));
  if (U.Points() != 0) return;
  RecordUnitDeleted(session, U);
  if (U.UnitPlace() != TUnitPlacement::upRemoved) U.MoveToRemovedPool();
}

}  // namespace

std::uint8_t CountResources(Session& session, TSiteClass RType, std::int32_t RColumn,
                            std::int32_t RRow, const TMajorCountry* ROwner) {
  if (RType == TSiteClass::BuildPointResource) {
    const TUnitStacks* stacks = session.unitStacks.get();
    if (!stacks || !stacks->UnitStackTable || !TMap::LegalHex(RColumn, RRow)) return 0;
    const TMapStack* stack = stacks->UnitStackTable->GetItem(RColumn, RRow);
    std::uint32_t points = 0;
    for (std::int32_t i = 0; i < stack->Count(); ++i) {
      const TUnit* unit = stack->GetItem(i);
      if (unit->UnitType() == TUnitType::utBuildPoints && unit->ControllingMajorPower() == ROwner) {
        points += unit->Points();
      }
    }
    // The sum is kept in 32 bits and capped: counters of 200 and 100 points give 255, where a
    // plain cast of 300 would give 44.
    return static_cast<std::uint8_t>(std::min<std::uint32_t>(points, 255));
  }
  if (RType != TSiteClass::SynthOilResource && RType != TSiteClass::OilPointResource) return 0;
  const TGameResList* list = Resources(session);
  std::uint8_t count = 0;
  for (std::int32_t i = 0; list && i < list->Count(); ++i) {
    if (list->GetDeleted(i)) continue;
    const TSite* site = list->GetItem(i);
    if (site->ClassKind() == RType && site->Location.x == RColumn && site->Location.y == RRow &&
        site->Owner() == ROwner) {
      ++count;
    }
  }
  return count;
}

void DeleteResource(Session& session, TSiteClass RType, std::int32_t RColumn, std::int32_t RRow,
                    const TMajorCountry* ROwner, std::uint16_t UnitID) {
  TGameResList* list = Resources(session);
  if (!list) return;
  for (std::int32_t i = 0; i < list->Count(); ++i) {
    if (list->GetDeleted(i)) continue;
    TSite* site = list->GetItem(i);
    if (site->ClassKind() != RType || site->Location.x != RColumn || site->Location.y != RRow)
      continue;
    const TGameRes* resource = site->AsResource();
    // An oil point is matched by the counter that carries it, not by ROwner. The owner is read
    // from the entry and its total lowered before the entry is deleted.
    if (RType == TSiteClass::OilPointResource && resource->UnitID == UnitID) {
      if (const TMajorCountry* owner = site->Owner()) {
        std::uint16_t& total = list->TotalSavedOil[static_cast<std::size_t>(owner->Value)];
        if (total > 0) --total;
      }
      list->Delete(i);
      // During set-up only the list entry and the total change; the counter keeps its points.
      if (!InSettingUpPhaseNow(session)) {
        if (TUnit* counter = CounterOf(session, UnitID)) LosePoint(session, *counter);
      }
      return;
    }
    if (RType == TSiteClass::BuildPointResource && site->Owner() == ROwner) {
      TUnit* counter = CounterOf(session, UnitID);
      if (!counter) return;
      // One entry stands for the whole build-point counter, so it stays until the last point goes:
      // with 3 points, two calls leave the entry in place and the third deletes it.
      LosePoint(session, *counter);
      if (counter->Points() == 0) list->Delete(i);
      return;
    }
  }
}

void ChangeResourceAmt(Session& session, TSiteClass RType, std::int32_t RColumn, std::int32_t RRow,
                       std::uint8_t NewAmt, TMajorCountry* ROwner, std::uint16_t UnitID) {
  TGameResList* list = Resources(session);
  if (!list) return;
  const std::uint8_t present = CountResources(session, RType, RColumn, RRow, ROwner);
  if (present < NewAmt) {
    // New indexes carry on from the present count: from 2 to 5 adds indexes 2, 3 and 4.
    for (std::int32_t index = present; index < NewAmt; ++index) {
      list->AddResource(RType, RColumn, RRow, ROwner, index, false, UnitID);
    }
    if (RType == TSiteClass::OilPointResource && UnitID != kNoUnitID &&
        !InSettingUpPhaseNow(session)) {
      if (TUnit* counter = CounterOf(session, UnitID)) counter->SetPoints(NewAmt);
    }
    return;
  }
  for (std::int32_t surplus = present - NewAmt; surplus > 0; --surplus) {
    DeleteResource(session, RType, RColumn, RRow, ROwner, UnitID);
  }
}

void RemoveSavedPointsResources(Session& session, const TUnit& U) {
  if (!U.OnMap) return;
  const TSiteClass kind = U.UnitType() == TUnitType::utOilPoints ? TSiteClass::OilPointResource
                                                                 : TSiteClass::BuildPointResource;
  TMajorCountry* owner = U.ControllingMajorPower();
  const std::uint8_t held = CountResources(session, kind, U.Column(), U.Row(), owner);
  // Worked out before the change, which may lower the counter's own points. Held 5 with a counter
  // of 2 leaves 3; held 1 with a counter of 2 leaves 0 instead of wrapping.
  const std::uint8_t left = held > U.Points() ? static_cast<std::uint8_t>(held - U.Points()) : 0;
  ChangeResourceAmt(session, kind, U.Column(), U.Row(), left, owner,
                    static_cast<std::uint16_t>(U.ID));
}

}  // namespace veltrana
