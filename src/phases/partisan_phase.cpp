/*
 * Runs the partisan phase: the master computer rolls, its records tell every computer which powers
 * place units, and after the placement the partisans overrun enemies hex by hex. TerminateFlag
 * carries the phase from waiting through placing and overrunning to done; record PaDo opens the
 * placing, and Terminate makes the moves after it. The MinorsToSetup sets of the major powers link
 * the steps: the rolls fill them on the master, PaSt records carry them to the other computers,
 * and the deciders are worked out from them. Overruns can leave units to rebase, and the phase
 * then gives way to a digression before it goes on.
 */
#include "phases/partisan_phase.h"

#include <algorithm>
#include <string>
#include <vector>

#include "airmissions/air_phase_cleanup.h"
#include "countries/country_state.h"
#include "countries/country_unit_select.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "countries/partisans.h"
#include "countries/sub_country.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/dice.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "game/state_digest.h"
#include "game/digressions.h"
#include "phases/phase_steps.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_end_of_turn.h"
#include "recordlog/records_units.h"
#include "setup/partisan_setup.h"
#include "game/setup_tray.h"
#include "tables/numbers.h"
#include "units/map_stack.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;

TPhasePartisans* PartisanPhase(Session& session) {
  TKROVGame* game = session.Game();
  return game == nullptr ? nullptr
                         : static_cast<TPhasePartisans*>(game->PhaseObject(TPhase::pPartisan));
}

// A power is in the set exactly when its MinorsToSetup holds a country, so master and other
// computers reach the same answer once the PaSt records have been applied.
TMajorCountrySet PowersPlacingPartisans(const Session& session) {
  TMajorCountrySet set = 0;
  for (int mc = 0; session.countries && mc < kMajorCountryCount; ++mc) {
    const TMajorCountry* power = session.countries->Major(static_cast<MC>(mc));
    if (power != nullptr && power->MinorsToSetup.any()) set |= MajorSetOf(static_cast<MC>(mc));
  }
  return set;
}

// Lowest means first in the order of the enumeration; an empty set gives null. The countries must
// exist when the set is not empty.
TMajorCountry* LowestPowerIn(const Session& session, TMajorCountrySet Set) {
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    if (InMajorSet(Set, static_cast<MC>(mc))) return session.countries->Major(static_cast<MC>(mc));
  }
  return nullptr;
}

// Null and areas that are not minor countries answer false, so callers can pass a parent or
// controller unchecked.
bool NeutralThisYear(const TGovernedArea* Area) {
  const TMinorCountry* minor = Area != nullptr ? Area->AsMinorCountry() : nullptr;
  return minor != nullptr && minor->NeutralThisYear();
}

// The end of the placement: the forts where partisans were placed go, and
// the set-up groups are over.
void EndPartisanPlacement(Session& session) {
  for (int mc = 0; session.countries && mc < kMajorCountryCount; ++mc) {
    if (TMajorCountry* power = session.countries->Major(static_cast<MC>(mc))) {
      power->MinorsToSetup.reset();
    }
  }
  // A nonzero set-up group marks a partisan placed just now. The forts must go before the groups
  // are cleared, or the new partisans could no longer be told from older ones.
  if (session.map && session.gameUnits) {
    for (std::int32_t i = 0; i < session.gameUnits->Count(); ++i) {
      const TUnit* unit = session.gameUnits->GetItem(i);
      if (unit == nullptr || !unit->OnMap || unit->UnitType() != TUnitType::utPartisan ||
          unit->SetupGroupIndex() == 0) {
        continue;
      }
      session.map->DestroyForts(unit->Hex().x, unit->Hex().y);
    }
    session.gameUnits->ClearSetupGroupIndices();
  }
}

}  // namespace

