// The air reorganisation: the phasing side's air transports fly to hexes
// of disorganised friendly units. At the attack step each arrived transport
// receives reorganisation points, which its owner spends in the reorganise
// dialog on the computer where that owner plays; the spending travels as
// records 41 and 55, and the owner's Done (record 14) ends its part.

#include <memory>
#include <set>

#include "airmissions/air_mission_phase.h"
#include "airmissions/mission_helpers.h"
#include "airmissions/strike_and_carry_members.h"
#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "game/air_mission_state.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "phases/phase_steps.h"
#include "ui/reorganize_form.h"
#include "units/air_unit.h"
#include "units/map_stack.h"
#include "units/unit.h"
#include "units/unit_stack.h"
#include "world/map.h"
#include "world/surprise_hexes.h"

namespace veltrana {

namespace {

using namespace mission_helpers;
using enum TUnitType;
using enum TAirSubPhase;

// Disorganised units of these three kinds are passed over both when a hex is judged as a target
// and when an arrived transport looks for work there.
bool ReorganisingHQ(TUnitType t) {
  return t == utInfantryHQ || t == utArmorHQ || t == utPartisanHQ;
}

}  // namespace

// The points an arrived air unit receives, in its working value: 2 for a
// normal transport, for a large one 4 when it used at most half its range.
std::optional<std::uint8_t> AirReorganizationPoints(const TUnit& U) {
  // A unit that is not a TAirUnit, or whose transport kind is not listed below, yields no value,
  // so MemberWhoMustAct leaves its working value as it was.
  const auto* plane = dynamic_cast<const TAirUnit*>(&U);
  if (plane == nullptr) return std::nullopt;
  switch (plane->AirTransport()) {
    case TAirTransport::atrNoPara:
    case TAirTransport::atrNormal:
      return 2;
    case TAirTransport::atrLargeNoPara:
    case TAirTransport::atrLarge:
      // The halving is integer division: with a current range of 9 the limit is 4, so a range used
      // of 4 earns 4 points and 5 earns 2.
      return U.RangeUsed() <= ((plane->CurrRange() / 2) & 0x7F) ? 4 : 2;
    default:
      return std::nullopt;
  }
}

namespace {

// The overrides tell the base phase which units may fly, patrol or escort and where to. The attack
// step is handled here: MemberWhoMustAct gives out the points, EnterMemberSubPhase names the
// deciders, and Process opens the dialogs.
class TPhaseAirReorganization : public TAirMissionPhase {
 public:
  TPhaseAirReorganization() : TAirMissionPhase(TPhase::pAirReorganization) {}

  void Initialize() override {
    Session& session = CurrentSession();
    // Process does nothing until MemberWhoMustAct raises this flag again. It is cleared before the
    // base Initialize, so a raise during that call would not be lost.
    FInitialized = false;
    const TSides phasing = PhasingSide(session);
    ForEachGameUnit(session, [phasing](TUnit& U) {
      if (U.Disrupted() && U.Side() == phasing) U.SetDisruptedAtReorgStart(true);
    });
    TAirMissionPhase::Initialize();
  }

  void Process() override {
    if (!FInitialized) return;
    if (Current() != AspAttack) {
      TAirMissionPhase::Process();
      return;
    }
    Session& session = CurrentSession();
    TKROVGame& game = *session.Game();
    if (!session.airAttackHexes || session.airAttackHexes->Count() == 0) {
      SetNext(session, AspReturnA);
      return;
    }
    // A call that comes in while an earlier one is still inside the loop below must not start a
    // second round of dialogs.
    if (FProcessing) {
      SetIdleCheckOff(session);
      return;
    }
    FProcessing = true;
    const TMajorCountry* local = game.LocalMajorPower();
    // Each transport is offered once per pass, even if its owner leaves points unspent. Without
    // this set the inner loop would keep finding the same unit and not end.
    std::set<const TUnit*> done;
    for (std::int32_t a = 0; local != nullptr && a < session.airAttackHexes->Count(); ++a) {
      const TSmallPoint hex = session.airAttackHexes->GetItemData(a).ALocation;
      while (TUnit* X = NextReorganiser(session, hex, *local, done)) {
        done.insert(X);
        if (!session.view.reorganizeForm) OpenReorganizeDialog(session, *X);
        // The game may be gone once the dialog returns. Both game and local would then be stale,
        // so nothing after this point may touch them.
        if (session.Game() == nullptr) return;
      }
    }
    // This stands outside the loop, so a deciding computer with no transport to offer still
    // reports done and does not hold up the step.
    if (game.LocalDeciding) MajorPowerDone(session);
    FProcessing = false;
  }

 protected:
  void AddMissionCountries(Session& session) override { AddAirMissionAreas(session); }
  bool FiltersTargetPowers() const override { return false; }

