// Ground support: once the impulse's land combats are declared, both sides
// add support to them: the phasing side to its attacks, the other side to
// the hexes it defends, with tactical aircraft flown into the hex and
// artillery bombarding it. Both sides fly (AspFlyA, AspFlyD) and fire
// anti-aircraft (AspAntiAirD, AspAntiAirA). At the attack step the master
// sums each side's support in a hex, caps it by that side's own factors in
// the combat and records it (313), whose effect hands it to the combat.

#include <cmath>
#include <memory>

#include "airmissions/air_mission_phase.h"
#include "airmissions/bombing_members.h"
#include "airmissions/mission_helpers.h"
#include "combat/anti_air_combat.h"
#include "game/land_combat.h"
#include "countries/country_state.h"
#include "units/country_unit_list.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "countries/major_power_sets.h"
#include "countries/minor_country.h"
#include "game/air_mission_state.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/phase_control.h"
#include "game/session.h"
#include "game/unit_resets.h"
#include "units/unit_locations.h"
#include "phases/phase_steps.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_air_missions.h"
#include "tables/numbers.h"
#include "ui/undo_commands.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_filters_types.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "world/surprise_hexes.h"

namespace veltrana {

namespace ground_support {

using mission_helpers::ControllerSide;
using mission_helpers::EscortsAMission;
using mission_helpers::FlyableWeather;
using mission_helpers::ForEachGameUnit;
using mission_helpers::ForEachMapStack;
using mission_helpers::NonPhasingSide;
using mission_helpers::NoIntercept;
using mission_helpers::PatrolKind;
using mission_helpers::PatrolOfferedTo;
using mission_helpers::PhasingSide;
using mission_helpers::ReadyOnLand;
using mission_helpers::StackAt;
using enum TUnitType;
using enum TAirSubPhase;

// Separates guns from aircraft in the range tests: a unit that passes is measured by hex distance
// in Reaches, anything else goes to CanReachTarget. The land-unit check comes first, so the
// artillery test is put to land units alone.
bool Artillery(const TUnit& U) {
  return U.IsLandUnit() && ufilter::IsArtilleryType(U);
}

// The unit types against which a tank-busting aircraft counts double in Sums. A type missing from
// this list gives such an aircraft just its plain tactical factor.
bool ArmourType(TUnitType t) {
  return t == utArmorHQ || t == utMechanized || t == utArmor || t == utArmoredMarine ||
         t == utArmoredParatroop;
}

// A unit that may defend the hex: an air unit on the ground not aboard, a
// land unit (not supply) not aboard and not invading.
bool DefendingKind(const TUnit& U) {
  // Supporting aircraft are flown into the combat hex and stand in the same stack as the units on
  // the ground, so without the Flying test an attacker's or defender's plane overhead would pass
  // for a defender.
  if (U.IsAirUnit()) return !U.Flying() && !U.AboardTransport();
  return U.IsLandUnit() && U.UnitType() != utSupply && !U.AboardTransport() && !U.Invading();
}

// The pointer stays owned by the session and may be null, so callers test it before use.
TLandCombatHexList* Combats(Session& session) {
  return session.landCombats.get();
}

// Calls Visit for each combat in list order; a missing list visits nothing and empty entries are
// skipped. A return inside Visit ends the work on that one combat, not the walk, so a caller that
// wants to stop early must keep its own flag, as MayEscortSupport does.
template <class F>
void ForEachCombat(Session& session, F&& Visit) {
  TLandCombatHexList* list = Combats(session);
  for (std::int32_t i = 0; list != nullptr && i < list->Count(); ++i) {
    if (TLandCombatHex* combat = list->GetItem(i)) Visit(*combat);
  }
}

// Gives null both when there is no combat list and when no combat is found in the hex, so callers
// need a single test.
TLandCombatHex* CombatAt(Session& session, TSmallPoint Hex) {
  TLandCombatHexList* list = Combats(session);
  return list != nullptr ? list->FindCombat(Hex) : nullptr;
}

// Null when the unit has no country object, the country has no home country, or the home is not a
// sub-country. The defending side's support and interception steps leave out a unit for which this
// is null.
const TSubCountry* HomeOf(const TUnit& U) {
  const TGovernedArea* area = U.CountryObject();
  const TGovernedArea* home = area != nullptr ? area->HomeCountry() : nullptr;
  return home != nullptr ? home->AsSubCountry() : nullptr;
}

// The country's home country was surprised by U's country.
bool SurprisedByCountry(const TGovernedArea* Country, const TUnit& U) {
  // A null country, or one without a home country, counts as not surprised.
  const TMinorCountry* home = Country != nullptr ? Country->HomeCountry() : nullptr;
  return home != nullptr && home->SurprisedBy.test(U.Country());
}

// Some attacker of the combat belongs to a major power that did not
// surprise the unit's home country.
bool SomeAttackerNotSurprising(const TLandCombatHex& Combat, const TUnit& U) {
  // Attackers without a controlling major power are passed over, so a combat made up of such units
  // gives false. A unit without a home country cannot have been surprised, so the first attacker
  // that has a power then gives true.
  const TSubCountry* home = HomeOf(U);
  for (std::int32_t a = 0; a < Combat.CombatHexUnits.Count(); ++a) {
    const TUnit* A = Combat.CombatHexUnits.GetItem(a);
    const TMajorCountry* power = A != nullptr ? A->ControllingMajorPower() : nullptr;
    if (power == nullptr) continue;
    const TMinorCountry* minor = home != nullptr ? home->HomeCountry() : nullptr;
    if (minor == nullptr || !minor->SurprisedBy.test(power->ID)) return true;
  }
  return false;
}

// Runs the support sub-phases on lists kept in the session's air mission state. WhoMustActCAP
// gathers the phasing side's supporters in MissionUnits, WhoMustActFlyA adds their escorts, and
// WhoMustActFlyD rebuilds TargetHexes for the other side's supporters. Later steps read what
// earlier ones left there, so their order cannot be changed freely. AttackStep finally turns the
// aircraft and bombarding guns in a hex into support factors.
class TPhaseGroundSupport : public TAirMissionPhase {
 public:
  TPhaseGroundSupport() : TAirMissionPhase(TPhase::pGroundSupport) {}

  void Initialize() override {
    Session& session = CurrentSession();
    TAirMissionState& st = AirMissions(session);
    // WhoMustActFlyD joins units to DefendingEscortUnits without emptying it first, so escorts
    // from an earlier run of the phase would remain if the stack were not cleared here.
    st.DefendingMissionUnits.Clear();
    st.DefendingEscortUnits.Clear();
    if (session.map) session.map->NotionalSupplyFailedHexes.Clear();
    TAirMissionPhase::Initialize();
  }

