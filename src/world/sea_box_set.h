#pragma once
// Where a sea area's name and its ten search boxes (five per side) are drawn.
// Box n of a side is drawn in its hex n; box 0 holds units at sea that are not
// in a search box.

#include <array>

#include "countries/country_types.h"
#include "tables/small_point.h"

namespace veltrana {

class TSeaBoxSet {
 public:
  TSmallPoint NameLoc() const { return FNameLocation; }
  void SetNameLoc(TSmallPoint Value) { FNameLocation = Value; }

  // Box Section (0..4) of a side (sdAllied or sdAxis).
  TSmallPoint Box(TSides Side, int Section) const {
    return Side == TSides::sdAxis ? FAxis[Section] : FAllied[Section];
  }
  void SetBox(TSides Side, int Section, TSmallPoint Value) {
    (Side == TSides::sdAxis ? FAxis : FAllied)[Section] = Value;
  }

  TSmallPoint Allied0() const { return FAllied[0]; }
  TSmallPoint Allied1() const { return FAllied[1]; }
  TSmallPoint Allied2() const { return FAllied[2]; }
  TSmallPoint Allied3() const { return FAllied[3]; }
  TSmallPoint Allied4() const { return FAllied[4]; }
  TSmallPoint Axis0() const { return FAxis[0]; }
  TSmallPoint Axis1() const { return FAxis[1]; }
  TSmallPoint Axis2() const { return FAxis[2]; }
  TSmallPoint Axis3() const { return FAxis[3]; }
  TSmallPoint Axis4() const { return FAxis[4]; }

 private:
  TSmallPoint FNameLocation{0, 0};
  std::array<TSmallPoint, 5> FAllied{kNoHex, kNoHex, kNoHex, kNoHex, kNoHex};
  std::array<TSmallPoint, 5> FAxis{kNoHex, kNoHex, kNoHex, kNoHex, kNoHex};
};

}  // namespace veltrana
