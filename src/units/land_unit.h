#pragma once
// The counter of every land unit (utInfantry to utLeader): one packed word of
// land factors, and the factor, cost, force-pool and oil rules.

#include <array>
#include <string_view>
#include <vector>

#include "units/unit.h"
#include "world/hexside.h"

namespace veltrana {

class THexList;

class TUnitDataRow;

class TLandUnit : public TUnit {
 public:
  TLandUnit(std::string InitName, bool Value, TCountryID InitCountry, TUnitType InitUnitType,
            std::uint16_t InitYear, TUnitEntry Entry = TUnitEntry::EnterTable);

  std::uint32_t LandData0 = 0;
  // A leader's rank in stars, how many abilities it has (1 to 5) and their
  // values. No unit data file carries leaders, so they stay 0 until set.
  std::uint8_t LeaderStars = 0;
  std::uint8_t LeaderAbilities = 0;
  std::array<std::uint8_t, 5> LeaderAbility{};

  std::uint8_t Combat() const { return Field(kCombat); }
  void SetCombat(std::uint8_t Value) { PutField(kCombat, Value); }
  std::uint8_t Reorg() const { return Field(kReorg); }
  void SetReorg(std::uint8_t Value) { PutField(kReorg, Value); }
  bool Elite() const { return !HasAntiTankField() && Field(kElite) != 0; }
  void SetElite(bool Value);
  bool Heavy() const { return !HasAntiTankField() && Field(kHeavy) != 0; }
  void SetHeavy(bool Value);
  TLandAntiTank AntiTank() const;
  void SetAntiTank(TLandAntiTank Value);
  TLandReserve Reserve() const { return static_cast<TLandReserve>(Field(kReserve)); }
  void SetReserve(TLandReserve Value);
  std::uint16_t CityColumn() const { return Field(kCityColumn); }
  void SetCityColumn(std::uint16_t Value) { PutField(kCityColumn, Value); }
  TCountryID ReserveCountry() const { return static_cast<TCountryID>(Field(kReserveCountry)); }
  void SetReserveCountry(TCountryID Value) { PutField(kReserveCountry, Value); }
  std::uint8_t CityRow() const { return static_cast<std::uint8_t>(Field(kCityRow)); }
  void SetCityRow(std::uint8_t Value) { PutField(kCityRow, Value); }

  TLandUnitSize Size() const;
  bool IsDivision() const { return Size() == TLandUnitSize::lsDivision; }
  double Attack() const;
  double AttackArmor() const;
  std::uint8_t Bombardment() const;
  std::uint8_t AntiAir() const;
  std::uint8_t CurrReorg() const;

  // Artillery and anti-tank or anti-aircraft units with no line unit beside
  // them.
  bool UnsupportedArtillery() const;
  std::uint8_t DefenseTerrainModifier() const;
  std::uint8_t Defense() const;
  std::uint8_t DefenseArmor() const { return Defense(); }
  double CurrAttack() const;
  double CurrAttackArmor() const;
  std::uint8_t CurrDefense() const;
  std::uint8_t CurrDefenseArmor() const;
  double CurrBombardment() const;
  std::uint8_t CurrAntiAir() const;
  // Changes a bombardment value for the target location.
  void ApplyEffects(const TUnitLocationFull& Location, double& Value) const;
  // The divisor of an attack from AHex across Hexside; 0 when the unit
  // cannot attack that way.
  std::uint8_t HexsideAttackDivisor(TSmallPoint AHex, THexsideRange Hexside) const;
  double GetCurrAttackHexside(TSmallPoint Hex, THexsideRange Hexside) const;
  double GetCurrAttackHexsideArmor(TSmallPoint Hex, THexsideRange Hexside) const;
  // Fights in snow like a winter unit.
  bool SnowUnit() const;
  // The militia's city, named like the unit, is held by its major power.
  // A militia without its city is said in an error box and is not held.
  bool MilitiaCityControlled() const;

  // Columns 8 to 17 of a row of the land unit file; WriteLUnit gives the same
  // values in the layout of the table's writer.
  void ReadLUnit(TUnitDataRow& S);
  std::string WriteLUnit() const;

  // The type tables of full-size units.
  static std::uint8_t TableCost(TUnitType Type);
  static std::uint8_t TableTime(TUnitType Type);