  // A flying boat only goes to a coastal or lake hex.
  static bool BoatMayGo(Session& session, const TUnit& U, TSmallPoint Hex) {
    const auto* plane = dynamic_cast<const TAirUnit*>(&U);
    if (plane == nullptr || !plane->FlyingBoat()) return true;
    return session.map->WeatherCoastalHex(Hex.x, Hex.y) ||
           session.map->GetTerrain(Hex.x, Hex.y) == TTerrainTypes::teLake;
  }

  // The hex holds a disorganised unit, not an HQ, that cooperates with A.
  static bool WorthReorganising(Session& session, const TUnit& A, TSmallPoint Hex) {
    // Cooperation is asked of the disorganised unit towards the transport, and one matching unit
    // is enough. A hex without a stack is never worth a flight.
    const TMapStack* S = StackAt(session, Hex);
    return S != nullptr && S->HasUnit([&A](const TUnit& U) {
             return U.Disrupted() && !ReorganisingHQ(U.UnitType()) && U.Cooperates(A);
           });
  }

  bool Reaches(Session& session, const TUnit& U, TSmallPoint Hex) {
    return CanReachTarget(session, U, Hex, false) && BoatMayGo(session, U, Hex);
  }

  bool MissionCandidate(Session& /*session*/, const TUnit& U) override {
    return ReadyOnLand(U) && !U.OutOfSupply() && U.CurrAirTransport() != TAirTransport::atrNone;
  }

  // Hexes are gathered by weather and reach alone, and the first candidate that can get there
  // settles it. Whether a disorganised unit waits in the hex is tested later, in HasTargetIn.
  void CollectTargetHexes(Session& session, const TUnitStack& Candidates) override {
    TAirMissionState& st = AirMissions(session);
    ForEachMapStack(session, [&](TMapStack& S) {
      const TSmallPoint hex = S.Location();
      if (!FlyableWeather(session, hex)) return;
      for (std::int32_t i = 0; i < Candidates.Count(); ++i) {
        if (Reaches(session, *Candidates.GetItem(i), hex)) {
          st.TargetHexes.AddHex(hex);
          return;
        }
      }
    });
  }

  bool HasTargetIn(Session& session, const TUnit& U, TSmallPoint Hex) override {
    return Reaches(session, U, Hex) && WorthReorganising(session, U, Hex);
  }

  bool TargetUnit(Session& /*session*/, const TUnit& /*U*/) override { return false; }

  // Builds the set of powers that may patrol over Hex. A targeted major country stands for itself,
  // any other targeted country for the major power controlling it.
  TMajorCountrySet PatrolPowers(Session& session, TSmallPoint Hex) override {
    const TAirMissionState& st = AirMissions(session);
    const CountryState& cs = *session.countries;
    TMajorCountrySet powers = 0;
    for (int i = 0; i < cs.AllCountries.Count(); ++i) {
      const TGovernedArea* C = cs.AllCountries.GetItem(i);
      if (C == nullptr) continue;
      const TMajorCountry* power = nullptr;
      if (const TMajorCountry* major = C->AsMajorCountry()) {
        if (InMajorSet(st.TargetMPs, major->Value)) power = major;
      } else if (st.TargetCountries.test(C->ID)) {
        power = C->ControllingMajorPower();
      }
      // Several countries can lead to the same power, so one already in the set is not tested
      // again.
      if (power == nullptr || InMajorSet(powers, power->Value)) continue;
      if (!PatrolOfferedTo(session, power->Value)) continue;
      const TMinorCountry* home = C->HomeCountry();
      for (std::int32_t m = 0; m < st.MissionUnits.Count(); ++m) {
        const TUnit& U = *st.MissionUnits.GetItem(m);
        // The mission unit must be an enemy of this country, and its own country must not be one
        // that has surprised the country's home.
        if (!U.EnemyCountry(C->ID) || (home != nullptr && home->SurprisedBy.test(U.Country()))) {
          continue;
        }
        if (Reaches(session, U, Hex) && WorthReorganising(session, U, Hex)) {
          powers |= MajorSetOf(power->Value);
          break;
        }
      }
    }
    return powers;
  }

  // A patrol needs a target hex within its own reach that an enemy mission unit can also reach and
  // has a reason to visit. A mission unit that has surprised U gives no such right.
  bool MayPatrol(Session& session, const TUnit& U) override {
    if (U.Side() != NonPhasingSide(session) || !PatrolKind(U)) return false;
    const TAirMissionState& st = AirMissions(session);
    for (std::int32_t h = 0; h < st.TargetHexes.Count(); ++h) {
      const TSmallPoint hex = st.TargetHexes.GetItem(h);
      if (!CanReachTarget(session, U, hex, false)) continue;
      const TMapStack* S = StackAt(session, hex);
      for (std::int32_t m = 0; S != nullptr && m < st.MissionUnits.Count(); ++m) {
        const TUnit& M = *st.MissionUnits.GetItem(m);
        if (!M.EnemyUnit(U) || U.Surprised_By(M) || !Reaches(session, M, hex)) continue;
        if (S->HasUnit([&M](const TUnit& V) {
              // A disorganised air unit aboard a transport does not count as a reason for the
              // mission.
              return V.Disrupted() && (!V.IsAirUnit() || !V.AboardTransport()) &&
                     M.CooperatesWithCountry(V.Country());
            })) {
          return true;
        }
      }
    }
    return false;
  }

