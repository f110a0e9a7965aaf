// The paradrop: the phasing side's air transports fly paratroops (and
// air-landing units with them) to a hex and drop them there; one record 297
// per unit dropped, record 299 for the hex. A unit dropped into an enemy hex
// attacks it in the land combat.

#include <memory>
#include <vector>

#include "airmissions/air_mission_phase.h"
#include "airmissions/mission_helpers.h"
#include "airmissions/strike_and_carry_members.h"
#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "game/air_mission_state.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "phases/phase_steps.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_air_missions.h"
#include "units/air_unit.h"
#include "units/map_stack.h"
#include "units/unit.h"
#include "units/unit_stack.h"
#include "world/map.h"

namespace veltrana {

namespace {

using namespace mission_helpers;
using enum TUnitType;

// Goes by the transport capacity the unit has at present, not by its unit type.
bool DropsParatroops(const TUnit& U) {
  const TAirTransport t = U.CurrAirTransport();
  return U.IsAirUnit() && (t == TAirTransport::atrNormal || t == TAirTransport::atrLarge);
}

bool Airborne(const TUnit& U) {
  return U.UnitType() == utParatroop || U.UnitType() == utAirLanding;
}

// The units that hold a hex for the side: air units neither flying nor
// aboard a transport, land units other than supply neither aboard nor
// invading.
bool Defends(const TUnit& U) {
  if (U.IsAirUnit()) return !U.Flying() && !U.AboardTransport();
  return U.IsLandUnit() && U.UnitType() != utSupply && !U.AboardTransport() && !U.Invading();
}

// session.countries must be set whenever Id names a country. The kNoCountryID test keeps that
// value from being used as an index.
TGovernedArea* Area(Session& session, TCountryID Id) {
  return Id == kNoCountryID ? nullptr : session.countries->AllCountries.GetItem(Id);
}

// Null covers both no country and an area that is not a sub-country, so callers need only one
// test.
const TSubCountry* Sub(Session& session, TCountryID Id) {
  const TGovernedArea* area = Area(session, Id);
  return area != nullptr ? area->AsSubCountry() : nullptr;
}

}  // namespace

// Friendly to Country: its side's defenders there all belong to countries it
// cooperates with, or, with none, it cooperates with the hex's controller.
bool ParadropHexFriendly(Session& session, TCountryID Country, TSmallPoint Hex) {
  const TSubCountry* C = Sub(session, Country);
  if (C == nullptr) return false;
  const TMapStack* S = StackAt(session, Hex);
  const TSides side = C->Side();
  const bool defended =
      S != nullptr && S->HasUnit([side](const TUnit& U) { return U.Side() == side && Defends(U); });
  // Control of the hex matters only while no defender of the country's side stands there; one such
  // defender shifts the decision to the units.
  if (!defended) return C->CooperatesWith(session.map->HexControlID(Hex.x, Hex.y));
  const TSides defender = NonPhasingSide(session);
  // Units that do not count answer true, so that only a real defender can fail the hex.
  return S->HasAllUnit([&](const TUnit& U) {
    if (U.Side() != defender || !Defends(U)) return true;
    return C->CooperatesWith(U.Country());
  });
}

namespace {

// Supplies the paradrop's own rules to the general air mission phase. The steps meet in shared
// state: CollectTargetHexes fills TargetHexes, which the patrol and escort tests read along with
// MissionUnits, and MemberWhoMustAct builds airAttackHexes, from which AttackStep takes the first
// entry. CleanUpSteps then unloads whatever is still aboard.
class TPhaseParadrop : public TAirMissionPhase {
 public:
  TPhaseParadrop() : TAirMissionPhase(TPhase::pParadrop) {}

  void Initialize() override {
    Session& session = CurrentSession();
    ClearTags(session);
    ForEachGameUnit(session, [](TUnit& U) {
      // A unit invading by sea keeps both marks; clearing them here would lose its invasion.
      if (U.SeaInvading()) return;
      U.SetParadropping(false);
      U.SetInvading(false);
    });
    // The base setup runs last, so it starts from units whose old paradrop and invasion marks are
    // already gone.
    TAirMissionPhase::Initialize();
  }

 protected:
  bool FiltersTargetPowers() const override { return false; }
  bool KeepsMissionUnitsAtInterceptD() const override { return true; }

