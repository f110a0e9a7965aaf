/*
 * Keeps the lines of an air-to-air combat and turns them into values, results and texts.
 * GetA2AValues picks the line that fights on each side and values it by its front unit; the
 * difference of the two values leads through AirToAirColumn to a column, which
 * AirToAirResultsTable reads together with a dice total. A line that was freed gives a null stack,
 * and the helpers here treat that like an empty one. Renew puts a finished combat back into use,
 * so it has to clear whatever the last one left behind.
 */
#include "combat/air_combat_data.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/options.h"
#include "game/session.h"
#include "tables/numbers.h"
#include "units/air_unit.h"
#include "units/unit.h"
#include "units/unit_type.h"

namespace veltrana {

// --- Lines and combats ---------------------------------------------------------------

TAirUnit* TAirCombatStack::FrontUnit() const {
  // Null comes back for an empty stack and also for an entry that is no TAirUnit, because the cast
  // then fails. StackA2AValue handles both cases.
  if (Count() == 0) return nullptr;
  return dynamic_cast<TAirUnit*>(GetItem(Reverse ? Count() - 1 : 0));
}

TAirCombatLine::TAirCombatLine(bool Reverse) : FStack(Reverse) {
  // Combats are made anew in the storage of those that are over.
  FStack.SetStayExpanded(true);
}

// The stack object itself stays in place; FFreed alone makes get() return null, so test a line
// before reaching for its units.
void TAirCombatLine::Free() {
  FStack.Clear();
  FStack.Leader = nullptr;
  FFreed = true;
}

// Reverse is left as constructed, since a line keeps its side of the combat through each reuse.
void TAirCombatLine::Renew() {
  FStack.SetCount(0);
  FStack.Leader = nullptr;
  FFreed = false;
}

TAirCombatData::TAirCombatData(TSmallPoint InitHex, bool InitNight)
    : Hex(InitHex), Night(InitNight) {}

// Members are reset one by one, so a member added to the class needs a line here too, or its value
// carries over into the next combat. Renewing the lines also makes those that FreeStacks had freed
// usable again.
void TAirCombatData::Renew(TSmallPoint InitHex, bool InitNight) {
  for (TAirCombatLine* line : {&AFighter, &ABomber, &DFighter, &DBomber}) line->Renew();
  CombatInitialized = false;
  No_A_Fighters = No_D_Fighters = false;
  ACALeader = ACDLeader = nullptr;
  ACA_Side = ACD_Side = TSides::sdNone;
  ACA_LandingCarrierPlanes = ACD_LandingCarrierPlanes = false;
  ATwin = DTwin = false;
  Hex = InitHex;
  Night = InitNight;
  ANight = DNight = false;
}

namespace {

// A freed line arrives as a null pointer, so both forms of "nobody here" pass through this one
// test.
bool LineEmpty(const TAirCombatStack* S) { return S == nullptr || S->Count() == 0; }

// A backup unit's bonus: fighters and carrier planes that are not on a
// night mission they cannot fly.
double BackupBonus(const Session& session, const TUnit& U) {
  const auto* plane = dynamic_cast<const TAirUnit*>(&U);
  if (plane == nullptr) return 0;
  const TUnitType type = U.UnitType();
  if (type != TUnitType::utFighter && type != TUnitType::utCarrierAir) return 0;
  if (U.NightMission() && !plane->Night()) return 0;
  const bool backup = OptionOn(session, TOptionalRule::BackupFighters);
  const bool carrier = OptionOn(session, TOptionalRule::CarrierPlanes);
  // With BackupFighters on, a fighter whose AirAir is 6 adds 0.6; with it off, it adds a flat 1. A
  // carrier plane goes by AirAir under CarrierPlanes, otherwise by Class1 in tenths under
  // BackupFighters, otherwise by a flat 0.5.
  if (type == TUnitType::utFighter) return backup ? plane->AirAir() / 10.0 : 1.0;
  if (carrier) return plane->AirAir() / 10.0;
  return backup ? plane->Class1() / 10.0 : 0.5;
}

}  // namespace

// The front unit supplies the base value and decides NoAtt. NoFighters means that S is the bomber
// line, fighting because the side has no fighter line left.
double TAirCombatData::StackA2AValue(const Session& session, const TAirCombatStack* S,
                                     bool NoFighters, bool& NoAtt) {
  if (LineEmpty(S)) {
    NoAtt = true;
    return kNoUnitA2AValue;
  }
  const TAirUnit* F = S->FrontUnit();
  if (F == nullptr) {
    NoAtt = true;
    return kNoUnitA2AValue;
  }
  NoAtt = F->NoAttack();
  double value = F->Defense();
  // A fighter-type unit at the front of the bomber line loses one point. The floor keeps a defense
  // below 1 from turning negative.
  if (NoFighters && F->UnitType() == TUnitType::utFighter) value = std::max(0.0, value - 1);
  // Only a fighter line is helped by the units behind its front. With both options off, a front
  // fighter of defense 6 backed by two fighters on a day mission is worth 6 + 1 + 1 = 8.
  if (!F->Bomber() && !NoFighters) {
    for (std::int32_t i = 0; i < S->Count(); ++i) {
      const TUnit* U = S->GetItem(i);
      if (U != nullptr && U != F) value += BackupBonus(session, *U);
    }
  }
  return value;
}

// Besides returning the values, this refreshes No_A_Fighters and No_D_Fighters, which must be set
// before StackA2AValue receives them. A side falls back on its bombers once its fighter line is
// empty, and its stack pointer is null if that bomber line was freed.
TA2AValues TAirCombatData::GetA2AValues(const Session& session, TSides AttackingSide) {
  TA2AValues v;
  No_D_Fighters = LineEmpty(DFighter.get());
  v.DStackAtt = No_D_Fighters ? DBomber.get() : DFighter.get();
  No_A_Fighters = LineEmpty(AFighter.get());
  v.AStackAtt = No_A_Fighters ? ABomber.get() : AFighter.get();
  bool aNoAtt = false;
  bool dNoAtt = false;
  const double a = StackA2AValue(session, v.AStackAtt, No_A_Fighters, aNoAtt);
  const double d = StackA2AValue(session, v.DStackAtt, No_D_Fighters, dNoAtt);
  // The lines are kept by attacker and defender but the values by Axis and Allied, so they cross
  // over here when the attacker is not the Axis.
  if (AttackingSide == TSides::sdAxis) {
    v.Axis_Value = a;
    v.Axis_No_Att = aNoAtt;
    v.Allied_Value = d;
    v.Allied_No_Att = dNoAtt;
  } else {
    v.Allied_Value = a;
    v.Allied_No_Att = aNoAtt;
    v.Axis_Value = d;
    v.Axis_No_Att = dNoAtt;
  }
  return v;
}

// Each bracket says that one side's fighters have nothing to fight. Attacking fighters against
// lone bombers continue, while bombers against bombers stop, as both brackets are then true. Freed
// lines count as empty, so an avoided combat never continues.
bool TAirCombatData::CombatContinues() const {
  const bool noAFighters = LineEmpty(AFighter.get());
  const bool noDFighters = LineEmpty(DFighter.get());
  const bool noDefender = noDFighters && LineEmpty(DBomber.get());
  return !((noAFighters || noDefender) && (noDFighters || LineEmpty(ABomber.get())));
}

void TAirCombatData::FreeStacks() {
  for (TAirCombatLine* line : {&AFighter, &ABomber, &DFighter, &DBomber}) line->Free();
}

std::vector<TUnit*> TAirCombatData::AllUnits() const {
  std::vector<TUnit*> units;
  for (const auto* line : {&AFighter, &ABomber, &DFighter, &DBomber}) {
    // A freed line has no stack to read, so it must be passed over before its count is asked for.
    if (!*line) continue;
    for (std::int32_t i = 0; i < (*line)->Count(); ++i) {
      if (TUnit* U = (*line)->GetItem(i)) units.push_back(U);
    }
  }
  return units;
}

// --- The results table -----------------------------------------------------------------

namespace {

// The result code sits in the low byte and the pilot code in the high byte, so DXF is 1 + 256 =
// 257. AirToAirResultsTable takes them apart the same way.
constexpr std::uint16_t Cell(std::uint8_t result, std::uint8_t pilot = 0) {
  return static_cast<std::uint16_t>(result | (pilot << 8));
}
constexpr std::uint16_t AXS = Cell(0, 0), DXS = Cell(1, 0), AXF = Cell(0, 1), DXF = Cell(1, 1),
                        AXX = Cell(0, 2), DXX = Cell(1, 2), AA = Cell(2), DA = Cell(3),
                        NO = Cell(4), AC = Cell(5), DC = Cell(6);

// Rows by the total 2..20, columns 0..11, as the chart prints them.
constexpr std::array<std::array<std::uint16_t, kA2AColumns>, kA2ARows> kA2ARowsTable{{
    {DXS, AXS, AXS, AXS, AXS, AXS, AXS, AXS, AXS, AXS, AXS, AXS},  // 2
    {AA, DXS, DXS, AXS, AXS, AXS, AXS, AXS, AXS, AXS, AXS, AXS},   // 3
    {DA, AA, AA, DXS, DXS, DXS, AXS, AXS, AXS, AXS, AXS, AXS},     // 4
    {NO, DA, DA, AA, AA, DXS, DXS, DXS, AXS, AXS, AXS, AXS},       // 5
    {AC, NO, DA, DA, DA, AA, AA, DXS, DXS, DXS, AXS, AXS},         // 6
    {AC, AC, NO, NO, DA, DA, DA, AA, AA, DXS, DXS, DXS},           // 7
    {DC, AC, AC, AC, NO, NO, DA, DA, DA, AA, AA, DXS},             // 8
    {DC, DC, DC, AC, AC, AC, AC, NO, NO, DA, DA, AA},              // 9
    {DC, DC, DC, DC, DC, DC, DC, DC, AC, AC, AC, NO},              // 10
    {DC, DC, DC, DC, DC, DC, DC, DC, DC, DC, AC, AC},              // 11
    {DC, DC, DC, DC, AC, AC, AC, AC, AC, NO, NO, DA},              // 12
    {DC, DC, AC, AC, AC, NO, NO, NO, DA, DA, AA, AA},              // 13
    {AC, AC, AC, NO, NO, DA, DA, DA, AA, AA, DXF, DXF},            // 14
    {AC, AC, NO, DA, DA, DA, AA, AA, DXF, DXF, DXF, DXF},          // 15
    {AC, NO, DA, DA, AA, AA, DXF, DXF, DXF, DXF, DXX, AXX},        // 16
    {NO, DA, AA, AA, DXF, DXF, DXF, DXF, DXX, AXX, AXX, AXX},      // 17
    {DA, AA, DXF, DXF, DXF, DXF, DXX, AXX, AXX, AXX, AXX, AXX},    // 18
    {AA, DXF, DXF, DXF, AXX, AXX, AXX, AXX, AXX, AXX, AXX, AXX},   // 19
    {DXF, DXF, AXF, AXX, AXX, AXX, AXX, AXX, AXX, AXX, AXX, AXX},  // 20
}};

// The 19 cells of one column stand together.
constexpr std::array<std::uint16_t, kA2AColumns * kA2ARows> kA2AByColumn = [] {
  // The table above is written by rows for reading and turned here into columns, so the cell of
  // column c and row r lies at c * 19 + r.
  std::array<std::uint16_t, kA2AColumns * kA2ARows> cells{};
  for (int c = 0; c < kA2AColumns; ++c) {
    for (int r = 0; r < kA2ARows; ++r) cells[c * kA2ARows + r] = kA2ARowsTable[r][c];
  }
  return cells;
}();

// Column by the limited differential -9..+8.
constexpr std::array<std::uint8_t, 18> kDifferentialColumn{0, 1, 1, 2, 2, 3, 3, 4, 5,
                                                           6, 7, 8, 8, 9, 9, 10, 10, 11};

}  // namespace

// Column 3 with a total of 9 gives 3 * 19 + 9 - 2 = 64, which is the AC cell. Total must stay
// within 2..20, because the flat index of a larger one belongs to the next column.
TA2AResult AirToAirResultsTable(int Column, int Total) {
  const std::uint16_t cell = kA2AByColumn.at(static_cast<std::size_t>(Column * kA2ARows + Total - 2));
  return {static_cast<std::uint8_t>(cell & 0xFF), static_cast<std::uint8_t>(cell >> 8)};
}

// A code beyond the seven texts gives an empty string instead of reading past the array.
const char* A2AResultCodeText(std::uint8_t Code) {
  static constexpr std::array<const char*, 7> kTexts{"AX", "DX", "AA", "DA", "-", "AC", "DC"};
  return Code < kTexts.size() ? kTexts[Code] : "";
}

std::uint8_t AirToAirColumn(double RollerValue, double OpponentValue) {
  // The difference is rounded first and limited afterwards, which keeps the index within 0..17. A
  // value of 7 against 4 gives 3, index 12 and so column 8; anything from 8 upwards stays in
  // column 11.
  const int d = std::clamp(RoundHalfUp(RollerValue - OpponentValue), -9, 8);
  return kDifferentialColumn[static_cast<std::size_t>(d + 9)];
}

std::uint8_t StrengthToColumn(std::uint16_t Strength) {
  static constexpr std::array<std::uint16_t, 7> kLowest{2, 4, 7, 10, 14, 19, 25};
  std::uint8_t column = 0;
  // The column is the number of lower bounds reached: a strength of 12 reaches 2, 4, 7 and 10 and
  // gives column 4. A strength of 1 gives column 0, and 25 or more gives 7.
  for (std::uint16_t low : kLowest) {
    if (Strength >= low) ++column;
  }
  return column;
}

// --- Leaders -----------------------------------------------------------------------------

TMajorCountry* FindAirCombatLeader(const Session& session, const TUnitStack& First,
                                   const TUnitStack& Second) {
  if (!session.countries) return nullptr;
  std::array<int, kMajorCountryCount> bombers{};
  std::array<int, kMajorCountryCount> others{};
  TSides side = TSides::sdNone;
  bool any = false;
  for (const TUnitStack* S : {&First, &Second}) {
    for (std::int32_t i = 0; i < S->Count(); ++i) {
      const TUnit* U = S->GetItem(i);
      const TMajorCountry* power = U != nullptr ? U->ControllingMajorPower() : nullptr;
      if (power == nullptr) continue;
      const auto mc = static_cast<std::size_t>(power->Value);
      ++(U->Bomber() ? bombers : others)[mc];
      // The last counted unit sets the side, so both stacks are expected to hold units of one
      // side; powers of another side are dropped in the choice below.
      side = U->Side();
      any = true;
    }
  }
  if (!any) return nullptr;
  TMajorCountry* best = nullptr;
  int bestTotal = 0;
  int bestOthers = 0;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    TMajorCountry* power = session.countries->Major(static_cast<TMajorCountries>(mc));
    const int total = bombers[mc] + others[mc];
    if (power == nullptr || power->Side() != side || total == 0) continue;
    // With equal totals the power with more non-bombers leads: 2 bombers and 2 others beat 3
    // bombers and 1 other. A full tie changes nothing, so the power with the lower number stays.
    if (best == nullptr || total > bestTotal || (total == bestTotal && others[mc] > bestOthers)) {
      best = power;
      bestTotal = total;
      bestOthers = others[mc];
    }
  }
  return best;
}

