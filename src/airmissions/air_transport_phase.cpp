// The air transport: the phasing side's air transports fly land units to
// friendly hexes. At the attack step the deciding computer asks, unit by
// unit, whether each unit marked to land debarks (record 284), and closes
// the hex with record 285. After the first return of aircraft the steps
// from interception to return run a second time, in which every unit still
// carried is unloaded unasked.

#include <memory>
#include <vector>

#include "airmissions/air_mission_phase.h"
#include "airmissions/air_transport_land_form.h"
#include "airmissions/mission_helpers.h"
#include "airmissions/strike_and_carry_members.h"
#include "game/land_combat.h"
#include "combat/naval_abort_queue.h"
#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "game/air_mission_state.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/air_unit_actions.h"
#include "phases/phase_steps.h"
#include "platform/messages.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_air_missions.h"
#include "units/air_unit.h"
#include "units/country_unit_list.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/recording_procedures.h"
#include "units/unit.h"
#include "units/unit_stack.h"
#include "world/map.h"
#include "world/surprise_hexes.h"

namespace veltrana {


namespace {

using namespace mission_helpers;
using enum TUnitType;
using enum TAirSubPhase;

bool LargeTransport(const TUnit& A) {
  const TAirTransport t = A.CurrAirTransport();
  return t == TAirTransport::atrLargeNoPara || t == TAirTransport::atrLarge;
}

// A null stack counts as holding no cargo, so callers can pass the result of StackAt unchecked.
bool AnyCargo(const TMapStack* S, const TUnit& A, bool Large) {
  return S != nullptr &&
         S->HasUnit([&A, Large](const TUnit& L) { return IsAirTransportCargo(L, A, Large); });
}

// A flying bomber carrying units.
bool ArrivedTransport(const TUnit& A) {
  return A.IsAirUnit() && A.Flying() && A.Bomber() && A.TransportingTotal() > 0;
}

// Adds the air transport's own rules to the steps of TAirMissionPhase. AirTransportSecondPass is
// the switch between the two rounds: TerminateMajorPower sets it at the end of the first return,
// MemberWhoMustAct then names the powers for interception by other tests, and AttackStep debarks
// without a question. NeedToDecideMajorPowers carries the chosen powers from those tests to
// SetDeciderGroup.
class TPhaseAirTransport : public TAirMissionPhase {
 public:
  TPhaseAirTransport() : TAirMissionPhase(TPhase::pAirTransport) {}

  // The flags and counters are reset before the base class starts, so that its first step already
  // sees a first pass with nothing landed or picked up.
  void Initialize() override {
    Session& session = CurrentSession();
    FTerminated = false;
    session.Game()->AirTransportSecondPass = false;
    AirMissions(session).AirTransportedCount = 0;
    AirMissions(session).NotLandedCount = 0;
    AirMissions(session).PickedUpCount = 0;
    TAirMissionPhase::Initialize();
  }

  // Takes two steps out of the base class's hands. In the first pass AspReturnD goes back to
  // AspInterceptD, whichever power ended it; in the second the flag is already set, so the same
  // step falls through to the base class and the round is not repeated. AspDone ends the phase.
  void TerminateMajorPower(TMajorCountries MajPow) override {
    Session& session = CurrentSession();
    TKROVGame& game = *session.Game();
    if (Current() == AspReturnD && !game.AirTransportSecondPass) {
      // The first return ends by one Done: the second pass begins.
      game.AirTransportSecondPass = true;
      // The flag has to be set before this call, because MemberWhoMustAct reads it to decide who
      // acts in the interception step.
      SetNext(session, AspInterceptD);
      return;
    }
    if (Current() == AspDone) {
      if (!FTerminated) Terminate(false);
      return;
    }
    TAirMissionPhase::TerminateMajorPower(MajPow);
  }

