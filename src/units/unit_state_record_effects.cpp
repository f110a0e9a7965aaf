// The records that change one unit's state: a unit picked from a force
// pool (25), its sentry (269), its movement bookkeeping (85), the points it
// holds in its hex (86), its section box at sea (82) and its owner (84).
// Each effect reads only its record.

#include <algorithm>
#include <string>

#include "countries/country_state.h"
#include "countries/country_unit_picks.h"
#include "countries/major_country.h"
#include "world/resource_amounts.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_toggles.h"
#include "recordlog/records_units.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/special_unit.h"
#include "units/unit_record_effects.h"
#include "units/unit_reuse.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/game_res.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {

namespace state_ids {
inline constexpr std::string_view kTransferred = "units.transferred";
}  // namespace state_ids

namespace {

// Null when the session holds no countries, when the number names no area, and when that area is
// no sub-country, so one null test covers the three cases.
TSubCountry* RecordCountry(Session& session, std::uint8_t CNum) {
  if (!session.countries) return nullptr;
  TGovernedArea* area = session.countries->AllCountries.GetItem(CNum);
  return area ? area->AsSubCountry() : nullptr;
}

// A spare oil-points counter once the table is large, else a new one.
TUnit* PickOilPoints(Session& session, TCountryID Country, std::uint8_t Value) {
  if (TUnit* spare = SpareUnit(TUnitType::utOilPoints)) {
    ReUseTemporaryUnit(*spare, Country);
    spare->SetPoints(Value);
    return spare;
  }
  (void)session;
  return new TOilPoints(Country, Value);
}

}  // namespace

// Checks the type, then the country, and only then picks, so a bad record leaves the pools as they
// were. The picked unit goes back to the caller, or null when there is none.
TUnit* ApplyUCre(Session& session, const TRL_UCre& record) {
  using enum TUnitType;
  // Tested before the cast, so that no number beyond utNone becomes a TUnitType. utNone itself
  // passes and, with a known country, ends in the default case as null without a trace line.
  if (record.UnitType > static_cast<std::uint8_t>(utNone)) {
    session.Trace().Line("[UseGRL]: UCre names no unit type " + std::to_string(record.UnitType));
    return nullptr;
  }
  const auto type = static_cast<TUnitType>(record.UnitType);
  TSubCountry* country = RecordCountry(session, record.CNum);
  if (!country) {
    session.Trace().Line("[UseGRL]: UCre names no country " + std::to_string(record.CNum));
    return nullptr;
  }
  // Rests on the order of TUnitType: the division types must stay together between utInfantry and
  // utArmor.
  if (type >= utInfantry && type <= utArmor) {
    if (!session.control.CreatingNewGame && session.Game() != nullptr) {
      session.Game()->Political.NeedsProductionCompute = true;
    }
    TLandUnit* division = PickDivision(*country, type, record.Value, record.Value2);
    if (division) division->SetElite(false);
    return division;
  }
  switch (type) {
    case utConvoy: {
      TNavalUnit* convoy = PickConvoy(*country, record.Value);
      if (convoy) {
        // The pool is that of CNum, but the convoy then belongs to CNum2.
        convoy->SetCountry(record.CNum2);
        convoy->SetOverrideTime(false);
      }
      return convoy;
    }
    case utPilot:
    case utFactory:
    case utOffensive:
      return PickSpecial(*country, type);
    case utFort:
      return PickFort(*country, type);
    case utOilPoints:
      return PickOilPoints(session, record.CNum, record.Value);
    case utBuildPoints:
      return PickBuildPoints(*country, record.Value);
    default:
      return nullptr;
  }
}

