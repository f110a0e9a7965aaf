// Port attack: aircraft of the phasing side attack naval units lying in
// enemy ports. It is the only mission that settles surprise (AspSurprise):
// the owner of a major port holding submarines says whether they take part
// (record 180), then the master rolls each attacked port's search (124, 125).
// At the attack step each hex goes to the naval combat results: the master
// records 192, whose effect opens the losses' window on every computer; the
// window's closing takes the next hex.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "airmissions/air_mission_phase.h"
#include "airmissions/bombing_members.h"
#include "airmissions/mission_helpers.h"
#include "airmissions/port_attack.h"
#include "combat/commit_subs_form.h"
#include "combat/air_combat_data.h"
#include "combat/air_port_search.h"
#include "combat/naval_aa_table.h"
#include "game/naval_combat_hex.h"
#include "combat/naval_combat_results.h"
#include "combat/naval_combat_step.h"
#include "combat/surprise_step.h"
#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "countries/major_power_sets.h"
#include "countries/minor_country.h"
#include "game/air_mission_state.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "units/unit_location_text.h"
#include "game/digressions.h"
#include "phases/phase_steps.h"
#include "combat/anti_air_combat.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_naval_combat.h"
#include "tables/numbers.h"
#include "game/questions.h"
#include "units/air_unit.h"
#include "units/map_stack.h"
#include "units/unit.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"
#include "world/hex_list.h"
#include "world/map.h"
#include "world/site.h"
#include "world/surprise_hexes.h"

namespace veltrana {

namespace port_attack {

using mission_helpers::EscortsAMission;
using mission_helpers::FlyableWeather;
using mission_helpers::ForEachGameUnit;
using mission_helpers::NonPhasingSide;
using mission_helpers::NoIntercept;
using mission_helpers::PatrolKind;
using mission_helpers::PatrolOfferedTo;
using mission_helpers::PhasingSide;
using mission_helpers::ReadyOnLand;
using mission_helpers::StackAt;
using enum TAirSubPhase;
using enum TUnitType;

constexpr std::string_view kMessageId = "port_attack";

// The naval units of the defending side in a port, as the attack counts
// them: a port where this is 0 has nothing to attack and is passed over.
int NavalTargetsInPort(Session& session, TSides defender, TSmallPoint hex) {
  const TMapStack* S = StackAt(session, hex);
  return S != nullptr ? RoundHalfUp(NavalStackTotal(session, defender, *S)) : 0;
}

std::string NoNavalTargetsText(TSmallPoint hex) {
  return "There are no naval units to attack in " + HexLocationText(hex) + ".";
}

bool AirSeaAbove0(const TUnit& U) {
  const auto* plane = dynamic_cast<const TAirUnit*>(&U);
  return plane != nullptr && plane->AirSea() > 0;
}

// A major port that is not captured: the one port whose owner is asked
// about its submarines and defends with 5.
bool MajorPortHex(const Session& session, TSmallPoint Hex) {
  const TMap& map = *session.map;
  return map.GetPort(Hex.x, Hex.y) == TPortTypes::ptMajor && !map.GetCaptured(Hex.x, Hex.y);
}

bool HoldsSubmarine(Session& session, TSmallPoint Hex) {
  const TMapStack* S = StackAt(session, Hex);
  return S != nullptr &&
         S->HasUnit([](const TUnit& U) { return U.UnitType() == utSubmarine; });
}

// The owner of the port is asked whether its submarines take part.
bool AsksAboutSubmarines(Session& session, const TAirAttackHex& Entry) {
  return MajorPortHex(session, Entry.ALocation) && HoldsSubmarine(session, Entry.ALocation);
}

// The naval unit's home country (the Commonwealth as one) is a major power.
bool OfAMajorHome(Session& session, const TUnit& U) {
  const TCountryID home = U.HomeCountryCommonwealth();
  if (home == kNoCountryID || !session.countries) return false;
  const TGovernedArea* area = session.countries->AllCountries.GetItem(static_cast<int>(home));
  return area != nullptr && area->AsMajorCountry() != nullptr;
}

class TPhasePortAttack : public TAirMissionPhase {
 public:
  TPhasePortAttack() : TAirMissionPhase(TPhase::pPortAttack) {}

  void Initialize() override {
    Session& session = CurrentSession();
    ForEachGameUnit(session, [](TUnit& U) { U.SetAAFired(false); });
    FWaitingForSurprise = false;
    TAirMissionPhase::Initialize();
  }

