#pragma once
// The counter of every aircraft unit (utFighter to utABomb): two packed words
// of air factors, lend-lease fields, and the factor, range, cost and
// force-pool rules.

#include "units/unit.h"

namespace veltrana {

class TUnitDataRow;

class TAirUnit : public TUnit {
 public:
  TAirUnit(std::string InitName, std::uint16_t InitYear, TUnitType InitUnitType,
           TCountryID InitCountry, TUnitEntry Entry = TUnitEntry::EnterTable);

  std::uint8_t FAirSeaType = 0;
  std::uint8_t FLendLeaseSource = 0;
  std::uint8_t FLendLeaseGroup = 0;
  TLLStatus FLendLeaseStatus = TLLStatus::llNone;
  std::uint32_t AirData0 = 0;
  std::uint32_t AirData1 = 0;

  std::uint8_t AirSeaType() const { return FAirSeaType; }

  std::uint8_t Tactical() const { return Get0(kTactical); }
  void SetTactical(std::uint8_t V) { Put0(kTactical, V); }
  std::uint8_t Strategic() const { return Get0(kStrategic); }
  void SetStrategic(std::uint8_t V) { Put0(kStrategic, V); }
  bool Extended() const { return Get0(kExtended) != 0; }
  void SetExtended(bool V) { Put0(kExtended, V); }
  bool FlyingBoat() const;
  void SetFlyingBoat(bool V) { Put0(kFlyingBoat, V); }
  TFlyingBomb FlyingBomb() const;
  void SetFlyingBomb(TFlyingBomb V) { Put0(kFlyingBomb, static_cast<std::uint32_t>(V)); }
  bool NoIntercept() const { return Get0(kNoIntercept) != 0; }
  void SetNoIntercept(bool V) { Put0(kNoIntercept, V); }
  bool NoAttack() const { return Get0(kNoAttack) != 0; }
  void SetNoAttack(bool V) { Put0(kNoAttack, V); }
  std::uint8_t Class1() const { return Get0(kClass); }
  void SetClass1(std::uint8_t V) { Put0(kClass, V); }
  std::uint8_t AClass() const;
  TAirTransport AirTransport() const;
  void SetAirTransport(TAirTransport V) {
    Put0(kAirTransport, static_cast<std::uint32_t>(V) & 0x7F);
  }
  bool TankBuster() const;
  void SetTankBuster(bool V) { Put0(kTankBuster, V); }
  bool Night() const;
  void SetNight(bool V) { Put0(kNight, V); }
  std::uint8_t ClassChanges() const { return Get0(kClassChanges); }
  void SetClassChanges(std::uint8_t V) { Put0(kClassChanges, V); }
  // Years of the later classes, 1890 to 1953; years outside are clamped.
  std::uint16_t ClassYear2() const { return static_cast<std::uint16_t>(Get1(kClassYear2) + 1890); }
  void SetClassYear2(std::uint16_t V);
  std::uint8_t ClassClass2() const { return Get1(kClassClass2); }
  void SetClassClass2(std::uint8_t V) { Put1(kClassClass2, V); }
  std::uint16_t ClassYear3() const { return static_cast<std::uint16_t>(Get1(kClassYear3) + 1890); }
  void SetClassYear3(std::uint16_t V);
  std::uint8_t ClassClass3() const { return Get1(kClassClass3); }
  void SetClassClass3(std::uint8_t V) { Put1(kClassClass3, V); }
  std::uint8_t BaseCost() const { return Get1(kBaseCost); }
  std::uint8_t AirAir() const { return Get1(kAirAir); }
  void SetAirAir(std::uint8_t V) { Put1(kAirAir, V); }
  std::uint8_t AirSea() const { return Get1(kAirSea); }
  void SetAirSea(std::uint8_t V) { Put1(kAirSea, V); }
  bool Pilot() const;
  void SetPilot(bool V);
  bool TwinEngine() const;
  void SetTwinEngine(bool V) { Put1(kTwinEngine, V); }
  bool Ohka() const { return Get1(kOhka) != 0; }
  void SetOhka(bool V) { Put1(kOhka, V); }

