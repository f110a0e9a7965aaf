#pragma once
// The counters that do not fight: synthetic-oil plants, pilots, factories,
// forts, offensive chits, damaged oil and saved oil and build points. They
// never move, load, unload or become disorganised.

#include <string>

#include "units/unit.h"

namespace veltrana {

// The picture kinds of the special counters; each has one picture per
// major power.
enum class TSpecialPicture : std::uint8_t {
  spNone,
  spSynthOil,
  spPilot,
  spFactory,
  spFort,
  spOffensive,
  spDamagedOil,
  spOilPoints,
  spBuildPoints,
};

// What a special counter shows on its face beside the common frame; the
// map display paints it.
struct TSpecialCounterFace {
  TSpecialPicture Picture = TSpecialPicture::spNone;
  // Whose picture of the kind.
  TMajorCountries PictureMajor = TMajorCountries::mcCommonwealth;
  // Empty for none.
  std::string Caption;
  // In the smaller of the two caption sizes.
  bool SmallCaption = false;
  // On the fort's caption line.
  bool FortCaptionLine = false;
};

class TSpecialUnit : public TUnit {
 public:
  TSpecialUnit(TCountryID InitCountry, std::uint16_t InitYear, TUnitType InitUnitType,
               TUnitEntry Entry = TUnitEntry::EnterTable);

  static std::uint8_t TableCost(TUnitType Type);
  static std::uint8_t TableTime(TUnitType Type);

  std::uint8_t Cost() const override;
  std::uint8_t Move() const override { return 0; }
  std::uint16_t Range() const override { return 0; }
  std::uint8_t Time() const override { return TableTime(UnitType()); }
  bool CanDisrupt() const override { return false; }
  bool CanLoadOnto(TPhase, TAirSubPhase, const TUnit*) const override { return false; }
  bool CanMoveBackToForcePool() const override { return UnitType() == TUnitType::utSynthOil; }
  bool CanUnloadFrom(TPhase) const override { return false; }
  TForcePool ForcePool() const override;
  std::uint8_t RepairCost() const override { return 4; }
  // The common frame, then the face of CounterFace; nothing while the game
  // quits. Forts and saved points draw alike.
  void DrawGeneric(TUnitCanvas& Canvas, int X, int Y) const override;

  TSpecialCounterFace CounterFace() const;
};

class TFortUnit : public TSpecialUnit {
 public:
  TFortUnit(TCountryID InitCountry, TUnitType InitUnitType)
      : TSpecialUnit(InitCountry, 1936, InitUnitType) {}
};

class TLocationUnit : public TSpecialUnit {
 public:
  using TSpecialUnit::TSpecialUnit;
  TSmallPoint NewLocationHex{};
};

class TSyntheticOilUnit : public TLocationUnit {
 public:
  TSyntheticOilUnit(TCountryID InitCountry, std::int16_t Row, std::int16_t Column,
                    std::uint16_t InitYear);
  std::uint8_t BuildCost = 0;
};

class TDamagedOilUnit : public TLocationUnit {
 public:
  TDamagedOilUnit(TCountryID InitCountry, std::uint16_t YearIn)
      : TLocationUnit(InitCountry, YearIn, TUnitType::utOilRepair) {}
};

class TFactoryUnit : public TLocationUnit {
 public:
  TFactoryUnit(TCountryID InitCountry, std::int32_t FactoryIndex, std::uint16_t InitYear,
               bool IsPermanent);
  std::int32_t FactIndex = 1;
  // Names the counter after its city or port and the factory's number
  // there ("Essen/2").
  void GenerateName();
};

class TMovingFactoryUnit : public TFactoryUnit {
 public:
  using TFactoryUnit::TFactoryUnit;
  bool CanRailMove() const override { return true; }
};

class TDamagedFactoryUnit : public TFactoryUnit {
 public:
  using TFactoryUnit::TFactoryUnit;
  // A red factory always; another when its major power is aligned with the
  // hex's home country or holds it as a force pool.
  bool Usable() const;
};

class TSavedPoints : public TSpecialUnit {
 public:
  TSavedPoints(TCountryID InitCountry, std::uint8_t InitPoints, TUnitType InitUnitType);
  std::uint16_t Year() const override { return 1936; }
  bool CanScrap() const override { return false; }
};

class TOilPoints : public TSavedPoints {
 public:
  TOilPoints(TCountryID InitCountry, std::uint8_t InitPoints)
      : TSavedPoints(InitCountry, InitPoints, TUnitType::utOilPoints) {}
};

class TBuildPoints : public TSavedPoints {
 public:
  TBuildPoints(TCountryID InitCountry, std::uint8_t InitPoints)
      : TSavedPoints(InitCountry, InitPoints, TUnitType::utBuildPoints) {}
};

}  // namespace veltrana