  void Process() override {
    Session& session = CurrentSession();
    switch (Current()) {
      case AspSurprise:
        ProcessSurprise(session);
        return;
      case AspAttack:
        ProcessPortAttack(session);
        return;
      default:
        TAirMissionPhase::Process();
        return;
    }
  }

 protected:
  // A unit of the mission's own reach: a fighter flies as an interceptor.
  bool Reaches(Session& session, const TUnit& U, TSmallPoint Hex) {
    return CanReachTarget(session, U, Hex, U.UnitType() == utFighter);
  }

  bool MissionCandidate(Session& session, const TUnit& U) override {
    if (U.CanFlyFromCarrier()) {
      return !OptionOn(session, TOptionalRule::CarrierPlanes) || AirSeaAbove0(U);
    }
    return InRange(U.UnitType(), utFighter, utABomb) && ReadyOnLand(U) && !U.OutOfSupply() &&
           AirSeaAbove0(U);
  }

  // A naval unit of a target power or country in the port.
  bool TargetShip(Session& session, const TUnit& U) {
    if (!U.IsNavalUnit()) return false;
    const TAirMissionState& st = AirMissions(session);
    if (st.TargetCountries.test(U.Country())) return true;
    const TMajorCountry* power = U.ControllingMajorPower();
    return OfAMajorHome(session, U) && power != nullptr && InMajorSet(st.TargetMPs, power->Value);
  }

  void CollectTargetHexes(Session& session, const TUnitStack& Candidates) override {
    TAirMissionState& st = AirMissions(session);
    const TMap& map = *session.map;
    const TSides defender = NonPhasingSide(session);
    const mission_helpers::TRangeDiscs discs(Candidates);
    for (std::int32_t i = 0; i < map.FPortList.Count(); ++i) {
      const TSite* site = map.FPortList.GetItem(i);
      if (site == nullptr) continue;
      const TSmallPoint hex = site->Location;
      if (discs.OnRow(hex.y).empty()) continue;
      if (st.TargetHexes.SearchHex(hex) || !FlyableWeather(session, hex)) continue;
      if (mission_helpers::ControllerSide(session, hex) != defender) continue;
      const TMapStack* S = StackAt(session, hex);
      if (S == nullptr || !S->HasUnit([&](const TUnit& U) { return TargetShip(session, U); })) {
        continue;
      }
      if (discs.AnyReaches(Candidates, hex, [&](const TUnit& U, TSmallPoint H) { return Reaches(session, U, H); })) {
        st.TargetHexes.AddHex(hex);
      }
    }
  }

  // The frame asks this of a candidate, then (to keep a target hex) of the
  // mission units, which must carry an air-to-sea factor by then.
  bool HasTargetIn(Session& session, const TUnit& U, TSmallPoint Hex) override {
    const TAirMissionState& st = AirMissions(session);
    if (st.MissionUnits.UnitInStack(&U) && U.CurrAirSea() <= 0) return false;
    const TMapStack* S = StackAt(session, Hex);
    if (S == nullptr) return false;
    if (!S->HasUnit([&U](const TUnit& V) { return V.IsNavalUnit() && U.EnemyUnit(V); })) {
      return false;
    }
    return Reaches(session, U, Hex);
  }

  bool TargetUnit(Session& /*session*/, const TUnit& U) override { return U.IsNavalUnit(); }

  // The target powers and countries that cooperate with a naval unit of a
  // target hex stay.
  void KeepTargetPowers(Session& session) override {
    TAirMissionState& st = AirMissions(session);
    const CountryState& cs = *session.countries;
    const auto cooperatesWithAShip = [&](const TGovernedArea* Area) {
      const auto* sub = Area != nullptr ? Area->AsSubCountry() : nullptr;
      if (sub == nullptr) return false;
      for (std::int32_t h = 0; h < st.TargetHexes.Count(); ++h) {
        const TMapStack* S = StackAt(session, st.TargetHexes.GetItem(h));
        if (S != nullptr && S->HasUnit([sub](const TUnit& U) {
              return U.IsNavalUnit() && sub->CooperatesWith(U.Country());
            })) {
          return true;
        }
      }
      return false;
    };
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      const auto value = static_cast<TMajorCountries>(mc);
      if (InMajorSet(st.TargetMPs, value) && !cooperatesWithAShip(cs.Major(value))) {
        st.TargetMPs = static_cast<TMajorCountrySet>(st.TargetMPs & ~MajorSetOf(value));
      }
    }
    for (int i = 0; i < cs.AllCountries.Count(); ++i) {
      if (st.TargetCountries.test(static_cast<std::size_t>(i)) &&
          !cooperatesWithAShip(cs.AllCountries.GetItem(i))) {
        st.TargetCountries.reset(static_cast<std::size_t>(i));
      }
    }
  }

