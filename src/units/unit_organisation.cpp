// A unit becoming organised or disorganised.

#include <algorithm>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_units.h"
#include "units/air_unit.h"
#include "units/naval_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana {

namespace {

using enum TUnitType;

// The action a major power chose that suits the unit's kind.
bool ActionSuits(const TUnit& U, TMPAction Action) {
  // A combined action suits no unit here; its advantage comes later, in ReorgEffect, through the
  // power's limits.
  if (U.IsLandUnit()) return Action == TMPAction::aLand;
  if (U.IsAirUnit()) return Action == TMPAction::aAir;
  if (U.IsNavalUnit()) return Action == TMPAction::aNaval;
  return false;
}

bool IsArmourForReorg(TUnitType t) {
  return t == utArmorHQ || t == utMechanized || t == utArmor || t == utArmoredMarine ||
         t == utArmoredParatroop;
}

// Relies on the order of TPhase: a phase inserted between these two becomes an action phase as
// well.
bool InActionPhases(TPhase p) {
  return static_cast<int>(p) >= static_cast<int>(TPhase::pPortAttack) &&
         static_cast<int>(p) <= static_cast<int>(TPhase::pTRSSupply);
}

}  // namespace

// Without LocalOnly this only makes a record and leaves the unit as it is. The change itself, with
// the refresh of stack and view, is made by a call with LocalOnly set.
void TUnit::ChangeDisOrgStatus(bool BecomesDisorganized, bool LocalOnly) {
  if (Disrupted() == BecomesDisorganized) return;
  Session& session = GameSession();
  if (!LocalOnly) {
    TRL_OrSt record;
    record.UNum = static_cast<std::uint16_t>(ID);
    record.Disrupted = BecomesDisorganized;
    MakeGRLRecord(session, record, TGRLTransaction::Same, false);
    return;
  }
  const TKROVGame* game = session.Game();
  if (game != nullptr && game->Phase() == TPhase::pAirReorganization) {
    // Must come before SetDisrupted, which overwrites the old status. CanBeReorganizedBy later
    // asks for the saved one.
    SetDisruptedAtReorgStart(Disrupted());
  }
  SetDisrupted(BecomesDisorganized);
  // A unit off the map has no hex whose stack or picture needs refreshing.
  if (!OnMap) return;
  CheckSelectable();
  if (session.unitStacks && session.unitStacks->UnitStackTable) {
    session.unitStacks->UnitStackTable->GetItem(Column(), Row())->Changed();
  }
  session.Views().RedrawHex(Column(), Row());
}

bool TUnit::CanBeReorganizedBy(const TUnit& HQ) const {
  // HQ units are never reorganised this way, nor are units that were still organised when the
  // start status was saved.
  if (!Disrupted() || !DisruptedAtReorgStart() || IsHQType(UnitType())) return false;
  const TUnit* carrier = AboardTransport() ? GetTransLink(1) : nullptr;
  if (IsCarrierPlane() && carrier && IsCarrierType(carrier->UnitType())) return false;
  return Cooperates(HQ);
}

// Starts at 2, or 4 when the power's chosen action suits the unit, and can be doubled twice. A
// land unit under a land action, helped in an action phase of its own side by the offensive HQ of
// its own country, gets 4 * 2 * 2 = 16.
std::int32_t TUnit::ReorgEffect(const TUnit* HQTRS) const {
  const TMajorCountry* own = ControllingMajorPower();
  std::int32_t effect = own && ActionSuits(*this, own->Action_Choice) ? 4 : 2;
  if (!UsedCooperatingReorgPts()) {
    // No HQ at all counts like one of the same country. An HQ of another country doubles only if
    // its home is a major power and both units have the same controlling country.
    bool doubled = HQTRS == nullptr || HQTRS->Country() == Country();
    if (!doubled) {
      const TGovernedArea* area = HQTRS->CountryObject();
      const TGovernedArea* home = area ? area->HomeCountryCommonwealth() : nullptr;
      doubled = home && home->AsMajorCountry() &&
                HQTRS->ControllingCountryCommonwealth() == ControllingCountryCommonwealth();
    }
    if (doubled) effect *= 2;
  }
  // Everything below reads the HQ, so a call without one must end here.
  if (!HQTRS) return effect;
  const Session& session = GameSession();
  const TKROVGame* game = session.Game();
  if (!game || !InActionPhases(game->Phase()) || Side() != game->FPhasingSide) return effect;
  const CountryState& cs = Countries();
  // An HQ of Communist China goes by the action and limits of China.
  const TMajorCountry* power = cs.Is(HQTRS->CountryObject(), TNamedCountry::ncCommunistChina)
                                   ? cs.Major(TMajorCountries::mcChina)
                                   : HQTRS->ControllingMajorPower();
  if (!power) return effect;
  const TLimits limits = power->CurrLimits();
  const bool combined = power->Action_Choice == TMPAction::aCombined && limits.LandMoves == 255 &&
                        limits.AirMissions == 255;
  const bool offensive = power->FOffensiveHQ == HQTRS->ID &&
                         ((IsAirUnit() && power->Action_Choice == TMPAction::aAir) ||
                          (IsLandUnit() && power->Action_Choice == TMPAction::aLand));
  return combined || offensive ? effect * 2 : effect;
}