TMajorCountry* FindStackMajorPower(const Session& session, const TUnitStack& Stack, TSides Side) {
  if (!session.countries) return nullptr;
  std::array<int, kMajorCountryCount> counts{};
  for (std::int32_t i = 0; i < Stack.Count(); ++i) {
    const TUnit* U = Stack.GetItem(i);
    if (U == nullptr || U->Side() != Side) continue;
    const TUnitType type = U->UnitType();
    // Aircraft count only as bombers in flight, and land units only by the enum range from
    // utArtillery to utSelfPropelled, so the order of TUnitType matters here.
    const bool counted =
        (IsAirType(type) && U->Bomber() && U->Flying()) ||
        InRange(type, TUnitType::utArtillery, TUnitType::utSelfPropelled);
    const TMajorCountry* power = counted ? U->ControllingMajorPower() : nullptr;
    if (power != nullptr) ++counts[static_cast<std::size_t>(power->Value)];
  }
  TMajorCountry* best = nullptr;
  int most = 0;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    TMajorCountry* power = session.countries->Major(static_cast<TMajorCountries>(mc));
    // Starting from zero and asking for strictly more rules out powers with no counted unit and
    // leaves a tie to the lower number.
    if (power == nullptr || power->Side() != Side || counts[mc] <= most) continue;
    best = power;
    most = counts[mc];
  }
  return best;
}

// --- Texts -------------------------------------------------------------------------------

std::string SignedNumberText(int N) {
  return N < 1 ? std::to_string(N) : "+" + std::to_string(N);
}

std::string AirToAirOddsText(int Modifier, bool NoAttack, double OwnValue, double OpponentValue) {
  // The exact comparison works because kNoUnitA2AValue is a whole number passed on unchanged. It
  // comes before the NoAttack test, since an empty line sets that flag as well and would otherwise
  // read "No attack".
  if (OwnValue == kNoUnitA2AValue || OpponentValue == kNoUnitA2AValue) return "N/A";
  if (NoAttack) return "No attack";
  // The modifier is added after rounding, so it shifts the differential without affecting how the
  // fraction rounds.
  return SignedNumberText(Modifier + RoundHalfUp(OwnValue - OpponentValue));
}

}  // namespace veltrana