  void Process() override {
    Session& session = CurrentSession();
    // The phasing side's anti-aircraft step is driven entirely by ProcessPhasingAntiAir; the early
    // return keeps the frame's processing from also handling it.
    if (Current() == AspAntiAirA) {
      ProcessPhasingAntiAir(session);
      return;
    }
    TAirMissionPhase::Process();
  }

 protected:
  bool NeedsAirMissionsLeft() const override { return false; }

  // Nothing to support, or nothing may fly for either side and nothing is
  // to be taken back.
  bool EndsAtStart(Session& session) override {
    // A missing and an empty combat list both end the phase before any movement test. After that
    // all three tests must come out negative: one move that can still be undone keeps the phase
    // open even when no unit on either side can move.
    const TLandCombatHexList* list = Combats(session);
    if (list == nullptr || list->Count() == 0) return true;
    return !AnyUnitCanMove(session, AspFlyD, true) && !AnyUnitCanMove(session, AspFlyA, true) &&
           !AnyCanUndo(session);
  }

  // The path taken when a sub-phase finds no decider. AspAntiAirA has no case here because
  // EnterMemberSubPhase sets AspAttack itself when nobody can fire.
  TAirSubPhase NextWhenNobodyActs(TAirSubPhase Entered) const override {
    switch (Entered) {
      case AspFlyA:
        return AspFlyD;
      case AspFlyD:
        return AspInterceptD;
      case AspInterceptA:
        return AspAirAir;
      case AspAntiAirD:
        return AspAntiAirA;
      default:
        return TAirMissionPhase::NextWhenNobodyActs(Entered);
    }
  }
  // The path taken once the deciders are done. It must agree with NextWhenNobodyActs on the cases
  // they share, or the order of steps would depend on whether somebody had a choice to make;
  // AspAntiAirA is added because its deciders end here too.
  TAirSubPhase NextAfterDone(TAirSubPhase Now) const override {
    switch (Now) {
      case AspFlyA:
        return AspFlyD;
      case AspFlyD:
        return AspInterceptD;
      case AspInterceptA:
        return AspAirAir;
      case AspAntiAirD:
        return AspAntiAirA;
      case AspAntiAirA:
        return AspAttack;
      default:
        return TAirMissionPhase::NextAfterDone(Now);
    }
  }

  void LeaveSubPhase(Session& session, TAirSubPhase Old) override {
    // Undo is dropped on leaving AspFlyD and not on leaving AspFlyA. From then on interception is
    // worked out from the aircraft in the hexes, and taking a flight back would make those lists
    // wrong.
    if (Old == AspFlyD) UndoClearAll(session);
    if (Old == AspFlyD || Old == AspAntiAirA) ClearSelectableUnits(session);
  }

  bool EnterMemberSubPhase(Session& session, TAirSubPhase Sub) override {
    // For any other sub-phase this returns false and changes nothing.
    if (Sub != AspAntiAirA) return false;
    TKROVGame& game = *session.Game();
    // The purge has to come before the question of who must act, because WhoMustActAntiAirA looks
    // at the hexes still in this list.
    PurgeAirAttackHexes(session);
    if (WhoMustAct(session)) {
      SetDeciderGroup(session, game.NeedToDecideMajorPowers);
      if (TUnitStackTable* grid = Grid(session)) grid->ComputeSelectable(false, true, TSides::sdNone);
      session.Shell().ShowPhase(true);
      EnableDone(session, game.LocalDeciding);
      // ProcessPhasingAntiAir does nothing until this flag is set, so it is raised last, after the
      // deciders and the selectable units are in place.
      AirMissions(session).AntiAirDeciding = true;
    } else {
      SetNext(session, AspAttack);
    }
    return true;
  }

  void CleanUpSteps(Session& session) override {
    UndoClearAll(session);
    ClearSelectableUnits(session);
    // Join sets the selectable flag on single units across several stacks. Sweeping the whole grid
    // drops the flag wherever it is still set, whichever stack the unit was in.
    if (TUnitStackTable* grid = Grid(session)) {
      grid->ProcessEachUnit([](TUnit& U) { U.SetSelectable(false); });
    }
  }

  // An empty result means this class has no answer of its own for the sub-phase. The handlers do
  // more than answer: they fill the mission stacks, mark units selectable and set the deciding
  // powers, so calling one out of turn changes the phase's state.
  std::optional<bool> MemberWhoMustAct(Session& session, TAirSubPhase Sub) override {
    switch (Sub) {
      case AspCAP:
        return WhoMustActCAP(session);
      case AspFlyA:
        return WhoMustActFlyA(session);
      case AspFlyD:
        return WhoMustActFlyD(session);
      case AspInterceptD:
        return WhoMustActInterceptD(session);
      case AspInterceptA:
        return WhoMustActInterceptA(session);
      case AspAirAir:
        return WhoMustActAirAir(session);
      case AspAntiAirA:
        return WhoMustActAntiAirA(session);
      default:
        return std::nullopt;
    }
  }

  // The frame's hooks, which ground support answers through its own steps.
  bool MissionCandidate(Session& session, const TUnit& U) override {
    // Always asks as the phasing side; the other side's supporters are gathered by WhoMustActFlyD,
    // which passes false for Phasing.
    return Candidate(session, U, true);
  }
  // Left empty because WhoMustActCAP and WhoMustActFlyD fill TargetHexes themselves, straight from
  // the list of combats.
  void CollectTargetHexes(Session& /*session*/, const TUnitStack& /*Candidates*/) override {}
  bool HasTargetIn(Session& /*session*/, const TUnit& /*U*/, TSmallPoint /*Hex*/) override {
    return false;
  }
  bool TargetUnit(Session& /*session*/, const TUnit& U) override { return DefendingKind(U); }
  // The empty power set and the two refusals after it keep patrols and escorts from being chosen
  // by these hooks. Patrols come from MayPatrolOver, escorts from MayEscortSupport and
  // MayEscortDefence.
  TMajorCountrySet PatrolPowers(Session& /*session*/, TSmallPoint /*Hex*/) override { return 0; }
  bool MayPatrol(Session& /*session*/, const TUnit& /*U*/) override { return false; }
  bool MayEscort(Session& /*session*/, const TUnit& /*U*/) override { return false; }
  // Tests side and kind only. Range, and whether there is an enemy aircraft to meet, are checked
  // in WhoMustActInterceptD.
  bool MayIntercept(Session& session, const TUnit& U) override {
    return U.Side() == NonPhasingSide(session) && PatrolKind(U) && !NoIntercept(U);
  }

  void AttackStep(Session& session) override;

 private:
  static TUnitStackTable* Grid(Session& session) {
    return session.unitStacks ? session.unitStacks->UnitStackTable.get() : nullptr;
  }

