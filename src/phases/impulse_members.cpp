/*
 * Runs the phases of one family by a common template: Initialize does the start steps, asks the
 * phase's rule for the set of powers that must decide, and either ends at once or opens the map to
 * them. TerminateMajorPower then hands the decision from one power to the next, and Terminate
 * cleans up and ends the phase. The classes between them supply hooks that scan the session's unit
 * table or map stacks and build the decider set one power at a time. The progress of a phase lives
 * in the shared game object (NeedToDecideMajorPowers, LocalDeciding), not in the phase, except for
 * the Terminating flag of two classes. Hook order matters, because flags written on units by one
 * phase are read by later ones.
 */
#include "phases/impulse_members.h"

#include "airmissions/air_phase_cleanup.h"
#include "game/land_combat.h"
#include "game/land_combat_phase.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/major_power_names.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/phase_control.h"
#include "game/session.h"
#include "game/unit_resets.h"
#include "units/air_unit_actions.h"
#include "units/air_unit_rebase.h"
#include "game/emergency_hq_supply.h"
#include "movement/phase_deciders.h"
#include "game/supply_flags.h"
#include "game/supply_recompute.h"
#include "game/supply_tables.h"
#include "movement/unit_actions_by_phase.h"
#include "units/unit_locations.h"
#include "phases/notional_phase.h"
#include "phases/phase_steps.h"
#include "recordlog/grl_state.h"
#include "game/main_form_services.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"

namespace veltrana {

namespace {

using enum TPhase;

// Null both when the session has no stacks object and when that object has no table yet, so
// callers test one pointer.
TUnitStackTable* MembersGrid(Session& session) {
  return session.unitStacks ? session.unitStacks->UnitStackTable.get() : nullptr;
}

bool RuleOn(const Session& session, TOptionalRule Rule) {
  return session.setup.optionalRules[static_cast<std::size_t>(Rule)];
}

// Clears one bit and leaves the others: 0b0111 without the power of bit 0b0010 gives 0b0101.
// Removing a power that is not in the set changes nothing. The cast narrows the result again,
// since the bit operators may widen it to int.
TMajorCountrySet Without(TMajorCountrySet Set, TMajorCountries MajPow) {
  return static_cast<TMajorCountrySet>(Set & ~MajorSetOf(MajPow));
}

bool Passed(const TMajorCountry& Power) {
  return Power.Action_Choice == TMPAction::aPass;
}

// The side's powers that pass Keep.
TMajorCountrySet SidePowersThat(Session& session, TSides Side,
                                const std::function<bool(const TMajorCountry&)>& Keep) {
  // Starts from the whole side and strikes powers out, so a power outside the side is never shown
  // to Keep. One with no country object is struck out too.
  TMajorCountrySet need = SidePowersInGame(Side);
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const auto value = static_cast<TMajorCountries>(mc);
    if (!InMajorSet(need, value)) continue;
    const TMajorCountry* power = session.countries->Major(value);
    if (power == nullptr || !Keep(*power)) need = Without(need, value);
  }
  return need;
}

// A legal unit the power controls can act in the phase.
bool ControlsAnActor(Session& session, const TMajorCountry& Power) {
  // Reads the whole unit table, not just the map, and stops at the first match. A session without
  // a table gives false, as the null test is part of the loop condition.
  const TUnitTable* units = session.gameUnits.get();
  for (std::int32_t i = 0; units != nullptr && i < units->Count(); ++i) {
    const TUnit* U = units->GetItem(i);
    // The match here is on the power's ID, while the decider sets are built from Value; the two
    // must not be swapped.
    if (U != nullptr && U->Legal() && U->ControllingMajorCountry() == Power.ID &&
        U->CanMoveInPhase(TAirSubPhase::AspNone)) {
      return true;
    }
  }
  return false;
}

// Reaches only units standing in the map's stacks, and does nothing without a grid. Work that must
// also cover units off the map loops over gameUnits instead.
void EveryMapUnit(Session& session, const std::function<void(TUnit&)>& Visit) {
  if (const TUnitStackTable* grid = MembersGrid(session)) grid->ProcessEachUnit(Visit);
}

void NoMapUnitSelectable(Session& session) {
  EveryMapUnit(session, [](TUnit& U) { U.SetSelectable(false); });
}

// The units unloaded this phase leave their transport's state behind.
void ResetUnloadTransports(Session& session) {
  EveryMapUnit(session, [](TUnit& U) {
    U.SetSelectable(false);
    // Units that were not unloaded lose only their selectable mark; their transport state stays.
    if (U.TransType() != TTransType::trtyFromUnload) return;
    if (TUnit* transport = U.WasAboardWhom()) {
      // The type is read before it is changed, and a transport is settled by the first of its
      // units visited. With two units from one trtyIng1U transport, the first turns it to trtyIng1
      // and disorganizes it; the second finds trtyIng1, matches neither branch, and so does not
      // disorganize it again.
      const TTransType was = transport->TransType();
      if (was == TTransType::trtyUnloaded1 || was == TTransType::trtyUnloaded2) {
        transport->SetTransType(TTransType::trtyNone);
      } else if (was == TTransType::trtyIng1U) {
        transport->SetTransType(TTransType::trtyIng1);
        transport->ChangeDisOrgStatus(true, true);
      }
    }
    // Resetting the unit's own type last means a second run of this function skips it.
    U.SetTransType(TTransType::trtyNone);
  });
}

void NoCurrentCombat(Session& session) {
  session.Game()->CurrCombatID = -1;
}

void NoSelectedHex(Session& session) {
  session.Views().SelectHex(-1, -1);
}

void NoReorgUnit(Session& session) {
  session.view.reorganizationUnit = -1;
}

void ClearNotionalCache(Session& session) {
  if (session.map) session.map->NotionalSupplyFailedHexes.Clear();
}

// --- The members ------------------------------------------------------------------------

class TPhaseNavalAir : public TImpulseMember {
 public:
  TPhaseNavalAir() : TImpulseMember(pNavalAir) {}
  bool Terminating = false;