  // A mission unit able to attack the ship T over Hex.
  bool Threatens(Session& session, const TUnit& M, const TUnit& T, TSmallPoint Hex) {
    return M.CurrAirSea() > 0 && M.EnemyUnit(T) && !NoIntercept(M) && !T.Surprised_By(M) &&
           Reaches(session, M, Hex);
  }

  TMajorCountrySet PatrolPowers(Session& session, TSmallPoint Hex) override {
    const TAirMissionState& st = AirMissions(session);
    const TMapStack* S = StackAt(session, Hex);
    const CountryState& cs = *session.countries;
    const TMajorCountrySet inGame =
        static_cast<TMajorCountrySet>(AxisMajorPowersInGame() | AlliedMajorPowersInGame());
    const TSides defender = NonPhasingSide(session);
    TMajorCountrySet powers = 0;
    for (std::int32_t i = 0; S != nullptr && i < S->Count(); ++i) {
      const TUnit& T = *S->GetItem(i);
      if (!TargetShip(session, T)) continue;
      const TMajorCountry* D = T.ControllingMajorPower();
      if (D == nullptr) continue;
      const auto askable = [&](const TMajorCountry& P) {
        if (!PatrolOfferedTo(session, P.Value)) return false;
        const TMinorCountry* home = P.HomeCountry();
        for (std::int32_t m = 0; m < st.MissionUnits.Count(); ++m) {
          const TUnit& M = *st.MissionUnits.GetItem(m);
          if (!Threatens(session, M, T, Hex)) continue;
          if (&P == D || home == nullptr || !home->SurprisedBy.test(M.Country())) return true;
        }
        return false;
      };
      if (!askable(*D)) continue;
      powers |= MajorSetOf(D->Value);
      for (int mc = 0; mc < kMajorCountryCount; ++mc) {
        const TMajorCountry* P = cs.Major(static_cast<TMajorCountries>(mc));
        if (P == nullptr || P == D || !InMajorSet(inGame, P->Value) || P->Side() != D->Side()) {
          continue;
        }
        const bool allCooperate = S->HasAllUnit([&](const TUnit& U) {
          return !U.IsNavalUnit() || U.Side() != defender || P->CooperatesWith(U.Country());
        });
        if (allCooperate && askable(*P)) powers |= MajorSetOf(P->Value);
      }
    }
    return powers;
  }

  // Every naval unit of the defending side in the stack cooperates with
  // U's home country.
  bool ShipsCooperateWith(Session& session, const TUnit& U, const TMapStack& S) {
    const TSides defender = NonPhasingSide(session);
    const TGovernedArea* area = U.CountryObject();
    const TMinorCountry* home = area != nullptr ? area->HomeCountry() : nullptr;
    const TSubCountry* sub = home != nullptr ? home->AsSubCountry() : nullptr;
    if (sub == nullptr) return false;
    return S.HasAllUnit([&](const TUnit& O) {
      return !O.IsNavalUnit() || O.Side() != defender || sub->CooperatesWith(O.Country());
    });
  }