  // --- Reach ----------------------------------------------------------------------------
  // Artillery bombards a neighbouring hex (Admitting: its own hex too); an
  // air unit flies there, with the halved range when Halved.
  bool Reaches(Session& session, const TUnit& U, TSmallPoint Hex, bool Halved, bool Admitting) {
    // For a gun Halved has no effect, and for an aircraft Admitting has none. A gun at distance 0
    // reaches only when Admitting is set, at distance 1 it reaches either way, and at distance 2
    // it does not reach at all.
    if (Artillery(U)) {
      const std::uint16_t d = session.map->HexDistance(U.Hex(), Hex);
      return Admitting ? d <= 1 : d == 1;
    }
    return CanReachTarget(session, U, Hex, Halved);
  }
  // A fighter flying in the bomber role; WhoMustActCAP gives it the halved range when it looks for
  // targets, while a fighter in another role is measured at full range.
  static bool BomberFighter(const TUnit& U) {
    return U.UnitType() == utFighter && U.Role() == TAirRole::rBomber;
  }

  // --- Candidates -------------------------------------------------------------------------
  bool Candidate(Session& session, const TUnit& U, bool Phasing) {
    if (!U.OnMap) return false;
    // Carrier aircraft are settled here, before the tests for readiness on land and supply, which
    // they never meet. On the defending side they always qualify; on the phasing side a tactical
    // factor is demanded only when the CarrierPlanes option is on.
    if (U.CanFlyFromCarrier()) {
      return !Phasing || !OptionOn(session, TOptionalRule::CarrierPlanes) || U.CurrTactical() > 0;
    }
    // A gun must be allowed to move in its own side's flying sub-phase, AspFlyA for the phasing
    // side and AspFlyD for the other, since bombarding is done in the same step as flying.
    if (Artillery(U)) {
      return U.OnLand() && !U.Disrupted() && !U.OutOfSupply() &&
             U.CanMoveInPhase(Phasing ? AspFlyA : AspFlyD);
    }
    // A tactical factor of zero would add nothing in Sums, so such an aircraft is not offered.
    return ReadyOnLand(U) && !U.OutOfSupply() && U.CurrTactical() > 0;
  }

  // The candidates of the acting powers and countries' home countries.
  void CollectCandidates(Session& session, TMajorCountrySet Powers, const TCountrySet& Countries,
                         bool Phasing, TUnitStack& Into) {
    const CountryState& cs = *session.countries;
    // A country can be reached both through its major power and through Countries. Remembering the
    // IDs already collected keeps its units from being added to Into twice.
    TCountrySet done;
    const auto collect = [&](const TSubCountry& Country) {
      if (done.test(Country.ID)) return;
      done.set(Country.ID);
      const TCountryUnitList& list = Country.CUnits();
      for (std::int32_t i = 0; i < list.Count(); ++i) {
        TUnit* U = list.GetItem(i);
        if (U != nullptr && Candidate(session, *U, Phasing)) Into.Add(U);
      }
    };
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      const auto value = static_cast<TMajorCountries>(mc);
      if (!InMajorSet(Powers, value)) continue;
      // China's units are collected from its two minor countries, Nationalist and Communist; the
      // power's own unit list is not read. Either one may be absent.
      if (value == TMajorCountries::mcChina) {
        for (TNamedCountry nc : {TNamedCountry::ncNationalistChina, TNamedCountry::ncCommunistChina}) {
          if (const TMinorCountry* china = cs.NamedMinor(nc)) collect(*china);
        }
      } else if (const TMajorCountry* power = cs.Major(value)) {
        collect(*power);
        // The United Kingdom's own units are listed apart from the
        // Commonwealth's, whose home country it is.
        if (value == TMajorCountries::mcCommonwealth) {
          const TGovernedArea* uk = cs.Named(TNamedCountry::ncUnitedKingdom);
          if (const TSubCountry* part = uk != nullptr ? uk->AsSubCountry() : nullptr) collect(*part);
        }
      }
    }
    // The index into AllCountries doubles as the country's bit in Countries. Units are taken from
    // the home country's list, so several areas with one home lead to a single collection, thanks
    // to the done set.
    for (int i = 0; i < cs.AllCountries.Count(); ++i) {
      if (!Countries.test(static_cast<std::size_t>(i))) continue;
      const TGovernedArea* area = cs.AllCountries.GetItem(i);
      const TMinorCountry* home = area != nullptr ? area->HomeCountry() : nullptr;
      if (home != nullptr) collect(*home);
    }
  }

  // --- Friendly hexes ---------------------------------------------------------------------
  bool HexFriendlyToCountry(Session& session, const TSubCountry& Country, TSmallPoint Hex) {
    const TMapStack* S = StackAt(session, Hex);
    const TSides side = Country.Side();
    // When a unit of the country's side defends the hex, the units there decide and the controller
    // is not consulted. Control counts only in a hex without such a defender.
    const bool defended =
        S != nullptr && S->HasUnit([side](const TUnit& U) { return U.Side() == side && DefendingKind(U); });
    if (defended) {
      const TSides nonPhasing = NonPhasingSide(session);
      // Units that do not count, such as supply, flying aircraft and the phasing side's units,
      // answer true so that they cannot block the result. One counted unit that does not cooperate
      // with the country makes the hex unfriendly, and so does a partisan of another country even
      // if the two cooperate.
      return S->HasAllUnit([&](const TUnit& U) {
        if (U.Side() != nonPhasing) return true;
        const bool counted = (U.IsLandUnit() && U.UnitType() != utSupply) ||
                             (U.IsAirUnit() && !U.Flying() && !U.AboardTransport());
        if (!counted) return true;
        if (U.UnitType() == utPartisan && U.Country() != Country.ID) return false;
        return Country.CooperatesWith(U.Country());
      });
    }
    // An uncontrolled hex with no defender is friendly to nobody.
    const TGovernedArea* controller = session.map->GetHexControlHex(Hex);
    return controller != nullptr && Country.CooperatesWith(controller->ID);
  }

  // A target defender: a land unit or an air unit on the ground, of a
  // target country or of a major power's home country controlled by a
  // target power.
  bool TargetDefender(Session& session, const TUnit& U) {
    // Depends on TargetCountries and TargetMPs, so AddTargetCountries must have run first. It is
    // wider than DefendingKind: supply units and aircraft aboard a transport pass here as well.
    const TAirMissionState& st = AirMissions(session);
    if (!U.IsLandUnit() && !(U.IsAirUnit() && !U.Flying())) return false;
    if (st.TargetCountries.test(U.Country())) return true;
    const TGovernedArea* home =
        session.countries->AllCountries.GetItem(U.HomeCountryCommonwealth());
    const TMajorCountry* power = U.ControllingMajorPower();
    return home != nullptr && home->AsMajorCountry() != nullptr && power != nullptr &&
           InMajorSet(st.TargetMPs, power->Value);
  }

