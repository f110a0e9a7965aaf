// Carpet bombing: with its optional rule on, bombers with a strategic
// factor attack the land units and aircraft of a hex. The master rolls the
// hex's bombing roll, picks the destroyed units by dice among the eligible
// ones (one record 250 each) and records the roll (249).

#include <algorithm>
#include <iterator>
#include <list>
#include <memory>
#include <vector>

#include "airmissions/air_mission_phase.h"
#include "airmissions/bombing_members.h"
#include "airmissions/bombing_phase.h"
#include "airmissions/bombing_roll.h"
#include "airmissions/mission_helpers.h"
#include "combat/air_to_air_step.h"
#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "countries/major_power_sets.h"
#include "countries/minor_country.h"
#include "game/air_mission_state.h"
#include "game/dice.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_bombing.h"
#include "units/map_stack.h"
#include "units/unit.h"
#include "units/unit_stack.h"
#include "world/hex_list.h"
#include "world/map.h"
#include "world/surprise_hexes.h"

namespace veltrana {

namespace carpet_bombing {

using mission_helpers::AllDefendersCooperate;
using mission_helpers::ControllerSide;
using mission_helpers::EscortsAMission;
using mission_helpers::FlyableWeather;
using mission_helpers::MeetsFlyingEnemy;
using mission_helpers::ForEachGameUnit;
using mission_helpers::ForEachMapStack;
using mission_helpers::NonPhasingSide;
using mission_helpers::NoIntercept;
using mission_helpers::PatrolKind;
using mission_helpers::PatrolOfferedTo;
using mission_helpers::PhasingSide;
using mission_helpers::ReadyOnLand;
using mission_helpers::StackAt;
using bombing::BombedController;
using bombing::StrategicCandidate;
using bombing::SurprisedByCountryOf;
using bombing::TBombingMissionPhase;
using enum TUnitType;

// A land unit, or an air unit not aboard a transport: what carpet bombing hits.
bool TargetKind(const TUnit& U) {
  // Both the choice of target hexes and the choice of destroyed units go through this test, so a
  // change here moves both together.
  return U.IsLandUnit() || (U.IsAirUnit() && !U.AboardTransport());
}

// The frame asks this class for the candidates, the hexes they may attack, the powers to be
// offered patrols and the units that may patrol or intercept. AttackStep then turns the shared
// roll of the first hex into records. Between these calls the state lives in the session's
// air-mission state: target hexes, mission units, target countries and target stack.
class TPhaseCarpetBombing : public TBombingMissionPhase {
 public:
  TPhaseCarpetBombing() : TBombingMissionPhase(TPhase::pCarpetBombing) {}

 protected:
  bool AnyUnitMayFly(Session& session) override {
    // With the rule off no unit may fly, whatever the frame's own test would say.
    return OptionOn(session, TOptionalRule::CarpetBombing) &&
           TAirMissionPhase::AnyUnitMayFly(session);
  }
  bool KeepsPatrolPowers() const override { return true; }
  bool EndsThroughOverstacking() const override { return true; }

  bool MissionCandidate(Session& session, const TUnit& U) override {
    return StrategicCandidate(session, U);
  }

  void CollectTargetHexes(Session& session, const TUnitStack& Candidates) override {
    TAirMissionState& st = AirMissions(session);
    const TSides defender = NonPhasingSide(session);
    // The reach test is asked only of the candidates whose range reaches
    // the hex's row and the hex.
    const mission_helpers::TRangeDiscs discs(Candidates);
    ForEachMapStack(session, [&](TMapStack& S) {
      const TSmallPoint hex = S.Location();
      // A row that no candidate's range touches is dropped before weather, control and units are
      // looked at.
      if (discs.OnRow(hex.y).empty()) return;
      // The hex must be controlled by the defending side; defenders standing in a hex controlled
      // by the phasing side do not make it a target.
      if (!FlyableWeather(session, hex) || ControllerSide(session, hex) != defender) return;
      if (!S.HasUnit([defender](const TUnit& U) { return U.Side() == defender && TargetKind(U); })) {
        return;
      }
      if (discs.AnyReaches(Candidates, hex, [&](const TUnit& U, TSmallPoint H) { return Reaches(session, U, H); })) {
        st.TargetHexes.AddHex(hex);
      }
    });
  }

  bool HasTargetIn(Session& session, const TUnit& U, TSmallPoint Hex) override {
    const TMapStack* S = StackAt(session, Hex);
    if (S == nullptr) return false;
    // Enmity is asked of this unit against each occupant, which is narrower than the side test
    // used when the hexes were collected.
    if (!S->HasUnit([&U](const TUnit& V) { return TargetKind(V) && U.EnemyUnit(V); })) return false;
    return Reaches(session, U, Hex);
  }