void RollForPartisans(Session& session, TSubCountry& C) {
  const CountryState& cs = *session.countries;
  // In this scenario partisans are rolled for in Yugoslavia and Bulgaria alone.
  if (session.setup.scenario == TScenarioType::scBarbarossa &&
      !cs.Is(&C, TNamedCountry::ncYugoslavia) && !cs.Is(&C, TNamedCountry::ncBulgaria)) {
    return;
  }
  const TPartisanState& state = session.partisans;
  if (!C.LegalCountry() || state.PartisanMaxCount[C.ID] == 0 || C.PartisanChance == 0 ||
      C.Partisans == 0 || !state.PartisanEligible.test(C.ID)) {
    return;
  }
  const TGovernedArea* h = C.HomeCountryCommonwealth();
  if (h == nullptr) return;
  int n = C.Partisans;
  const bool firstYear = NeutralThisYear(h) || NeutralThisYear(C.ControlStart()) ||
                         (C.Parent() != &C && NeutralThisYear(C.Parent()));
  // Countries with red partisans keep their full number even in the first year, except these
  // three.
  const bool fullNumber = C.RedPartisans() && !cs.Is(&C, TNamedCountry::ncIraq) &&
                          !cs.Is(&C, TNamedCountry::ncPersia) &&
                          !cs.Is(&C, TNamedCountry::ncSaudiArabia);
  if (firstYear && !fullNumber) n = (C.Partisans + 1) / 2;
  // Partisans already there add to the number and the garrison takes away from it. With Partisans
  // 5 in a first year, n is (5 + 1) / 2 = 3; one partisan present and a garrison of 2 make it 3 +
  // 1 - 2 = 2.
  n = n + C.PartisanCount - RoundHalfUp(C.Garrison);
  const TMinorCountry* home = h->AsMinorCountry();
  const bool homeNeutral = home != nullptr ? home->Neutral() : false;
  const bool homeConquered = home != nullptr && home->CompletelyConquered;
  // A garrison that cancels the number stops the attempt before any die is rolled. So does a
  // neutral home country, unless it is completely conquered or C has red partisans.
  if (n <= 0 || !(!homeNeutral || homeConquered || C.RedPartisans())) return;
  const std::int32_t first = RollD100(session, "Partisans Active (" + C.Name() + ")");
  // A roll equal to the chance succeeds: with a chance of 30, a roll of 30 goes on and 31 ends it.
  if (C.PartisanChance < first) return;
  const std::int32_t second = RollD10(session, "Partisans > Garrison (" + h->Name() + ")");
  int units = PartisanUnitsForRoll(n, second);
  if (units == 0) return;
  TSubCountry* p = &C;
  // China's partisans are created and placed as Communist China's when that country exists, while
  // the chance, garrison and growth limit stay those of C.
  if (&C == cs.Major(MC::mcChina)) {
    if (TGovernedArea* red = cs.Named(TNamedCountry::ncCommunistChina)) p = red->AsSubCountry();
  }
  std::uint8_t combat = 0;
  std::uint8_t move = 0;
  PickPartisanValues(session, combat, move);
  // CreatePartisans can lower the number but not raise it. The strength picked above is not used,
  // as each unit gets its own values in the loop below.
  units = std::min(units, CreatePartisans(session, units, p->ID, move));
  if (units == 0) return;
  const int limit = PartisanGrowthLimit(C);
  // At or over the limit a further roll of 6 or more lets a single unit through. Below it, a group
  // that would pass the limit shrinks to one: with limit 3, two present and two rolled, 3 < 4
  // leaves one unit.
  if (C.PartisanCount >= limit) {
    if (RollD10(session, "Partisans limit to growth (" + C.Name() + ")") < 6) return;
    units = 1;
  } else if (limit < C.PartisanCount + units) {
    units = 1;
  }
  TMajorCountry* controller = C.ControllingPartisanCountry();
  if (controller == nullptr) return;
  // Initialize reads this mark after the rolls to find the deciders and to write the PaSt records.
  // It names p, the country that the units belong to, and not C.
  controller->MinorsToSetup.set(p->ID);
  for (int i = 0; i < units; ++i) {
    PickPartisanValues(session, combat, move);
    TRL_UCrP record;
    record.CNum = p->ID;
    record.Strength = combat;
    record.Movement = move;
    // The flag is up only while the record is made, so units created from records made elsewhere
    // do not meet it set.
    session.partisans.CreatedHere = true;
    // The first unit opens a transaction and the others join it, so one country's partisans stay
    // together.
    MakeGRLUnit(session, record, i == 0 ? TGRLTransaction::New : TGRLTransaction::Same, false);
    session.partisans.CreatedHere = false;
  }
}