  // Every attacking unit of the combat cooperates with U.
  static bool AttackersCooperate(const TLandCombatHex& Combat, const TUnit& U) {
    // One attacker that does not cooperate is enough to refuse U. Null entries are skipped, and a
    // combat with no attackers refuses nobody.
    for (std::int32_t a = 0; a < Combat.CombatHexUnits.Count(); ++a) {
      const TUnit* A = Combat.CombatHexUnits.GetItem(a);
      if (A != nullptr && !A->Cooperates(U)) return false;
    }
    return true;
  }

  // --- Who acts --------------------------------------------------------------------------
  bool WhoMustActCAP(Session& session) {
    // Works in narrowing passes: candidates of the phasing side, combats they can support,
    // supporters kept, combats where a bomber threatens somebody, and finally enemy fighters able
    // to patrol there. MissionUnits and the mission sets outlive the call and are what
    // WhoMustActFlyA starts from, even when this returns false because nobody can patrol.
    TKROVGame& game = *session.Game();
    TAirMissionState& st = AirMissions(session);
    FindAirMissionPowers(session, false);
    // Vichy France is taken out before AddAirMissionCountries builds the mission sets.
    game.NeedToDecideMajorPowers = static_cast<TMajorCountrySet>(
        game.NeedToDecideMajorPowers & ~MajorSetOf(TMajorCountries::mcVichyFrance));
    AddAirMissionCountries(session);
    if (st.MissionMPs == 0 && st.MissionCountries.none()) return false;
    AddTargetCountries(session);
    TUnitStack candidates;
    CollectCandidates(session, st.MissionMPs, st.MissionCountries, true, candidates);
    // The attacks some candidate may support.
    st.TargetHexes.Clear();
    ForEachCombat(session, [&](TLandCombatHex& combat) {
      if (!FlyableWeather(session, combat.Hex)) return;
      for (std::int32_t i = 0; i < candidates.Count(); ++i) {
        const TUnit& U = *candidates.GetItem(i);
        // One suitable candidate is enough to enter the hex, and the return then moves on to the
        // next combat. Guns are tested without Admitting, so a gun inside the combat hex does not
        // open it as a target by itself.
        if (AttackersCooperate(combat, U) &&
            Reaches(session, U, combat.Hex, BomberFighter(U), false)) {
          st.TargetHexes.AddHex(combat.Hex);
          return;
        }
      }
    });
    if (st.TargetHexes.Count() > 0) {
      for (std::int32_t i = 0; i < candidates.Count(); ++i) {
        TUnit* U = candidates.GetItem(i);
        // The stack is not cleared here and may already hold the unit, so this check prevents a
        // second entry.
        if (st.MissionUnits.UnitInStack(U)) continue;
        // A supporter needs just one attack it can reach and whose attackers all cooperate with
        // it, hence the break after it is added. Admitting is set this time, so a gun in a hex
        // already opened by another unit qualifies too.
        for (std::int32_t h = 0; h < st.TargetHexes.Count(); ++h) {
          const TLandCombatHex* combat = CombatAt(session, st.TargetHexes.GetItem(h));
          if (combat != nullptr && AttackersCooperate(*combat, *U) &&
              Reaches(session, *U, combat->Hex, BomberFighter(*U), true)) {
            U->SetKamikaze(false);
            st.MissionUnits.Add(U);
            break;
          }
        }
      }
    }
    candidates.Clear();
    if (st.MissionUnits.Count() == 0) return false;
    // The hexes a flying supporter threatens.
    for (std::int32_t h = st.TargetHexes.Count() - 1; h >= 0; --h) {
      const TSmallPoint hex = st.TargetHexes.GetItem(h);
      const TMapStack* S = StackAt(session, hex);
      bool kept = false;
      for (std::int32_t m = 0; S != nullptr && m < st.MissionUnits.Count() && !kept; ++m) {
        const TUnit& M = *st.MissionUnits.GetItem(m);
        // A hex stays only while some bomber can reach it and is an enemy of a land unit or
        // grounded aircraft there. A hex without a stack therefore drops out, and fighters are
        // measured at the halved range.
        kept = M.Bomber() && Reaches(session, M, hex, M.UnitType() == utFighter, false) &&
               S->HasUnit([&M](const TUnit& V) {
                 return (V.IsLandUnit() || (V.IsAirUnit() && !V.Flying())) && M.EnemyUnit(V);
               });
      }
      // The loop runs from the last index down, so a deletion does not shift the entries still to
      // be visited.
      if (!kept) st.TargetHexes.Delete(h);
    }
    if (st.TargetHexes.Count() == 0) return false;
    // Runs after the hexes have been thinned out, since powers are judged by the hexes that
    // remain, and before MarkThreatened and MayPatrolOver, which read the target sets it narrows.
    KeepFriendlyTargetPowers(session);
    // Combat air patrol is offered where a defender is threatened.
    game.NeedToDecideMajorPowers = 0;
    for (std::int32_t h = 0; h < st.TargetHexes.Count(); ++h) MarkThreatened(session, st.TargetHexes.GetItem(h));
    // The threatened powers serve only as a gate. If there are any, the set is emptied again and
    // filled with the owners of the fighters found able to patrol, so a threatened power without
    // such a fighter is not asked.
    if (game.NeedToDecideMajorPowers == 0) return false;
    ForEachGameUnit(session, [&](TUnit& U) {
      if (MayPatrolOver(session, U)) Join(st.CAPUnits, U);
    });
    game.NeedToDecideMajorPowers = 0;
    if (st.CAPUnits.Count() == 0) return false;
    AddStackOwnersToDeciders(session, st.CAPUnits);
    return game.NeedToDecideMajorPowers != 0;
  }

  // Removes from TargetMPs and TargetCountries whoever has no friendly hex left among TargetHexes.
  // With an empty hex list both sets would end up empty.
  void KeepFriendlyTargetPowers(Session& session) {
    TAirMissionState& st = AirMissions(session);
    const CountryState& cs = *session.countries;
    // A null area, or one that is not a sub-country, counts as friendly nowhere and so loses its
    // place in the target sets.
    const auto friendlySomewhere = [&](const TGovernedArea* Area) {
      const TSubCountry* sub = Area != nullptr ? Area->AsSubCountry() : nullptr;
      if (sub == nullptr) return false;
      for (std::int32_t h = 0; h < st.TargetHexes.Count(); ++h) {
        if (HexFriendlyToCountry(session, *sub, st.TargetHexes.GetItem(h))) return true;
      }
      return false;
    };
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      const auto value = static_cast<TMajorCountries>(mc);
      if (InMajorSet(st.TargetMPs, value) && !friendlySomewhere(cs.Major(value))) {
        st.TargetMPs = static_cast<TMajorCountrySet>(st.TargetMPs & ~MajorSetOf(value));
      }
    }
    for (int i = 0; i < cs.AllCountries.Count(); ++i) {
      if (!st.TargetCountries.test(static_cast<std::size_t>(i))) continue;
      const TGovernedArea* area = cs.AllCountries.GetItem(i);
      // The country is judged through its home country, so an area keeps its place when its home,
      // rather than the area itself, is friendly to one of the hexes.
      const TGovernedArea* home = area != nullptr ? area->HomeCountryCommonwealth() : nullptr;
      if (!friendlySomewhere(home)) st.TargetCountries.reset(static_cast<std::size_t>(i));
    }
  }

