// The eight air-mission phases on the frame. Ground strike, paradrop, air
// transport and air reorganisation have their own members; the others
// (ground support, port attack and the bombings) are not built yet: where
// the frame asks one of them for its rules, it refuses by name. A phase in
// which nobody can fly still ends as the frame ends it.

#include <string>

#include "airmissions/air_mission_phase.h"
#include "airmissions/bombing_members.h"
#include "airmissions/strike_and_carry_members.h"
#include "standins/rule_not_built.h"

namespace veltrana {

namespace {

std::string MissionRule(TPhase Phase) {
  using enum TPhase;
  switch (Phase) {
    case pPortAttack:
      return "the port attack missions";
    case pStrategicBombardment:
      return "the strategic bombing missions";
    case pCarpetBombing:
      return "the carpet bombing missions";
    default:
      return "the ground support missions";
  }
}

class TAirMissionNotBuilt : public TAirMissionPhase {
 public:
  using TAirMissionPhase::TAirMissionPhase;

 protected:
  [[noreturn]] void Refuse(const char* Asker) const {
    RefuseRuleNotBuilt(MissionRule(Name()), Asker);
  }
  bool MissionCandidate(Session&, const TUnit&) override { Refuse("MissionCandidate"); }
  void CollectTargetHexes(Session&, const TUnitStack&) override { Refuse("CollectTargetHexes"); }
  bool HasTargetIn(Session&, const TUnit&, TSmallPoint) override { Refuse("HasTargetIn"); }
  bool TargetUnit(Session&, const TUnit&) override { Refuse("TargetUnit"); }
  TMajorCountrySet PatrolPowers(Session&, TSmallPoint) override { Refuse("PatrolPowers"); }
  bool MayPatrol(Session&, const TUnit&) override { Refuse("MayPatrol"); }
  bool MayEscort(Session&, const TUnit&) override { Refuse("MayEscort"); }
  bool MayIntercept(Session&, const TUnit&) override { Refuse("MayIntercept"); }
  void AttackStep(Session&) override { Refuse("AttackStep"); }
  bool KeepsPatrolPowers() const override { return Name() == TPhase::pCarpetBombing; }
  bool NeedsAirMissionsLeft() const override { return Name() != TPhase::pGroundSupport; }
};

}  // namespace

std::unique_ptr<TPhaseObj> CreateAirMissionPhaseObject(TPhase phase) {
  switch (phase) {
    case TPhase::pGroundStrike:
      return CreateGroundStrikePhase();
    case TPhase::pParadrop:
      return CreateParadropPhase();
    case TPhase::pAirTransport:
      return CreateAirTransportPhase();
    case TPhase::pAirReorganization:
      return CreateAirReorganizationPhase();
    case TPhase::pStrategicBombardment:
      return CreateStrategicBombingPhase();
    case TPhase::pCarpetBombing:
      return CreateCarpetBombingPhase();
    case TPhase::pGroundSupport:
      return CreateGroundSupportPhase();
    default:
      return std::make_unique<TAirMissionNotBuilt>(phase);
  }
}

}  // namespace veltrana
