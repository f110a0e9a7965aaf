// The ground strike: the phasing side's tactical aircraft and bombarding
// artillery disorganise enemy units. At the attack step the master rolls
// every die, one record 260 each, and closes the hex with record 261.

#include <cstdio>
#include <memory>

#include "airmissions/air_mission_phase.h"
#include "airmissions/mission_helpers.h"
#include "airmissions/strike_and_carry_members.h"
#include "countries/major_country.h"
#include "game/air_mission_state.h"
#include "game/dice.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "units/unit_locations.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_bombing.h"
#include "tables/numbers.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/unit.h"
#include "units/unit_filters_types.h"
#include "units/unit_stack.h"
#include "world/map.h"
#include "world/surprise_hexes.h"

namespace veltrana {

namespace {

using namespace mission_helpers;
using enum TUnitType;

// A unit without a controlling major power has no limits to draw on, so it counts as having no air
// missions left.
bool AirMissionsLeft(const TUnit& U) {
  const TMajorCountry* power = U.ControllingMajorPower();
  return power != nullptr && power->CurrLimits().AirMissions > 0;
}

bool Artillery(const TUnit& U) {
  return U.IsLandUnit() && ufilter::IsArtilleryType(U);
}

// Not disrupted, and a land unit not bombarding or an air unit not aboard a
// transport.
bool StrikeTarget(const TUnit& U) {
  if (U.Disrupted()) return false;
  if (U.IsLandUnit()) return !U.Bombarding();
  // Units that are neither land nor air, such as ships, fail both tests and are not struck.
  return U.IsAirUnit() && !U.AboardTransport();
}

// The unit types against which a tank buster gets its extra die in Strike().
bool ArmourTarget(TUnitType t) {
  return t == utArmorHQ || t == utMechanized || t == utArmor || t == utArmoredMarine ||
         t == utArmoredParatroop;
}

// Supplies the ground strike's own rules to the general air mission phase: which units may strike,
// which hexes qualify, who may patrol, escort or intercept, and how the dice are rolled. It has no
// data members; targets, mission units and results are kept in the session's TAirMissionState.
class TPhaseGroundStrike : public TAirMissionPhase {
 public:
  TPhaseGroundStrike() : TAirMissionPhase(TPhase::pGroundStrike) {}

 protected:
  // Artillery needs no air mission, so the limit is not asked of the phase as a whole;
  // MissionCandidate() checks it for each plane.
  bool NeedsAirMissionsLeft() const override { return false; }

  // Artillery strikes the neighbouring hexes; the others fly (a fighter
  // with its interception range).
  bool Reaches(Session& session, const TUnit& U, TSmallPoint Hex, bool FullRange = false) {
    // Exactly 1 is required, so artillery reaches neither its own hex (0) nor one two hexes away.
    if (Artillery(U)) return session.map->HexDistance(U.Hex(), Hex) == 1;
    if (U.OutOfSupply()) return false;
    // The last argument limits a fighter to its interception range unless FullRange is set, which
    // only PatrolPowers() does.
    return CanReachTarget(session, U, Hex, !FullRange && U.UnitType() == utFighter);
  }

  bool MissionCandidate(Session& session, const TUnit& U) override {
    if (!U.OnMap) return false;
    // Carrier planes are judged before the land rules, which ask for a unit ready on land. Their
    // tactical value matters only when the CarrierPlanes option is on, and supply is left to
    // Reaches().
    if (U.CanFlyFromCarrier()) {
      if (!AirMissionsLeft(U)) return false;
      return !OptionOn(session, TOptionalRule::CarrierPlanes) || U.CurrTactical() > 0;
    }
    if (Artillery(U)) return U.OnLand() && !U.Disrupted() && !U.OutOfSupply();
    return ReadyOnLand(U) && !U.OutOfSupply() && AirMissionsLeft(U) && U.CurrTactical() > 0;
  }

