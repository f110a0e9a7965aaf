#pragma once
// The counter of every ship (utCarrier to utFrogmen): two packed words of
// naval factors and state, and the factor, cost, force-pool, transport and
// convoy rules.

#include <memory>
#include <string_view>

#include "units/unit.h"
#include "world/weather_types.h"

namespace veltrana {

class TSubCountry;

class TAirUnit;
class TMovingStack;
class TUnitStacks;
class TUnitDataRow;

class TNavalUnit : public TUnit {
 public:
  TNavalUnit(std::string InitName, TCountryID InitCountry, TUnitType InitUnitType,
             std::uint16_t InitYear, TUnitEntry Entry = TUnitEntry::EnterTable);

  std::uint8_t FAttackType = 0;
  TSubType FSubmarineType = TSubType::subtNormal;
  std::int32_t FQueueNumber = 0;
  std::uint32_t NavalData0 = 0;
  std::uint32_t NavalData1 = 0;

  std::uint8_t AttackType() const { return FAttackType; }
  TSubType SubmarineType() const { return FSubmarineType; }
  std::int32_t QueueNumber() const { return FQueueNumber; }

  // NavalData0
  std::uint8_t Attack() const;
  std::uint8_t FrogmenAttack() const;
  std::uint8_t StoredAttack() const { return G0(kAttack); }
  void SetAttack(std::uint8_t V) { P0(kAttack, V); }
  std::uint8_t Defense() const { return G0(kDefense); }
  void SetDefense(std::uint8_t V) { P0(kDefense, V); }
  std::uint8_t AntiAir() const { return G0(kAntiAir); }
  void SetAntiAir(std::uint8_t V) { P0(kAntiAir, V); }
  std::uint8_t AirCapacity() const;
  void SetAirCapacity(std::uint8_t V) { P0(kCapacityBombardment, V); }
  std::uint8_t Bombardment() const;
  void SetBombardment(std::uint8_t V) { P0(kCapacityBombardment, V); }
  std::uint8_t NavalSupply() const;
  void SetNavalSupply(std::uint8_t V) { P0(kNavalSupply, V); }
  bool SupplyActive() const { return !AtSea && G0(kSupplyActive) != 0; }
  void SetSupplyActive(bool V);
  std::uint8_t Cost2() const;
  void SetCost2(std::uint8_t V) { P0(kCost2, V); }

  // NavalData1
  std::uint8_t Convoy() const { return G1(kConvoy); }
  void SetConvoy(std::uint8_t V) { P1(kConvoy, V); }
  // 1890 to 1953; years outside are clamped.
  std::uint16_t SunkYear() const { return static_cast<std::uint16_t>(G1(kSunkYear) + 1890); }
  void SetSunkYear(std::uint16_t V);
  std::uint8_t SunkMonth() const { return G1(kSunkMonth); }
  void SetSunkMonth(std::uint8_t V) { P1(kSunkMonth, V); }
  std::uint8_t SunkDay() const { return G1(kSunkDay); }
  void SetSunkDay(std::uint8_t V) { P1(kSunkDay, V); }
  bool Sunk() const { return SunkDay() != 0; }
  void SetSunk(bool V) {
    if (V) SetSunkDay(1);
  }
  bool Replacement() const { return G1(kReplacement) != 0; }
  void SetReplacement(bool V) { P1(kReplacement, V); }
  bool OverrideTime() const { return G1(kOverrideTime) != 0; }
  void SetOverrideTime(bool V) { P1(kOverrideTime, V); }
  bool FirstCycle() const { return G1(kFirstCycle) != 0; }
  bool InFirstCycle() const { return FirstCycle() && InProduction; }
  void SetFirstCycle(bool V) { P1(kFirstCycle, V); }
  bool Damaged() const { return G1(kDamaged) != 0; }
  void SetDamaged(bool V) { P1(kDamaged, V); }
  std::uint8_t NavalMoveNumber() const { return G1(kNavalMoveNumber); }
  void SetNavalMoveNumber(std::uint8_t V) { P1(kNavalMoveNumber, V); }
  TNavalUnitDamage NavalCombatResult() const {
    return static_cast<TNavalUnitDamage>(Working8Bits());
  }
  void SetNavalCombatResult(TNavalUnitDamage V) { SetWorking8Bits(static_cast<std::uint8_t>(V)); }