  double Attack() const;
  double Defense() const { return AirAir(); }
  double DefenseNight() const { return Night() ? Defense() : Defense() / 2; }
  double TacticalArmor() const { return TankBuster() ? 2.0 * Tactical() : Tactical(); }
  std::uint16_t ExtendedRange() const { return Extended() ? 2 * Range() : Range(); }
  bool Grounded() const;
  double CurrAttack() const;
  double CurrDefense() const;
  std::uint16_t CurrRange() const;
  std::uint16_t CurrExtendedRange() const;
  TFlyingBomb CurrFlyingBomb() const;
  bool Large() const;
  bool HeavilyLoaded() const;
  std::uint8_t ApplyEffectsToRange(bool UseExtendedRange, TAirSubPhase SP, bool ForceBomber) const;

  // The mission modifiers of the location's weather, terrain, range and
  // offensive HQs on a factor value.
  void ApplyEffects(const TUnitLocationFull& Location, double& Value, bool SeaFactors) const;
  // The range of a rebase: three times the flight range under extended
  // rebasing (DoubleRange then holds twice it), else once, twice in the air
  // rebase phase.
  std::int32_t RebaseRange(bool& TripleRangePossible, std::int32_t& DoubleRange) const;
  // Fill the moving stack's air-hex list with the places the unit may land
  // when it rebases (all of them, or up to the first with FindFirstUnit) or
  // returns to base (the first found). True when the search ended at one.
  bool ComputeAirRebaseHexes(bool FindFirstUnit);
  bool ComputeAirRTBHexes();
  bool Fighter() const;
  bool FlyingAsBomber() const;
  bool CanFlyMission() const;
  bool OnCarrier() const;

  // Columns 7 to 32 of a row of the air unit file; WriteAUnit gives the same
  // values in the layout of the table's writer.
  void ReadAUnit(TUnitDataRow& S);
  std::string WriteAUnit() const;

  static std::uint8_t ComputeCost(TUnitType Type, std::uint8_t BaseCost);
  TSetupAirUnitType SetupAirUnitType() const;
  std::uint16_t Value() const;