  bool TargetUnit(Session& /*session*/, const TUnit& U) override { return TargetKind(U); }

  // Mission units over Hex that threaten the target unit T at full range.
  bool Threatens(Session& session, const TUnit& M, const TUnit& T, TSmallPoint Hex) {
    // The reach is asked with false even for a mission fighter, while MayPatrol measures the same
    // unit through Reaches, which passes true for a fighter.
    return M.EnemyUnit(T) && !NoIntercept(M) && !T.Surprised_By(M) &&
           CanReachTarget(session, M, Hex, false);
  }

  TMajorCountrySet PatrolPowers(Session& session, TSmallPoint Hex) override {
    const TAirMissionState& st = AirMissions(session);
    const TMapStack* S = StackAt(session, Hex);
    const CountryState& cs = *session.countries;
    // Powers of both sides are gathered here; the side comparison further down keeps only those on
    // the side of the threatened unit's power.
    const TMajorCountrySet inGame =
        static_cast<TMajorCountrySet>(AxisMajorPowersInGame() | AlliedMajorPowersInGame());
    TMajorCountrySet powers = 0;
    // A hex without a stack skips the loop and yields the empty set.
    for (std::int32_t i = 0; S != nullptr && i < S->Count(); ++i) {
      const TUnit& T = *S->GetItem(i);
      if (!TargetKind(T)) continue;
      const TMajorCountry* D = T.ControllingMajorPower();
      if (D == nullptr) continue;
      // The unit counts when its own country is a target, or when it belongs to a major power
      // proper and its controlling power is among the target powers. A minor country's unit
      // therefore does not count merely because its controller is a target.
      const bool ofTarget = st.TargetCountries.test(T.Country()) ||
                            (T.CountryObject() != nullptr &&
                             T.CountryObject()->AsMajorCountry() != nullptr &&
                             InMajorSet(st.TargetMPs, D->Value));
      if (!ofTarget) continue;
      const auto askable = [&](const TMajorCountry& P) {
        if (!PatrolOfferedTo(session, P.Value)) return false;
        for (std::int32_t m = 0; m < st.MissionUnits.Count(); ++m) {
          const TUnit& M = *st.MissionUnits.GetItem(m);
          // The power that controls the threatened unit needs only a threatening mission unit.
          // Another power must also not have been surprised by that mission unit's country.
          if (Threatens(session, M, T, Hex) && (&P == D || !SurprisedByCountryOf(P, M))) {
            return true;
          }
        }
        return false;
      };
      // When the controlling power itself cannot be asked, its partners are not asked on account
      // of this unit either; another unit in the hex may still bring them in.
      if (!askable(*D)) continue;
      powers |= MajorSetOf(D->Value);
      for (int mc = 0; mc < kMajorCountryCount; ++mc) {
        const TMajorCountry* P = cs.Major(static_cast<TMajorCountries>(mc));
        if (P == nullptr || P == D || !InMajorSet(inGame, P->Value) || P->Side() != D->Side()) {
          continue;
        }
        // Cooperation is tested against the unit's country, not its controlling power, so two
        // units of the same power can bring in different partners.
        if (P->CooperatesWith(T.Country()) && askable(*P)) powers |= MajorSetOf(P->Value);
      }
    }
    return powers;
  }

  bool MayPatrol(Session& session, const TUnit& U) override {
    if (U.Side() != NonPhasingSide(session) || !PatrolKind(U)) return false;
    const TAirMissionState& st = AirMissions(session);
    const TGovernedArea* area = U.CountryObject();
    // The enemy test below needs the home country as a sub-country; a unit whose country lacks one
    // may not patrol.
    const TSubCountry* home = area != nullptr && area->HomeCountry() != nullptr
                                  ? area->HomeCountry()->AsSubCountry()
                                  : nullptr;
    if (home == nullptr) return false;
    for (std::int32_t h = 0; h < st.TargetHexes.Count(); ++h) {
      const TSmallPoint hex = st.TargetHexes.GetItem(h);
      const TMapStack* S = StackAt(session, hex);
      // One defender that does not cooperate with the unit rules out this hex, but the remaining
      // target hexes are still tried.
      if (S == nullptr || !AllDefendersCooperate(session, U, *S)) continue;
      if (!CanReachTarget(session, U, hex, false)) continue;
      for (std::int32_t m = 0; m < st.MissionUnits.Count(); ++m) {
        const TUnit& M = *st.MissionUnits.GetItem(m);
        // The mission unit must be one the patrol could meet: open to interception, an enemy of
        // its home country, not one that surprised it, and able to reach this hex.
        if (NoIntercept(M) || !home->IsEnemyUnit(M) || U.Surprised_By(M) || !Reaches(session, M, hex)) {
          continue;
        }
        // The bomber must also have something to hit here. If each of its enemies in the hex was
        // surprised by it, it gives no ground for a patrol.
        if (S->HasUnit([&](const TUnit& V) {
              return TargetKind(V) && M.EnemyUnit(V) && !V.Surprised_By(M);
            })) {
          return true;
        }
      }
    }
    return false;
  }