  void Process() override {
    EndOnceDecided(CurrentSession(), Terminating);
  }

 protected:
  // The skipped powers carried into this phase are kept; the other members here start with none.
  bool ClearsSkipped() const override { return false; }
  void StartSteps(Session& session) override { ResetAirUnitMissions(session); }
  void AfterPassCheck(Session& session) override {
    // Must happen before Initialize can end the phase early: that end sets Terminating to true
    // through EveryEnd, and a later reset would let Process end the phase a second time.
    Terminating = false;
    session.Game()->DecidedMajorPowers = 0;
  }
  TMajorCountrySet Deciders(Session& session) override {
    // Initialize has just emptied NeedToDecideMajorPowers, so the set returned is what stands
    // there after the limits are updated. Initialize then stores the same set back.
    UpdateAirMissionLimits(session);
    return session.Game()->NeedToDecideMajorPowers;
  }
  void BeforePassingOn(Session& session, TMajorCountries MajPow) override {
    session.Game()->DecidedMajorPowers |= MajorSetOf(MajPow);
  }
  void CleanUp(Session& session) override {
    // The mission flags go before supply is worked out, so the supply result belongs to the state
    // that the next phase finds.
    ResetAirMissionFlags(session);
    DetermineSupply(session);
    UndoClearAll(session);
  }
  void EveryEnd(Session& /*session*/) override { Terminating = true; }
};

class TPhaseUnloadLandUnits : public TImpulseMember {
 public:
  TPhaseUnloadLandUnits() : TImpulseMember(pUnloadLandUnits) {}