  // Can be entered again while the phase is ending. PhaseEndCleanedUp lets the clean-up run once,
  // and a later call goes on to the waiting checks below it. EndPhase is reached only when neither
  // the abort queue nor overstacking holds the phase open.
  void Terminate(bool DidNothing) override {
    Session& session = CurrentSession();
    TKROVGame* game = session.Game();
    // A call that comes when the game is already in another phase must not end that one.
    if (game == nullptr || game->Phase() != Name()) return;
    FTerminated = true;
    TAirMissionState& st = AirMissions(session);
    // A phase in which nothing was done skips the clean-up, except in Internet play, where it runs
    // either way.
    if ((!DidNothing || InternetPlay(session)) && !st.PhaseEndCleanedUp) {
      st.PhaseEndCleanedUp = true;
      RecordAirMissionPhaseEnd(session);
      ResetAirMissionFlags(session);
      UndoClearAll(session);
      ClearSelectableUnits(session);
      // Must come before the list is cleared: it finds the transports through airAttackHexes and
      // would count none in an empty list.
      CountFlownTransports(session);
      if (session.airAttackHexes) session.airAttackHexes->Clear();
      UnloadAirCarriedUnits(session);
      game->AbortingUnits.AbortQueueCounter = 0;
      TGRLState& grl = session.GRL();
      // The transaction number is taken in advance and given back if ProcessDamagedNavalUnits
      // returns false: from 41 it goes to 42, and then either stays or returns to 41.
      ++grl.GRLTransNum;
      if (!ProcessDamagedNavalUnits(session)) --grl.GRLTransNum;
    }
    if (st.PhaseEndWaitsForAbortQueue) return;
    if (!game->AbortingUnits.NavalAbortQueue.empty()) {
      // The flag is set before the queue is worked, so a call of Terminate that arrives meanwhile
      // stops at the check above and doesn't start the queue again.
      st.PhaseEndWaitsForAbortQueue = true;
      ProcessNavalAbortQueue(session, 2);
      return;
    }
    if (WaitForOverstacking(session)) return;
    EndPhase(session, Name(), true);
  }

 protected:
  void AddMissionCountries(Session& session) override { AddAirMissionAreas(session); }
  bool FiltersTargetPowers() const override { return false; }

  // A carrier may take cargo to Hex: normal cargo in its hex or there, or,
  // for a large transport, large cargo with the hex within reach
  // (Intercepting halves it).
  bool CanCarryCargo(Session& session, const TUnit& A, TSmallPoint Hex, bool Intercepting) {
    const TMapStack* own = StackAt(session, A.Hex());
    const TMapStack* dest = StackAt(session, Hex);
    // Normal cargo is accepted here without a look at the range; CollectTargetHexes, HasTargetIn
    // and PatrolPowers test the reach themselves before they call. Only the large cargo below
    // brings its own reach test.
    if (AnyCargo(own, A, false) || AnyCargo(dest, A, false)) return true;
    return LargeTransport(A) && (AnyCargo(own, A, true) || AnyCargo(dest, A, true)) &&
           CanReachTarget(session, A, Hex, Intercepting);
  }

  bool MissionCandidate(Session& /*session*/, const TUnit& U) override {
    return ReadyOnLand(U) && !U.OutOfSupply() && U.CurrAirTransport() != TAirTransport::atrNone;
  }

  void CollectTargetHexes(Session& session, const TUnitStack& Candidates) override {
    TAirMissionState& st = AirMissions(session);
    const TSides phasing = PhasingSide(session);
    const auto friendly = [&](TSmallPoint hex) {
      return FlyableWeather(session, hex) && ControllerSide(session, hex) == phasing;
    };
    // The flight itself is tested at normal reach, but large cargo as for an interception. A hex
    // that passes only the first test is therefore a target for this transport only if normal
    // cargo waits there or in the transport's own hex.
    const auto carries = [&](const TUnit& A, TSmallPoint hex) {
      return CanReachTarget(session, A, hex, false) && CanCarryCargo(session, A, hex, true);
    };
    for (const TSmallPoint hex : HexesInRangeDiscs(session, Candidates, friendly, carries)) {
      st.TargetHexes.AddHex(hex);
    }
  }

  bool HasTargetIn(Session& session, const TUnit& U, TSmallPoint Hex) override {
    return CanReachTarget(session, U, Hex, false) && CanCarryCargo(session, U, Hex, false);
  }

  // No unit is a target in itself: the mission flies to the hexes gathered by CollectTargetHexes.
  bool TargetUnit(Session& /*session*/, const TUnit& /*U*/) override { return false; }

  // The target country C's patrol decider: itself for a major power of the
  // targets, its controller for a minor or sub-country of them.
  static const TMajorCountry* TargetPower(const TAirMissionState& st, const TGovernedArea& C) {
    if (const TMajorCountry* major = C.AsMajorCountry()) {
      return InMajorSet(st.TargetMPs, major->Value) ? major : nullptr;
    }
    // Null means that the country brings no patrol, either because it is not among the targets or
    // because no major power controls it.
    return st.TargetCountries.test(C.ID) ? C.ControllingMajorPower() : nullptr;
  }

