#pragma once
// The root of the country classes. A territory is exactly a TGovernedArea;
// sub-countries, minor countries and major powers derive from it, each from
// the one before. Several rules ask for the exact class, so it is kept as a
// kind beside the C++ type.

#include <memory>
#include <string>

#include "countries/country_types.h"
#include "tables/named_object.h"
#include "tables/sides.h"
#include "tables/small_point.h"

namespace veltrana {

class TSubCountry;
class TMinorCountry;
class TMajorCountry;

enum class TCountryClass : std::uint8_t { Territory, SubCountry, MinorCountry, MajorCountry };

class TGovernedArea : public TNamedObject {
 public:
  explicit TGovernedArea(std::string InitName);
  virtual ~TGovernedArea();
  TGovernedArea(const TGovernedArea&) = delete;
  TGovernedArea& operator=(const TGovernedArea&) = delete;

  // The exact class, and tests against it.
  virtual TCountryClass ClassKind() const { return TCountryClass::Territory; }
  bool IsExactly(TCountryClass kind) const { return ClassKind() == kind; }
  bool IsAtLeast(TCountryClass kind) const { return ClassKind() >= kind; }
  bool IsTerritory() const { return IsExactly(TCountryClass::Territory); }
  // Null unless the object is at least of that class.
  TSubCountry* AsSubCountry();
  TMinorCountry* AsMinorCountry();
  TMajorCountry* AsMajorCountry();
  const TSubCountry* AsSubCountry() const;
  const TMinorCountry* AsMinorCountry() const;
  const TMajorCountry* AsMajorCountry() const;

  virtual bool LegalCountry() const;
  virtual TSides Side() const;

  // Copies the area's own fields (not those of the lower classes) into Area.
  void AssignTo(TGovernedArea& Area) const;
  // A new object of the given class with this area's fields.
  std::unique_ptr<TGovernedArea> CopyTo(TCountryClass AClass) const;

  bool Conquered() const { return Conqueror != nullptr; }
  TMajorCountry* ControllingMajorPower() const;
  // A change tells the views: the units of the area may now count for
  // another major power.
  void SetControllingMajorPower(TMajorCountry* Value);
  TMajorCountry* ConquerorOrControllingMajorCountry() const;

  TGovernedArea* Parent() const { return FParent; }
  // A territory or part changes hands.
  void SetParent(TGovernedArea* Value);
  // Stores the parent without the consequences of a change of hands: for
  // building the countries from files and saved games.
  void LinkParent(TGovernedArea* Value) { FParent = Value; }
  TMajorCountry* ControlStart() const { return FControlStart; }
  void SetControlStart(TMajorCountry* Value) { FControlStart = Value; }
  TSmallPoint CenterHex() const { return FCenterHex; }
  void SetCenterHex(TSmallPoint Value) { FCenterHex = Value; }

  // The country an area belongs to at home: a minor or major country. Null
  // only for an area whose parents never reach one.
  TMinorCountry* HomeCountry() const;
  TGovernedArea* HomeCountryCommonwealth() const;
  TGovernedArea* HomeCountryCommonwealthCooperation() const;
  TGovernedArea* HomeCountryOrTerritory() const;
  TGovernedArea* HomeCountryOrTerritoryCommonwealth() const;
  TGovernedArea* HomeCountrySupply() const;
  TGovernedArea* HomeCountrySupplyCommonwealth() const;
  // The country whose foreign troop commitment counts for the area.
  TGovernedArea* FTCCountry() const;
  TGovernedArea* ReserveUnitCountry() const;
  bool DeclareWarTerritory() const;

  // A territory or sub-country becomes a country of its own; the new object
  // takes the old one's place at the same id and is returned.
  TMinorCountry* ConvertToMinorCountry();
  // A minor country becomes a territory of NewParent.
  TGovernedArea* ConvertToTerritory(TGovernedArea* NewParent);

  TCountryID ID = kNoCountryID;
  TCountrySet Adjacent;
  bool Europe = false;
  bool Africa = false;
  bool Asia = false;
  bool Pacific = false;
  bool America = false;
  std::uint16_t CityPortCount = 0;
  TMajorCountry* Conqueror = nullptr;
  bool HasHexes = false;
  TMajorCountry* LastCityPortCaptured = nullptr;

 protected:
  TSmallPoint FCenterHex{};
  TMajorCountry* FControlStart = nullptr;
  TGovernedArea* FParent = nullptr;
  TMajorCountry* FControllingMajorPower = nullptr;

 private:
  friend class TCountryTable;
  friend struct CountryState;
  // Parents are followed at most this far, so that no data can loop forever.
  static constexpr int kMaxParentChain = 256;
};

// A member of the Commonwealth is replaced by the Commonwealth major power.
TGovernedArea* CountryCommonwealth(TGovernedArea* Country);

}  // namespace veltrana