 protected:
  void StartSteps(Session& session) override {
    ResetAirUnitMissions(session);
    ClearNotionalCache(session);
    NoSelectedHex(session);
  }
  TMajorCountrySet Deciders(Session& session) override {
    const TKROVGame& game = *session.Game();
    const TMajorCountrySet side = SidePowersInGame(game.FPhasingSide);
    // First half of the answer: powers that did not pass and have land moves left. It is kept
    // apart from the unit scan so that the scan can touch the units of the whole side.
    const TMajorCountrySet active = SidePowersThat(session, game.FPhasingSide, [](const auto& P) {
      return !Passed(P) && P.CurrLimits().LandMoves != 0;
    });
    // Every unit that may unload starts with no movement used, whether its
    // power decides or not.
    TMajorCountrySet withUnits = 0;
    const TUnitTable* units = session.gameUnits.get();
    for (std::int32_t i = 0; units != nullptr && i < units->Count(); ++i) {
      TUnit* U = units->GetItem(i);
      const TMajorCountry* power = U != nullptr ? U->ControllingMajorPower() : nullptr;
      // Tests the side, not the active set. If powers A and B both have units able to unload but A
      // passed, the units of both are reset, yet only B comes out of the final intersection.
      if (power == nullptr || !InMajorSet(side, power->Value) || !U->Legal() ||
          !U->CanMoveInPhase(TAirSubPhase::AspNone)) {
        continue;
      }
      U->SetMPUsed(0);
      withUnits |= MajorSetOf(power->Value);
    }
    return static_cast<TMajorCountrySet>(active & withUnits);
  }
  void NextPowerSteps(Session& session) override { ClearSelectableUnits(session); }
  // After a hand-over Done follows LocalDeciding, where the default would enable it
  // unconditionally.
  bool NextPowerDoneAsDeciding() const override { return true; }
  void CleanUp(Session& session) override {
    UndoClearAll(session);
    ResetUnloadTransports(session);
  }
};

class TPhaseInvasion : public TImpulseMember {
 public:
  TPhaseInvasion() : TImpulseMember(pInvasion) {}

 protected:
  void StartSteps(Session& session) override {
    ResetAirUnitMissions(session);
    NoSelectedHex(session);
  }
  TMajorCountrySet Deciders(Session& session) override {
    // Wipes the invasion marks of the whole table, both sides and off-map units included, before
    // any power is tested. It happens only when the rule is asked: if all phasing powers passed,
    // Initialize ends the phase first and the marks stay. The land combat declaration later reads
    // what this phase leaves.
    if (TUnitTable* units = session.gameUnits.get()) {
      for (std::int32_t i = 0; i < units->Count(); ++i) {
        if (TUnit* U = units->GetItem(i)) {
          U->SetSeaInvading(false);
          U->SetParadropping(false);
          U->SetInvading(false);
        }
      }
    }
    return SidePowersThat(session, session.Game()->FPhasingSide, [&session](const auto& P) {
      return !Passed(P) && P.CurrLimits().LandMoves != 0 && ControlsAnActor(session, P);
    });
  }
  bool Centres() const override { return false; }
  void NextPowerSteps(Session& session) override { NoSelectedHex(session); }
  void CleanUp(Session& session) override {
    UndoClearAll(session);
    ResetUnloadTransports(session);
  }
  // Runs even when the phase was passed over, so the failed hexes remembered for notional supply
  // never outlive it.
  void EveryEnd(Session& session) override { ClearNotionalCache(session); }
};

class TPhaseLandCombatDeclaration : public TImpulseMember {
 public:
  TPhaseLandCombatDeclaration() : TImpulseMember(pLandCombatDeclaration) {}
  bool Terminating = false;

  void Initialize() override {
    // Has to precede the shared start, which may itself end the phase and set the flag to true.
    Terminating = false;
    TImpulseMember::Initialize();
  }
  void Process() override {
    EndOnceDecided(CurrentSession(), Terminating);
  }