  // A transport qualifies only with a passenger in its own hex: an undisrupted paratroop or
  // air-landing unit that cooperates with it. The limits tested are those of the passenger's
  // controlling power, not the transport's.
  bool MissionCandidate(Session& /*session*/, const TUnit& U) override {
    if (!DropsParatroops(U) || !ReadyOnLand(U) || U.OutOfSupply()) return false;
    const TMapStack* S = StackAt(CurrentSession(), U.Hex());
    return S != nullptr && S->HasUnit([&U](const TUnit& P) {
      if (!Airborne(P) || P.Disrupted() || !P.Cooperates(U)) return false;
      const TMajorCountry* power = P.ControllingMajorPower();
      if (power == nullptr) return false;
      const TLimits limits = power->TotalLimits();
      // Both must be left: a power with 3 land moves but 0 land attacks cannot supply the
      // passenger.
      return limits.LandMoves > 0 && limits.LandAttacks > 0;
    });
  }

  void CollectTargetHexes(Session& session, const TUnitStack& Candidates) override {
    TAirMissionState& st = AirMissions(session);
    const TSides phasing = PhasingSide(session);
    // Controlled is needed because ControllerSide gives sdNone for an uncontrolled hex, which also
    // differs from the phasing side. A controller whose own side is sdNone does pass here;
    // HasTargetIn makes the finer test for each unit.
    const auto enemyHeld = [&](TSmallPoint hex) {
      return Controlled(session, hex) && ControllerSide(session, hex) != phasing &&
             FlyableWeather(session, hex);
    };
    const auto reaches = [&](const TUnit& A, TSmallPoint hex) {
      return CanReachTarget(session, A, hex, false);
    };
    for (const TSmallPoint hex : HexesInRangeDiscs(session, Candidates, enemyHeld, reaches)) {
      st.TargetHexes.AddHex(hex);
    }
  }

  // Defenders come before control: in a defended hex, U needs an enemy unit there, and an enemy
  // controller alone does not help. Only an undefended hex is judged by its controller.
  bool HasTargetIn(Session& session, const TUnit& U, TSmallPoint Hex) override {
    if (!CanReachTarget(session, U, Hex, false)) return false;
    const TMapStack* S = StackAt(session, Hex);
    const TSides defender = NonPhasingSide(session);
    const bool defended = S != nullptr && S->HasUnit([defender](const TUnit& D) {
                            return D.Side() == defender && Defends(D);
                          });
    if (defended) {
      return S->HasUnit(
          [&U](const TUnit& O) { return !O.IsNavalUnit() && !O.AboardTransport() && O.EnemyUnit(U); });
    }
    return U.EnemyCountry(session.map->HexControlID(Hex.x, Hex.y));
  }

  // The target is the hex, judged in HasTargetIn, so no single unit counts as one.
  bool TargetUnit(Session& /*session*/, const TUnit& /*U*/) override { return false; }

  // Builds the set of powers that may patrol over Hex. A country adds its power when it is on the
  // other side, finds the hex friendly, is among the mission's targets, is offered patrols, and
  // has an enemy mission unit that reaches the hex without having surprised it.
  TMajorCountrySet PatrolPowers(Session& session, TSmallPoint Hex) override {
    const TAirMissionState& st = AirMissions(session);
    const CountryState& cs = *session.countries;
    const TSides phasing = PhasingSide(session);
    TMajorCountrySet powers = 0;
    TCountrySet seen;
    for (int i = 0; i < cs.AllCountries.Count(); ++i) {
      const TGovernedArea* area = cs.AllCountries.GetItem(i);
      const TGovernedArea* C = area != nullptr ? area->HomeCountryCommonwealth() : nullptr;
      // Several areas can lead to the same home country, so each home is judged once.
      if (C == nullptr || seen.test(C->ID)) continue;
      seen.set(C->ID);
      if (C->Side() == TSides::sdNone || C->Side() == phasing) continue;
      if (!ParadropHexFriendly(session, C->ID, Hex)) continue;
      const TMajorCountry* power = nullptr;
      // A major power counts only through TargetMPs. Any other country counts through
      // TargetCountries and brings in the power that controls it.
      if (const TMajorCountry* major = C->AsMajorCountry()) {
        if (InMajorSet(st.TargetMPs, major->Value)) power = major;
      } else if (st.TargetCountries.test(C->ID)) {
        power = C->ControllingMajorPower();
      }
      if (power == nullptr || !PatrolOfferedTo(session, power->Value)) continue;
      const TMinorCountry* home = C->HomeCountry();
      for (std::int32_t m = 0; m < st.MissionUnits.Count(); ++m) {
        const TUnit& u = *st.MissionUnits.GetItem(m);
        if (!u.EnemyCountry(C->ID)) continue;
        // This mission unit is passed over, but a later one from a country that did not surprise
        // the home can still let the power patrol.
        if (home != nullptr && home->SurprisedBy.test(u.Country())) continue;
        if (CanReachTarget(session, u, Hex, false)) {
          powers |= MajorSetOf(power->Value);
          // One suitable mission unit settles the power; the rest could only set the same bit
          // again.
          break;
        }
      }
    }
    return powers;
  }