  // Enters the power of each threatened defender of Hex as a decider.
  void MarkThreatened(Session& session, TSmallPoint Hex) {
    TKROVGame& game = *session.Game();
    const TAirMissionState& st = AirMissions(session);
    const TMapStack* S = StackAt(session, Hex);
    if (S == nullptr) return;
    const TSides defender = NonPhasingSide(session);
    // This choice decides who may be threatened: the units themselves when somebody defends,
    // otherwise the hex's controller. The second case arises, for example, when the enemy has only
    // supply units in the hex.
    const bool defended = S->HasUnit([defender](const TUnit& U) {
      return U.Side() == defender && DefendingKind(U);
    });
    if (defended) {
      for (std::int32_t i = 0; i < S->Count(); ++i) {
        const TUnit& d = *S->GetItem(i);
        if (!TargetDefender(session, d)) continue;
        const TMajorCountry* power = d.ControllingMajorPower();
        if (power == nullptr) continue;
        for (std::int32_t m = 0; m < st.MissionUnits.Count(); ++m) {
          const TUnit& M = *st.MissionUnits.GetItem(m);
          // The bomber must be open to interception, be an enemy of both the unit and its
          // controlling power, and must not have surprised the unit. A defender that is surprised
          // by every bomber in reach does not bring its power in. One match is enough, as the
          // power is just a bit in a set.
          if (M.Bomber() && !NoIntercept(M) && CanReachTarget(session, M, Hex, false) &&
              M.EnemyUnit(d) && power->IsEnemyUnit(M) && !d.Surprised_By(M)) {
            game.NeedToDecideMajorPowers |= MajorSetOf(power->Value);
            break;
          }
        }
      }
      return;
    }
    // With no defender the controller stands in for one. It needs a controlling major power that
    // cooperates with it; otherwise nobody is marked.
    TGovernedArea* controller = session.map->GetHexControlHex(Hex);
    const TSubCountry* ctrl = controller != nullptr ? controller->AsSubCountry() : nullptr;
    const TMajorCountry* power = controller != nullptr ? controller->ControllingMajorPower() : nullptr;
    if (ctrl == nullptr || power == nullptr || !power->CooperatesWith(controller->ID)) return;
    for (std::int32_t m = 0; m < st.MissionUnits.Count(); ++m) {
      const TUnit& M = *st.MissionUnits.GetItem(m);
      if (M.Bomber() && CanReachTarget(session, M, Hex, false) && power->IsEnemyUnit(M) &&
          ctrl->IsEnemyUnit(M) && !power->SurprisedBy.test(M.Country())) {
        game.NeedToDecideMajorPowers |= MajorSetOf(power->Value);
        return;
      }
    }
  }

  // Looks for one hex the fighter can reach, friendly to its home country, where an interceptable
  // mission unit threatens somebody. The hex is skipped if every attacking power has surprised the
  // fighter's home country. Needs MissionUnits and TargetHexes as WhoMustActCAP leaves them.
  bool MayPatrolOver(Session& session, const TUnit& U) {
    if (U.Side() != NonPhasingSide(session) || !PatrolKind(U)) return false;
    const TAirMissionState& st = AirMissions(session);
    const TSubCountry* home = HomeOf(U);
    if (home == nullptr) return false;
    for (std::int32_t h = 0; h < st.TargetHexes.Count(); ++h) {
      const TSmallPoint hex = st.TargetHexes.GetItem(h);
      const TLandCombatHex* combat = CombatAt(session, hex);
      const TMapStack* S = StackAt(session, hex);
      if (combat == nullptr || S == nullptr || !SomeAttackerNotSurprising(*combat, U)) continue;
      if (!HexFriendlyToCountry(session, *home, hex) || !CanReachTarget(session, U, hex, false)) {
        continue;
      }
      const bool defended = S->HasUnit([&](const TUnit& V) { return TargetDefender(session, V); });
      const TGovernedArea* controller = session.map->GetHexControlHex(hex);
      const TSubCountry* ctrl = controller != nullptr ? controller->AsSubCountry() : nullptr;
      for (std::int32_t m = 0; m < st.MissionUnits.Count(); ++m) {
        const TUnit& M = *st.MissionUnits.GetItem(m);
        // The mission unit must be one this fighter may fight: interceptable, hostile to it, not
        // surprising it, and able to get to the hex.
        if (NoIntercept(M) || !U.EnemyUnit(M) || U.Surprised_By(M) ||
            !CanReachTarget(session, M, hex, false)) {
          continue;
        }
        // The same mission unit must also be a threat in this hex: to a target defender it does
        // not surprise or, when there is none, to a controller it does not surprise.
        const bool threatens =
            defended ? S->HasUnit([&](const TUnit& V) {
              return TargetDefender(session, V) && M.EnemyUnit(V) && !V.Surprised_By(M);
            })
                     : ctrl != nullptr && ctrl->IsEnemyUnit(M) && !SurprisedByCountry(controller, M);
        if (threatens) return true;
      }
    }
    return false;
  }

  // Enters a unit the player may now pick. The kamikaze flag is reset so that a choice from an
  // earlier mission does not carry over, and CleanUpSteps later takes the selectable flag away
  // again.
  static void Join(TUnitStack& Stack, TUnit& U) {
    U.SetKamikaze(false);
    U.SetSelectable(true);
    Stack.Add(&U);
  }

  // Does not look for supporters itself but takes those WhoMustActCAP left in MissionUnits and
  // adds the escorts. Both kinds make their owners deciders, so a power with nothing but escorts
  // is asked as well.
  bool WhoMustActFlyA(Session& session) {
    TKROVGame& game = *session.Game();
    TAirMissionState& st = AirMissions(session);
    if (session.airAttackHexes) session.airAttackHexes->Clear();
    game.NeedToDecideMajorPowers = 0;
    game.DecidedMajorPowers = 0;
    if (Combats(session) != nullptr && Combats(session)->Count() > 0) {
      ForEachGameUnit(session, [&](TUnit& U) {
        if (MayEscortSupport(session, U)) Join(st.EscortUnits, U);
      });
    }
    // The powers are pruned against the supporters before the owners of both stacks are entered as
    // deciders.
    PruneMissionPowers(session, st.MissionUnits);
    AddStackOwnersToDeciders(session, st.MissionUnits);
    AddStackOwnersToDeciders(session, st.EscortUnits);
    // WhoMustActInterceptD adds to this stack without emptying it, so it must start clean before
    // the defender's interceptors are chosen.
    st.DefendingInterceptors.Clear();
    return game.NeedToDecideMajorPowers != 0;
  }