 protected:
  void StartSteps(Session& session) override {
    ClearTags(session);
    ClearNotionalCache(session);
    ResetAirUnitMissions(session);
    // Only the units landing by sea or by air stay invading.
    if (TUnitTable* units = session.gameUnits.get()) {
      for (std::int32_t i = 0; i < units->Count(); ++i) {
        TUnit* U = units->GetItem(i);
        // Relies on the marks left by the invasion phase: a unit keeps Invading only if
        // SeaInvading or Paradropping is also set.
        if (U != nullptr && !U->SeaInvading() && !U->Paradropping()) U->SetInvading(false);
      }
    }
  }
  TMajorCountrySet Deciders(Session& session) override {
    std::string without;
    const TMajorCountrySet deciders =
        SidePowersThat(session, session.Game()->FPhasingSide, [&session, &without](const auto& P) {
          // Uses the total limits, not the current ones. A power with no land attacks at all drops
          // out silently, without being named in the note.
          if (P.TotalLimits().LandAttacks == 0) return false;
          if (ControlsAnActor(session, P)) return true;
          // The test doubles as a collector: each power refused for want of a unit is appended,
          // with a comma before all but the first. Keep must therefore run once per power, as
          // SidePowersThat does.
          without += (without.empty() ? "" : ", ") + MajorPowerName(P.Value);
          return false;
        });
    // A power that may attack but has no unit able to: the phase passes it
    // by, and the hint line says why.
    if (!without.empty()) {
      const TKROVGame& game = *session.Game();
      session.view.passedPhaseNote =
          "Land combat declaration passed (" + without +
          "): no unit could attack. An attacker must stand next to an enemy hex it may attack, "
          "in supply and with an attack factor (a disorganized unit has none).";
      // Stamps the note with its moment in one number, so it can be told from one of another
      // impulse: date position 12 and impulse 3 give 1203. Two moments stay distinct as long as
      // the impulse number is below 100.
      session.view.passedPhaseNoteImpulse = game.Date().Position() * 100 + game.Impulse();
    }
    return deciders;
  }
  // Makes an end without deciders count as a real one, so CleanUp still clears the undo list and
  // the selectable marks.
  bool NobodyDidSomething() const override { return true; }
  void DecidersSteps(Session& session) override { NoCurrentCombat(session); }
  bool ShowsPhaseForNextPower() const override { return false; }
  void CleanUp(Session& session) override {
    UndoClearAll(session);
    NoMapUnitSelectable(session);
  }
  void EveryEnd(Session& /*session*/) override { Terminating = true; }
};

// The end shared by the members whose units support the land combats.
void SupportCleanUp(Session& session) {
  ClearSelectableUnits(session);
  UndoClearAll(session);
  NoMapUnitSelectable(session);
}

class TPhaseEmergencyHQSupply : public TImpulseMember {
 public:
  TPhaseEmergencyHQSupply() : TImpulseMember(pEmergencyHQSupply) {}
  void Process() override {
    Session& session = CurrentSession();
    // Follows LocalDeciding both ways: Done is switched off again when the local player is not
    // deciding.
    EnableDone(session, session.Game()->LocalDeciding);
  }

 protected:
  bool NonPhasing() const override { return true; }
  bool RuleOff(const Session& session) const override {
    // With no declared combat there is nothing to support, so the phase ends even when the option
    // is on.
    return !RuleOn(session, TOptionalRule::EmergencyHQSupply) || !session.landCombats ||
           session.landCombats->Count() == 0;
  }
  // The non-phasing side decides here, so passes by all phasing powers must not end the phase.
  bool ChecksAllPassed() const override { return false; }
  void StartSteps(Session& session) override { ClearTags(session); }
  TMajorCountrySet Deciders(Session& session) override {
    const TKROVGame& game = *session.Game();
    TMajorCountrySet need = 0;
    const TUnitTable* units = session.gameUnits.get();
    for (std::int32_t i = 0; units != nullptr && i < units->Count(); ++i) {
      const TUnit* U = units->GetItem(i);
      const TMajorCountry* power = U != nullptr ? U->ControllingMajorPower() : nullptr;
      // One qualifying headquarters is enough, so the further units of a power already in the set
      // are skipped, which also spares their supply tests.
      if (power == nullptr || InMajorSet(need, power->Value)) continue;
      // A power whose DisPhases set holds this phase is left out, but in online play that set is
      // ignored.
      if (power->DisPhases.test(static_cast<std::size_t>(pEmergencyHQSupply)) &&
          !OnlinePlay(session.GRL())) {
        continue;
      }
      const TUnitType type = U->UnitType();
      const bool hq = type == TUnitType::utInfantryHQ || type == TUnitType::utArmorHQ ||
                      type == TUnitType::utPartisanHQ;
      // The plain checks come first and the supply tracing last. A headquarters already giving
      // emergency supply does not bring its power in again.
      if (!hq || U->Side() != game.FNonPhasingSide || !U->OnMap || U->Disrupted() ||
          U->EmergencySupplyHQ()) {
        continue;
      }
      if (HQSuppliesAnInvasionNotional(session, *U) || SomeUnitTracesSupplyTo(session, *U)) {
        need |= MajorSetOf(power->Value);
      }
    }
    return need;
  }
  bool NobodyDidSomething() const override { return true; }
  void DecidersSteps(Session& session) override { NoCurrentCombat(session); }
  void NextPowerSteps(Session& session) override { NoCurrentCombat(session); }
  void CleanUp(Session& session) override { SupportCleanUp(session); }
};

// The pairs of phases that support the land combats, the defender's (D)
// then the attacker's (A): no current combat while they decide, and the
// supporters' clean-up at the end.
class TCombatSupportPhase : public TImpulseMember {
 public:
  TCombatSupportPhase(TPhase P, TPhase AttackersPhase)
      : TImpulseMember(P), FAttackersPhase(AttackersPhase) {}

