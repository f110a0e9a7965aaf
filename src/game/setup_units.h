#pragma once
// The set-up records that the set-up tray and the scrap dialog list: each
// describes one unit that a major power's set-up calls for, apart from any
// unit object: its kind, country, set-up group and place, and the few values
// that tell two units of its kind apart (division, base cost, points, name,
// face-down, replacement). From a record a fitting unit is picked or created
// (GetUnit); for a unit the table counts the records that call for units of
// its kind (NeededCounts), which the scrap dialog asks before a unit goes.

#include <cstdint>
#include <memory>
#include <string>

#include "countries/country_types.h"
#include "tables/pointer_table.h"
#include "tables/small_point.h"
#include "units/unit_location.h"
#include "units/unit_type.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

class Session;
class TUnit;
class TUnitStack;

class TSetupUnit {
 public:
  virtual ~TSetupUnit() = default;

  // The kind as recorded, read after the optional-rule substitutions: an
  // amphibious or naval supply record reads as a transport while its rule
  // is off.
  TUnitType UnitType() const;
  // Fills the basics from the unit.
  void SetBasics(const TUnit& U);

  // "Infantry", "Artillery (Division)", "Fighter (Cost 3)", "Battleship Bismarck".
  virtual std::string Description() const;
  // A unit of the record's country that fits it, taken from the country's
  // pools or created through its record; null, with nothing changed, when
  // none can be had.
  virtual TUnit* GetUnit(Session& session) const;

  TUnitType FUnitType = TUnitType::utNone;
  TCountryID Country = 0;
  bool OnMap = false;
  bool AtSea = false;
  TSmallPoint SUULocation;
  TUnitPlacement UnitPlace = TUnitPlacement::upOnMap;
  TTurn ProdTurn = TTurn::tJanFeb;
  TSectionRange Section = 0;
  bool Sentry = false;
  // The unit's set-up group: the 1-based place of its location in the
  // set-up location table; 0 for none.
  std::uint16_t ValidLocation = 0;
};

class TLandSetupUnit : public TSetupUnit {
 public:
  std::string Description() const override;
  TUnit* GetUnit(Session& session) const override;
  // A division.
  bool Small = false;
};

class TAirSetupUnit : public TSetupUnit {
 public:
  std::string Description() const override;
  TUnit* GetUnit(Session& session) const override;
  std::uint8_t BaseCost = 0;
  bool UnitOnCarrier = false;
};

class TNavalSetupUnit : public TSetupUnit {
 public:
  TUnit* GetUnit(Session& session) const override;
  // In its first production cycle.
  bool FaceDown = false;
};

class TFortSetupUnit : public TSetupUnit {
 public:
  TUnit* GetUnit(Session& session) const override;
  THexsideRangeSet Hexsides = 0;
};

class TFactorySetupUnit : public TSetupUnit {
 public:
  TUnit* GetUnit(Session& session) const override;
};

class TSynthOilSetupUnit : public TSetupUnit {
 public:
  TUnit* GetUnit(Session& session) const override;
};

class TPointsSetupUnit : public TSetupUnit {
 public:
  std::uint8_t Points = 0;
};

class TConvoySetupUnit : public TPointsSetupUnit {
 public:
  TUnit* GetUnit(Session& session) const override;
};

class TOilPointsSetupUnit : public TPointsSetupUnit {
 public:
  TUnit* GetUnit(Session& session) const override;
};

class TBuildPointsSetupUnit : public TPointsSetupUnit {
 public:
  TUnit* GetUnit(Session& session) const override;
};

class TPilotSetupUnit : public TSetupUnit {
 public:
  TUnit* GetUnit(Session& session) const override;
};

class TOffensiveSetupUnit : public TSetupUnit {
 public:
  TUnit* GetUnit(Session& session) const override;
};

class TNamedSetupUnit : public TSetupUnit {
 public:
  std::string Description() const override;
  TUnit* GetUnit(Session& session) const override;
  std::string Name;
};

class THeadquartersSetupUnit : public TNamedSetupUnit {
 public:
  TUnit* GetUnit(Session& session) const override;
};

// The named ships, battleship to ASW escort.
class TCapitalShipSetupUnit : public TNamedSetupUnit {
 public:
  TUnit* GetUnit(Session& session) const override;
  bool FaceDown = false;
  bool Replacement = false;
};

// The unit table records every named ship, carriers to ASW carriers, as a
// carrier record; only a carrier's says whether planes are aboard.
class TCarrierSetupUnit : public TCapitalShipSetupUnit {
 public:
  bool HasAirUnit = false;
};

// The records, ordered by their set-up location: records without a set-up
// group first, then by the priority of their location's kind, records of
// units that were off the map last. A record added joins before the records
// of its own priority. The table owns its records.
class TSetupUnits : public TObjectTable<TSetupUnit> {
 public:
  explicit TSetupUnits(const Session& session);

  std::int32_t Compare(const std::byte* Item1, const std::byte* Item2) const override;
  std::uint8_t Priority(const TSetupUnit& Record) const;

  // For the unit U: the label of its kind, how many records call for units
  // of its kind (normal and in reserve; -1: this very unit is called for by
  // name; -2: the count does not apply) and a new list, the caller's, of the
  // units of its country in the force pool that could serve. For the kinds
  // that are not counted only the label is set.
  void NeededCounts(const TUnit& U, std::string& UTypeLabel, std::int32_t& NormalNeeded,
                    std::int32_t& ReserveNeeded, std::unique_ptr<TUnitStack>& AvailableList) const;

 private:
  const Session& FSession;
};

}  // namespace veltrana
