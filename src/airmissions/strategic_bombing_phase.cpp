// Strategic bombing: the phasing side's bombers attack enemy production,
// oil, synthetic oil plants and stockpiled oil and build points in cities,
// ports and resource hexes. At the attack step the master rolls each hex's
// bombing roll and records it (227); the record's effect takes the losses.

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
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_bombing.h"
#include "units/map_stack.h"
#include "units/recording_procedures.h"
#include "units/unit.h"
#include "units/unit_stack.h"
#include "units/unit_table.h"
#include "world/factory_list.h"
#include "world/hex_list.h"
#include "world/map.h"
#include "world/site.h"
#include "world/surprise_hexes.h"

namespace veltrana {

namespace strategic_bombing {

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

// The overrides work on the lists and sets in the session's air mission state. CollectTargetHexes
// fills TargetHexes from the chosen TargetMPs and TargetCountries, and KeepTargetPowers then
// narrows those two sets from the hexes found. PatrolPowers, MayPatrol and MayInterceptOver judge
// the defender's answer, the first two against MissionUnits, and AttackStep turns a roll into a
// record. TargetHexes must be filled before KeepTargetPowers runs, since an empty list makes it
// clear both sets.
class TPhaseStrategicBombing : public TBombingMissionPhase {
 public:
  TPhaseStrategicBombing() : TBombingMissionPhase(TPhase::pStrategicBombardment) {}

  void Initialize() override {
    Session& session = CurrentSession();
    // Nothing starts the phase selected.
    {
      // The second argument can only keep sending on where it was on already, and online play
      // turns it off. The braces end the scope before the base Initialize below, so that call runs
      // outside it.
      TSendGRLScope quiet(session, session.GRL().SendGRLOn && !OnlinePlay(session.GRL()));
      ForEachGameUnit(session, [&](TUnit& U) {
        if (!U.AtSea) RecordUnitSelected(session, U, false);
      });
    }
    // The qualified name goes straight to TAirMissionPhase, so an Initialize added to
    // TBombingMissionPhase would not run from here.
    TAirMissionPhase::Initialize();
  }

 protected:
  bool MissionCandidate(Session& session, const TUnit& U) override {
    return StrategicCandidate(session, U);
  }

  // The hex is controlled by a target power or country of the defending side.
  bool TargetController(Session& session, TSmallPoint Hex, TGovernedArea*& Controller) {
    const TAirMissionState& st = AirMissions(session);
    // Controller is written before the tests, so it may be non-null, or null, when the result is
    // false. Callers must go by the return value before using it.
    Controller = BombedController(session, Hex);
    if (Controller == nullptr || Controller->Side() != NonPhasingSide(session)) return false;
    if (const TMajorCountry* major = Controller->AsMajorCountry()) {
      return InMajorSet(st.TargetMPs, major->Value);
    }
    // A major power is looked up by its Value in TargetMPs, any other controller by its ID in
    // TargetCountries. The major branch returns, so a major power's bit in TargetCountries has no
    // say here.
    return st.TargetCountries.test(Controller->ID);
  }

  // Something in the hex may be bombed.
  static bool HoldsTarget(Session& session, TSmallPoint Hex) {
    TMap& map = *session.map;
    // One kind of target is enough. A hex without a stack is not ruled out, because factories and
    // oil sites are counted from the map below.
    if (const TMapStack* S = StackAt(session, Hex)) {
      if (S->OilPoints(false) > 0 || S->BuildPoints() > 0) return true;
      if (S->HasUnit([](const TUnit& U) {
            // A synthetic oil plant already lost no longer makes the hex a target by itself.
            return U.UnitType() == utSynthOil && !U.SynthOilLost();
          })) {
        return true;
      }
    }
    return map.FFactoryList.GetFactoryTargetCount(Hex.x, Hex.y) > 0 ||
           map.GetOilTargetCount(Hex.x, Hex.y) > 0;
  }