  // Virtual operations.
  std::uint8_t Cost() const override { return ComputeCost(UnitType(), BaseCost()); }
  TAirTransport CurrAirTransport() const override;
  std::uint8_t Move() const override;
  std::uint16_t Range() const override { return Get0(kRange); }
  std::uint8_t Time() const override;
  void SetCost(std::uint8_t V) override { Put1(kBaseCost, V); }
  void SetMove(std::uint8_t V) override { Put0(kClass, V); }
  void SetRange(std::uint16_t V) override { Put0(kRange, V); }
  double CurrAirSea() const override;
  double CurrASW() const override;
  double CurrStrategic() const override;
  double CurrTactical() const override;
  double CurrTacticalArmor() const override;
  std::uint8_t AirNormalRange(TAirSubPhase TestSubPhase) const override;
  std::uint8_t AirRange(TAirSubPhase TestSubPhase, bool ForceBomber) const override;
  bool Bomber() const override;
  bool Bombing() const override;
  bool CanBombInPhase(TPhase P2) const override;
  bool CanRebase() const override;
  // After the common loading test, which needs the moving stacks.
  bool CanLoadOnto(TPhase P2, TAirSubPhase SP, const TUnit* U) const override;
  // Pilots only: a plane on land in a city of the country that supplies it.
  bool CanRemoveAir() const override;
  bool CanSwapReservePool() const override;
  // Into a hex beside the unit's sea area whose stack cooperates with it,
  // which the unit relations decide (ERuleNotBuilt, not built yet).
  bool CanUnloadIntoHex(TSmallPoint Hex) const override;
  // A plane aboard a transport that has moved keeps or loses its undo by the
  // moving stack: ERuleNotBuilt, not built yet.
  void ReturnToTransport() override;
  bool CanAirSupply() const override { return AirTransport() != TAirTransport::atrNone; }
  bool CanAirTransport() const override { return AirTransport() != TAirTransport::atrNone; }
  bool CanFightInNavalAirCombat() const override;
  bool CanFlyAsBomber() const override;
  bool CanFlyAtNight() const override { return true; }
  bool CanGroundStrike() const override { return CurrTactical() > 0 && CanFlyMission(); }
  bool CanIntercept() const override;
  bool CanLandMove() const override;
  bool CanLoad() const override;
  bool CanMoveBackToForcePool() const override { return !IsTempCarrierPlane(); }
  bool CanNavalAir() const override;
  bool CanParadrop() const override;
  bool CanPortAttack() const override;
  bool CanRailMove() const override { return !AboardTransport(); }
  bool CanScrap() const override;
  bool CanSetupAtSea() const override { return OnCarrier(); }
  bool CanStrategicBombard() const override { return CurrStrategic() > 0 && CanFlyMission(); }
  bool CanUnload(TPhase PhaseCU) const override;
  // In the air rebase phase: a carrier plane on land at once; elsewhere into
  // a hex beside the sea area whose stack cooperates with the unit, which
  // the unit relations decide (ERuleNotBuilt, not built yet).
  bool CanUnloadFrom(TPhase PhaseCU) const override;
  // A carrier plane may rebase without spending an air mission. Where the
  // answer needs the moving stack or the loading test it raises
  // ERuleNotBuilt.
  bool CanAirRebaseForFree() const;
  // The sea-area section shown beside the unit: a carrier plane's parent
  // carrier's section, a unit at sea its own, nothing for the others.
  std::string SectionString() const;
  bool Flying() const override;
  bool FullyLoaded() const override;
  std::uint8_t MinorCountryUnitCount() const override { return 1; }
  double ASW() const override { return AirSea(); }
  TForcePool ForcePool() const override;
  TCurrency OilNeeded() const override;
  bool Legal() const override;

  static constexpr TUnitField kTactical{0, 0, 4};
  static constexpr TUnitField kStrategic{0, 4, 5};
  static constexpr TUnitField kRange{0, 9, 6};
  static constexpr TUnitField kExtended{0, 15, 1};
  static constexpr TUnitField kFlyingBoat{0, 16, 1};
  static constexpr TUnitField kFlyingBomb{0, 17, 2};
  static constexpr TUnitField kNoIntercept{0, 19, 1};
  static constexpr TUnitField kNoAttack{0, 20, 1};
  static constexpr TUnitField kClass{0, 22, 3};
  static constexpr TUnitField kAirTransport{0, 25, 3};
  static constexpr TUnitField kTankBuster{0, 28, 1};
  static constexpr TUnitField kNight{0, 29, 1};
  static constexpr TUnitField kClassChanges{0, 30, 2};
  static constexpr TUnitField kClassYear2{1, 0, 6};
  static constexpr TUnitField kClassClass2{1, 6, 3};
  static constexpr TUnitField kClassYear3{1, 9, 6};
  static constexpr TUnitField kClassClass3{1, 15, 3};
  static constexpr TUnitField kBaseCost{1, 18, 3};
  static constexpr TUnitField kAirAir{1, 21, 4};
  static constexpr TUnitField kAirSea{1, 25, 4};
  static constexpr TUnitField kPilot{1, 29, 1};
  static constexpr TUnitField kTwinEngine{1, 30, 1};
  static constexpr TUnitField kOhka{1, 31, 1};

 private:
  std::uint8_t Get0(TUnitField f) const {
    return static_cast<std::uint8_t>(ExtractBits(AirData0, f.Mask(), f.Low));
  }
  std::uint8_t Get1(TUnitField f) const {
    return static_cast<std::uint8_t>(ExtractBits(AirData1, f.Mask(), f.Low));
  }
  void Put0(TUnitField f, std::uint32_t V) { StoreBits(AirData0, f.Mask(), f.Low, V); }
  void Put1(TUnitField f, std::uint32_t V) { StoreBits(AirData1, f.Mask(), f.Low, V); }
};

}  // namespace veltrana