  // An area without a home country counts as not surprised.
  static bool SurprisedBy(const TGovernedArea& C, const TUnit& U) {
    const TMinorCountry* home = C.HomeCountry();
    return home != nullptr && home->SurprisedBy.test(U.Country());
  }

  // Collects the powers that may be offered a patrol against Hex. One mission unit is enough for a
  // power: it must be an enemy of the country, must not have surprised it, and must be able to
  // bring cargo to the hex.
  TMajorCountrySet PatrolPowers(Session& session, TSmallPoint Hex) override {
    const TAirMissionState& st = AirMissions(session);
    const CountryState& cs = *session.countries;
    TMajorCountrySet powers = 0;
    for (int i = 0; i < cs.AllCountries.Count(); ++i) {
      const TGovernedArea* C = cs.AllCountries.GetItem(i);
      const TMajorCountry* power = C != nullptr ? TargetPower(st, *C) : nullptr;
      // Several countries can lead to the same power, so one already found is not tested again. A
      // power passed over for one country, say a surprised one, can still come in through another
      // that it controls.
      if (power == nullptr || InMajorSet(powers, power->Value)) continue;
      if (!PatrolOfferedTo(session, power->Value)) continue;
      for (std::int32_t m = 0; m < st.MissionUnits.Count(); ++m) {
        const TUnit& U = *st.MissionUnits.GetItem(m);
        if (U.EnemyCountry(C->ID) && !SurprisedBy(*C, U) && CanReachTarget(session, U, Hex, false) &&
            CanCarryCargo(session, U, Hex, false)) {
          powers |= MajorSetOf(power->Value);
          break;
        }
      }
    }
    return powers;
  }

  bool ReachesATargetHex(Session& session, const TUnit& U) {
    const TAirMissionState& st = AirMissions(session);
    for (std::int32_t h = 0; h < st.TargetHexes.Count(); ++h) {
      if (CanReachTarget(session, U, st.TargetHexes.GetItem(h), false)) return true;
    }
    return false;
  }

  // Reach to any one target hex is enough; which hex is patrolled is not settled here.
  bool MayPatrol(Session& session, const TUnit& U) override {
    return U.Side() == NonPhasingSide(session) && PatrolKind(U) && ReachesATargetHex(session, U);
  }

  bool MayEscort(Session& session, const TUnit& U) override {
    return EscortsAMission(
        session, U,
        [&](const TUnit& E, TSmallPoint hex) { return CanReachTarget(session, E, hex, false); },
        [&](const TUnit& M, TSmallPoint hex) { return CanReachTarget(session, M, hex, false); });
  }

  // Unlike MayPatrol, this makes no test of reach, so a unit that passes may still be too far from
  // a given hex.
  bool MayIntercept(Session& session, const TUnit& U) override {
    return U.Side() == NonPhasingSide(session) && PatrolKind(U);
  }

  // An empty optional means that this phase has no rule of its own for the step. Otherwise the
  // value tells whether anyone must act, and the method that worked it out has also filled
  // NeedToDecideMajorPowers. The attack step is asked in both passes, so it is tested before the
  // pass.
  std::optional<bool> MemberWhoMustAct(Session& session, TAirSubPhase Sub) override {
    TKROVGame& game = *session.Game();
    if (Sub == AspAttack) return WhoLands(session);
    if (!game.AirTransportSecondPass) return std::nullopt;
    if (Sub == AspInterceptD) return SecondPassDefenders(session);
    if (Sub == AspInterceptA) return SecondPassEscorts(session);
    return std::nullopt;
  }

  // Returns true when the step has been dealt with here, and false for the steps this phase
  // doesn't treat specially.
  bool EnterMemberSubPhase(Session& session, TAirSubPhase Sub) override {
    if (Sub == AspDone) {
      if (!FTerminated) Terminate(false);
      return true;
    }
    if (Sub != AspAttack) return false;
    TKROVGame& game = *session.Game();
    PurgeAirAttackHexes(session);
    if (WhoMustAct(session)) {
      AirMissions(session).SetPending(TAirMission::amAirTransport, true);
      SetDeciderGroup(session, game.NeedToDecideMajorPowers);
      session.Shell().ShowPhase(true);
      // Each hex ends by its own record and dialog; the last one's end
      // moves the step on.
      EnableDone(session, false);
    } else {
      // With no power to decide, there would be no hex record to move the step on, so it is
      // skipped at once.
      SetNext(session, AspReturnA);
    }
    return true;
  }