  // Walks only the city, port and resource sites, so oil or build points stockpiled in a hex on
  // none of these lists are not found. Hexes are added to TargetHexes, which is not cleared here.
  void CollectTargetHexes(Session& session, const TUnitStack& Candidates) override {
    TAirMissionState& st = AirMissions(session);
    const TMap& map = *session.map;
    // The reach test is asked only of the candidates whose range reaches
    // the hex's row and the hex.
    const mission_helpers::TRangeDiscs discs(Candidates);
    const auto consider = [&](TSmallPoint hex) {
      // If no candidate's range touches this row, the hex is dropped before the weather,
      // controller and contents are looked up.
      if (discs.OnRow(hex.y).empty()) return;
      // One hex can stand in several site lists. A city that is also a port is considered twice,
      // and this search keeps the second pass from adding it again.
      if (st.TargetHexes.SearchHex(hex) || !FlyableWeather(session, hex)) return;
      TGovernedArea* controller = nullptr;
      if (!TargetController(session, hex, controller) || !HoldsTarget(session, hex)) return;
      if (discs.AnyReaches(Candidates, hex, [&](const TUnit& U, TSmallPoint H) { return Reaches(session, U, H); })) {
        st.TargetHexes.AddHex(hex);
      }
    };
    // The cast gives the braced list a single pointer type, without which its element type could
    // not be deduced.
    for (const TSiteList* list : {&map.FCityList, &map.FPortList,
                                  static_cast<const TSiteList*>(&map.FResourceList)}) {
      for (std::int32_t i = 0; i < list->Count(); ++i) {
        if (const TSite* site = list->GetItem(i)) consider(site->Location);
      }
    }
  }

  // Narrower than the collection above: weather, the chosen target sets and what the hex holds are
  // not tested here.
  bool HasTargetIn(Session& session, const TUnit& U, TSmallPoint Hex) override {
    const TGovernedArea* controller = BombedController(session, Hex);
    return controller != nullptr && U.EnemyCountry(controller->ID) && Reaches(session, U, Hex);
  }

  // Units are not what strategic bombing attacks.
  bool TargetUnit(Session& /*session*/, const TUnit& /*U*/) override { return false; }

  // The target powers and countries that cooperate with the controller of
  // some target hex stay.
  void KeepTargetPowers(Session& session) override {
    TAirMissionState& st = AirMissions(session);
    const CountryState& cs = *session.countries;
    const auto cooperatesWithSomeController = [&](const TGovernedArea& Area) {
      const auto* sub = Area.AsSubCountry();
      // An area that is no subcountry cannot cooperate, so its bit gets cleared.
      if (sub == nullptr) return false;
      for (std::int32_t h = 0; h < st.TargetHexes.Count(); ++h) {
        const TGovernedArea* controller = BombedController(session, st.TargetHexes.GetItem(h));
        if (controller != nullptr && sub->CooperatesWith(controller->ID)) return true;
      }
      return false;
    };
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      const auto value = static_cast<TMajorCountries>(mc);
      if (!InMajorSet(st.TargetMPs, value)) continue;
      const TMajorCountry* power = cs.Major(value);
      if (power == nullptr || !cooperatesWithSomeController(*power)) {
        st.TargetMPs = static_cast<TMajorCountrySet>(st.TargetMPs & ~MajorSetOf(value));
      }
    }
    for (int i = 0; i < cs.AllCountries.Count(); ++i) {
      // The bit number serves as an index into AllCountries here and as a controller's ID in
      // TargetController, so ID and list position must agree.
      if (!st.TargetCountries.test(static_cast<std::size_t>(i))) continue;
      const TGovernedArea* area = cs.AllCountries.GetItem(i);
      // Cooperation is asked of the home country, not of the area itself. A missing area or home
      // drops the bit.
      const TGovernedArea* home = area != nullptr ? area->HomeCountry() : nullptr;
      if (home == nullptr || !cooperatesWithSomeController(*home)) {
        st.TargetCountries.reset(static_cast<std::size_t>(i));
      }
    }
  }

  // A mission unit the defender may meet over Hex: an enemy of the
  // controller, interceptable, reaching the hex at full range, and of a
  // country that did not surprise the controller.
  bool ThreatensController(Session& session, const TUnit& M, const TGovernedArea& C,
                           TSmallPoint Hex) {
    return M.EnemyCountry(C.ID) && !NoIntercept(M) && !SurprisedByCountryOf(C, M) &&
           CanReachTarget(session, M, Hex, false);
  }