  // Current values.
  std::uint8_t CurrAirCapacity() const { return Damaged() ? 0 : AirCapacity(); }
  std::uint8_t CurrAirClass() const { return CurrAirCapacity(); }
  double CurrAntiAir() const { return Damaged() ? AntiAir() / 2.0 : AntiAir(); }
  double CurrAttack() const { return Damaged() ? Attack() / 2.0 : Attack(); }
  double CurrFrogmenAttack() const { return Damaged() ? 0 : FrogmenAttack(); }
  std::uint8_t CurrBombardment() const { return Disrupted() || Damaged() ? 0 : Bombardment(); }
  std::uint8_t CurrDefense() const;
  // The ship's own movement points left (254 on a rebase move).
  std::uint8_t CurrMove() const;
  std::uint8_t CurrRange() const;
  // The bombardment at the ship's own place after weather and sea box.
  std::uint8_t BombardmentLocation() const;
  double GetBombardmentHex(std::int32_t Column, std::int32_t Row) const;

  bool IsCarrier() const { return IsCarrierType(UnitType()); }
  bool IsTransport() const;
  bool CarrierHasAir() const;
  std::uint8_t CarrierPlaneRange() const;
  std::string_view CombatDamageString() const;
  std::uint8_t Cost1Cost2() const;
  bool HasCarrierPlane() const;
  bool IsFlyingMission() const;
  bool SunkBeforeStart() const;
  // The carrier's planes as an air unit of the game, linked both ways.
  TAirUnit* CreateCarrierPlane();
  // The carrier's planes for this computer's display only: the plane takes
  // no unit number, changes nothing of the carrier and belongs to the caller.
  std::unique_ptr<TAirUnit> CreateLocalCarrierPlane() const;
  // JustLocal: this computer's display plane (the session view keeps it);
  // otherwise a carrier plane of the game, made on every computer through
  // its record.
  // Answers the plane (the local one, or the one record 26 made).
  TUnit* CreateTemporaryCarrierPlane(bool JustLocal);
  // A query: alone in Scratch (a moving stack with value lists, emptied
  // again on every way out) the ship reaches no port, only sea areas or
  // nothing at all.
  bool CanReachNoBase(TMovingStack& Scratch);
  // The deciding computer's step for a ship that may stay at sea: when it
  // could reach no base from where it is, it and what it carries are lost
  // through the destroy stack's records. True when it was lost.
  bool DestroyIfNoBaseReachable();
  // The ship and what it carries (the last loaded first) lost at sea for
  // want of a base; without Send each computer loses them itself.
  void DestroyWithoutBase(bool Send);
  // Splits Pts points off a convoy into a new convoy at its place and
  // answers it (in reorganisation the points tagged on the convoy). Nil when
  // there is nothing to split or the convoy would keep no point. Each record
  // the split writes must have its effect (ERuleNotBuilt otherwise).
  TNavalUnit* SplitConvoy(std::uint8_t Pts, bool InCombat);

  // Columns 7 to 30 of a row of the naval unit file; WriteNUnit gives the
  // same values in the layout of the table's writer.
  void ReadNUnit(TUnitDataRow& S);
  std::string WriteNUnit() const;

  // A land combat in a hex beside the ship's sea area that its guns may
  // support. The land combats are not built yet: a hex that passes the
  // ship's own tests raises ERuleNotBuilt.
  bool CanShoreBombardHex(std::int32_t Column, std::int32_t Row, bool Attacking) const;

  // The weather of the unit's sea area, for the rules read at sea.
  static TWeatherTypes SeaAreaWeather(const Session& session, std::uint8_t SeaAreaID);