  // A normal transport alone with an armoured paratroop or a supply unit
  // cannot take it on: every computer unloads it alike.
  void LeaveSubPhase(Session& session, TAirSubPhase Old) override {
    // Works in two rounds when the flying step is left: the transports are gathered first and
    // unloaded afterwards, so no link changes while the stacks are being walked.
    if (Old != AspFlyA) return;
    std::vector<TUnit*> alone;
    ForEachMapStack(session, [&alone](TMapStack& S) {
      for (std::int32_t i = 0; i < S.Count(); ++i) {
        TUnit* A = S.GetItem(i);
        const auto* plane = dynamic_cast<const TAirUnit*>(A);
        if (plane == nullptr || !A->Bomber() || plane->AirTransport() != TAirTransport::atrNormal ||
            A->TransportingTotal() != 1) {
          continue;
        }
        const TUnit* cargo = A->GetTransLink(1);
        if (cargo == nullptr ||
            (cargo->UnitType() != utArmoredParatroop && cargo->UnitType() != utSupply)) {
          continue;
        }
        // The cargo's own links lead to its carriers. A supply unit linked to two transports is
        // carried by both and stays aboard; with only link 1 filled, its single transport is put
        // on the list.
        const bool twoCarriers = cargo->GetTransLink(1) != nullptr && cargo->GetTransLink(2) != nullptr;
        if (!twoCarriers) alone.push_back(A);
      }
    });
    // Sending of records is off until the method ends, because each computer does this unloading
    // for itself.
    TSendGRLScope quiet(session, false);
    for (TUnit* A : alone) A->UnloadAll();
  }

  // One working of the first air attack hex, on the deciding computer: one
  // question for every unit marked to land (transports in stack order, units
  // in link order), each landing its record 284, then record 285. In the
  // second pass every carried unit lands unasked.
  void AttackStep(Session& session) override {
    TAirMissionState& st = AirMissions(session);
    TKROVGame& game = *session.Game();
    // Other computers do nothing here; they learn of the landings from the records.
    if (!game.LocalDeciding || !session.airAttackHexes || session.airAttackHexes->Count() == 0) {
      return;
    }
    st.AirMissionResults.clear();
    const TSmallPoint hex = session.airAttackHexes->GetItemData(0).ALocation;
    const TMapStack* S = StackAt(session, hex);
    std::vector<TUnit*> copy;
    // The stack is copied because a landing record can change it while the loop is still running.
    // A null stack leaves the copy empty, and the closing record is still made.
    for (std::int32_t i = 0; S != nullptr && i < S->Count(); ++i) copy.push_back(S->GetItem(i));
    // All records of this hex belong to one transaction: the number is raised once here, and each
    // record is then made with TGRLTransaction::Same.
    ++session.GRL().GRLTransNum;
    for (TUnit* A : copy) {
      if (!ArrivedTransport(*A)) continue;
      if (game.AirTransportSecondPass) {
        // Counts down so that a unit leaving its link cannot shift one still to be visited. With
        // three units aboard the order is 3, 2, 1.
        for (int link = A->TransportingTotal(); link >= 1; --link) {
          TUnit* cargo = A->GetTransLink(link);
          if (cargo == nullptr) continue;
          RecordUnitSelected(session, *A, false);
          Debark(session, *A, *cargo, hex);
        }
        continue;
      }
      // The marked units are gathered before the first question, since a unit that debarks may
      // alter the links this loop runs over. Units refused here or not marked stay aboard for the
      // second pass.
      std::vector<TUnit*> landing;
      for (int link = 1; link <= A->TransportingTotal(); ++link) {
        TUnit* cargo = A->GetTransLink(link);
        if (cargo != nullptr && cargo->Landing()) landing.push_back(cargo);
      }
      for (TUnit* cargo : landing) {
        TAirTransportLandForm form(session, *A, *cargo);
        session.Messages().ShowAirTransportLandForm(form);
        if (form.Lands()) Debark(session, *A, *cargo, hex);
      }
    }
    // Made even when every answer was "Do Not Land", since the hex would otherwise stay open.
    TRL_ATDo done;
    done.By = 0;
    MakeGRLRecord(session, done, TGRLTransaction::Same, false);
  }

 private:
  // Moves nothing directly: it describes the landing in a record and hands that on. The country
  // number has to fit in 8 bits and both unit numbers in 16, as a larger value is cut by the
  // casts; 65536 would be stored as 0.
  static void Debark(Session& session, const TUnit& A, const TUnit& Cargo, TSmallPoint Hex) {
    TRL_ADeb record;
    record.By = 0;
    record.CNum = static_cast<std::uint8_t>(A.Country());
    record.UNum = static_cast<std::uint16_t>(Cargo.ID);
    record.Transport = static_cast<std::uint16_t>(A.ID);
    record.Night = A.NightMission();
    record.ToHex = Hex;
    MakeGRLRecord(session, record, TGRLTransaction::Same, false);
  }