  // Over a hex whose defenders all cooperate with it, to meet a bomber
  // that did not surprise it and has a target there it did not surprise.
  bool MayInterceptOver(Session& session, const TUnit& U, TSmallPoint Hex) override {
    const TMapStack* S = StackAt(session, Hex);
    if (S == nullptr || !AllDefendersCooperate(session, U, *S)) return false;
    // The target test is made separately for each flying enemy, since surprise depends on the
    // pair: a unit surprised by one bomber can still count against another.
    return MeetsFlyingEnemy(U, *S, [S](const TUnit& F) {
      return S->HasUnit([&F](const TUnit& V) { return TargetKind(V) && F.EnemyUnit(V) && !V.Surprised_By(F); });
    });
  }

  void AttackStep(Session& session) override {
    const auto first = RollTheFirstHex(session, "Carpet Bombing");
    // Without a roll there is nothing to record, so computers other than the master leave here.
    if (!first) return;
    const TAirAttackHex& entry = first->Entry;
    const TBombingRoll& roll = first->Roll;
    const TAirMissionState& st = AirMissions(session);
    // RollBombing has already opened a transaction for the die. This moves on to a new number, and
    // the records below are made with Same so that the losses and the hex's roll stay together
    // under it.
    ++session.GRL().GRLTransNum;
    // The eligible units, each put at the front: the list runs in the
    // stack's reverse order.
    const TSides defender = NonPhasingSide(session);
    std::list<TUnit*> eligible;
    for (std::int32_t i = 0; i < st.TargetStack->Count(); ++i) {
      TUnit* U = st.TargetStack->GetItem(i);
      // The stack was copied whole and can hold the bombers themselves, so the side test keeps
      // them out of the losses.
      if (U != nullptr && TargetKind(*U) && U->Side() == defender) eligible.push_front(U);
    }
    // The hits are capped by what can be destroyed: 3 hits on 2 eligible units destroy 2, and it
    // is this capped number that the roll's record carries.
    const int destroyed = std::min<int>(static_cast<int>(eligible.size()), roll.Result.Hits);
    for (int k = 0; k < destroyed; ++k) {
      // The die shrinks with the list: with 3 eligible units the first throw runs from 1 to 3 and
      // the second from 1 to 2.
      const std::int32_t pick = RollDice(session, "Carpet Bombing Destroyed Unit", 1,
                                         static_cast<std::int32_t>(eligible.size()));
      auto at = eligible.begin();
      // The pick counts from 1, the iterator from 0. For a stack A, B, C the list is C, B, A, so a
      // pick of 1 takes C. The clamp keeps the iterator inside the list.
      std::advance(at, std::clamp<std::int32_t>(pick, 1, static_cast<std::int32_t>(eligible.size())) - 1);
      TUnit* victim = *at;
      // Taking the victim off the list keeps a later throw from naming it again.
      eligible.erase(at);
      TRL_CBUX record;
      record.Hex = entry.ALocation;
      record.CNum = victim->Country();
      record.UNum = static_cast<std::uint16_t>(victim->ID);
      MakeGRLRecord(session, record, TGRLTransaction::Same, false);
    }
    // The hex's roll is recorded after its losses and also when nothing was destroyed.
    TRL_CBRo record;
    record.Hex = roll.Hex;
    record.Roll = roll.Roll;
    record.Modification = roll.Modification;
    record.Factors = roll.Factors;
    record.UnitsDestroyed = static_cast<std::uint8_t>(destroyed);
    MakeGRLRecord(session, record, TGRLTransaction::Same, false);
  }
};

}  // namespace carpet_bombing

std::unique_ptr<TPhaseObj> CreateCarpetBombingPhase() {
  return std::make_unique<carpet_bombing::TPhaseCarpetBombing>();
}

}  // namespace veltrana