void TPhasePartisans::Initialize() {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  PartisanPhaseTerminated = false;
  TerminateFlag = kWaiting;
  // kDone is set first because Terminate goes on to the next phase only from that step.
  if (game.LastTurn() || !OptionOn(session, TOptionalRule::Partisans)) {
    TerminateFlag = kDone;
    Terminate(true);
    return;
  }
  // Partisans still waiting in the set-up place are removed before new ones are rolled.
  if (session.gameUnits) {
    for (std::int32_t i = 0; i < session.gameUnits->Count(); ++i) {
      TUnit* unit = session.gameUnits->GetItem(i);
      if (unit != nullptr && unit->UnitType() == TUnitType::utPartisan &&
          unit->UnitPlace() == TUnitPlacement::upSetup) {
        unit->MoveToRemovedPool();
      }
    }
  }
  CheckPartisans(session);
  session.partisans.PartisansChecked = true;
  // The sets are emptied on every computer before the master rolls, since RollForPartisans only
  // adds to them and an old entry would make a power decide again.
  for (int mc = 0; session.countries && mc < kMajorCountryCount; ++mc) {
    if (TMajorCountry* power = session.countries->Major(static_cast<MC>(mc))) {
      power->MinorsToSetup.reset();
    }
  }
  // The other computers stop here with kWaiting and roll nothing; the PaSt and PaDo records bring
  // them the result.
  if (!IsMasterComputer(session)) {
    SetIdleCheckOn(session);
    return;
  }
  const TCountryTable& all = session.countries->AllCountries;
  for (std::int32_t i = 0; i < all.Count(); ++i) {
    TGovernedArea* area = all.GetItem(i);
    if (TSubCountry* c = area != nullptr ? area->AsSubCountry() : nullptr) RollForPartisans(session, *c);
  }
  const TMajorCountrySet need = PowersPlacingPartisans(session);
  game.NeedToDecideMajorPowers = need;
  if (need == 0) {
    TerminateFlag = kDone;
    Terminate(true);
    return;
  }
  // One PaSt goes out for each power with something to place. As need is not empty, at least one
  // is written, and it opens the transaction that the rest and PaDo join.
  bool first = true;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    TMajorCountry* power = session.countries->Major(static_cast<MC>(mc));
    if (power == nullptr || !power->MinorsToSetup.any()) continue;
    TRL_PaSt record;
    record.MajPow = static_cast<std::uint8_t>(mc);
    for (std::size_t id = 0; id < record.MinorsToSetup.size(); ++id) {
      record.MinorsToSetup[id] = power->MinorsToSetup.test(id);
    }
    MakeGRLRecord(session, record, first ? TGRLTransaction::New : TGRLTransaction::Same, false);
    first = false;
  }
  // PaDo comes last because its effect works out the deciders from the sets that the PaSt records
  // fill.
  MakeGRLRecord(session, TRL_PaDo{}, TGRLTransaction::Same, false);
}

void DefineCountriesWithPartisans(Session& session, const TRL_PaSt& record) {
  TMajorCountry* power = record.MajPow < kMajorCountryCount && session.countries
                             ? session.countries->Major(static_cast<MC>(record.MajPow))
                             : nullptr;
  if (power == nullptr) {
    session.Trace().Line("[UseGRL]: PaSt names no major power");
    return;
  }
  // The set is built whole and replaces the old one, so applying it on the master, where the rolls
  // have filled it already, does no harm.
  TCountrySet set;
  for (std::size_t id = 0; id < record.MinorsToSetup.size(); ++id) {
    if (record.MinorsToSetup[id]) set.set(id);
  }
  power->MinorsToSetup = set;
}

void FinishedDefiningCountriesWithPartisans(Session& session, const TRL_PaDo& /*record*/) {
  TKROVGame* game = session.Game();
  TPhasePartisans* phase = PartisanPhase(session);
  if (game == nullptr || phase == nullptr || game->Phase() != TPhase::pPartisan) {
    session.Trace().Line("[UseGRL]: PaDo outside the partisan phase");
    return;
  }
  // The deciders are computed again here from the stored sets, as the other computers have not had
  // them from Initialize.
  const TMajorCountrySet need = PowersPlacingPartisans(session);
  game->NeedToDecideMajorPowers = need;
  phase->TerminateFlag = TPhasePartisans::kPlacing;
  if (need == 0) return;
  game->ForceDeciderMP = true;
  SetDeciderGroup(session, need, LowestPowerIn(session, need));
  session.Shell().ShowPhase(true);
  if (game->LocalDeciding) ShowSetupTray(session);
}

void TPhasePartisans::Process() {
  Session& session = CurrentSession();
  // Nothing happens while waiting or placing. Afterwards each turn of the loop lets Terminate take
  // one step, until the phase changes, a digression begins or units must rebase.
  while (TerminateFlag > kPlacing) {
    const std::int32_t before = TerminateFlag;
    Terminate(false);
    const TKROVGame* game = session.Game();
    // The next phase, or the rebasing of overrun units, takes over.
    if (game == nullptr || game->Phase() != TPhase::pPartisan || !game->NotDigressing) return;
    if (session.unitStacks && session.unitStacks->RebaseStack.Count() > 0) return;
    // Where the phase does not change at once, as on a computer that is not the master, the flag
    // stays at kDone, and without this exit the loop would not end.
    if (before == kDone) return;
  }
}

