#pragma once
// A governed area that fields units of its own: counters, partisans, the
// major power whose force pool holds its units, and its supply-source lists.

#include <functional>
#include <memory>
#include <string>

#include "countries/flag_picture.h"
#include "countries/governed_area.h"
#include "countries/sea_area_supply.h"
#include "countries/supply_sources_list.h"
#include "countries/unit_colors.h"
#include "units/unit_stack.h"

namespace veltrana {

class TCountryUnitList;
class THexList;
class TUnit;

// Whether the tracing power may trace through the convoys of a major power.
using TAllowConvoyTraceFunc = std::function<bool(TMajorCountries)>;

class TSubCountry : public TGovernedArea {
 public:
  explicit TSubCountry(std::string InitName);
  ~TSubCountry() override;

  TCountryClass ClassKind() const override { return TCountryClass::SubCountry; }

  TMajorCountry* ControllingTerritorialCountry() const {
    return ConquerorOrControllingMajorCountry();
  }
  TMajorCountry* ForcePoolMP() const { return FForcePoolMP; }
  void SetForcePoolMP(TMajorCountry* Value);
  // The major power commanding its partisans, found once and kept until a
  // change of relations, a liberation or a Vichy decision clears it; null
  // when no major power qualifies.
  TMajorCountry* ControllingPartisanCountry();
  // The cached controller of its partisans; null until found.
  TMajorCountry* CachedPartisanCountry() const { return FControllingPartisanCountry; }
  void SetControllingPartisanCountry(TMajorCountry* Value) { FControllingPartisanCountry = Value; }

  // Its partisans are "red" partisans.
  virtual bool RedPartisans() const { return PartisanActive; }
  // No major power in the game is at war with it or has it aligned; a
  // sub-country answers as its home country.
  virtual bool Neutral() const;
  // Some major power in the game is at war with it.
  virtual bool AtWar() const;
  // No major power has conquered it or is at war with it.
  virtual bool NotAtWar() const;
  // The force-pool screen lists it: some unit of its own is still in the
  // game (sub_country_hostility.cpp).
  virtual bool HasOwnForcePool() const;
  // Its troops and those of the country Cnt may stand and fight together.
  virtual bool CooperatesWith(TCountryID Cnt) const;
  // The flag it shows: Communist China its own, a country France controls
  // while Vichy France is in the game the small Free France flag, any other
  // the small flag of its controlling major power (none without one).
  virtual TFlagPicture Flag() const;

  // U counts this country as its enemy.
  bool IsEnemyUnit(const TUnit& U) const;
  // Some unit of S is an enemy unit.
  bool IsEnemyStack(const TUnitStack& S) const;
  // Some hex of the list is held by a power at war with this country.
  bool EnemyControlledHexes(const THexList& Hexes) const;
  // At least two of the three hexes are held by powers at war with its
  // controlling major power.
  bool EnemyControls2OrMore(TSmallPoint City1, TSmallPoint City2, TSmallPoint City3) const;
  // The hex is not held by a major power of its side.
  bool NotFriendlyControlledHex(TSmallPoint Hex) const;
  // Some hex of the list is held by a major power of another side.
  bool OtherSideControlled(const THexList& Hexes) const;
  // An enemy unit exerts a zone of control into the hex; with CheckAdjacent
  // also from the neighbours across hexsides a zone of control crosses.
  bool EnemyCountryZOC(std::int32_t Column, std::int32_t Row, bool CheckAdjacent) const;
  // The same for a country known to be at war (NotAtWar false): a search
  // that asks for many hexes asks that once.
  bool EnemyUnitZOC(std::int32_t Column, std::int32_t Row, bool CheckAdjacent) const;
  // The hex holds a land unit of its controlling major power's side.
  bool FriendlyLandUnit(std::int32_t Column, std::int32_t Row) const;
  // The hex holds a unit of its own side.
  bool FriendlyUnit(std::int32_t Column, std::int32_t Row) const;
  // The country CID counts as neutral ground for this country.
  bool NeutralCountry(TCountryID CID) const;
  // The land hex is neutral ground for this country.
  bool Country_Neutral_Hex(TSmallPoint Hex) const;
  // The hex is held by a power at war with this country.
  bool EnemyControlledHex(TSmallPoint Hex) const;
  // Supply may be traced across the straits hexside from Hex to AHex: always
  // without limited supply across straits, else past an open sea area beside
  // either hex.
  bool CanTraceAcrossStraits(TSmallPoint Hex, TSmallPoint AHex) const;
  // Supply or an oil path may be traced through the sea area past enemy
  // warships and aircraft. Under limited overseas supply the trace rides a
  // transport; ConvoyTrace, when given, says whose transports other than
  // the tracing power's own may carry it (none given: any that the side
  // allows).
  bool CanTraceThroughSeaArea(std::uint8_t SAID, const TAllowConvoyTraceFunc& ConvoyTrace = {}) const;

