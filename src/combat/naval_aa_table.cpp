/*
 * Holds the results table and turns raw combat numbers into one of its cells. The four public
 * lookups differ only in the pair of band functions they hand to the common Lookup, which finds
 * the row and column, applies the shift and reads the cell. Two further functions walk a unit
 * stack to add up target ships and attacking air-to-sea factors. The last two put a cell into
 * words. Apart from the constant table there is no state here, and the stack sums only read the
 * session.
 */
#include "combat/naval_aa_table.h"

#include <cstdio>
#include <cstdlib>

#include "game/naval_combat_hex.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/phase_types.h"
#include "units/naval_unit.h"
#include "units/unit.h"
#include "units/unit_stack.h"
#include "world/surprise_hexes.h"

namespace veltrana {

namespace {

// The values fill TNavalCombatResult in the order its fields are declared, so the fields cannot be
// reordered without changing the meaning of the table.
constexpr TNavalCombatResult C(std::uint8_t X, std::uint8_t D, std::uint8_t A, std::int16_t Kept,
                               std::uint8_t Dice) {
  return {X, D, A, Kept, Dice};
}

// Rows go from few factors to many and columns from few targets to many. Row 4, column 3 is C(1,
// 0, 3, 1, 1): 1 destroyed, none damaged, 3 aborted, and for anti-aircraft fire the highest one of
// one die. The charts and the lookups read these same cells.
constexpr TNavalAACombatTable kNavalAACombatTable{{
    {C(0, 0, 0, 0, 0), C(0, 0, 0, 0, 0), C(0, 0, 1, -1, 6), C(0, 0, 1, -1, 5), C(0, 0, 1, -1, 4),
     C(0, 0, 1, -1, 3), C(0, 0, 2, -1, 3), C(0, 0, 2, -1, 2), C(0, 0, 2, 1, 1)},
    {C(0, 0, 1, 0, 0), C(0, 0, 2, -1, 6), C(0, 0, 2, -1, 5), C(0, 1, 0, -1, 4), C(0, 1, 0, -1, 3),
     C(0, 1, 1, -1, 2), C(0, 1, 1, 1, 1), C(0, 1, 2, 1, 1), C(0, 1, 3, -2, 5)},
    {C(0, 1, 0, -1, 6), C(0, 1, 1, -1, 5), C(0, 1, 2, -1, 4), C(0, 1, 3, -1, 3), C(0, 2, 0, -1, 2),
     C(0, 2, 1, 1, 1), C(0, 2, 2, 1, 1), C(0, 2, 3, -2, 5), C(1, 0, 0, 1, 2)},
    {C(0, 1, 2, -1, 5), C(0, 1, 3, -1, 4), C(0, 2, 1, -1, 3), C(0, 2, 3, -1, 2), C(1, 0, 0, 1, 1),
     C(1, 0, 1, -2, 5), C(1, 0, 2, 1, 2), C(1, 1, 0, 1, 2), C(1, 1, 1, -2, 4)},
    {C(0, 2, 1, -1, 4), C(0, 2, 3, -1, 3), C(1, 0, 1, -1, 2), C(1, 0, 3, 1, 1), C(1, 1, 0, -2, 5),
     C(1, 1, 1, 1, 2), C(1, 1, 2, -2, 4), C(1, 1, 3, 1, 3), C(1, 2, 1, 1, 4)},
    {C(1, 0, 0, -1, 3), C(1, 0, 2, -1, 2), C(1, 1, 1, 1, 1), C(1, 1, 2, -2, 5), C(1, 1, 3, 1, 2),
     C(1, 2, 0, -2, 4), C(1, 2, 1, 1, 3), C(1, 2, 3, 1, 4), C(2, 0, 0, 1, 5)},
    {C(1, 1, 0, -1, 2), C(1, 1, 2, 1, 1), C(1, 1, 3, -2, 5), C(1, 2, 0, 1, 2), C(1, 2, 2, -2, 4),
     C(2, 0, 0, 1, 3), C(2, 0, 2, 1, 4), C(2, 1, 1, 1, 5), C(2, 1, 2, -2, 3)},
    {C(1, 1, 2, 1, 1), C(1, 2, 0, -2, 5), C(1, 2, 2, 1, 2), C(2, 0, 0, -2, 4), C(2, 1, 0, 1, 3),
     C(2, 1, 2, 1, 4), C(2, 2, 1, 1, 5), C(2, 2, 3, -2, 3), C(3, 0, 0, 2, 2)},
    {C(1, 2, 0, -2, 5), C(2, 0, 0, 1, 2), C(2, 0, 2, -2, 4), C(2, 1, 1, 1, 3), C(2, 2, 2, 1, 4),
     C(3, 0, 2, -2, 3), C(3, 1, 2, 2, 2), C(3, 2, 0, -3, 5), C(3, 2, 2, 2, 3)},
    {C(2, 0, 0, 1, 2), C(2, 0, 2, 1, 3), C(2, 1, 2, 1, 4), C(2, 2, 3, -2, 3), C(3, 0, 2, 2, 2),
     C(3, 1, 1, -3, 5), C(3, 2, 1, 2, 3), C(3, 2, 3, -3, 4), C(4, 0, 0, 2, 4)},
    {C(2, 1, 0, 1, 4), C(2, 1, 2, -2, 3), C(2, 2, 1, 2, 2), C(3, 0, 2, -3, 5), C(3, 1, 3, 2, 3),
     C(3, 2, 2, -3, 4), C(4, 0, 2, 2, 4), C(4, 1, 2, 2, 5), C(4, 2, 0, 3, 3)},
    {C(2, 2, 0, -2, 3), C(3, 0, 0, 2, 2), C(3, 1, 2, -3, 5), C(3, 2, 1, 2, 3), C(4, 0, 1, -3, 4),
     C(4, 1, 2, 2, 4), C(4, 2, 1, 2, 5), C(4, 3, 2, 3, 3), C(5, 1, 0, -4, 5)},
    {C(3, 0, 0, 2, 2), C(3, 1, 0, -3, 5), C(3, 2, 1, 2, 3), C(4, 0, 2, -3, 4), C(4, 1, 3, 2, 4),
     C(4, 2, 2, 2, 5), C(4, 3, 3, 3, 3), C(5, 1, 3, -4, 5), C(5, 4, 3, 3, 4)},
    {C(3, 1, 0, 2, 2), C(3, 2, 1, -3, 5), C(4, 1, 1, -3, 4), C(4, 2, 0, 2, 4), C(4, 3, 1, 2, 5),
     C(5, 1, 2, 3, 3), C(5, 2, 3, -4, 5), C(5, 3, 2, 3, 4), C(6, 1, 3, 3, 5)},
    {C(3, 2, 0, -3, 5), C(3, 3, 1, 2, 3), C(4, 1, 2, 2, 4), C(4, 3, 3, 2, 5), C(5, 2, 2, 3, 3),
     C(5, 3, 3, -4, 5), C(6, 1, 1, 3, 4), C(6, 2, 2, 3, 5), C(6, 3, 3, 4, 4)},
    {C(4, 0, 0, 2, 3), C(4, 1, 1, 2, 4), C(4, 3, 2, 3, 3), C(5, 3, 1, -4, 5), C(5, 4, 2, 3, 4),
     C(6, 2, 1, 3, 5), C(6, 3, 2, 3, 5), C(6, 4, 3, 4, 4), C(7, 3, 2, 4, 5)},
    {C(4, 1, 0, 2, 4), C(4, 3, 1, 3, 3), C(5, 3, 2, -4, 5), C(5, 4, 3, 3, 4), C(6, 3, 1, 3, 5),
     C(6, 4, 3, 4, 4), C(6, 5, 4, 4, 4), C(7, 4, 2, 4, 5), C(7, 5, 4, 5, 5)},
}};

// The upper ends of the bands 0..15; anything above the last is the next.
using TBandEnds16 = std::array<std::int32_t, 16>;
using TBandEnds8 = std::array<std::int32_t, 8>;
// The ends must rise from left to right, since BandOf stops at the first one that is large enough.
// Sixteen ends make seventeen bands, one for each table row; the eight ends of the column lists
// make nine.
constexpr TBandEnds16 kCombatRowEnds{2,  5,  9,  14,  20,  28,  38,  50,
                                     64, 80, 98, 118, 142, 169, 200, 240};
constexpr TBandEnds16 kSubRowEnds{1, 3, 5, 7, 10, 14, 19, 25, 32, 40, 49, 59, 71, 85, 100, 120};
constexpr TBandEnds16 kAirSeaRowEnds{1, 2, 3, 4, 5, 7, 10, 13, 16, 20, 24, 29, 35, 42, 50, 60};
constexpr TBandEnds8 kBomberColumnEnds{1, 2, 3, 5, 7, 10, 14, 19};
constexpr TBandEnds8 kShipColumnEnds{1, 2, 4, 7, 11, 16, 22, 29};

// Returns the index of the first end not below Value, or N when Value is above them all. For 21 in
// kCombatRowEnds the ends 2, 5, 9, 14 and 20 are too small and 28 fits, so the band is 5. Zero and
// negative values also land in band 0, so a caller has to sort out "no factors" beforehand.
template <std::size_t N>
constexpr std::int32_t BandOf(const std::array<std::int32_t, N>& Ends, std::int32_t Value) {
  for (std::size_t i = 0; i < N; ++i) {
    if (Value <= Ends[i]) return static_cast<std::int32_t>(i);
  }
  return static_cast<std::int32_t>(N);
}

using TBandFn = std::int32_t (*)(std::int32_t);
using TColumnFn = std::int32_t (*)(std::uint16_t);

// The shift counts whole rows, not factors. With 21 surface factors the row is 5: a shift of 2
// reads row 7, and a shift of -6 gives -1 and so no result. At the top the row stops instead, so
// 250 factors in row 16 with a shift of 1 still read row 16.
TNavalCombatResult Lookup(TBandFn RowBand, TColumnFn ColumnBand, std::int32_t RowFactor,
                          std::int32_t ColumnFactor, std::int32_t Shift) {
  // Must come before the banding, which would put a zero into band 0 and read a real cell.
  if (RowFactor == 0 || ColumnFactor == 0) return kNoNavalCombatResult;
  std::int32_t row = RowBand(RowFactor) + Shift;
  if (row > kNavalAARows - 1) row = kNavalAARows - 1;
  if (row < 0) return kNoNavalCombatResult;
  // Only the row is shifted. The column factor is narrowed to 16 bits here, so callers have to
  // keep it within 0 to 65535.
  const std::int32_t column = ColumnBand(static_cast<std::uint16_t>(ColumnFactor));
  return kNavalAACombatTable[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

// Format must take exactly two ints. snprintf ends the text within the buffer, so a longer format
// would be cut short at 47 characters.
std::string PrintedCell(const char* Format, int A, int B) {
  char text[48];
  std::snprintf(text, sizeof text, Format, A, B);
  return text;
}

}  // namespace

const TNavalAACombatTable& NavalAACombatTable() {
  return kNavalAACombatTable;
}

std::int32_t CombatRowBand(std::int32_t Factors) {
  return BandOf(kCombatRowEnds, Factors);
}
std::int32_t SubCombatRowBand(std::int32_t Factors) {
  return BandOf(kSubRowEnds, Factors);
}
std::int32_t AirSeaRowBand(std::int32_t Factors) {
  return BandOf(kAirSeaRowEnds, Factors);
}
std::int32_t BomberColumnBand(std::uint16_t Bombers) {
  return BandOf(kBomberColumnEnds, Bombers);
}
std::int32_t ShipColumnBand(std::uint16_t Ships) {
  return BandOf(kShipColumnEnds, Ships);
}

TNavalCombatResult GetCombatTableResult(std::int32_t AAFactors, std::int32_t Bombers,
                                        std::int32_t Shift) {
  return Lookup(&CombatRowBand, &BomberColumnBand, AAFactors, Bombers, Shift);
}
// The limits on the row are the same as in the other lookups, whatever the name suggests; the band
// lists make the difference. Here 7 factors against 3 ships read row 5, column 2: 1 destroyed, 1
// damaged and 1 aborted.
TNavalCombatResult GetCombatTableResultClamped(std::int32_t AirSeaFactors, std::int32_t Ships,
                                               std::int32_t Shift) {
  return Lookup(&AirSeaRowBand, &ShipColumnBand, AirSeaFactors, Ships, Shift);
}
// On the submarine scale 7 factors against 3 ships read row 3, column 2: 2 damaged and 1 aborted.
TNavalCombatResult GetCombatTableResultAlt(std::int32_t SubFactors, std::int32_t Ships,
                                           std::int32_t Shift) {
  return Lookup(&SubCombatRowBand, &ShipColumnBand, SubFactors, Ships, Shift);
}
// On the surface scale 7 factors reach only row 2, so against 3 ships the result is 1 damaged and
// 2 aborted.
TNavalCombatResult GetCombatTableResultMixed(std::int32_t SurfaceFactors, std::int32_t Ships,
                                             std::int32_t Shift) {
  return Lookup(&CombatRowBand, &ShipColumnBand, SurfaceFactors, Ships, Shift);
}

double NavalStackTotal(const Session& session, TSides Side, const TUnitStack& Stack) {
  const TAirAttackHexes* hexes = session.airAttackHexes.get();
  // Entry 0 alone decides for the whole stack, and the count is tested first because the list may
  // be empty. Without a list or an entry, submarines are left out.
  const bool subs = hexes != nullptr && hexes->Count() > 0 && hexes->GetItemData(0).AIncludeSubs;
  double total = 0;
  for (std::int32_t i = 0; i < Stack.Count(); ++i) {
    const TUnit* U = Stack.GetItem(i);
    if (U == nullptr || !U->IsNavalUnit() || U->Side() != Side || U->AboardTransport()) continue;
    if (U->UnitType() == TUnitType::utConvoy) {
      // Dividing by 2.0 keeps the half, so a convoy of 3 points adds 1.5. The cast relies on
      // IsNavalUnit having been tested above.
      total += static_cast<const TNavalUnit*>(U)->Convoy() / 2.0;
    } else if (U->UnitType() != TUnitType::utSubmarine || subs) {
      total += 1;
    }
  }
  return total;
}

// Side works the other way round from NavalStackTotal: units of TargetSide are passed over and the
// rest are the attackers. The result is a sum of factors, not a number of aircraft.
double NavalCombatStackTotal(const Session& session, TSides TargetSide, const TUnitStack& Stack) {
  const TKROVGame* game = session.Game();
  const bool portAttack = game != nullptr && game->Phase() == TPhase::pPortAttack;
  // Outside a port attack only the bombers the current combat includes fly
  // against the ships.
  const TNavalCombatHex* combat = portAttack ? nullptr : CurrNavalCombat(session);
  // Ends the case in which combat is null outside a port attack. The loop depends on this, because
  // it uses combat without another test whenever portAttack is false.
  if (!portAttack && combat == nullptr) return 0;
  double total = 0;
  for (std::int32_t i = 0; i < Stack.Count(); ++i) {
    const TUnit* U = Stack.GetItem(i);
    if (U == nullptr || !InRange(U->UnitType(), TUnitType::utFighter, TUnitType::utABomb) ||
        U->Side() == TargetSide || !U->Flying() || !U->Bomber()) {
      continue;
    }
    if (!portAttack && (U->Role() != TAirRole::rBomber ||
                        !combat->UnitIncluded(session, U->Side(), *U, true, true))) {
      continue;
    }
    total += U->CurrAirSea();
  }
  return total;
}

std::string FormatAntiAirResult(std::int32_t AAPoints, const TNavalCombatResult& Cell) {
  if (Cell.NCAA1 == 0 && Cell.NCAA2 == 0) return "No effect";
  std::string text = "AA pts = " + std::to_string(AAPoints) + "; ";
  const int kept = std::abs(static_cast<int>(Cell.NCAA1));
  // The sign of the kept count picks the word and its absolute value is printed. With 12 points
  // and a rule of -2 and 5 the text is "AA pts = 12; Lowest 2 of 5".
  text += PrintedCell(Cell.NCAA1 < 0 ? "Lowest %d of %d" : "Highest %d of %d", kept, Cell.NCAA2);
  return text;
}

std::string FormatNavalResult(const TNavalCombatResult& Cell) {
  std::string text;
  // Zero counts are skipped and the separator goes in only after earlier text, so 1 destroyed and
  // 3 aborted give "1 Destroyed + 3 Aborted".
  const auto add = [&text](std::uint8_t Count, const char* Word) {
    if (Count == 0) return;
    if (!text.empty()) text += " + ";
    text += std::to_string(Count) + " " + Word;
  };
  add(Cell.NCX, "Destroyed");
  add(Cell.NCD, "Damaged");
  add(Cell.NCA, "Aborted");
  return text.empty() ? "No effect" : text;
}

}  // namespace veltrana
