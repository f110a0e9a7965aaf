#pragma once
// What the country rules ask of and do to the world map. The map load puts
// its implementation into the country state; until then the steps that need
// the map are left out and the rest of each rule still runs.

#include "tables/small_point.h"

namespace veltrana {

class TGovernedArea;

class TCountryMapSeam {
 public:
  virtual ~TCountryMapSeam() = default;

  // The home country of the hex's country; null for a sea hex.
  virtual TGovernedArea* GetHexHomeCountry(TSmallPoint Hex) const = 0;
  // The global map window, if shown, draws the area anew.
  virtual void ChangeDisplayedCountry(TGovernedArea& Area) = 0;
  // The hexes of an area that changed hands: in land movement Bessarabia's
  // and the Finnish Borderlands' change-of-control records, elsewhere the
  // new parent's controller for every hex, which is redrawn.
  virtual void ChangeParentHexes(TGovernedArea& Area, TGovernedArea* NewParent) = 0;
  // Every unit that is not flying in a land hex with units, rows then
  // columns, counted into the troop commitments (TUnit.FTCAdd).
  virtual void AddAllForeignTroops() = 0;
};

}  // namespace veltrana