  // The factors of the two divisions a corps breaks down into: combat of
  // the division of its own type and of the other, and the moves of an
  // infantry and a motorised division.
  void CalculateDivisionFactors(std::int32_t& NewC1, std::int32_t& NewC2, std::int32_t& NewM2,
                                std::int32_t& NewMM) const;
  // The divisions this corps may break down into: of its own type, and
  // infantry or motorised ones. With unlimited break-down they are made at
  // once through their records.
  bool DivisionsAvailable(std::vector<TLandUnit*>& SameTypeDivs,
                          std::vector<TLandUnit*>& InfMotDivs) const;
  // The hexes in which this HQ reorganises units.
  void ComputeReorgHexes(THexList& List) const;
  // Fills the retreat list (the unit stacks' RetreatHexes) with the hexes the
  // unit may retreat into; true when there is one.
  bool FindRetreatHexes();

  // Virtual operations.
  std::string GetName() const override;
  std::uint8_t Cost() const override;
  std::uint8_t Move() const override { return Field(kMove); }
  void SetMove(std::uint8_t Value) override { PutField(kMove, Value); }
  std::uint16_t Range() const override { return 0; }
  std::uint8_t Time() const override { return TableTime(UnitType()); }
  std::uint8_t ArmorPtsAttack() const override;
  std::uint8_t ArmorPtsDefense() const override;
  TForcePool ForcePool() const override;
  std::uint16_t LandCombat() const override { return Combat(); }
  std::uint8_t MechPts() const override;
  TCurrency OilNeeded() const override;
  bool Assaulting() const override;
  bool CanAntiAirFire() const override;
  // Where an answer needs the unit relations, the occupation of hexes, the
  // movement costs or the country's choice of a corps, these raise
  // ERuleNotBuilt once every other test has passed.
  bool CanBreakDown() const override;
  bool CanInvadeIntoHex(TSmallPoint Hex) const override;
  bool CanLandAttackHex(TSmallPoint Hex) const override;
  // After the common loading test, which needs the moving stacks.
  bool CanLoadOnto(TPhase P2, TAirSubPhase SP, const TUnit* U) const override;
  bool CanReform() const override;
  bool CanReorganize() const override;
  bool CanUnloadIntoHex(TSmallPoint Hex) const override;
  void ReturnToTransport() override;
  bool CanBeParadropped() const override;
  bool CanBombard() const override;
  bool CanControlHex() const override;
  bool CanGroundStrike() const override;
  bool CanHQSupportA() const override;
  bool CanHQSupportD() const override;
  bool CanInvade() const override;
  bool CanLandAttack() const override;
  bool CanLandMove() const override { return !AboardTransport(); }
  bool CanMoveBackToForcePool() const override;
  bool CanRailMove() const override { return !AboardTransport(); }
  bool CanReinforce() const override;
  bool CanScrap() const override;
  bool CanSwapSiberians() const override;
  // Into a hex beside the sea area that holds the unit's side or a partisan
  // it cooperates with: the unit relations decide, which are not built yet
  // (ERuleNotBuilt once the phase and the common test pass).
  bool CanUnloadFrom(TPhase PhaseCU) const override;
  bool HasZOC() const override;
  bool HasZOCAdjacent() const override;
  THexsideRangeSet HasZOCInto() const override;
  bool InReserve(bool IncludeFutureForces) const override;
  bool Legal() const override;
  // The counter (land_counter_drawing.cpp): the face, then the factors and
  // names; the unit-type symbol in the given colours.
  void Draw(TUnitCanvas& Canvas, int X, int Y) const override;
  void DrawGeneric(TUnitCanvas& Canvas, int X, int Y) const override;
  void DrawLandSymbol(TUnitCanvas& DCanvas, int X, TColor BackColor, TColor ForeColor,
                      int Y) const;
  std::uint8_t MinorCountryUnitCount() const override { return 1; }

  static constexpr TUnitField kCombat{0, 0, 4};
  static constexpr TUnitField kMove{0, 4, 3};
  static constexpr TUnitField kReorg{0, 7, 3};
  static constexpr TUnitField kElite{0, 10, 1};
  static constexpr TUnitField kHeavy{0, 11, 1};
  static constexpr TUnitField kAntiTank{0, 10, 2};
  static constexpr TUnitField kReserve{0, 12, 3};
  static constexpr TUnitField kCityColumn{0, 15, 9};
  static constexpr TUnitField kReserveCountry{0, 16, 8};
  static constexpr TUnitField kCityRow{0, 24, 8};

 private:
  std::uint16_t Field(TUnitField f) const {
    return static_cast<std::uint16_t>(ExtractBits(LandData0, f.Mask(), f.Low));
  }
  void PutField(TUnitField f, std::uint32_t Value) { StoreBits(LandData0, f.Mask(), f.Low, Value); }
  // The anti-tank and anti-aircraft types keep AntiTank where others keep
  // Elite and Heavy.
  bool HasAntiTankField() const;
};

namespace land_unit_ids {
inline constexpr std::string_view kMilitiaCityMissing = "units.militia_city_missing";
}  // namespace land_unit_ids

}  // namespace veltrana