  // Looks for one target hex and one mission unit that together justify U's patrol. U must find
  // the hex friendly and reach it, and the mission unit must reach it too, be U's enemy and not
  // have surprised U. Then somebody in the hex must be worth protecting: a targeted defender or,
  // with none there, the controller.
  bool MayPatrol(Session& session, const TUnit& U) override {
    if (U.Side() != NonPhasingSide(session) || !PatrolKind(U)) return false;
    const TAirMissionState& st = AirMissions(session);
    for (std::int32_t h = 0; h < st.TargetHexes.Count(); ++h) {
      const TSmallPoint hex = st.TargetHexes.GetItem(h);
      if (!ParadropHexFriendly(session, U.HomeCountryCommonwealth(), hex)) continue;
      if (!CanReachTarget(session, U, hex, false)) continue;
      const TMapStack* S = StackAt(session, hex);
      const TSides defender = NonPhasingSide(session);
      for (std::int32_t m = 0; m < st.MissionUnits.Count(); ++m) {
        const TUnit& u = *st.MissionUnits.GetItem(m);
        if (!U.EnemyUnit(u) || U.Surprised_By(u) || !CanReachTarget(session, u, hex, false)) continue;
        // Counts only defenders that belong to the mission's target countries or powers, so that
        // others in the hex do not justify a patrol.
        const auto defending = [&](const TUnit& D) {
          if (D.Side() != defender || !(D.IsLandUnit() || (D.IsAirUnit() && !D.Flying()))) {
            return false;
          }
          const TMajorCountry* power = D.ControllingMajorPower();
          return st.TargetCountries.test(D.Country()) ||
                 (power != nullptr && InMajorSet(st.TargetMPs, power->Value));
        };
        if (S != nullptr && S->HasUnit(defending)) {
          // A single defender must meet all the conditions. If one is u's enemy but surprised by
          // it, and another is unsurprised but not its enemy, the pair does not count.
          if (S->HasUnit([&](const TUnit& D) {
                return defending(D) && u.EnemyUnit(D) && !D.Surprised_By(u);
              })) {
            return true;
          }
          // With targeted defenders present, the controller must not be asked instead, so the
          // search moves on to the next mission unit.
          continue;
        }
        // No targeted defender is here, so the controller stands in: it must be u's enemy, and its
        // home country, if it has one, not surprised by u's country.
        const TSubCountry* controller = Sub(session, session.map->HexControlID(hex.x, hex.y));
        const TMinorCountry* home = controller != nullptr ? controller->HomeCountry() : nullptr;
        if (controller != nullptr && u.EnemyCountry(controller->ID) &&
            (home == nullptr || !home->SurprisedBy.test(u.Country()))) {
          return true;
        }
      }
    }
    return false;
  }

  bool MayEscort(Session& session, const TUnit& U) override {
    return EscortsAMission(
        session, U,
        [&](const TUnit& E, TSmallPoint hex) { return CanReachTarget(session, E, hex, false); },
        [&](const TUnit& M, TSmallPoint hex) { return CanReachTarget(session, M, hex, false); });
  }

  // Looks at the unit alone; no target hex or range is tested here.
  bool MayIntercept(Session& session, const TUnit& U) override {
    return U.Side() == NonPhasingSide(session) && PatrolKind(U) && !NoIntercept(U);
  }

  // Answers only for the attack subphase and returns no value for the others. The hex list is
  // emptied and rebuilt on each call, so true means that at least one hex now awaits AttackStep.
  std::optional<bool> MemberWhoMustAct(Session& session, TAirSubPhase Sub) override {
    if (Sub != TAirSubPhase::AspAttack) return std::nullopt;
    session.Game()->NeedToDecideMajorPowers = 0;
    if (!session.airAttackHexes) return false;
    session.airAttackHexes->Clear();
    BuildAirAttackHexes(session);
    return session.airAttackHexes->Count() > 0;
  }