  // Goes through the map stacks, testing the hex first, then whether it holds something to strike,
  // and last whether a candidate reaches it. One candidate is enough, and the return then ends the
  // work on this stack only, so its hex is added once.
  void CollectTargetHexes(Session& session, const TUnitStack& Candidates) override {
    TAirMissionState& st = AirMissions(session);
    const TSides defender = NonPhasingSide(session);
    ForEachMapStack(session, [&](TMapStack& S) {
      const TSmallPoint hex = S.Location();
      if (!FlyableWeather(session, hex) || !Controlled(session, hex)) return;
      // A hex qualifies in two ways: the defender controls it and has a strikeable unit there, or
      // there are partisans in it, whichever side controls it.
      const bool defended = ControllerSide(session, hex) == defender &&
                            S.HasUnit([defender](const TUnit& U) {
                              return U.Side() == defender && StrikeTarget(U);
                            });
      const bool partisans =
          S.HasUnit([](const TUnit& U) { return U.UnitType() == utPartisan; });
      if (!defended && !partisans) return;
      for (std::int32_t i = 0; i < Candidates.Count(); ++i) {
        if (Reaches(session, *Candidates.GetItem(i), hex)) {
          st.TargetHexes.AddHex(hex);
          return;
        }
      }
    });
  }

  // Asks for one striker what CollectTargetHexes() asks for all, but judges enmity unit by unit,
  // so a stack without an enemy of U offers it no target.
  bool HasTargetIn(Session& session, const TUnit& U, TSmallPoint Hex) override {
    const TMapStack* S = StackAt(session, Hex);
    if (S == nullptr || !Reaches(session, U, Hex)) return false;
    return S->HasUnit([&U](const TUnit& V) { return StrikeTarget(V) && U.EnemyUnit(V); });
  }

  // Wider than StrikeTarget(): a bombarding land unit passes here although AttackStep() rolls no
  // die against it.
  bool TargetUnit(Session& /*session*/, const TUnit& U) override {
    return !U.Disrupted() && (U.IsLandUnit() || (U.IsAirUnit() && !U.AboardTransport()));
  }

  // A defender d of a target power or country, offered patrols, facing a
  // striker it is not surprised by.
  TMajorCountrySet PatrolPowers(Session& session, TSmallPoint Hex) override {
    const TAirMissionState& st = AirMissions(session);
    const TMapStack* S = StackAt(session, Hex);
    TMajorCountrySet powers = 0;
    for (std::int32_t i = 0; S != nullptr && i < S->Count(); ++i) {
      const TUnit& d = *S->GetItem(i);
      if (!TargetUnit(session, d)) continue;
      const TMajorCountry* power = d.ControllingMajorPower();
      if (power == nullptr) continue;
      // Either match is enough: the unit's country is among the target countries, or its major
      // power is among the target powers.
      if (!st.TargetCountries.test(d.Country()) && !InMajorSet(st.TargetMPs, power->Value)) {
        continue;
      }
      if (!PatrolOffered(session, d)) continue;
      for (std::int32_t m = 0; m < st.MissionUnits.Count(); ++m) {
        const TUnit& u = *st.MissionUnits.GetItem(m);
        if (u.CurrTactical() <= 0 || !u.EnemyUnit(d) || d.Surprised_By(u)) continue;
        // Artillery only has to be adjacent, while a flying striker must also be open to
        // interception. Fighters are measured with their full range here, not the interception
        // range.
        const bool reaches = Artillery(u) ? session.map->HexDistance(u.Hex(), Hex) == 1
                                          : !NoIntercept(u) && Reaches(session, u, Hex, true);
        if (reaches) {
          powers |= MajorSetOf(power->Value);
          // One fitting striker settles it for this defender; the outer loop goes on, as later
          // defenders may belong to other powers.
          break;
        }
      }
    }
    return powers;
  }