  // Returns 0 when the hex is no target or no major power stands behind its controller. Otherwise
  // the leading power D is the controller itself or the major power controlling it. Example: D and
  // P are askable, P cooperates with the controller, and Q on the same side does not; the result
  // holds D and P.
  TMajorCountrySet PatrolPowers(Session& session, TSmallPoint Hex) override {
    const TAirMissionState& st = AirMissions(session);
    TGovernedArea* C = nullptr;
    if (!TargetController(session, Hex, C)) return 0;
    const TMajorCountry* D = C->AsMajorCountry();
    if (D == nullptr) D = C->ControllingMajorPower();
    if (D == nullptr) return 0;
    // One and the same mission unit must both threaten the controller and not have surprised P. If
    // one bomber reaches the hex but surprised P, and another did not surprise P but cannot reach,
    // P is not asked.
    const auto askable = [&](const TMajorCountry& P) {
      if (!PatrolOfferedTo(session, P.Value)) return false;
      for (std::int32_t m = 0; m < st.MissionUnits.Count(); ++m) {
        const TUnit& M = *st.MissionUnits.GetItem(m);
        if (ThreatensController(session, M, *C, Hex) && !SurprisedByCountryOf(P, M)) return true;
      }
      return false;
    };
    // D decides for the rest: when it cannot be asked, no cooperating power is asked either.
    if (!askable(*D)) return 0;
    TMajorCountrySet powers = MajorSetOf(D->Value);
    const CountryState& cs = *session.countries;
    const TMajorCountrySet inGame =
        static_cast<TMajorCountrySet>(AxisMajorPowersInGame() | AlliedMajorPowersInGame());
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      const TMajorCountry* P = cs.Major(static_cast<TMajorCountries>(mc));
      // D is already in the set, so it is skipped. The in-game test applies only to the other
      // powers.
      if (P == nullptr || P == D || !InMajorSet(inGame, P->Value) || P->Side() != D->Side()) {
        continue;
      }
      if (P->CooperatesWith(C->ID) && askable(*P)) powers |= MajorSetOf(P->Value);
    }
    return powers;
  }

  // Looks for one target hex and one mission unit that pass together; passing with different hexes
  // or different bombers does not count. The tests on the hex and U come first, so mission units
  // are scanned only for hexes U can cover.
  bool MayPatrol(Session& session, const TUnit& U) override {
    if (U.Side() != NonPhasingSide(session) || !PatrolKind(U)) return false;
    const TAirMissionState& st = AirMissions(session);
    const TGovernedArea* home = U.CountryObject() != nullptr ? U.CountryObject()->HomeCountry() : nullptr;
    const auto* homeSub = home != nullptr ? home->AsSubCountry() : nullptr;
    if (homeSub == nullptr) return false;
    for (std::int32_t h = 0; h < st.TargetHexes.Count(); ++h) {
      const TSmallPoint hex = st.TargetHexes.GetItem(h);
      TGovernedArea* C = BombedController(session, hex);
      const auto* controller = C != nullptr ? C->AsSubCountry() : nullptr;
      if (controller == nullptr || !homeSub->CooperatesWith(C->ID)) continue;
      if (!CanReachTarget(session, U, hex, false)) continue;
      for (std::int32_t m = 0; m < st.MissionUnits.Count(); ++m) {
        const TUnit& M = *st.MissionUnits.GetItem(m);
        // Enmity and surprise are tested twice, here between U and the bomber and next between the
        // controller and the bomber, since the two may belong to different countries.
        if (NoIntercept(M) || !U.EnemyUnit(M) || U.Surprised_By(M)) continue;
        if (!controller->IsEnemyUnit(M) || SurprisedByCountryOf(*C, M)) continue;
        if (Reaches(session, M, hex)) return true;
      }
    }
    return false;
  }

  // Over a hex whose controller cooperates with it and that no unit makes
  // a surprise hex, to meet a bomber that did not surprise it.
  bool MayInterceptOver(Session& session, const TUnit& U, TSmallPoint Hex) override {
    const TMapStack* S = StackAt(session, Hex);
    const TGovernedArea* C = BombedController(session, Hex);
    const TGovernedArea* home = U.CountryObject() != nullptr ? U.CountryObject()->HomeCountry() : nullptr;
    const auto* homeSub = home != nullptr ? home->AsSubCountry() : nullptr;
    // Without a stack there is no flying enemy to meet, and S is dereferenced below.
    if (S == nullptr || C == nullptr || homeSub == nullptr || !homeSub->CooperatesWith(C->ID)) return false;
    return !S->UnitsSurpriseHex() && MeetsFlyingEnemy(U, *S);
  }

  // Handles one hex for each call. When no roll comes back, no record is made.
  void AttackStep(Session& session) override {
    const auto first = RollTheFirstHex(session, "Strategic Bombing");
    if (!first) return;
    // The reference points into first, which must stay alive until the fields are copied.
    const TBombingRoll& roll = first->Roll;
    TRL_SBRo record;
    record.Hex = roll.Hex;
    record.Roll = roll.Roll;
    record.Modification = roll.Modification;
    record.Factors = roll.Factors;
    record.ResultPoints = roll.Result.Points;
    record.ResultHits = roll.Result.Hits;
    MakeGRLRecord(session, record, TGRLTransaction::New, false);
  }
};

}  // namespace strategic_bombing

// The class is defined in this source file, so other code creates the phase here and owns it
// through the TPhaseObj pointer.
std::unique_ptr<TPhaseObj> CreateStrategicBombingPhase() {
  return std::make_unique<strategic_bombing::TPhaseStrategicBombing>();
}

}  // namespace veltrana