// An unchanged value returns at once, with nothing redrawn. Otherwise the flag is set first and
// CheckSelectable run after it, because the scan of the stack below reads Selectable.
void ApplySnty(Session& session, const TRL_Snty& record) {
  TUnit* unit = RecordedUnit(session, record.UNum, "Snty");
  if (!unit || unit->Sentry() == record.Value) return;
  unit->SetSentry(record.Value);
  unit->CheckSelectable();
  if (!unit->OnMap) return;
  session.Views().RedrawHex(unit->Column(), unit->Row());
  TUnitStacks& stacks = UnitStacks(session);
  TMapStack* stack =
      stacks.UnitStackTable ? stacks.UnitStackTable->GetItem(unit->Column(), unit->Row()) : nullptr;
  if (!stack) return;
  stack->Changed();
  bool selectable = false;
  for (std::int32_t i = 0; i < stack->Count() && !selectable; ++i) {
    selectable = stack->GetItem(i)->Selectable();
  }
  // While a unit in this hex can still be selected, the selectable units are put in order again;
  // when none there can be, AutoCycle is called instead.
  if (selectable) {
    session.Views().SortSelectable();
  } else {
    session.Views().AutoCycle();
  }
}

void ApplyOver(Session& session, const TRL_Over& record) {
  if (TUnit* unit = RecordedUnit(session, record.UNum, "Over")) unit->SetOverrunning(record.Value);
}

void ApplyChMo(Session& session, const TRL_ChMo& record) {
  TUnit* unit = RecordedUnit(session, record.UNum, "ChMo");
  if (!unit) return;
  unit->SetMovedInImpulse(record.MovedInImpulse);
  unit->SetMovedInTurn(record.MovedInTurn);
  unit->SetMPUsed(record.MPUsed);
  unit->SetRangeUsed(record.RangeUsed);
}

// Works on the totals kept for a hex: counts what the owner holds there of the unit's kind of
// resource, adds or takes the record's points, and writes the new total back. A record of 0 points
// changes nothing, not even the saving flags.
void ApplyChPt(Session& session, const TRL_ChPt& record) {
  if (record.Points == 0) return;
  TUnit* unit = RecordedUnit(session, record.UNum, "ChPt");
  if (!unit || !session.map) return;
  // The hex comes from the record, not from the unit, and has to be legal before it is used for
  // counting or redrawing.
  if (record.Loc.UnitPlace != TUnitPlacement::upOnMap ||
      !TMap::LegalHex(record.Loc.Column, record.Loc.Row)) {
    session.Trace().Line("[UseGRL]: ChPt names no hex");
    return;
  }
  TMajorCountry* owner = unit->ControllingMajorPower();
  const std::int32_t column = record.Loc.Column;
  const std::int32_t row = record.Loc.Row;
  // Oil serves here as the direction: true adds the points, false takes them away, whatever the
  // resource is.
  const bool adding = record.Oil;
  TGameResList& resources = const_cast<TGameResList&>(*session.map->ResourceList());
  TSiteClass kind = TSiteClass::SynthOilResource;
  if (unit->UnitType() == TUnitType::utBuildPoints) {
    kind = TSiteClass::BuildPointResource;
  } else if (unit->UnitType() == TUnitType::utOilPoints) {
    kind = TSiteClass::OilPointResource;
  }
  const std::int32_t held = CountResources(session, kind, column, row, owner);
  std::int32_t amount = 0;
  // Set before the early return below, so the flag takes effect even when nothing is held to take
  // away.
  if (kind == TSiteClass::BuildPointResource) resources.SavingBuildPoints = record.Flag;
  if (kind == TSiteClass::OilPointResource) resources.SavingOilPoints = record.Flag;
  if (adding) {
    if (kind == TSiteClass::BuildPointResource && !record.Flag) {
      unit->SetPoints(static_cast<std::uint8_t>(std::min(unit->Points() + record.Points, 255)));
    }
    amount = held + record.Points;
  } else {
    if (held == 0) return;
    // Stops at zero: taking 5 from 3 leaves 0, taking 2 from 3 leaves 1.
    amount = record.Points >= held ? 0 : held - record.Points;
  }
  // The total is capped before it is narrowed to a byte; 250 held and 20 more would otherwise wrap
  // to 14.
  ChangeResourceAmt(session, kind, column, row, static_cast<std::uint8_t>(std::min(amount, 255)),
                    owner, static_cast<std::uint16_t>(unit->ID));
  session.Views().RedrawHex(column, row);
  session.Views().UnitChanged();
}