void TPhasePartisans::TerminateMajorPower(TMajorCountries MajPow) {
  Session& session = CurrentSession();
  // The callback receives the power that decides next, makes it the local one and opens the set-up
  // tray for it, as the first decider had it.
  HandDecisionOn(session, *this, MajPow, [&session](TMajorCountry& Next) {
    session.Game()->ForceDeciderMP = true;
    ChangeLocalMajorPower(session, &Next);
    ShowSetupTray(session);
  });
}

bool PartisanOverrunStep(Session& session) {
  if (!session.map || !session.countries) return false;
  for (std::int32_t column = 0; column < kMapColumns; ++column) {
    for (std::int32_t row = 0; row < kMapRows; ++row) {
      TMapStack* stack = const_cast<TMapStack*>(TMap::MapStack(column, row));
      if (stack == nullptr || stack->Count() == 0) continue;
      const TUnit* partisan = nullptr;
      for (std::int32_t i = 0; i < stack->Count() && partisan == nullptr; ++i) {
        const TUnit* unit = stack->GetItem(i);
        // A partisan counts only when an enemy stands in the same stack; a hex with partisans
        // alone is passed over.
        if (unit->UnitType() == TUnitType::utPartisan && stack->EnemyUnit(*unit)) partisan = unit;
      }
      if (partisan == nullptr) continue;
      const TGovernedArea* area = partisan->CountryObject();
      TSubCountry* country = area != nullptr ? const_cast<TGovernedArea*>(area)->AsSubCountry() : nullptr;
      const TMajorCountry* power = country != nullptr ? country->ControllingPartisanCountry() : nullptr;
      if (power == nullptr) continue;
      // Convoys are split before the units are gathered, so the list below is taken from the stack
      // as it then stands.
      stack->SplitAllConvoys();
      std::vector<TUnit*> overrun;
      for (std::int32_t i = 0; i < stack->Count(); ++i) {
        TUnit* unit = stack->GetItem(i);
        if (unit->Side() != power->Side()) overrun.push_back(unit);
      }
      TCountrySet by;
      by.set(power->ID);
      // The units were copied to a list because an overrun can take them out of the stack being
      // read; they go from the last to the first.
      for (auto it = overrun.rbegin(); it != overrun.rend(); ++it) (*it)->Overrun(by, true);
      return true;
    }
  }
  return false;
}

// Each call does at most one overrun step. With two hexes to clear and nothing to rebase, the
// first call ends the placement and clears one, the second clears the other, and the third finds
// none, sets kDone and finishes the phase.
void TPhasePartisans::Terminate(bool DidNothing) {
  Session& session = CurrentSession();
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  if (!DidNothing || session.GRL().GameMode == 2) {
    if (TerminateFlag == kPlacing) {
      EndPartisanPlacement(session);
      TerminateFlag = kOverrunning;
      if (!PartisanOverrunStep(session)) TerminateFlag = kDone;
    } else if (TerminateFlag == kOverrunning) {
      if (!PartisanOverrunStep(session)) TerminateFlag = kDone;
    }
  }
  const bool rebasing = session.unitStacks && session.unitStacks->RebaseStack.Count() > 0;
  // Units waiting to rebase hold the end back even at kDone, so the next phase cannot start before
  // they are dealt with.
  if (!rebasing && TerminateFlag == kDone) {
    if (!DidNothing || session.GRL().GameMode == 2) ProcessDamagedNavalUnits(session);
    if (IsMasterComputer(session)) {
      if (game->Phase() != TPhase::pPartisan) return;
      game->LocalDeciding = false;
      EnableDone(session, false);
      // Terminate can run again before the pending phase begins; this flag lets the master ask for
      // it once only.
      if (PartisanPhaseTerminated) return;
      PartisanPhaseTerminated = true;
      game->SetPendingPhase(TPhase::pEntry);
      return;
    }
    SetIdleCheckOn(session);
    return;
  }
  if (!rebasing) {
    SetIdleCheckOn(session);
    return;
  }
  // Only the master starts the digression, and drPartisan names this phase as the place to come
  // back to.
  if (IsMasterComputer(session)) StartDigression(session, TDigression::digOverrun, TDigressionReturns::drPartisan);
}

// The flag passes through an unsigned 32-bit value, so widening it does not extend a sign, and is
// added with a size of 4.
void TPhasePartisans::Digest(TStateDigest& digest) const {
  // PartisanPhaseTerminated is the master's own: it alone makes the next
  // phase pending.
  digest.Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(TerminateFlag)), 4);
}

}  // namespace veltrana