  // Besides answering, this rebuilds the list of air attack hexes that AttackStep works from. The
  // set of powers is emptied before the early returns, so that a false answer leaves no deciders
  // over from an earlier step.
  bool WhoLands(Session& session) {
    TKROVGame& game = *session.Game();
    game.NeedToDecideMajorPowers = 0;
    if (!session.airAttackHexes) return false;
    session.airAttackHexes->Clear();
    BuildAirAttackHexes(session);
    if (session.airAttackHexes->Count() == 0) return false;
    for (std::int32_t a = 0; a < session.airAttackHexes->Count(); ++a) {
      const TSmallPoint hex = session.airAttackHexes->GetItemData(a).ALocation;
      // A hex listed as avoided stays in the air attack list but names no decider.
      if (session.avoidedCombatHexes && session.avoidedCombatHexes->SearchHex(hex)) continue;
      const TMapStack* S = StackAt(session, hex);
      for (std::int32_t i = 0; S != nullptr && i < S->Count(); ++i) {
        const TUnit& A = *S->GetItem(i);
        if (!ArrivedTransport(A)) continue;
        const TUnit* first = A.GetTransLink(1);
        // The transport counts only if its first unit set out from the same hex as it did. One
        // that left (10, 4) with cargo from (10, 4) makes its power a decider; with cargo from
        // (11, 4) it doesn't. Units in further links are not looked at.
        if (first == nullptr || first->FromColumn() != A.FromColumn() || first->FromRow() != A.FromRow()) {
          continue;
        }
        if (const TMajorCountry* power = A.ControllingMajorPower()) {
          game.NeedToDecideMajorPowers |= MajorSetOf(power->Value);
        }
      }
    }
    return game.NeedToDecideMajorPowers != 0;
  }

  // The target powers whose countries the flying transports of an air
  // attack hex are enemies of, and which have a unit that reaches it.
  bool SecondPassDefenders(Session& session) {
    TKROVGame& game = *session.Game();
    const TAirMissionState& st = AirMissions(session);
    const CountryState& cs = *session.countries;
    game.NeedToDecideMajorPowers = 0;
    for (std::int32_t a = 0; session.airAttackHexes && a < session.airAttackHexes->Count(); ++a) {
      const TSmallPoint hex = session.airAttackHexes->GetItemData(a).ALocation;
      const TMapStack* S = StackAt(session, hex);
      if (S == nullptr) continue;
      for (int i = 0; i < cs.AllCountries.Count(); ++i) {
        const TGovernedArea* C = cs.AllCountries.GetItem(i);
        const TMajorCountry* power = C != nullptr ? TargetPower(st, *C) : nullptr;
        if (power == nullptr || InMajorSet(game.NeedToDecideMajorPowers, power->Value)) continue;
        // Any flying air unit in the stack can be the threat, with or without cargo, so long as it
        // is an enemy of this country and has not surprised it.
        const bool threatened = S->HasUnit([&](const TUnit& X) {
          return X.IsAirUnit() && X.Flying() && X.EnemyCountry(C->ID) && !SurprisedBy(*C, X);
        });
        if (!threatened) continue;
        // Only a country that is a sub-country offers a unit list here. For others the list is
        // null, the loop is skipped, and the power can come in only through another of its
        // countries.
        const TSubCountry* sub = C->AsSubCountry();
        const TCountryUnitList* list = sub != nullptr ? &sub->CUnits() : nullptr;
        for (std::int32_t u = 0; list != nullptr && u < list->Count(); ++u) {
          const TUnit* U = list->GetItem(u);
          // Reach is tested as for an interception. One such unit settles the matter for the
          // power, so the search of this list stops there.
          if (U != nullptr && U->IsAirUnit() && CanReachTarget(session, *U, hex, true)) {
            game.NeedToDecideMajorPowers |= MajorSetOf(power->Value);
            break;
          }
        }
      }
    }
    return game.NeedToDecideMajorPowers != 0;
  }