  bool MayPatrol(Session& session, const TUnit& U) override {
    if (U.Side() != NonPhasingSide(session) || !PatrolKind(U)) return false;
    const TAirMissionState& st = AirMissions(session);
    for (std::int32_t h = 0; h < st.TargetHexes.Count(); ++h) {
      const TSmallPoint hex = st.TargetHexes.GetItem(h);
      const TMapStack* S = StackAt(session, hex);
      if (S == nullptr || !ShipsCooperateWith(session, U, *S)) continue;
      if (!CanReachTarget(session, U, hex, false)) continue;
      for (std::int32_t m = 0; m < st.MissionUnits.Count(); ++m) {
        const TUnit& M = *st.MissionUnits.GetItem(m);
        if (!U.EnemyUnit(M) || NoIntercept(M) || U.Surprised_By(M) || !Reaches(session, M, hex)) {
          continue;
        }
        if (S->HasUnit([&](const TUnit& V) {
              return V.IsNavalUnit() && !V.Surprised_By(M) && M.EnemyUnit(V);
            })) {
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
        [&](const TUnit& M, TSmallPoint hex) { return Reaches(session, M, hex); });
  }

  bool MayIntercept(Session& session, const TUnit& U) override {
    if (U.Side() != NonPhasingSide(session) || !PatrolKind(U) || NoIntercept(U)) return false;
    const TAirMissionState& st = AirMissions(session);
    for (std::int32_t h = 0; h < st.MissionHexes.Count(); ++h) {
      const TSmallPoint hex = st.MissionHexes.GetItem(h);
      const TMapStack* S = StackAt(session, hex);
      if (S == nullptr || !ShipsCooperateWith(session, U, *S)) continue;
      if (!S->HasUnit([&U](const TUnit& O) {
            return O.IsAirUnit() && O.Flying() && U.EnemyUnit(O) && !U.Surprised_By(O);
          })) {
        continue;
      }
      if (S->SurprisedStack(*S, U.Side(), nullptr, nullptr)) continue;
      if (CanReachTarget(session, U, hex, true)) return true;
    }
    return false;
  }

  // The attack is resolved by the port attack's own Process.
  void AttackStep(Session& /*session*/) override {}

  void CleanUpSteps(Session& session) override {
    if (session.avoidedCombatHexes) session.avoidedCombatHexes->Clear();
    if (session.surpriseHexes) session.surpriseHexes->Clear();
    ClearSelectableUnits(session);
    session.Game()->CurrSurpriseHex = nullptr;
    FWaitingForSurprise = false;
    AirMissions(session).SetPending(TAirMission::amPortAttack, false);
    // The master has recorded every port's losses before the phase ends: a
    // window still open here has nothing left to decide.
    NavalCombatResultsModel* results = NavalCombatResults(session);
    if (results != nullptr && results->PortAttack() && !results->Closed()) results->Close();
  }

  std::optional<bool> MemberWhoMustAct(Session& session, TAirSubPhase Sub) override {
    TKROVGame& game = *session.Game();
    switch (Sub) {
      case AspSurprise: {
        game.NeedToDecideMajorPowers = 0;
        if (!HasAirAttackHexes(session)) return false;
        for (std::int32_t i = 0; i < session.airAttackHexes->Count(); ++i) {
          const TAirAttackHex& entry = session.airAttackHexes->GetItemData(i);
          if (!AsksAboutSubmarines(session, entry)) continue;
          if (TMajorCountry* owner = session.map->GetHexControlMajorCountryHex(entry.ALocation)) {
            game.NeedToDecideMajorPowers |= MajorSetOf(owner->Value);
          }
        }
        return game.NeedToDecideMajorPowers != 0;
      }
      case AspAntiAirD: {
        if (!session.airAttackHexes || session.airAttackHexes->Count() == 0) {
          BuildAirAttackHexes(session);
        }
        const std::int32_t hexes = session.airAttackHexes ? session.airAttackHexes->Count() : 0;
        if (hexes > 0 && AnyAirAttackHexLeft(session)) return std::nullopt;
        // No anti-aircraft units to choose: the step still runs through the
        // hexes whose combat was not avoided, asking nobody.
        game.NeedToDecideMajorPowers = 0;
        AirMissions(session).AntiAirSelecting = false;
        const std::int32_t avoided =
            session.avoidedCombatHexes ? session.avoidedCombatHexes->Count() : 0;
        return hexes > avoided;
      }
      case AspAttack: {
        game.NeedToDecideMajorPowers = 0;
        if (!HasAirAttackHexes(session)) return false;
        const TMapStack* S = StackAt(session, session.airAttackHexes->GetItemData(0).ALocation);
        if (S == nullptr) return false;
        if (TMajorCountry* leader = FindStackMajorPower(session, *S, game.FPhasingSide)) {
          game.NeedToDecideMajorPowers = MajorSetOf(leader->Value);
        }
        return game.NeedToDecideMajorPowers != 0;
      }
      default:
        return std::nullopt;
    }
  }

  bool EnterMemberSubPhase(Session& session, TAirSubPhase Sub) override {
    TKROVGame& game = *session.Game();
    switch (Sub) {
      case AspSurprise:
        if (WhoMustAct(session)) {
          if (session.surpriseHexes) session.surpriseHexes->Clear();
          SetDeciderGroup(session, game.NeedToDecideMajorPowers);
          session.Shell().ShowPhase(true);
        } else {
          // Nobody is asked about submarines; the ports' searches are
          // rolled all the same.
          RollTheSearches(session);
        }
        return true;
      case AspAntiAirD: {
        if (InternetPlay(session) && game.DigressionInProgress) {
          WaitForDigressionFlag(session, game.NotDigressing, "NotDigressing");
        }
        PurgeAirAttackHexes(session);
        ClearAirTags(session);
        const bool acts = StandardEntry(session, Sub);
        if (acts) AirMissions(session).AntiAirDeciding = true;
        return true;
      }
      case AspAttack:
        PurgeAirAttackHexes(session);
        FWaitingForSurprise = false;
        if (WhoMustAct(session)) {
          SetDeciderGroup(session, game.NeedToDecideMajorPowers);
          session.Shell().ShowPhase(true);
          AirMissions(session).SetPending(TAirMission::amPortAttack, true);
        } else {
          SetNext(session, AspReturnA);
        }
        return true;
      default:
        return false;
    }
  }

 private:
  static bool HasAirAttackHexes(Session& session) {
    if (!session.airAttackHexes || session.airAttackHexes->Count() == 0) {
      BuildAirAttackHexes(session);
    }
    return session.airAttackHexes && session.airAttackHexes->Count() > 0;
  }

  // On the master: each attacked port's search, last hex first, then the
  // air-to-air step.
  void RollTheSearches(Session& session) {
    if (!IsMasterComputer(session)) {
      SetIdleCheckOn(session);
      return;
    }
    RollPortAttackSurprises(session);
    SetNext(session, AspAirAir);
  }

  void ProcessSurprise(Session& session) {
    TKROVGame& game = *session.Game();
    if (!session.airAttackHexes || session.airAttackHexes->Count() == 0) {
      SetNext(session, AspReturnA);
      return;
    }
    SetIdleCheckOff(session);
    for (std::int32_t i = 0; i < session.airAttackHexes->Count(); ++i) {
      if (!AsksAboutSubmarines(session, session.airAttackHexes->GetItemData(i)) ||
          session.airAttackHexes->GetItemData(i).SubsDecided) {
        continue;
      }
      const TSmallPoint hex = session.airAttackHexes->GetItemData(i).ALocation;
      TMajorCountry* owner = session.map->GetHexControlMajorCountryHex(hex);
      if (owner != nullptr && owner->Local()) {
        session.Views().CenterOnHex(hex.x, hex.y);
        const bool include = AskCommitSubs(session, nullptr, hex);
        TRL_NCSY record;
        const TMajorCountry* local = game.LocalMajorPower();
        const TMajorCountry* by = local != nullptr ? local : owner;
        record.MajPow = static_cast<std::uint8_t>(by->Value);
        record.Side = static_cast<std::uint8_t>(SideIndex(by->Side()));
        record.Hex = hex;
        record.CommitSubs = include;
        TSendGRLScope sending(session, true);
        MakeGRLRecord(session, record, TGRLTransaction::New, true);
      }
      if (InternetPlay(session)) {
        WaitForDigressionFlag(session, session.airAttackHexes->GetItemData(i).SubsDecided,
                              "SubsDecided");
      }
    }
    RollTheSearches(session);
  }

  // The first hex is done with: the next one follows, or the returns.
  void NextHex(Session& session) {
    if (session.airAttackHexes && session.airAttackHexes->Count() > 0) {
      session.airAttackHexes->Delete(0);
    }
    AirMissions(session).SetPending(TAirMission::amPortAttack, true);
    if (session.airAttackHexes->Count() == 0) SetNext(session, AspReturnA);
  }

  void ProcessPortAttack(Session& session) {
    TKROVGame& game = *session.Game();
    TAirMissionState& st = AirMissions(session);
    if (FWaitingForSurprise) {
      if (!game.Surprise.SurpriseStepDone) return;
      FWaitingForSurprise = false;
      AttackAfterSurprise(session);
      return;
    }
    if (!st.Pending(TAirMission::amPortAttack)) {
      SetIdleCheckOn(session);
      return;
    }
    if (!session.airAttackHexes || session.airAttackHexes->Count() == 0) {
      SetNext(session, AspReturnA);
      return;
    }
    // A port left without a target is passed over, with its message, and
    // the next one starts in the same step: a computer never stands still
    // between two ports, so every computer stands at the same port whenever
    // both stand still.
    for (;;) {
      st.SetPending(TAirMission::amPortAttack, false);
      const TSmallPoint hex = session.airAttackHexes->GetItemData(0).ALocation;
      SelectSurpriseHex(session, hex);
      if (NavalTargetsInPort(session, game.FNonPhasingSide, hex) != 0) break;
      ShowInformativeMessage(session, kMessageId, NoNavalTargetsText(hex));
      NextHex(session);
      if (session.airAttackHexes->Count() == 0) return;
    }
    game.Surprise.SurpriseStepDone = false;
    if (!ProcessSurpriseWinner(session, false)) {
      // The winner spends its points first; record 191 goes on.
      FWaitingForSurprise = true;
      return;
    }
    AttackAfterSurprise(session);
  }

  void AttackAfterSurprise(Session& session) {
    TKROVGame& game = *session.Game();
    const TSurpriseHex* surprise = game.CurrSurpriseHex;
    const TSmallPoint hex = session.airAttackHexes->GetItemData(0).ALocation;
    if (surprise != nullptr && surprise->AvoidCombat) {
      const TMajorCountry* local = game.LocalMajorPower();
      if (InternetPlay(session) &&
          (local == nullptr || local->Value != surprise->WinningMajorPower)) {
        ShowSimpleMessage(session, kMessageId,
                          "Naval combat in " + HexLocationText(hex) + " was avoided.");
      }
      NextHex(session);
      return;
    }
    if (!IsMasterComputer(session)) {
      SetIdleCheckOn(session);
      return;
    }
    TRL_NCRe record;
    const TMajorCountry* local = game.LocalMajorPower();
    record.By = local != nullptr ? local->ID : 0;
    TSendGRLScope sending(session, true);
    MakeGRLRecord(session, record, TGRLTransaction::New, true);
  }

  // The winner of the hex's surprise is spending its points.
  bool FWaitingForSurprise = false;
};

}  // namespace port_attack

std::unique_ptr<TPhaseObj> CreatePortAttackPhase() {
  return std::make_unique<port_attack::TPhasePortAttack>();
}

// --- Record effects ---------------------------------------------------------------------------

void ApplyPortAttackSubmarines(Session& session, const TRL_NCSY& record) {
  TAirAttackHex* entry =
      session.airAttackHexes ? session.airAttackHexes->Find(record.Hex.x, record.Hex.y) : nullptr;
  const TKROVGame* game = session.Game();
  if (entry == nullptr || game == nullptr ||
      static_cast<TAirSubPhase>(game->FAirSubPhase) != TAirSubPhase::AspSurprise) {
    session.Trace().Line("[UseGRL]: refused NCSY: no port attacked there is asked about submarines");
    return;
  }
  entry->SubsDecided = true;
  entry->AIncludeSubs = record.CommitSubs;
}

void ShowPortAttackCombatResults(Session& session, const TRL_NCRe& /*record*/) {
  TKROVGame* game = session.Game();
  TAirMissionState& st = AirMissions(session);
  if (game == nullptr || game->Phase() != TPhase::pPortAttack) {
    session.Trace().Line("[UseGRL]: refused NCRe: no port attack is under way");
    return;
  }
  if (!session.airAttackHexes || session.airAttackHexes->Count() == 0) {
    st.SetPending(TAirMission::amPortAttack, true);
    SetIdleCheckOn(session);
    return;
  }
  // The master ran the port's step (its surprise winner named to decide,
  // the deciders the spending gives back kept) before it made this record:
  // where this computer's step for the port is still due, it runs first, so
  // that the record names the deciders after it on every computer alike
  // (run after the record, the step's winner would stay named here while
  // the master names the losses' decider). It asks nobody here: a winner
  // able to spend would have sent its spending before this record.
  if (static_cast<TAirSubPhase>(game->FAirSubPhase) == TAirSubPhase::AspAttack) {
    TPhaseObj* object = game->PhaseObject(TPhase::pPortAttack);
    for (std::int32_t ports = st.Pending(TAirMission::amPortAttack) ? session.airAttackHexes->Count() : 0;
         object != nullptr && ports > 0 && st.Pending(TAirMission::amPortAttack) &&
         session.airAttackHexes->Count() > 0;
         --ports) {
      object->Process();
    }
  }
  if (session.airAttackHexes->Count() == 0) {
    st.SetPending(TAirMission::amPortAttack, true);
    SetIdleCheckOn(session);
    return;
  }
  const TSides attacker = game->FPhasingSide;
  const TSides defender = game->FNonPhasingSide;
  // The master's step passes over every port at the head of the list left
  // without a target, with its message, and sends this record for the
  // first port that has one: a port this computer's step has not passed
  // over yet is passed over here alike, so that the record resolves the
  // same port on every computer.
  while (session.airAttackHexes->Count() > 0 &&
         port_attack::NavalTargetsInPort(session, defender,
                                         session.airAttackHexes->GetItemData(0).ALocation) == 0) {
    ShowSimpleMessage(
        session, port_attack::kMessageId,
        port_attack::NoNavalTargetsText(session.airAttackHexes->GetItemData(0).ALocation));
    session.airAttackHexes->Delete(0);
  }
  if (session.airAttackHexes->Count() == 0) {
    // Nothing to resolve: the phase goes on rather than waiting for a
    // window that never opens.
    st.SetPending(TAirMission::amPortAttack, true);
    SetIdleCheckOn(session);
    return;
  }
  const TSmallPoint hex = session.airAttackHexes->GetItemData(0).ALocation;
  const TMapStack* S = mission_helpers::StackAt(session, hex);
  TUnitStack copy;
  for (std::int32_t i = 0; S != nullptr && i < S->Count(); ++i) copy.Add(S->GetItem(i));
  game->NeedToDecideMajorPowers = 0;
  if (TMajorCountry* leader = FindStackMajorPower(session, copy, attacker)) {
    game->NeedToDecideMajorPowers = MajorSetOf(leader->Value);
  }
  const int factors = RoundHalfUp(NavalCombatStackTotal(session, defender, copy));
  const int targets = RoundHalfUp(NavalStackTotal(session, defender, copy));
  copy.Clear();
  SelectSurpriseHex(session, hex);
  const TSurpriseHex& surprise = *game->CurrSurpriseHex;
  const TMajorCountry* winner = session.countries->Major(surprise.WinningMajorPower);
  const int shift = winner != nullptr && winner->Side() == defender ? surprise.ColumnShiftLoser
                                                                     : surprise.ColumnShiftWinner;
  const TNavalCombatResult result = GetCombatTableResultClamped(factors, targets, shift);
  SetDeciderGroup(session, game->NeedToDecideMajorPowers);
  std::shared_ptr<NavalCombatResultsModel>& kept = session.view.navalCombatResults;
  if (kept == nullptr || kept->Closed() || kept->NCLocation() != hex) {
    kept = std::make_shared<NavalCombatResultsModel>(session, true, hex);
  }
  OpenNavalCombatResults(session, result, attacker, true, hex);
}

namespace {

// The first attacked port is done with: the next one may start.
void PortDone(Session& session) {
  if (session.airAttackHexes && session.airAttackHexes->Count() > 0) {
    session.airAttackHexes->Delete(0);
  }
  AirMissions(session).SetPending(TAirMission::amPortAttack, true);
  SetIdleCheckOn(session);
}

}  // namespace

void PortAttackResultsClosed(Session& session) {
  TKROVGame* game = session.Game();
  if (game == nullptr || game->Phase() != TPhase::pPortAttack) return;
  // Where the sides play on computers of their own, the port is done with
  // once every side has closed its window (record 196 of each): the
  // master's records of the next attack would otherwise meet a window
  // still open on this port, and the computers would hold different
  // lists of attacked ports meanwhile.
  const std::uint8_t mode = session.GRL().GameMode;
  if (mode != 0 && mode != 1) {
    RecordNavalCombatSideDone(session);
    return;
  }
  PortDone(session);
}

void PortAttackResultsClosedBy(Session& session, TSides Side) {
  TKROVGame& game = *session.Game();
  (Side == TSides::sdAxis ? game.AxisNavalCombatDone : game.AlliedNavalCombatDone) = true;
  if (game.AxisNavalCombatDone && game.AlliedNavalCombatDone) {
    PortDone(session);
  } else {
    SetIdleCheckOn(session);
  }
}

}  // namespace veltrana