 protected:
  // One class serves both halves, and the phase it was built with tells them apart. Built with
  // pHQSupportD, the name differs from pHQSupportA, so this is false and NonPhasing turns true,
  // which gives the turn to the defender.
  bool Attacking() const { return Name() == FAttackersPhase; }
  bool NonPhasing() const override { return !Attacking(); }
  void DecidersSteps(Session& session) override { NoCurrentCombat(session); }
  void NextPowerSteps(Session& session) override { NoCurrentCombat(session); }
  void CleanUp(Session& session) override { SupportCleanUp(session); }

 private:
  TPhase FAttackersPhase;
};

class TPhaseShoreBombardment : public TCombatSupportPhase {
 public:
  explicit TPhaseShoreBombardment(TPhase P) : TCombatSupportPhase(P, pShoreBombardmentA) {}

 protected:
  bool RuleOff(const Session& session) const override {
    // The option governs only the defender's half; the attacker's bombardment takes place either
    // way.
    return !Attacking() && !RuleOn(session, TOptionalRule::DefensiveShoreBombardment);
  }
  void StartSteps(Session& session) override {
    ClearTags(session);
    ClearNotionalCache(session);
  }
  TMajorCountrySet Deciders(Session& session) override {
    const bool attacking = Attacking();
    // Passing attacking as NotPassed leaves out attackers that chose to pass, while a defender is
    // not asked about its choice.
    return PowersOfUnits(session, attacking,
                         [attacking](const TUnit& U) { return U.CanShoreBombard(attacking); });
  }
};

class TPhaseHQSupport : public TCombatSupportPhase {
 public:
  explicit TPhaseHQSupport(TPhase P) : TCombatSupportPhase(P, pHQSupportA) {}

 protected:
  bool RuleOff(const Session& session) const override {
    return !RuleOn(session, TOptionalRule::HQSupport);
  }
  void StartSteps(Session& session) override { ClearTags(session); }
  TMajorCountrySet Deciders(Session& session) override {
    // The defender's half also asks for France to answer for Vichy France when the latter is not
    // in the game; the attacker's half uses the controller.
    return PowersOfUnits(
        session, Attacking(),
        [](const TUnit& U) { return U.OnMap && U.CanMoveInPhase(TAirSubPhase::AspNone); },
        !Attacking());
  }
};

class TPhaseAirRebase : public TImpulseMember {
 public:
  TPhaseAirRebase() : TImpulseMember(pAirRebase) {}
  void Process() override {
    Session& session = CurrentSession();
    if (session.Game()->LocalDeciding) EnableDone(session, true);
  }