  // Names the powers that may answer the interceptors: for each flying air unit of the non-phasing
  // side in an air attack hex, it looks for an enemy unit of the patrol kind that reaches the hex
  // as an interceptor would.
  bool SecondPassEscorts(Session& session) {
    TKROVGame& game = *session.Game();
    game.NeedToDecideMajorPowers = 0;
    const TSides defender = NonPhasingSide(session);
    for (std::int32_t a = 0; session.airAttackHexes && a < session.airAttackHexes->Count(); ++a) {
      const TSmallPoint hex = session.airAttackHexes->GetItemData(a).ALocation;
      const TMapStack* S = StackAt(session, hex);
      if (S == nullptr) continue;
      for (std::int32_t x = 0; x < S->Count(); ++x) {
        const TUnit& X = *S->GetItem(x);
        if (!X.IsAirUnit() || !X.Flying() || X.Side() != defender) continue;
        ForEachGameUnit(session, [&](TUnit& U) {
          const TMajorCountry* power = U.ControllingMajorPower();
          // Inside the lambda, return only passes to the next unit. Leaving out powers already in
          // the set also spares the reach test for the rest of their units.
          if (power == nullptr || InMajorSet(game.NeedToDecideMajorPowers, power->Value)) return;
          if (U.EnemyUnit(X) && PatrolKind(U) && CanReachTarget(session, U, hex, true)) {
            game.NeedToDecideMajorPowers |= MajorSetOf(power->Value);
          }
        });
      }
    }
    return game.NeedToDecideMajorPowers != 0;
  }

  // The flown transports of the air attack hexes count in the troop
  // commitment of the territory they stand in.
  static void CountFlownTransports(Session& session) {
    for (std::int32_t a = 0; session.airAttackHexes && a < session.airAttackHexes->Count(); ++a) {
      TMapStack* S = StackAt(session, session.airAttackHexes->GetItemData(a).ALocation);
      if (S == nullptr || S->Count() == 0) continue;
      for (std::int32_t i = 0; i < S->Count(); ++i) {
        TUnit* A = S->GetItem(i);
        const auto* plane = dynamic_cast<const TAirUnit*>(A);
        // A transport at sea or on a carrier stands in no territory, so there is no commitment to
        // add it to.
        if (plane == nullptr || !A->Flying() || !A->Bomber() || A->AtSea || plane->OnCarrier()) {
          continue;
        }
        A->SetActiveUnit(false);
        A->FTCAdd(A->GetUnitLocation());
      }
      // Done once for the stack after its units are dealt with, even if none of them was counted.
      S->Changed();
      session.Views().RedrawHex(S->Column, S->Row);
    }
  }

  // Set by Terminate and reset by Initialize. Both TerminateMajorPower and EnterMemberSubPhase can
  // meet AspDone, and this keeps the second of them from ending the phase again.
  bool FTerminated = false;
};

}  // namespace

// L cooperates with A, is organised and its power may move on land; normal
// cargo is a paratroop, air-landing, mountain, supply or frogmen unit, or a
// division of the carried types; a large transport takes any of the carried
// types.
bool IsAirTransportCargo(const TUnit& L, const TUnit& A, bool Large) {
  if (!L.IsLandUnit() || !L.Cooperates(A) || L.Disrupted()) return false;
  const TMajorCountry* power = L.ControllingMajorPower();
  // A power with no land moves left in its total limits has no cargo at all, whatever the type of
  // the unit.
  if (power == nullptr || power->TotalLimits().LandMoves == 0) return false;
  const TUnitType t = L.UnitType();
  const bool carried = t == utInfantry || t == utParatroop || t == utAirLanding || t == utMountain ||
                       t == utSki || t == utEngineer || t == utMilitia || t == utWarlord ||
                       t == utTerritorial || t == utGarrison || t == utArmoredParatroop ||
                       t == utSupply;
  // Frogmen are missing from the carried types, so they pass with Large false and fail with Large
  // true. A large transport can still take them, because CanCarryCargo asks for normal cargo
  // first.
  if (Large) return carried;
  if (t == utParatroop || t == utAirLanding || t == utMountain || t == utSupply || t == utFrogmen) {
    return true;
  }
  const auto* land = dynamic_cast<const TLandUnit*>(&L);
  // The size matters only for the types not accepted above: an infantry division is normal cargo,
  // while infantry of another size passes only when Large is true.
  return carried && land != nullptr && land->IsDivision();
}

// The class is local to this source file, so the rest of the program obtains the phase through
// this function and owns the object it returns.
std::unique_ptr<TPhaseObj> CreateAirTransportPhase() {
  return std::make_unique<TPhaseAirTransport>();
}

}  // namespace veltrana