  // The escort is tested for range alone, while the mission unit it would protect must also meet
  // the flying boat limit in Reaches.
  bool MayEscort(Session& session, const TUnit& U) override {
    return EscortsAMission(
        session, U,
        [&](const TUnit& E, TSmallPoint hex) { return CanReachTarget(session, E, hex, false); },
        [&](const TUnit& M, TSmallPoint hex) { return Reaches(session, M, hex); });
  }

  bool MayIntercept(Session& session, const TUnit& U) override {
    return U.Side() == NonPhasingSide(session) && PatrolKind(U);
  }

  // Besides answering, this has side effects at the attack step: it rebuilds the set of deciding
  // powers and hands each arrived transport its points. For other subphases it gives no answer.
  std::optional<bool> MemberWhoMustAct(Session& session, TAirSubPhase Sub) override {
    FInitialized = true;
    if (Sub != AspAttack) return std::nullopt;
    TKROVGame& game = *session.Game();
    // Cleared before the early returns, so powers from an earlier decision cannot linger when
    // there are no attack hexes.
    game.NeedToDecideMajorPowers = 0;
    if (!session.airAttackHexes) return false;
    if (session.airAttackHexes->Count() == 0) BuildAirAttackHexes(session);
    if (session.airAttackHexes->Count() == 0) return false;
    for (std::int32_t a = 0; a < session.airAttackHexes->Count(); ++a) {
      TMapStack* S = StackAt(session, session.airAttackHexes->GetItemData(a).ALocation);
      for (std::int32_t i = 0; S != nullptr && i < S->Count(); ++i) {
        TUnit& X = *S->GetItem(i);
        // A transport with no disorganised friend left in its hex gets no points and does not make
        // its owner a decider.
        if (!X.Bombing() || !HoldsDisorganisedFriend(*S, X)) continue;
        if (const std::optional<std::uint8_t> points = AirReorganizationPoints(X)) {
          X.SetWorking8Bits(*points);
        }
        if (const TMajorCountry* power = X.ControllingMajorPower()) {
          game.NeedToDecideMajorPowers |= MajorSetOf(power->Value);
        }
      }
    }
    return game.NeedToDecideMajorPowers != 0;
  }

  // Returns true when the subphase was handled here. WhoMustAct has to come before
  // SetDeciderGroup, which takes the set of powers that MemberWhoMustAct fills.
  bool EnterMemberSubPhase(Session& session, TAirSubPhase Sub) override {
    if (Sub != AspAttack) return false;
    TKROVGame& game = *session.Game();
    PurgeAirAttackHexes(session);
    // Process can return early with this flag still set, which would block the dialogs of a new
    // attack step.
    FProcessing = false;
    if (WhoMustAct(session)) {
      SetDeciderGroup(session, game.NeedToDecideMajorPowers);
      session.Shell().ShowPhase(true);
      SetIdleCheckOn(session);
    } else {
      SetNext(session, AspReturnA);
    }
    return true;
  }

  // Left empty because the work of the attack step is done through the dialogs opened in Process.
  void AttackStep(Session& /*session*/) override {}

 private:
  static bool HoldsDisorganisedFriend(const TMapStack& S, const TUnit& X) {
    return S.HasUnit([&X](const TUnit& U) {
      return X.FriendlyUnit(U) && U.Disrupted() && !ReorganisingHQ(U.UnitType());
    });
  }

  // The first air unit of the hex the local power controls that arrived,
  // has points left and a disorganised friend beside it.
  static TUnit* NextReorganiser(Session& session, TSmallPoint Hex, const TMajorCountry& Local,
                                const std::set<const TUnit*>& Done) {
    TMapStack* S = StackAt(session, Hex);
    for (std::int32_t i = 0; S != nullptr && i < S->Count(); ++i) {
      TUnit* X = S->GetItem(i);
      if (Done.count(X) != 0 || X->ControllingMajorPower() != &Local || !X->Bombing()) continue;
      // Tested afresh on each call, so a transport drops out when an earlier dialog has already
      // reorganised the last friend in the hex.
      if (X->Working8Bits() != 0 && HoldsDisorganisedFriend(*S, *X)) return X;
    }
    return nullptr;
  }

  bool FInitialized = false;
  // True while Process is inside its dialog loop.
  bool FProcessing = false;
};

}  // namespace

std::unique_ptr<TPhaseObj> CreateAirReorganizationPhase() {
  return std::make_unique<TPhaseAirReorganization>();
}

}  // namespace veltrana
