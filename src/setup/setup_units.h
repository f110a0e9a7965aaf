#pragma once
// The set-up records that the set-up tray and the scrap dialog list: each
// names one unit of the power setting up by its basics (type, set-up group,
// location and placement) and the one value that tells units of its kind
// apart.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "units/unit_location.h"
#include "units/unit_type.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

class TUnit;

class TSetupUnit {
 public:
  virtual ~TSetupUnit() = default;
  void SetBasics(const TUnit& U);

  TUnitType UnitType = TUnitType::utNone;
  std::uint16_t SetupGroupIndex = 0;
  TUnitLocation Location;
};

class TLandSetupUnit : public TSetupUnit {
 public:
  bool Small = false;
};

class THeadquartersSetupUnit : public TSetupUnit {
 public:
  std::string Name;
};

class TAirSetupUnit : public TSetupUnit {
 public:
  std::uint8_t BaseCost = 0;
  bool UnitOnCarrier = false;
};

// The named ships, carriers to ASW carriers.
class TCarrierSetupUnit : public TSetupUnit {
 public:
  std::string Name;
  // A carrier with air units aboard.
  bool AirAboard = false;
};

class TNavalSetupUnit : public TSetupUnit {
 public:
  // In its first production cycle.
  bool FaceDown = false;
};

class TConvoySetupUnit : public TSetupUnit {
 public:
  std::uint8_t Convoy = 0;
};

class TFactorySetupUnit : public TSetupUnit {};

class TFortSetupUnit : public TSetupUnit {
 public:
  THexsideRangeSet Hexsides = 0;
};

class TSynthOilSetupUnit : public TSetupUnit {};

class TOilPointsSetupUnit : public TSetupUnit {
 public:
  std::uint8_t Points = 0;
};

class TBuildPointsSetupUnit : public TSetupUnit {
 public:
  std::uint8_t Points = 0;
};

// The records in the order they were made.
struct TSetupUnits {
  std::vector<std::unique_ptr<TSetupUnit>> Items;
};

}  // namespace veltrana