 protected:
  void StartSteps(Session& session) override {
    // The land combat window of the combats just resolved goes now.
    if (TPhaseLandCombatResolution* combats = LandCombatPhase(session)) combats->FreeDialog();
    ClearTags(session);
    ResetAirUnitMissions(session);
    // Emergency supply lasts until here and ends even if no power goes on to rebase, because the
    // start steps run before the rule is asked.
    if (RuleOn(session, TOptionalRule::EmergencyHQSupply)) EndEmergencySupply(session);
  }
  TMajorCountrySet Deciders(Session& session) override {
    const TKROVGame& game = *session.Game();
    TMajorCountrySet need = 0;
    EveryMapUnit(session, [&](TUnit& U) {
      const TMajorCountry* power = U.ControllingMajorPower();
      if (!U.IsAirUnit() || U.Side() != game.FPhasingSide || power == nullptr ||
          InMajorSet(need, power->Value) || Passed(*power)) {
        return;
      }
      // Two ways to qualify: the aircraft can rebase and has somewhere it may do so, or it can
      // unload something in this phase.
      const bool flies = (U.CanRebase() && CanAirUnitRebase(TAirSubPhase::AspNone, U)) ||
                         U.CanUnloadFrom(pAirRebase);
      if (!flies) return;
      // Out of air missions, a power still decides if one of its aircraft rebases for free. The
      // search goes on past a unit that costs a mission, since a later one may be free.
      if (power->CurrLimits().AirMissions == 0) {
        const auto* plane = dynamic_cast<const TAirUnit*>(&U);
        if (plane == nullptr || !plane->CanAirRebaseForFree()) return;
      }
      need |= MajorSetOf(power->Value);
    });
    return need;
  }
  void BeforePassingOn(Session& session, TMajorCountries /*MajPow*/) override {
    // The old marks must go before the next power's selectable units are computed.
    ClearSelectableUnits(session);
  }
  void CleanUp(Session& session) override {
    ClearSelectableUnits(session);
    ClearTags(session);
    ResetAirMissionFlags(session);
    UndoClearAll(session);
    // The argument is a bit mask with one bit for each transport type, so only units marked
    // trtyFromAirRebase are reset.
    ResetTransportTypes(session, 1u << static_cast<int>(TTransType::trtyFromAirRebase));
  }

 private:
  // The emergency supply of the impulse ends: the supplied units lose it,
  // the headquarters that gave it are disorganised.
  static void EndEmergencySupply(Session& session) {
    TSupplyFlags* flags = session.supplyTables ? &session.supplyTables->Flags : nullptr;
    // Does nothing without supply tables or for a unit of no side, so the walk below need not test
    // for either.
    const auto note = [flags](TSideFlags TSupplyFlags::*Flag, TSides Side) {
      if (flags != nullptr && Side != TSides::sdNone) flags->Note(Flag, Side);
    };
    bool changed = false;
    EveryMapUnit(session, [&](TUnit& U) {
      if (U.EmergencySupply()) {
        U.SetEmergencySupply(false);
        session.Views().RedrawHex(U.Column(), U.Row());
        note(&TSupplyFlags::LandPathsLost, U.Side());
        changed = true;
      }
      // Not an else: a headquarters that was itself supplied in emergency passes through both
      // branches.
      if (U.EmergencySupplyHQ()) {
        U.SetDisrupted(true);
        U.SetEmergencySupplyHQ(false);
        session.Views().RedrawHex(U.Column(), U.Row());
        note(&TSupplyFlags::UnitSourceWithdrawn, U.Side());
        changed = true;
      }
    });
    // Supply is worked out once, after the walk, with all losses already noted, and not at all if
    // no unit changed.
    if (changed) DetermineSupply(session);
  }
};

class TPhaseHQReorganization : public TImpulseMember {
 public:
  TPhaseHQReorganization() : TImpulseMember(pHQReorganization) {}
  void Process() override {
    Session& session = CurrentSession();
    // Enables Done only when it is off, so repeated calls do not set it again while the local
    // power is still due.
    if (LocalMustDecide(session) && !session.view.doneEnabled) EnableDone(session, true);
  }

 protected:
  static bool LocalMustDecide(const Session& session) {
    const TKROVGame& game = *session.Game();
    const TMajorCountry* local = game.LocalMajorPower();
    return local != nullptr && InMajorSet(game.NeedToDecideMajorPowers, local->Value);
  }
  void StartSteps(Session& session) override { ResetAirUnitMissions(session); }
  TMajorCountrySet Deciders(Session& session) override {
    return PowersOfUnits(session, true, [](const TUnit& U) {
      return U.OnMap && U.CanMoveInPhase(TAirSubPhase::AspNone);
    });
  }
  void DecidersSteps(Session& session) override {
    EveryMapUnit(session, [](TUnit& U) {
      if (!U.CanReorganize()) return;
      const auto* land = dynamic_cast<const TLandUnit*>(&U);
      // Stores twice the Reorg value: 3 gives 6, and a unit that is not a land unit gets 0. The
      // field has 8 bits, so Reorg must stay at 127 or less or the doubled value wraps.
      U.SetWorking8Bits(static_cast<std::uint8_t>(2 * (land != nullptr ? land->Reorg() : 0)));
    });
    NoReorgUnit(session);
    // Initialize sets Done once more from LocalDeciding right after this hook; Process turns it
    // back on if the local power is still among the deciders.
    if (LocalMustDecide(session)) EnableDone(session, true);
  }
  void NextPowerSteps(Session& session) override { NoReorgUnit(session); }
  void CleanUp(Session& session) override {
    ClearSelectableUnits(session);
    NoReorgUnit(session);
    UndoClearAll(session);
  }
};

class TPhaseNavalReorganization : public TImpulseMember {
 public:
  TPhaseNavalReorganization() : TImpulseMember(pTRSSupply) {}

