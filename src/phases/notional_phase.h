#pragma once
// The notional-unit phase (pIgnoreNotional): for every invaded hex the
// power occupying it decides whether the hex's notional defender takes part
// in the combat (record 303). Left out where no defending land unit remains,
// the invaders take the hex and overrun the defender's ships and planes
// there.

#include <vector>

#include "phases/impulse_members.h"
#include "tables/small_point.h"

namespace veltrana {

struct TRL_LANo;

class TPhaseNotional : public TImpulseMember {
 public:
  TPhaseNotional() : TImpulseMember(TPhase::pIgnoreNotional) {}
  void Initialize() override;
  void Process() override;
  void Terminate(bool DidNothing) override;

  // The next hex of NotionalHexList to ask about.
  std::int32_t NHIndex = 0;
  // A question or its record is under way.
  bool NotionalInProgress = false;
  // The hexes of the invasions, in the order of the land combat list.
  std::vector<TSmallPoint> NotionalHexList;

 protected:
  bool NonPhasing() const override { return true; }
  TMajorCountrySet Deciders(Session& session) override;
  bool ShowsPhaseForNextPower() const override { return false; }
};

// The effect of record 303 on every computer: the combat takes the
// notional unit in or leaves it out; left out where no defender remains,
// the hex goes to the invaders.
void ExecuteIncludeNotional(Session& session, const TRL_LANo& record);

}  // namespace veltrana