  // U may patrol if a single target hex fits: U cooperates with all its defenders and can reach
  // it, and an enemy striker that U may meet reaches it as well.
  bool MayPatrol(Session& session, const TUnit& U) override {
    if (U.Side() != NonPhasingSide(session) || !PatrolKind(U)) return false;
    const TAirMissionState& st = AirMissions(session);
    for (std::int32_t h = 0; h < st.TargetHexes.Count(); ++h) {
      const TSmallPoint hex = st.TargetHexes.GetItem(h);
      const TMapStack* S = StackAt(session, hex);
      if (S == nullptr || !AllDefendersCooperate(session, U, *S)) continue;
      if (!CanReachTarget(session, U, hex, false)) continue;
      for (std::int32_t m = 0; m < st.MissionUnits.Count(); ++m) {
        const TUnit& u = *st.MissionUnits.GetItem(m);
        if (NoIntercept(u) || !U.EnemyUnit(u) || U.Surprised_By(u) || !Reaches(session, u, hex)) {
          continue;
        }
        // Surprise is tested twice, for the patrolling plane above and for the target here: a
        // striker counts only if it has an enemy target in the hex that it did not surprise.
        if (S->HasUnit([&](const TUnit& V) {
              return TargetUnit(session, V) && u.EnemyUnit(V) && !V.Surprised_By(u);
            })) {
          return true;
        }
      }
    }
    return false;
  }

  // The two reach tests differ: the escort is checked without the interception limit, whereas the
  // unit it would accompany goes through Reaches(), where a fighter is held to that limit and
  // artillery to adjacent hexes.
  bool MayEscort(Session& session, const TUnit& U) override {
    return EscortsAMission(
        session, U,
        [&](const TUnit& E, TSmallPoint hex) { return CanReachTarget(session, E, hex, false); },
        [&](const TUnit& M, TSmallPoint hex) { return Reaches(session, M, hex); });
  }

  // Settles only whether U can intercept at all; the conditions of a particular hex are left to
  // MayInterceptOver().
  bool MayIntercept(Session& session, const TUnit& U) override {
    return U.Side() == NonPhasingSide(session) && PatrolKind(U) && !NoIntercept(U);
  }

  // Over a hex whose defenders all cooperate with it, to meet a striker
  // that did not surprise it.
  bool MayInterceptOver(Session& session, const TUnit& U, TSmallPoint Hex) override {
    const TMapStack* S = StackAt(session, Hex);
    return S != nullptr && AllDefendersCooperate(session, U, *S) && MeetsFlyingEnemy(U, *S);
  }

  // Names nobody in either case and returns nullopt. The call is used for its timing, to drop
  // strikers when the AspFlyA subphase comes.
  std::optional<bool> MemberWhoMustAct(Session& session, TAirSubPhase Sub) override {
    if (Sub != TAirSubPhase::AspFlyA) return std::nullopt;
    // The strikers out of supply stay home.
    TAirMissionState& st = AirMissions(session);
    // Runs from the end because Delete(i) moves the later entries down; counting upwards would
    // skip the unit after each one removed.
    for (std::int32_t i = st.MissionUnits.Count() - 1; i >= 0; --i) {
      if (st.MissionUnits.GetItem(i)->OutOfSupply()) st.MissionUnits.Delete(i);
    }
    return std::nullopt;
  }

