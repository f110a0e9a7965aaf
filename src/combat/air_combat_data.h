#pragma once
// What an air-to-air combat is made of: the four ordered stacks of the two
// sides, the combat's own state, the air-to-air value of a side, the results
// table and the column of a differential, and the small operations other
// air combats share (the column of a bombing strength, the leading power of
// a combat side or of a bombing stack, the text of a differential).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "countries/country_types.h"
#include "tables/small_point.h"
#include "units/unit_stack.h"

namespace veltrana {

class Session;
class TAirUnit;
class TMajorCountry;

// The value of a side with no unit.
inline constexpr double kNoUnitA2AValue = 65535;

// One side's fighters or bombers in a combat. The front unit fights: the
// last one when Reverse (the attacker's), the first one otherwise, so that
// in both lines the front is the unit nearest the opponent.
class TAirCombatStack : public TUnitStack {
 public:
  explicit TAirCombatStack(bool InitReverse) : Reverse(InitReverse) {}
  bool Reverse;
  // The major power that decides for this line; set when the combat is shown.
  TMajorCountry* Leader = nullptr;
  TAirUnit* FrontUnit() const;
};

// One line of a combat, held in the combat itself (no heap node of its own).
// Read like an owning pointer: null once the combat was avoided and its
// lines freed.
class TAirCombatLine {
 public:
  explicit TAirCombatLine(bool Reverse);
  TAirCombatStack* get() const { return FFreed ? nullptr : &FStack; }
  TAirCombatStack* operator->() const { return get(); }
  TAirCombatStack& operator*() const { return *get(); }
  explicit operator bool() const { return !FFreed; }
  friend bool operator==(const TAirCombatLine& L, std::nullptr_t) { return !L; }
  // Emptied and freed.
  void Free();
  // Empty and in use again, keeping the storage it had grown to.
  void Renew();

 private:
  mutable TAirCombatStack FStack;
  bool FFreed = false;
};

// The values of both sides for the current front units.
struct TA2AValues {
  double Axis_Value = 0;
  double Allied_Value = 0;
  bool Axis_No_Att = false;
  bool Allied_No_Att = false;
  // The attacker's and the defender's fighting lines.
  TAirCombatStack* AStackAtt = nullptr;
  TAirCombatStack* DStackAtt = nullptr;
};

// One air-to-air combat: one hex, by day or by night.
class TAirCombatData {
 public:
  TAirCombatData(TSmallPoint InitHex, bool InitNight);
  TAirCombatData(const TAirCombatData&) = delete;
  TAirCombatData& operator=(const TAirCombatData&) = delete;
  // A combat made anew in the storage of one that is over.
  void Renew(TSmallPoint InitHex, bool InitNight);

  bool CombatInitialized = false;
  // Null once the combat was avoided and its stacks freed.
  TAirCombatLine AFighter{true};
  TAirCombatLine ABomber{true};
  TAirCombatLine DFighter{false};
  TAirCombatLine DBomber{false};
  bool No_A_Fighters = false;
  bool No_D_Fighters = false;
  TMajorCountry* ACALeader = nullptr;
  TMajorCountry* ACDLeader = nullptr;
  TSides ACA_Side = TSides::sdNone;
  TSides ACD_Side = TSides::sdNone;
  bool ACA_LandingCarrierPlanes = false;
  bool ACD_LandingCarrierPlanes = false;
  bool ATwin = false;
  bool DTwin = false;
  TSmallPoint Hex;
  bool Night = false;
  bool ANight = false;
  bool DNight = false;

  // The values of both sides; No_A_Fighters and No_D_Fighters follow the
  // lines that fight.
  TA2AValues GetA2AValues(const Session& session, TSides AttackingSide);
  // The value of one fighting line (kNoUnitA2AValue when it is empty).
  static double StackA2AValue(const Session& session, const TAirCombatStack* S, bool NoFighters,
                              bool& NoAtt);
  // Attacking fighters face defending aircraft, or defending fighters face
  // attacking bombers.
  bool CombatContinues() const;
  // The combat was avoided: its lines are emptied and freed.
  void FreeStacks();
  // Every unit of the four lines, attacker's fighters and bombers first.
  std::vector<TUnit*> AllUnits() const;
};

// The combats of one air-to-air step, in the order found; a combat's
// number is its index plus one.
using TAirCombatDataTable = std::vector<std::unique_ptr<TAirCombatData>>;

// --- The results table ---------------------------------------------------------------
// Result codes: 0 AX, 1 DX, 2 AA, 3 DA, 4 "-", 5 AC, 6 DC; the pilot code
// (0 PS, 1 PF, 2 PX) only with codes 0 and 1.
struct TA2AResult {
  std::uint8_t Result = 4;
  std::uint8_t Pilot = 0;
  friend bool operator==(const TA2AResult&, const TA2AResult&) = default;
};
inline constexpr TA2AResult NoAttackResult{4, 0};
inline constexpr int kA2AColumns = 12;
inline constexpr int kA2ARows = 19;
// The cell of column 0..11 and a two-dice total 2..20.
TA2AResult AirToAirResultsTable(int Column, int Total);
// "AX", "DX", "AA", "DA", "-", "AC", "DC".
const char* A2AResultCodeText(std::uint8_t Code);

// The column of the roller's value against the opponent's.
std::uint8_t AirToAirColumn(double RollerValue, double OpponentValue);
// The column of a bombing strength of 1 or more.
std::uint8_t StrengthToColumn(std::uint16_t Strength);

// The leading major power of a combat side: most units, then more
// non-bombers, then the earlier power; null with no unit.
TMajorCountry* FindAirCombatLeader(const Session& session, const TUnitStack& First,
                                   const TUnitStack& Second);
// The major power of Side with most flying bombers and artillery-class land
// units in the stack; null when none counts.
TMajorCountry* FindStackMajorPower(const Session& session, const TUnitStack& Stack, TSides Side);

// "%d" below 1, "+%d" from 1 on.
std::string SignedNumberText(int N);
// "N/A" with a side of no unit, "No attack", else the signed differential.
std::string AirToAirOddsText(int Modifier, bool NoAttack, double OwnValue, double OpponentValue);

}  // namespace veltrana