 protected:
  TMajorCountrySet Deciders(Session& session) override {
    return PowersOfUnits(session, true, [](const TUnit& U) {
      return U.OnMap && U.CanMoveInPhase(TAirSubPhase::AspNone);
    });
  }
  void DecidersSteps(Session& session) override {
    // Prepares units from the whole table, wider than the rule above, which looks only at units on
    // the map.
    if (TUnitTable* units = session.gameUnits.get()) {
      for (std::int32_t i = 0; i < units->Count(); ++i) {
        TUnit* U = units->GetItem(i);
        if (U != nullptr && U->CanTRSSupply()) U->SetWorking8Bits(2);
      }
    }
    NoReorgUnit(session);
  }
  void NextPowerSteps(Session& session) override { NoReorgUnit(session); }
  void CleanUp(Session& session) override {
    ClearSelectableUnits(session);
    NoReorgUnit(session);
    ClearTags(session);
    UndoClearAll(session);
  }
  void EveryEnd(Session& session) override {
    const TUnitStackTable* grid = MembersGrid(session);
    if (grid == nullptr) return;
    grid->ForEachStack([&session](TMapStack& stack) {
      bool had = false;
      for (std::int32_t i = 0; i < stack.Count(); ++i) {
        TUnit* U = stack.GetItem(i);
        if (U == nullptr) continue;
        // The mark is read before it is cleared, so that only hexes which showed a selectable unit
        // are redrawn.
        had = had || U->Selectable();
        U->SetSelectable(false);
        U->SetSelectableCleared(false);
      }
      if (had) session.Views().RedrawHex(stack.Column, stack.Row);
    });
  }
};

}  // namespace

// No side is tested here, so Test alone settles which units count. Test is not called for a power
// already found or left out, so it must not be used to do work on each unit.
TMajorCountrySet PowersOfUnits(Session& session, bool NotPassed,
                               const std::function<bool(const TUnit&)>& Test,
                               bool FranceForVichy) {
  const TKROVGame& game = *session.Game();
  TMajorCountrySet need = 0;
  const TUnitTable* units = session.gameUnits.get();
  const TMajorCountry* vichy = session.countries->Major(TMajorCountries::mcVichyFrance);
  // Chosen once for the whole scan. France stands in only if asked for and Vichy France is absent
  // or not legal; otherwise the controller does. Either may be null, and then Vichy units count
  // for nobody.
  const TMajorCountry* vichyStandIn =
      FranceForVichy && (vichy == nullptr || !vichy->LegalCountry())
          ? session.countries->Major(TMajorCountries::mcFrance)
          : game.VichyFranceController;
  for (std::int32_t i = 0; units != nullptr && i < units->Count(); ++i) {
    const TUnit* U = units->GetItem(i);
    if (U == nullptr) continue;
    const TMajorCountry* power = UnitMajorCountry(*U);
    if (power != nullptr && power->Value == TMajorCountries::mcVichyFrance) power = vichyStandIn;
    if (power == nullptr || InMajorSet(need, power->Value) || (NotPassed && Passed(*power))) {
      continue;
    }
    if (Test(*U)) need |= MajorSetOf(power->Value);
  }
  return need;
}

// --- The shape ------------------------------------------------------------------------------

void TImpulseMember::ComputeSelectable(Session& session) const {
  if (TUnitStackTable* grid = MembersGrid(session))
    grid->ComputeSelectable(false, Centres(), TSides::sdNone);
}