  // All units of the country.
  TCountryUnitList& CUnits() { return *FCUnits; }
  const TCountryUnitList& CUnits() const { return *FCUnits; }

  TUnitColors UnitColors() const;
  void SetUnitColors(const TUnitColors& Value);

  // The country's units, sorted by name.
  std::unique_ptr<TCountryUnitList> FCUnits;

  std::string Abbrev;
  TColor UnitColor = 0x0080FFFF;
  TColor IconColor = 0;
  TColor LandIconFColor = 0;
  TColor LandIconBColor = 0x00FFFF00;
  TColor TextColor1 = 0;
  TColor TextColor2 = 0;
  TColor TextColor3 = 0;
  bool OutlineElite = false;
  bool UseArmyInfantry = false;
  bool UseArmyArmor = false;
  std::uint8_t Partisans = 0;
  std::uint8_t PartisanChance = 0;
  bool PartisanActive = false;
  std::uint8_t ConvoyPoints = 0;
  bool Contested = false;
  double Garrison = 0;
  std::uint8_t PartisanCount = 0;

  TSupplySourcesList PriSupCities;
  TSupplySourcesList PriSupHomeCities;
  TSupplySourcesList PriSupHQsTurn;
  TSupplySourcesList PriSupHQsImpulse;
  TSupplySourcesList PriSupAlignHQsTurn;
  TSupplySourcesList PriSupAlignHQsImpulse;
  TSupplySourcesList PriSupCoCoCities;
  TSupplySourcesList PriSupCoCoHQsTurn;
  TSupplySourcesList PriSupCoCoHQsImpulse;
  TSupplySourcesList SecSupCitiesAll;
  TSupplySourcesList SecSupHQsAll;
  TSupplySourcesList SecSupCitiesAlignAll;
  TSupplySourcesList SecSupHQsAlignAll;
  TSupplySourcesList SecSupCitiesCoCoAll;
  TSupplySourcesList SecSupHQsCoCoAll;
  TSupplySourcesList SecSupCities;
  TSupplySourcesList SecSupHQs;
  TSupplySourcesList SecSupHomeCities;
  TSupplySourcesList SecSupHomeHQs;
  TSupplySourcesList SecSupCitiesAlign;
  TSupplySourcesList SecSupHQsAlign;
  TSupplySourcesList SecSupCitiesCoCo;
  TSupplySourcesList SecSupHQsCoCo;
  TSupplySourcesList TerSupCities;
  TSupplySourcesList TerSupHQs;
  TSupplySourcesList TerSupCitiesAlign;
  TSupplySourcesList TerSupHQsAlign;
  TSupplySourcesList TerSupCitiesCoCo;
  TSupplySourcesList TerSupHQsCoCo;
  // Its units that are out of supply.
  TUnitStack OOSUnits;
  // The sea areas it can trace supply through with its own means.
  TSeaAreaSupply SeaAreasPureSP{};

 protected:
  TMajorCountry* FControllingPartisanCountry = nullptr;
  TMajorCountry* FForcePoolMP = nullptr;
};

}  // namespace veltrana