// The section comes from the record, but the sea area and the side are the unit's own, so it
// changes box within the area it is in.
void ApplySect(Session& session, const TRL_Sect& record) {
  TUnit* unit = RecordedUnit(session, record.UNum, "Sect");
  if (!unit || !session.seaAreas) return;
  const TUnitLocationFull target =
      session.seaAreas->SeaAreaLocation(unit->SeaArea(), record.Section, unit->Side());
  if (!target.OnMap) {
    session.Trace().Line("[UseGRL]: Sect names no section box " + std::to_string(record.Section));
    return;
  }
  const std::int32_t oldColumn = unit->Column();
  const std::int32_t oldRow = unit->Row();
  unit->MoveAUnitTo(target);
  // What it carries goes with it, the last link first.
  for (int link = 2; link >= 1; --link) {
    // A link can also lead from a carried unit to its transport. The test on TransportedByWhom
    // lets through what this unit carries, so a unit that is itself aboard does not pull its
    // transport along.
    if (TUnit* carried = unit->GetTransLink(link);
        carried && carried->TransportedByWhom() == unit) {
      carried->MoveAUnitTo(target);
    }
  }
  session.Views().UnitsMoved();
  session.Views().RedrawHex(oldColumn, oldRow);
  session.Views().RedrawHex(target.Column, target.Row);
}

void ApplyChCo(Session& session, const TRL_ChCo& record) {
  TUnit* unit = RecordedUnit(session, record.UNum, "ChCo");
  if (!unit) return;
  const TGovernedArea* before = unit->CountryObject();
  const std::string oldName = before ? before->GetName() : std::string();
  if (dynamic_cast<const TSavedPoints*>(unit) || record.SourceCountry) {
    unit->SetSourceCountry(record.CNum);
  } else {
    unit->SetCountry(record.CNum);
  }
  // The change is made by now; Flag decides just whether the player is told.
  if (!record.Flag) return;
  const TGovernedArea* after = unit->CountryObject();
  const std::string newName = after ? after->GetName() : std::string();
  if (newName == oldName) return;
  std::string shown = unit->DisplayName();
  if (const auto* ship = dynamic_cast<const TNavalUnit*>(unit); ship && !ship->GetName().empty()) {
    shown = ship->GetName();
  }
  std::string to = newName;
  const TMajorCountry* major = unit->ControllingMajorPower();
  // The major power is added when it is not itself the new country, so a minor country's name is
  // followed by its controlling power in brackets.
  if (major && major != after) to += " (" + major->GetName() + ")";
  session.Messages().Show(platform::MessageKind::Information, state_ids::kTransferred,
                          shown + " was transferred from " + oldName + " to " + to + ".");
}

// Kind 556: the unit takes its new name.
void ApplyURen(Session& session, const TRL_URen& record) {
  // The unit number is in CUnitID here, not in UNum as in the records above that name a unit.
  TUnit* unit = RecordedUnit(session, record.CUnitID, "URen");
  if (!unit) return;
  unit->SetName(record.NewName);
  if (unit->OnMap) session.Views().RedrawHex(unit->Column(), unit->Row());
}

void AttachRecordEffects_unit_state(TGRLKindTable& table) {
  table.Attach<&ApplyUCre>();
  table.Attach<&ApplySnty>();
  table.Attach<&ApplyOver>();
  table.Attach<&ApplyChMo>();
  table.Attach<&ApplyChPt>();
  table.Attach<&ApplySect>();
  table.Attach<&ApplyChCo>();
  table.Attach<&ApplyURen>();
}

}  // namespace veltrana