  // The old results are cleared before the master check, so this happens on the other computers
  // too, while only the master goes on to roll. A call deals with the first entry of
  // airAttackHexes alone.
  void AttackStep(Session& session) override {
    TAirMissionState& st = AirMissions(session);
    st.DisorganizedCount = 0;
    st.AirMissionResults.clear();
    if (!IsAirMissionMaster(session) || !session.airAttackHexes ||
        session.airAttackHexes->Count() == 0) {
      return;
    }
    const TAirAttackHex entry = session.airAttackHexes->GetItemData(0);
    const TMapStack* S = StackAt(session, entry.ALocation);
    st.TargetStack = std::make_unique<TUnitStack>();
    // The units are listed in a stack of its own, so the loops below do not depend on the map
    // stack staying unchanged. Without a map stack the list stays empty and no die is rolled.
    for (std::int32_t i = 0; S != nullptr && i < S->Count(); ++i) st.TargetStack->Add(S->GetItem(i));
    // Raised once and before the rolls, because the closing record is made with
    // TGRLTransaction::Same and takes no new number.
    ++session.GRL().GRLTransNum;
    const TUnitStack& copy = *st.TargetStack;
    // Each attack type other than aaDay counts as night, and planes strike only if their
    // NightMission() agrees.
    const bool night = entry.AType != TAirAttackTypes::aaDay;
    const TSides defender = NonPhasingSide(session);
    for (std::int32_t s = copy.Count() - 1; s >= 0; --s) {
      const TUnit& striker = *copy.GetItem(s);
      const bool flies = striker.IsAirUnit() && striker.Flying() && striker.Bomber() &&
                         striker.NightMission() == night;
      const bool bombards = striker.IsLandUnit() && striker.Bombarding();
      if (!flies && !bombards) continue;
      for (std::int32_t v = 0; v < copy.Count(); ++v) {
        const TUnit& target = *copy.GetItem(v);
        // StrikeTarget() is asked anew for each pair, so a target that is disrupted by then gets
        // no further roll. Flying defenders are left out, as only units on the ground are struck.
        if (target.Side() != defender || !StrikeTarget(target) || target.Flying()) continue;
        Strike(session, striker, target);
      }
    }
    // Written after the last roll, and also when no striker or target was found, so the hex is
    // closed in either case.
    TRL_riDo done;
    done.By = 0;
    MakeGRLRecord(session, done, TGRLTransaction::Same, false);
  }

 private:
  // Starts with one die and adds one each for surprise, for offensive HQ range and for a tank
  // buster against armour. A tank buster that surprises an armoured unit within HQ range therefore
  // rolls 1 + 1 + 1 + 1 = 4 dice.
  static void Strike(Session& session, const TUnit& s, const TUnit& v) {
    int dice = 1;
    if (v.Surprised_By(s)) ++dice;
    // A land unit must be doubled as well as in range of the HQ; for a plane the range alone is
    // enough.
    if (s.IsAirUnit() ? s.InAirOffensiveHQRangeHex(v.Hex())
                      : s.Doubled() && s.InLandOffensiveHQRangeHex(v.Hex())) {
      ++dice;
    }
    const auto* plane = dynamic_cast<const TAirUnit*>(&s);
    if (plane != nullptr && plane->TankBuster() && ArmourTarget(v.UnitType())) ++dice;
    double value = 0;
    // Land units use their bombardment value and planes their tactical value. Rounding waits until
    // after ApplyEffects(), so the effects of the target's location work on the unrounded number.
    if (const auto* gun = dynamic_cast<const TLandUnit*>(&s)) {
      value = gun->Bombardment();
      gun->ApplyEffects(GetUnitLocationFull(v), value);
    } else {
      value = s.CurrTactical();
    }
    const int rounded = RoundHalfUp(value);
    char caption[512];
    std::snprintf(caption, sizeof caption, "Ground Strike: %s attacking %s in %s",
                  CaptionName(s).c_str(), CaptionName(v).c_str(),
                  session.map->GetSimpleHexNameHex(v.Hex()).c_str());
    TRecordedRollTarget target;
    target.AttackerUNum = static_cast<std::uint16_t>(s.ID);
    // The record holds the target number in one byte, so it is clamped first: -1 becomes 0 and 300
    // becomes 255, where a bare cast would turn 300 into 44.
    target.TargetNumber = static_cast<std::uint8_t>(rounded < 0 ? 0 : rounded > 255 ? 255 : rounded);
    target.TargetUNum = static_cast<std::uint16_t>(v.ID);
    RollDiceRecorded(session, caption, dice, target, s.ID, v.ID);
  }
};

}  // namespace

// The class is in an unnamed namespace, so other files can create the phase only through this
// function and see it as a TPhaseObj.
std::unique_ptr<TPhaseObj> CreateGroundStrikePhase() {
  return std::make_unique<TPhaseGroundStrike>();
}

}  // namespace veltrana
