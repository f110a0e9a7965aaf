#pragma once
// The search for the places an air unit may land when it rebases or returns
// to base: outward from its hex, classing every hex it reaches, keeping the
// best distances to it and stopping past the unit's range. What the unit may
// land on and fly over is asked of a TAirRebaseRules, so the search itself
// (queue, classes, distances, sea areas) stands apart from the stacking and
// carrier rules.

#include <cstdint>
#include <vector>

#include "units/moving_stack.h"
#include "tables/small_point.h"
#include "units/trace_hex_rows.h"
#include "units/unit_location.h"

namespace veltrana {

class TMap;
class TSeaAreaTable;

// What flying into a sea-area section costs: 0, 1, 3, 6 and 10.
std::int32_t SectionCost(std::int32_t Section);

// The rules the search asks about the unit.
class TAirRebaseRules {
 public:
  virtual ~TAirRebaseRules() = default;
  // A land hex: rbtGood, rbtEnemy or rbtCannotFlyOver.
  virtual TRebaseValue ClassifyLand(TSmallPoint Hex) const = 0;
  // An enemy carrier with aircraft aboard, or an enemy surface warship not
  // bombarding, holds the sea area.
  virtual bool EnemyHeldSea(std::uint8_t SeaArea) const = 0;
  // The unit may land in the land hex.
  virtual bool CanLand(TSmallPoint Hex) const = 0;
  // The sections (bit n for section n) of the sea area holding a carrier
  // the unit may land on.
  virtual std::uint8_t CarrierSections(std::uint8_t SeaArea) const = 0;
  // At sea on a carrier: another carrier in its own section takes it.
  virtual bool OtherCarrierInOwnSection() const = 0;
  // A carrier plane on land may stay in its hex, or a carrier there takes it.
  virtual bool MayStayInHex() const = 0;
};

enum class TRebaseStart : std::uint8_t {
  OnLand,           // any air unit on land
  AboardTransport,  // at sea aboard a transport other than a carrier
  OnCarrierAtSea,   // at sea on a carrier (or coming from one)
};

struct TAirRebaseSetup {
  TSmallPoint Start;         // the unit's hex
  std::uint8_t SeaArea = 0;  // at sea: its sea area
  std::uint8_t Section = 0;  // at sea: its section
  TRebaseStart Where = TRebaseStart::OnLand;
  bool CarrierPlane = false;
  bool ReturnToBase = false;  // one distance, the first place found ends it
  bool Extended = false;      // long flights along safe paths
  std::int32_t Range = 0;     // the rebase range (the long range when Extended)
  std::int32_t DoubleRange = 0;
  bool FindFirstUnit = false;
  // Whose box zero is a sea area's landing place.
  bool Axis = false;
};

// Fills Out with the landing places; true when the search ended at the
// first one found (FindFirstUnit, or a return to base that found one).
bool SearchAirLandingPlaces(const TMap& Map, TSeaAreaTable& SeaAreas, const TAirRebaseSetup& Setup,
                            const TAirRebaseRules& Rules, std::vector<TAirHexRecord>& Out);

}  // namespace veltrana