  bool MayEscortSupport(Session& session, const TUnit& U) {
    const TAirMissionState& st = AirMissions(session);
    if (!U.OnMap || !PatrolKind(U) || U.Flying()) return false;
    const TMajorCountry* power = U.ControllingMajorPower();
    // A power that chose to pass for the impulse may not send escorts.
    if (power == nullptr || power->Action_Choice == TMPAction::aPass) return false;
    const TGovernedArea* area = U.CountryObject();
    const bool ofMission = st.MissionCountries.test(U.Country()) ||
                           (area != nullptr && area->AsMajorCountry() != nullptr &&
                            InMajorSet(st.MissionMPs, area->AsMajorCountry()->Value));
    if (!ofMission) return false;
    for (std::int32_t m = 0; m < st.MissionUnits.Count(); ++m) {
      // The escort has to cooperate with every supporter, not just with one it might accompany.
      // With no supporters the loop refuses nobody, and the combats below decide.
      if (!st.MissionUnits.GetItem(m)->Cooperates(U)) return false;
    }
    bool reaches = false;
    // The flag is needed because returning from the visitor does not end the walk; once a combat
    // is found, the others skip the costlier tests.
    ForEachCombat(session, [&](TLandCombatHex& combat) {
      if (!reaches && AttackersCooperate(combat, U) && CanReachTarget(session, U, combat.Hex, false)) {
        reaches = true;
      }
    });
    return reaches;
  }

  // Some attacker of the combat is an enemy of a unit of the hex it does
  // not surprise (with nobody defending: of the controller).
  bool NotWhollySurprised(Session& session, const TLandCombatHex& Combat) {
    const TMapStack* S = StackAt(session, Combat.Hex);
    const TSides defender = NonPhasingSide(session);
    const bool defended =
        S != nullptr && S->HasUnit([defender](const TUnit& U) { return U.Side() == defender && DefendingKind(U); });
    const TGovernedArea* controller = session.map->GetHexControlHex(Combat.Hex);
    const TSubCountry* ctrl = controller != nullptr ? controller->AsSubCountry() : nullptr;
    // A combat without attackers gives false, which keeps the defending side from supporting it.
    // One attacker that does not surprise one of its enemies in the hex is enough for true.
    for (std::int32_t a = 0; a < Combat.CombatHexUnits.Count(); ++a) {
      const TUnit* A = Combat.CombatHexUnits.GetItem(a);
      if (A == nullptr) continue;
      if (defended) {
        if (S->HasUnit([A](const TUnit& V) { return A->EnemyUnit(V) && !V.Surprised_By(*A); })) return true;
      } else if (ctrl != nullptr && ctrl->IsEnemyUnit(*A) && !SurprisedByCountry(controller, *A)) {
        return true;
      }
    }
    return false;
  }

  // The counterpart of WhoMustActCAP and WhoMustActFlyA for the side being attacked. It rebuilds
  // the mission sets, target sets and TargetHexes, so the hexes left from the patrol step are gone
  // afterwards.
  bool WhoMustActFlyD(Session& session) {
    TKROVGame& game = *session.Game();
    TAirMissionState& st = AirMissions(session);
    // The phasing side's powers are put here for the building of the mission and target sets. They
    // are not the deciders of this step and are cleared again below.
    game.NeedToDecideMajorPowers = SidePowersInGame(PhasingSide(session));
    AddAirMissionCountries(session);
    if (st.MissionMPs == 0 && st.MissionCountries.none()) return false;
    AddTargetCountries(session);
    game.NeedToDecideMajorPowers = 0;
    game.DecidedMajorPowers = 0;
    TUnitStack candidates;
    CollectCandidates(session, st.TargetMPs, st.TargetCountries, false, candidates);
    st.DefendingMissionUnits.Clear();
    st.TargetHexes.Clear();
    ForEachCombat(session, [&](TLandCombatHex& combat) {
      if (!FlyableWeather(session, combat.Hex)) return;
      for (std::int32_t i = 0; i < candidates.Count(); ++i) {
        const TUnit& U = *candidates.GetItem(i);
        if (Reaches(session, U, combat.Hex, U.UnitType() == utFighter, false)) {
          st.TargetHexes.AddHex(combat.Hex);
          return;
        }
      }
    });
    // A unit joins on the first hex that suits it. It must reach the hex, the hex must be friendly
    // to its home country, and the defence must not be wholly surprised.
    for (std::int32_t i = 0; i < candidates.Count(); ++i) {
      TUnit* U = candidates.GetItem(i);
      const TSubCountry* home = HomeOf(*U);
      if (home == nullptr) continue;
      for (std::int32_t h = 0; h < st.TargetHexes.Count(); ++h) {
        const TLandCombatHex* combat = CombatAt(session, st.TargetHexes.GetItem(h));
        if (combat == nullptr) continue;
        // A gun whose own hex is under attack supports no combat at all. The guns that remain are
        // never in a combat hex, so they pass Reaches at distance 1 exactly.
        if (Artillery(*U) && CombatAt(session, U->Hex()) != nullptr) continue;
        if (!Reaches(session, *U, combat->Hex, U->UnitType() == utFighter, true)) continue;
        if (!NotWhollySurprised(session, *combat) || !HexFriendlyToCountry(session, *home, combat->Hex)) {
          continue;
        }
        U->SetKamikaze(false);
        st.DefendingMissionUnits.Add(U);
        break;
      }
    }
    candidates.Clear();
    // Without supporters there is nothing to escort, so no escorts are collected and nobody is
    // asked.
    if (st.DefendingMissionUnits.Count() == 0) return false;
    ForEachGameUnit(session, [&](TUnit& U) {
      if (MayEscortDefence(session, U)) Join(st.DefendingEscortUnits, U);
    });
    game.NeedToDecideMajorPowers = 0;
    // Unlike the phasing side's step, only owners of supporters become deciders; having escorts
    // alone does not bring a power in.
    AddStackOwnersToDeciders(session, st.DefendingMissionUnits);
    return game.NeedToDecideMajorPowers != 0;
  }

  bool MayEscortDefence(Session& session, const TUnit& U) {
    const TAirMissionState& st = AirMissions(session);
    // A fighter can already be among the supporters, and this test keeps it from being listed as
    // an escort too.
    if (!U.OnMap || !PatrolKind(U) || st.DefendingMissionUnits.UnitInStack(&U)) return false;
    const TGovernedArea* area = U.CountryObject();
    const bool ofTarget = st.TargetCountries.test(U.Country()) ||
                          (area != nullptr && area->AsMajorCountry() != nullptr &&
                           InMajorSet(st.TargetMPs, area->AsMajorCountry()->Value));
    if (!ofTarget) return false;
    for (std::int32_t h = 0; h < st.TargetHexes.Count(); ++h) {
      const TLandCombatHex* combat = CombatAt(session, st.TargetHexes.GetItem(h));
      if (combat == nullptr || !SomeAttackerNotSurprising(*combat, U) ||
          !CanReachTarget(session, U, combat->Hex, false)) {
        continue;
      }
      // Reaching the hex is not enough: a supporter that cooperates with the fighter must be able
      // to reach the same hex, or the escort would have nobody to protect there.
      for (std::int32_t m = 0; m < st.DefendingMissionUnits.Count(); ++m) {
        const TUnit& M = *st.DefendingMissionUnits.GetItem(m);
        if (M.Cooperates(U) && Reaches(session, M, combat->Hex, M.UnitType() == utFighter, true)) {
          return true;
        }
      }
    }
    return false;
  }

