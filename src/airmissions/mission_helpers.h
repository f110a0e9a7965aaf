#pragma once
// Small tests the air missions that strike and carry share: the hex's
// stack and weather, the side of a hex's controller, the ready fighters and
// carrier planes that patrol, escort and intercept, and the whole-map scan.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "countries/country_types.h"
#include "tables/small_point.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

class Session;
class TMapStack;
class TUnit;
class TUnitStack;

namespace mission_helpers {

TMapStack* StackAt(Session& session, TSmallPoint Hex);
// Neither storm nor blizzard over the hex.
bool FlyableWeather(Session& session, TSmallPoint Hex);
// The side of the hex's controlling country; sdNone when nobody controls it.
TSides ControllerSide(Session& session, TSmallPoint Hex);
bool Controlled(Session& session, TSmallPoint Hex);
// An air unit on land, not disrupted, not flying, not on a carrier.
bool ReadyOnLand(const TUnit& U);
// A carrier-capable unit, or a fighter ready on land and in supply: the
// units that patrol, escort and intercept.
bool PatrolKind(const TUnit& U);
// An air unit that may not be intercepted.
bool NoIntercept(const TUnit& U);
// The side of the game's phasing and non-phasing players.
TSides PhasingSide(Session& session);
TSides NonPhasingSide(Session& session);
// Every unit of the game.
void ForEachGameUnit(Session& session, const std::function<void(TUnit&)>& Visit);
// Every map stack holding units.
void ForEachMapStack(Session& session, const std::function<void(TMapStack&)>& Visit);
// The controlling major power has this phase among its patrol phases, or the
// game is played over the Internet or by e-mail.
bool PatrolOffered(Session& session, const TUnit& Defender);
bool PatrolOfferedTo(Session& session, TMajorCountries Power);
// A phasing fighter or carrier plane of a power that did not pass, of the
// mission's countries or powers, that reaches a target hex a mission unit it
// cooperates with also reaches: the escorts of the missions that strike and
// carry. Each mission says how its own units reach a hex.
using ReachTest = std::function<bool(const TUnit&, TSmallPoint)>;
bool EscortsAMission(Session& session, const TUnit& U, const ReachTest& EscortReaches,
                     const ReachTest& MissionReaches);
// The candidates of a mission on land, by the rows their range reaches: a
// hex farther from a candidate in map steps than its range is never within
// its air distance, so that the air distance is asked only inside each
// candidate's range disc. Candidates other than air units reach every hex.
class TRangeDiscs {
 public:
  explicit TRangeDiscs(const TUnitStack& Candidates);
  // The indices, in the candidates' order, of those whose disc reaches Row.
  const std::vector<std::int32_t>& OnRow(std::int32_t Row) const;
  // Hex lies within candidate I's disc.
  bool InDisc(std::int32_t I, TSmallPoint Hex) const;
  // A candidate whose disc holds Hex Reaches it, asked in the candidates'
  // order (the first that reaches settles the hex).
  template <class Stack, class ReachF>
  bool AnyReaches(const Stack& Candidates, TSmallPoint Hex, ReachF&& Reaches) const {
    for (const std::int32_t i : OnRow(Hex.y)) {
      if (InDisc(i, Hex) && Reaches(*Candidates.GetItem(i), Hex)) return true;
    }
    return false;
  }

 private:
  struct TDisc {
    TSmallPoint Centre;
    std::int32_t Range;
  };
  std::vector<TDisc> FDiscs;
  std::vector<std::vector<std::int32_t>> FRows;
};

// No unit of the defending side in the hex fails to cooperate with U's home
// country: its land units and its aircraft on the ground (not aboard) count.
bool AllDefendersCooperate(Session& session, const TUnit& U, const TMapStack& S);

// An interceptor's common conditions over a hex: a flying unit there is
// U's enemy and did not surprise it (and passes Also), and the hex's units
// of U's side are not surprised by the flying aircraft there.
bool MeetsFlyingEnemy(const TUnit& U, const TMapStack& S,
                      const std::function<bool(const TUnit&)>& Also = nullptr);

// The land hexes, row by row and column by column, that HexTest passes and
// that a candidate whose range disc holds them Reaches (asked in the
// candidates' order; the first that reaches settles the hex): the target
// scan of the missions that carry.
std::vector<TSmallPoint> HexesInRangeDiscs(Session& session, const TUnitStack& Candidates,
                                           const std::function<bool(TSmallPoint)>& HexTest,
                                           const ReachTest& Reaches);

// A unit's name in a caption: its display name, or "\"name\" (type)".
std::string CaptionName(const TUnit& U);

}  // namespace mission_helpers
}  // namespace veltrana