// Divides the points the unit still needs by the effect of one HQ point, so the cost can be a
// fraction. A land unit needing 8 with 2 received and an effect of 4 costs 6 / 4 = 1.5.
double TUnit::ReorgCost(const TUnit* HQ) const {
  const std::int32_t effect = ReorgEffect(HQ);
  const std::int32_t received = Working8Bits() & 0x3F;
  const bool variable = OptionOn(TOptionalRule::VariableReorganizationCosts);
  std::int32_t need = 16;
  bool minimum = false;
  if (IsLandUnit()) {
    need = 8;
    if (variable && IsArmourForReorg(UnitType()) && !UsedArmorHQPts()) {
      if (HQ != nullptr && HQ->UnitType() == utArmorHQ) {
        // With an armour HQ the need stays at 8, but the cost may not drop below 1: at an effect
        // of 16 the 0.5 is raised to 1. Any other HQ faces a need of 16.
        minimum = true;
      } else {
        need = 16;
      }
    }
  } else if (IsAirUnit()) {
    const auto* plane = dynamic_cast<const TAirUnit*>(this);
    const TUnitType t = UnitType();
    // Without the variable costs the aircraft's size decides; with them it is Time() above 2, and
    // only for these three types.
    const bool heavy =
        (plane && plane->Large() && !variable) ||
        (variable && (t == utNavalAir || t == utLandAir || t == utAirTransport) && Time() > 2);
    need = heavy ? 16 : 8;
  } else if (IsNavalUnit()) {
    const auto* ship = dynamic_cast<const TNavalUnit*>(this);
    // A convoy unit needs 4 for each of its convoy points, so one with 3 needs 12.
    need = UnitType() == utConvoy && ship ? 4 * ship->Convoy() : 8;
  }
  const std::int32_t left = std::max(need - received, 0);
  double cost = effect > 0 ? static_cast<double>(left) / effect : 0;
  if (minimum) cost = std::max(cost, 1.0);
  return std::max(cost, 0.0);
}

// Ends the doubling of units that are out of the offensive HQ's range. Called on the active
// offensive HQ it goes through all units on the map, otherwise it looks at this unit alone.
void TUnit::FixDoubled() {
  Session& session = GameSession();
  const auto fix = [&session](TUnit& U) {
    if (!U.Doubled() || U.InLandOffensiveHQRangeHex(U.Hex())) return;
    // Cleared before the point is handed back, so a repeated call cannot return it twice.
    U.SetDoubled(false);
    const TMajorCountry* major = U.ControllingMajorPower();
    TUnitTable* units = session.gameUnits.get();
    // FOffensiveHQ may name no unit in the table; the doubling then still ends, but no point is
    // returned.
    if (major && units && major->FOffensiveHQ < units->Count()) {
      if (TUnit* hq = units->GetItem(major->FOffensiveHQ)) {
        hq->SetOffensivePts(static_cast<std::uint8_t>(hq->OffensivePts() + 1));
      }
    }
    if (U.OnMap) session.Views().RedrawHex(U.Column(), U.Row());
  };
  if (!OffensiveHQActive()) {
    fix(*this);
    return;
  }
  TUnitTable* units = session.gameUnits.get();
  for (std::int32_t i = 0; units && i < units->Count(); ++i) {
    TUnit* unit = units->GetItem(i);
    if (unit && unit->OnMap) fix(*unit);
  }
}

}  // namespace veltrana