  bool WhoMustActInterceptD(Session& session) {
    TKROVGame& game = *session.Game();
    TAirMissionState& st = AirMissions(session);
    game.NeedToDecideMajorPowers = 0;
    st.MissionHexes.Clear();
    const TSides phasing = PhasingSide(session);
    // Only combats with the phasing side's aircraft overhead are worth intercepting. Guns that
    // bombard do not make a mission hex, as the test asks for flying air units.
    ForEachCombat(session, [&](TLandCombatHex& combat) {
      const TMapStack* S = StackAt(session, combat.Hex);
      if (S != nullptr && S->HasUnit([phasing](const TUnit& U) {
            return U.IsAirUnit() && U.Flying() && U.Side() == phasing;
          })) {
        st.MissionHexes.AddHex(combat.Hex);
      }
    });
    if (st.MissionHexes.Count() == 0) return false;
    ForEachGameUnit(session, [&](TUnit& U) {
      if (!U.OnMap || U.Side() != NonPhasingSide(session) || !PatrolKind(U)) return;
      const TSubCountry* home = HomeOf(U);
      if (home == nullptr) return;
      for (std::int32_t h = 0; h < st.MissionHexes.Count(); ++h) {
        const TSmallPoint hex = st.MissionHexes.GetItem(h);
        const TMapStack* S = StackAt(session, hex);
        if (S == nullptr || !HexFriendlyToCountry(session, *home, hex)) continue;
        // At least one of the aircraft must be interceptable, hostile to this fighter and not
        // surprising it.
        if (!S->HasUnit([&U](const TUnit& F) {
              return F.IsAirUnit() && F.Flying() && !NoIntercept(F) && U.EnemyUnit(F) &&
                     !U.Surprised_By(F);
            })) {
          continue;
        }
        // Interceptors are held to the halved range, where the patrol step used the full one. The
        // return after joining leaves the visitor, so a fighter within reach of several hexes is
        // entered once.
        if (CanReachTarget(session, U, hex, true)) {
          Join(st.DefendingInterceptors, U);
          return;
        }
      }
    });
    AddStackOwnersToDeciders(session, st.DefendingInterceptors);
    return game.NeedToDecideMajorPowers != 0;
  }

  bool WhoMustActInterceptA(Session& session) {
    TKROVGame& game = *session.Game();
    TAirMissionState& st = AirMissions(session);
    game.NeedToDecideMajorPowers = 0;
    ForEachGameUnit(session, [&](TUnit& U) {
      // The phasing side's interceptors must still be on the ground, since a fighter already flown
      // as escort or supporter is committed.
      if (!U.OnMap || U.Side() != PhasingSide(session) || !PatrolKind(U) || U.Flying()) return;
      const TMajorCountry* power = U.ControllingMajorPower();
      if (power == nullptr || power->Action_Choice == TMPAction::aPass) return;
      ForEachCombat(session, [&](TLandCombatHex& combat) {
        const TMapStack* S = StackAt(session, combat.Hex);
        if (S == nullptr) return;
        if (!S->HasUnit([&U](const TUnit& F) { return F.IsAirUnit() && F.Flying() && U.EnemyUnit(F); })) {
          return;
        }
        // A single unit of the fighter's own side that does not cooperate with it, whether in the
        // hex or among the attackers, keeps it out of that combat.
        const auto uncooperative = [&U](const TUnit& O) {
          return O.Side() == U.Side() && !O.Cooperates(U);
        };
        if (S->HasUnit(uncooperative)) return;
        for (std::int32_t a = 0; a < combat.CombatHexUnits.Count(); ++a) {
          const TUnit* A = combat.CombatHexUnits.GetItem(a);
          if (A != nullptr && uncooperative(*A)) return;
        }
        if (CanReachTarget(session, U, combat.Hex, true)) Join(st.AttackingInterceptors, U);
      });
    });
    AddStackOwnersToDeciders(session, st.AttackingInterceptors);
    return game.NeedToDecideMajorPowers != 0;
  }

  bool WhoMustActAirAir(Session& session) {
    TKROVGame& game = *session.Game();
    // The night battle is looked at only when night missions are in play; otherwise a combat needs
    // air battle by the first test alone.
    const bool night = OptionOn(session, TOptionalRule::NightMissions);
    bool needed = false;
    ForEachCombat(session, [&](TLandCombatHex& combat) {
      const TMapStack* S = StackAt(session, combat.Hex);
      if (S != nullptr && (S->NeedsAirCombat(false) || (night && S->NeedsAirCombat(true)))) {
        needed = true;
      }
    });
    if (!needed) {
      game.NeedToDecideMajorPowers = 0;
      return false;
    }
    // One combat with an air battle to fight makes all major powers in the game deciders, on both
    // sides, except Vichy France. The powers are not narrowed to the owners of the aircraft
    // involved.
    game.NeedToDecideMajorPowers = static_cast<TMajorCountrySet>(
        (AlliedMajorPowersInGame() | AxisMajorPowersInGame()) &
        ~MajorSetOf(TMajorCountries::mcVichyFrance));
    return game.NeedToDecideMajorPowers != 0;
  }

  bool WhoMustActAntiAirA(Session& session) {
    TKROVGame& game = *session.Game();
    TAirMissionState& st = AirMissions(session);
    game.NeedToDecideMajorPowers = 0;
    if (!session.airAttackHexes || session.airAttackHexes->Count() == 0 ||
        !AnyAirAttackHexLeft(session)) {
      st.AntiAirSelecting = false;
      return false;
    }
    for (std::int32_t i = 0; i < session.airAttackHexes->Count(); ++i) {
      // The defender's anti-aircraft step comes earlier on the same hexes. Resetting the mark lets
      // each hex be rolled for again, this time with the phasing side firing.
      session.airAttackHexes->GetItemData(i).Dice_Rolled = false;
    }
    st.AntiAirSelecting = true;
    AntiAirCombatFor(session).CurrAntiAirCombat = 0;
    st.AntiAirUnits.Clear();
    const TSides phasing = PhasingSide(session);
    ForEachGameUnit(session, [&](TUnit& U) {
      // Anti-aircraft fire is a matter for land units, so the cast both filters out other kinds
      // and gives access to CanAntiAirFire.
      const auto* land = dynamic_cast<const TLandUnit*>(&U);
      if (land != nullptr && U.Side() == phasing && land->CanAntiAirFire()) Join(st.AntiAirUnits, U);
    });
    AddStackOwnersToDeciders(session, st.AntiAirUnits);
    return game.NeedToDecideMajorPowers != 0;
  }