  // The drop of the first air attack hex. Which units drop is decided on the
  // hex as it stands before the first drop: an air-landing unit drops with a
  // cooperating paratroop aboard a transport there, wherever each stands in
  // the stack.
  void AttackStep(Session& session) override {
    TAirMissionState& st = AirMissions(session);
    // Cleared before the master test, so results of an earlier step vanish even where this step
    // then makes no records.
    st.AirMissionResults.clear();
    st.ParadroppedCount = 0;
    if (!IsAirMissionMaster(session) || !session.airAttackHexes ||
        session.airAttackHexes->Count() == 0) {
      return;
    }
    const TSmallPoint hex = session.airAttackHexes->GetItemData(0).ALocation;
    const TMapStack* S = StackAt(session, hex);
    // Keeps the units of the hex in a list of its own, so that the choice below does not depend on
    // the live stack.
    st.TargetStack = std::make_unique<TUnitStack>();
    for (std::int32_t i = 0; S != nullptr && i < S->Count(); ++i) st.TargetStack->Add(S->GetItem(i));
    // Raised once for the whole hex; the records below are made with Same and so share this
    // number.
    ++session.GRL().GRLTransNum;
    const TUnitStack& copy = *st.TargetStack;
    const TSides phasing = PhasingSide(session);
    // Choosing and recording are separate passes. With an air-landing unit at index 0 and its
    // cooperating paratroop at index 2, both aboard, both are chosen before either is dropped.
    std::vector<const TUnit*> drops;
    for (std::int32_t i = 0; i < copy.Count(); ++i) {
      const TUnit& U = *copy.GetItem(i);
      if (U.Side() != phasing || !Airborne(U) || !U.AboardTransport()) continue;
      if (U.UnitType() == utAirLanding &&
          !copy.HasUnit([&U](const TUnit& P) {
            return P.UnitType() == utParatroop && P.AboardTransport() && P.Cooperates(U);
          })) {
        continue;
      }
      drops.push_back(&U);
    }
    for (const TUnit* U : drops) {
      TRL_PdUL record;
      record.By = 0;
      record.CNum = static_cast<std::uint8_t>(U->Country());
      record.UNum = static_cast<std::uint16_t>(U->ID);
      // The unit is already over the hex aboard its transport, so both ends of the move are the
      // same.
      record.FromHex = hex;
      record.ToHex = hex;
      MakeGRLRecord(session, record, TGRLTransaction::Same, false);
    }
    // copy refers to this stack and must not be used from here on. The pointers in drops were
    // never owned by it or by the vector.
    st.TargetStack.reset();
    // Closes the hex after the unit records, and is made even when no unit qualified to drop.
    TRL_PdDo done;
    done.By = 0;
    MakeGRLRecord(session, done, TGRLTransaction::Same, false);
  }

  void CleanUpSteps(Session& session) override {
    TAirMissionPhase::CleanUpSteps(session);
    UnloadWhatIsStillCarried(session);
  }

 public:
  // What no drop took stays aboard until the phase ends; every computer
  // unloads it alike and keeps its records.
  static void UnloadWhatIsStillCarried(Session& session) {
    // Stays in force until the function returns, so it covers the unloading and the final pass
    // over the units.
    TSendGRLScope quiet(session, false);
    // Carriers are gathered first and unloaded afterwards, so that nothing is unloaded while the
    // map's stacks are being walked.
    std::vector<TUnit*> carriers;
    ForEachMapStack(session, [&carriers](TMapStack& S) {
      for (std::int32_t i = 0; i < S.Count(); ++i) {
        TUnit* U = S.GetItem(i);
        // Applies to every unit in a stack, not only to carriers.
        U->SetSelectable(false);
        if (U->IsAirUnit() && U->TransportingTotal() > 0) carriers.push_back(U);
      }
    });
    for (TUnit* A : carriers) {
      // Links count from 1 up to and including the total. The landing mark is cleared before
      // UnloadAll, while the cargo can still be found through its carrier.
      for (int link = 1; link <= A->TransportingTotal(); ++link) {
        if (TUnit* cargo = A->GetTransLink(link)) cargo->SetLanding(false);
      }
      A->UnloadAll();
    }
    // Runs after all the unloading, to reset units marked as normally unloaded; other transport
    // types keep their value.
    ForEachGameUnit(session, [](TUnit& U) {
      if (U.TransType() == TTransType::trtyNormalUnload) U.SetTransType(TTransType::trtyNone);
    });
  }
};

}  // namespace

// Offers the same unloading to callers outside this phase, with no phase object needed.
void UnloadAirCarriedUnits(Session& session) {
  TPhaseParadrop::UnloadWhatIsStillCarried(session);
}

std::unique_ptr<TPhaseObj> CreateParadropPhase() {
  return std::make_unique<TPhaseParadrop>();
}

}  // namespace veltrana