void TImpulseMember::Initialize() {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  // The side is set before any hook runs, so hooks that depend on it find the right one.
  game.BypassSide(NonPhasing() ? game.FNonPhasingSide : game.FPhasingSide);
  SetDelayEntryActions(session, false);
  UndoClearAll(session);
  StartSteps(session);
  ClearSelectableUnits(session);
  if (ClearsSkipped()) game.SkippedMajorPowers = 0;
  // Emptied before the early exits, so a phase ended there leaves no deciders over from the phase
  // before.
  game.NeedToDecideMajorPowers = 0;
  // Found before AfterPassCheck runs but acted on only afterwards, so that hook runs for a passed
  // phase too.
  const bool allPassed = ChecksAllPassed() && AllPhasingMPsPassed(session);
  AfterPassCheck(session);
  if (RuleOff(session) || allPassed) {
    Terminate(true);
    // Nothing of the start may run on once Terminate has ended the phase.
    return;
  }
  game.NeedToDecideMajorPowers = Deciders(session);
  if (game.NeedToDecideMajorPowers == 0) {
    // By default an empty set means nothing was done and the clean-up is skipped outside Internet
    // play. A member whose NobodyDidSomething is true passes false here and is cleaned up.
    Terminate(!NobodyDidSomething());
    return;
  }
  SetDeciderGroup(session, game.NeedToDecideMajorPowers);
  ComputeSelectable(session);
  session.Shell().ShowPhase(true);
  DecidersSteps(session);
  EnableDone(session, game.LocalDeciding);
}

void TImpulseMember::TerminateMajorPower(TMajorCountries MajPow) {
  Session& session = CurrentSession();
  // Comes first so that the hook still sees the state of the power that is leaving.
  BeforePassingOn(session, MajPow);
  // The steps are handed over as a callback, since they are wanted only when another local power
  // takes its turn. They repeat the end of Initialize: selectable units, display, own steps, then
  // Done.
  PassDecisionOn(session, *this, MajPow, [this, &session] {
    ComputeSelectable(session);
    if (ShowsPhaseForNextPower()) session.Shell().ShowPhase(true);
    NextPowerSteps(session);
    EnableDone(session, NextPowerDoneAsDeciding() ? session.Game()->LocalDeciding : true);
  });
}

void TImpulseMember::EndOnceDecided(Session& session, bool Ending) {
  const TKROVGame& game = *session.Game();
  // Ending guards against a second end: an empty decider set is also what an end already under way
  // looks like.
  if (!Ending && game.NeedToDecideMajorPowers == 0) {
    Terminate(false);
    return;
  }
  if (game.LocalDeciding) EnableDone(session, true);
}

void TImpulseMember::Terminate(bool DidNothing) {
  Session& session = CurrentSession();
  // Without a game there is nothing to clean up or to end.
  if (session.Game() == nullptr) return;
  // In Internet play the clean-up runs even for a phase that did nothing.
  if (!DidNothing || InternetPlay(session)) CleanUp(session);
  EveryEnd(session);
  // Comes last, so both hooks finish while this is still the phase being ended.
  EndPhase(session, Name());
}

std::unique_ptr<TPhaseObj> CreateImpulseMember(TPhase phase) {
  switch (phase) {
    case pNavalAir:
      return std::make_unique<TPhaseNavalAir>();
    case pUnloadLandUnits:
      return std::make_unique<TPhaseUnloadLandUnits>();
    case pInvasion:
      return std::make_unique<TPhaseInvasion>();
    case pLandCombatDeclaration:
      return std::make_unique<TPhaseLandCombatDeclaration>();
    case pIgnoreNotional:
      return std::make_unique<TPhaseNotional>();
    case pEmergencyHQSupply:
      return std::make_unique<TPhaseEmergencyHQSupply>();
    case pShoreBombardmentD:
    case pShoreBombardmentA:
      // The paired phases receive their own identifier, because the one class must know which half
      // it plays.
      return std::make_unique<TPhaseShoreBombardment>(phase);
    case pHQSupportD:
    case pHQSupportA:
      return std::make_unique<TPhaseHQSupport>(phase);
    case pAirRebase:
      return std::make_unique<TPhaseAirRebase>();
    case pHQReorganization:
      return std::make_unique<TPhaseHQReorganization>();
    case pTRSSupply:
      return std::make_unique<TPhaseNavalReorganization>();
    default:
      // Null tells the caller that the phase belongs to another family; it is not an error.
      return nullptr;
  }
}

}  // namespace veltrana