  // The phasing side's anti-aircraft: as the defender's, sides exchanged.
  void ProcessPhasingAntiAir(Session& session) {
    TKROVGame& game = *session.Game();
    TAirMissionState& st = AirMissions(session);
    // Processing can come round repeatedly, and this flag, raised in EnterMemberSubPhase, marks
    // the one stretch in which there is something to do.
    if (!st.AntiAirDeciding) return;
    // While units are still being selected nothing advances. The idle check is turned on, in
    // internet play only where the local player is deciding.
    if (st.AntiAirSelecting) {
      if (!InternetPlay(session) || game.LocalDeciding) SetIdleCheckOn(session);
      return;
    }
    // Lowered before the work below, so the step that follows the selection is started once and
    // not at the next call again.
    st.AntiAirDeciding = false;
    // In internet play a single side may move the game on: the machine whose local power belongs
    // to the non-phasing side. Others, including one without a local power, stop here.
    if (InternetPlay(session)) {
      const TMajorCountry* local = game.LocalMajorPower();
      if (local == nullptr || local->Side() != game.FNonPhasingSide) return;
    }
    // With no hexes left the attack step follows at once; otherwise the next anti-aircraft combat
    // is started.
    if (!session.airAttackHexes || session.airAttackHexes->Count() == 0) {
      game.SetPendingAirSubPhase(static_cast<std::uint8_t>(AspAttack));
    } else {
      NextAntiAirCombat(session);
    }
  }
};

// --- The attack step ---------------------------------------------------------------------

void TPhaseGroundSupport::AttackStep(Session& session) {
  // Handles one hex per call, always the first in the list, and so has to be reached again for the
  // next. Day and night entries are merged beforehand so that the first entry stands for the hex
  // as a whole.
  TAirMissionState& st = AirMissions(session);
  MergeDayNightAirAttackHexes(session);
  st.AirMissionResults.clear();
  if (!session.airAttackHexes || session.airAttackHexes->Count() == 0) return;
  const TSmallPoint hex = session.airAttackHexes->GetItemData(0).ALocation;
  TLandCombatHex* combat = CombatAt(session, hex);
  if (combat == nullptr) {
    // Nothing to support here: the next tick takes the next hex.
    session.airAttackHexes->Delete(0);
    // Marking the mission pending and no longer processing lets the step be taken up again with
    // the shortened list.
    st.SetPending(TAirMission::amGroundSupport, true);
    st.SetProcessing(TAirMission::amGroundSupport, false);
    return;
  }
  // The sums are worked out on the master alone, and the other machines take the result from the
  // record. The check comes after the hex without a combat has been dealt with, so that case is
  // handled on every machine.
  if (!IsAirMissionMaster(session)) return;
  const TSupportSums sums = GroundSupportSums(session, *combat);
  ++session.GRL().GRLTransNum;
  TRL_upDo record;
  record.By = 0;
  record.Hex = hex;
  // Support cannot exceed the side's own factors in the combat, and it is stored in hundredths as
  // a whole number. With a sum of 7.5 against 6 attack factors the minimum is 6 and 600 is
  // recorded; a sum of 3.25 would give 325.
  record.AttackerSupport = RoundHalfUp(std::min(sums.Attacker, combat->Attacker) * 100.0);
  record.DefenderSupport = RoundHalfUp(std::min(sums.Defender, combat->Defender) * 100.0);
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

// Adds up the uncapped support of both sides from the units standing in the combat hex. Bombing
// aircraft give their tactical factor, bombarding guns their bombardment factor, and anything else
// nothing. The cap is applied by AttackStep.
TSupportSums Sums(Session& session, const TLandCombatHex& Combat) {
  TSupportSums sums;
  const TMapStack* S = StackAt(session, Combat.Hex);
  if (S == nullptr) return sums;
  const TSides phasing = PhasingSide(session);
  const bool surprised = session.map->SurprisedHex(Combat.Hex, nullptr);
  // Looks for armour that is hostile to the aircraft. Armoured units that are bombarding are not
  // counted.
  const auto facesArmour = [](const TUnitStack& Opponents, const TUnit& U) {
    for (std::int32_t i = 0; i < Opponents.Count(); ++i) {
      const TUnit* O = Opponents.GetItem(i);
      if (O != nullptr && ArmourType(O->UnitType()) && !O->Bombarding() && U.EnemyUnit(*O)) return true;
    }
    return false;
  };
  for (std::int32_t i = 0; i < S->Count(); ++i) {
    const TUnit& U = *S->GetItem(i);
    double value = 0;
    if (U.IsAirUnit()) {
      // Aircraft on the ground and escorts or interceptors that are not bombing stand in the same
      // stack but give no support.
      if (!U.Flying() || !U.Bomber()) continue;
      value = U.CurrTactical();
      const auto* plane = dynamic_cast<const TAirUnit*>(&U);
      // Each side finds its opponents in a different place: the defenders are in the hex's stack,
      // while the attackers are held in the combat's own list. Searching the hex for both would
      // miss the attacking armour.
      const TUnitStack& opponents =
          U.Side() == phasing ? static_cast<const TUnitStack&>(*S) : Combat.CombatHexUnits;
      if (plane != nullptr && plane->TankBuster() && facesArmour(opponents, U)) value *= 2;
    } else if (const auto* gun = dynamic_cast<const TLandUnit*>(&U)) {
      // The hex's own land defenders are in this stack too; only units actually bombarding are
      // support.
      if (!U.Bombarding()) continue;
      value = gun->Bombardment();
      gun->ApplyEffects(GetUnitLocationFull(U), value);
    } else {
      continue;
    }
    // The surprise doubling applies to both sides and comes on top of the tank-buster doubling: a
    // tactical factor of 3 becomes 6 against armour and 12 in a surprised hex.
    if (surprised) value *= 2;
    if (U.Side() == phasing) {
      sums.Attacker += value;
    } else {
      sums.Defender += value;
    }
  }
  return sums;
}

}  // namespace ground_support

// Gives code outside the namespace the same sums AttackStep uses, before they are capped by the
// combat's factors.
TSupportSums GroundSupportSums(Session& session, const TLandCombatHex& Combat) {
  return ground_support::Sums(session, Combat);
}

// The caller owns the phase object and sees it only through the base type, as the class itself is
// not visible outside this source.
std::unique_ptr<TPhaseObj> CreateGroundSupportPhase() {
  return std::make_unique<ground_support::TPhaseGroundSupport>();
}

}  // namespace veltrana