  // Virtual operations.
  std::uint8_t Cost() const override;
  double CurrASW() const override;
  std::uint8_t Move() const override { return G0(kMove); }
  std::uint16_t Range() const override { return G0(kRange); }
  std::uint8_t Time() const override;
  void SetMove(std::uint8_t V) override { P0(kMove, V); }
  void SetRange(std::uint16_t V) override { P0(kRange, V); }
  void SetTime(std::uint8_t V) override { P1(kTime, V); }
  std::uint8_t AirNormalRange(TAirSubPhase TestSubPhase) const override;
  std::uint8_t AirRange(TAirSubPhase TestSubPhase, bool) const override {
    return AirNormalRange(TestSubPhase);
  }
  double ASW() const override;
  bool CanAntiAirFire() const override { return false; }
  bool CanBombInPhase(TPhase P) const override;
  bool CanFightInNavalAirCombat() const override;
  bool CanFlyAtNight() const override { return OwnPlanesCanFly(); }
  bool CanGroundStrike() const override { return OwnPlanesCanFly(); }
  bool CanIntercept() const override;
  bool CanInvadeWith(const TUnit* U) const override;
  bool CanLoad() const override;
  bool CanLoadOnto(TPhase P, TAirSubPhase SP, const TUnit* U) const override;
  bool CanMerge() const override;
  bool CanNavalMove() const override;
  bool CanShoreBombard(bool Attacking) const override;
  bool CanSwapLiner() const override;
  bool CanTRSSupply() const override;
  std::uint16_t MovementRange() const override;
  bool CanMoveBackToForcePool() const override;
  bool CanNavalTransport(const TUnit* U) const override;
  bool CanPortAttack() const override;
  bool CanRailMove() const override { return UnitType() == TUnitType::utFrogmen; }
  bool CanScrap() const override { return UnitType() != TUnitType::utConvoy; }
  bool CanSetupAtSea() const override;
  bool CanSplit() const override { return UnitType() == TUnitType::utConvoy && Convoy() > 1; }
  bool CanStayAtSea() const override;
  bool CanStrategicBombard() const override { return CanPortAttack(); }
  bool CanUnload(TPhase PhaseCU) const override;
  bool CanUnloadFrom(TPhase) const override { return false; }
  TForcePool ForcePool() const override;
  bool FullyLoaded() const override;
  TCurrency OilNeeded() const override;
  bool Legal() const override;
  // The counter (naval_counter_drawing.cpp): the ship and its bands, then
  // the factors and names.
  void Draw(TUnitCanvas& Canvas, int X, int Y) const override;
  void DrawGeneric(TUnitCanvas& Canvas, int X, int Y) const override;
  std::uint8_t RepairCost() const override { return Cost(); }

  static constexpr TUnitField kAttack{0, 0, 4};
  static constexpr TUnitField kDefense{0, 4, 4};
  static constexpr TUnitField kAntiAir{0, 8, 4};
  static constexpr TUnitField kCapacityBombardment{0, 12, 4};
  static constexpr TUnitField kNavalSupply{0, 16, 4};
  static constexpr TUnitField kSupplyActive{0, 20, 1};
  static constexpr TUnitField kMove{0, 21, 4};
  static constexpr TUnitField kRange{0, 25, 4};
  static constexpr TUnitField kCost2{0, 29, 3};
  static constexpr TUnitField kConvoy{1, 0, 8};
  static constexpr TUnitField kTime{1, 8, 3};
  static constexpr TUnitField kSunkYear{1, 11, 6};
  static constexpr TUnitField kSunkMonth{1, 17, 4};
  static constexpr TUnitField kSunkDay{1, 21, 5};
  static constexpr TUnitField kReplacement{1, 26, 1};
  static constexpr TUnitField kOverrideTime{1, 27, 1};
  static constexpr TUnitField kFirstCycle{1, 28, 1};
  static constexpr TUnitField kDamaged{1, 29, 1};
  static constexpr TUnitField kNavalMoveNumber{1, 30, 2};

 private:
  bool OwnPlanesCanFly() const;
  bool InRebaseMove() const;
  // Move less the penalties of a port: out of supply, foreign ships there.
  std::uint8_t PortPenalty(TSmallPoint Port) const;
  // On the move from a port: the moving stack's pick-up point; else null.
  const TUnitLocationFull* PickUpPointOnLand() const;
  std::uint8_t G0(TUnitField f) const {
    return static_cast<std::uint8_t>(ExtractBits(NavalData0, f.Mask(), f.Low));
  }
  std::uint8_t G1(TUnitField f) const {
    return static_cast<std::uint8_t>(ExtractBits(NavalData1, f.Mask(), f.Low));
  }
  void P0(TUnitField f, std::uint32_t V) { StoreBits(NavalData0, f.Mask(), f.Low, V); }
  void P1(TUnitField f, std::uint32_t V) { StoreBits(NavalData1, f.Mask(), f.Low, V); }
};

// A naval stack may move now: the naval phases, or a digression that moves
// ships.
bool NavalStackMovingPossible(const Session& session);
// Naval units may move now: the naval movement and return-to-base phases, or
// a digression that moves ships; never during a naval interception.
bool NavalUnitsMovingPossible(const Session& session);

// A convoy split off another rebases or returns to base with it: it joins
// the rebase stack when the old convoy is in it, else the return-to-base
// stack when that one holds the old convoy.
void JoinReturnStacks(TUnitStacks& Stacks, const TUnit& Old, TUnit& New);

}  // namespace veltrana
