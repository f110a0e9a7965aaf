/*
 * Turns chart cells written as text into four constant result tables, looks results up in them and
 * writes a result back as chart text. Cell reads one text, and ByColumn and ByRow arrange the
 * results for the two kinds of table. A lookup first chooses between the 2D10 and the column
 * tables, then between assault and blitz. The notation is shared by Cell and LandCombatResultText,
 * so a new mark or letter has to be added to both.
 */
#include "combat/land_combat_tables.h"

#include "game/options.h"

namespace veltrana {

namespace {

using enum TLandCombatRetreat;

// The chart text of a cell and its result are one and the same, so the
// tables are written as the printed charts show them and read at compile
// time.
constexpr std::string_view kExtraLoss = "\u00a7";
// Cell and LandCombatResultText both use these constants for the marks, so reading and writing
// cannot drift apart.
constexpr std::string_view kHalfStayUp = "\u00b6";

constexpr TLandCombatResult Cell(std::string_view text) {
  TLandCombatResult r;
  const auto number = [&text]() {
    std::uint8_t n = 0;
    while (!text.empty() && text.front() >= '0' && text.front() <= '9') {
      n = static_cast<std::uint8_t>(n * 10 + (text.front() - '0'));
      text.remove_prefix(1);
    }
    return n;
  };
  if (text.starts_with(kExtraLoss)) {
    r.LExtraLoss = true;
    // The mark can take more than one byte, so its own size is removed rather than a single
    // character.
    text.remove_prefix(kExtraLoss.size());
  }
  if (text.starts_with("*")) {
    r.LStayUp = true;
    text.remove_prefix(1);
  } else if (text.starts_with(kHalfStayUp)) {
    r.LHalfStayUp = true;
    text.remove_prefix(kHalfStayUp.size());
  } else if (text.starts_with("-")) {
    // The dash stands for no attacker losses; once it is gone, number() finds the slash and
    // returns 0.
    text.remove_prefix(1);
  }
  r.LUnitsA = number();
  // The tables are evaluated at compile time, where reaching a throw is an error, so a badly
  // written cell stops the build instead of the game.
  if (!text.starts_with("/")) throw "a cell needs its slash";
  text.remove_prefix(1);
  r.LUnitsD = number();
  if (text.starts_with("-")) text.remove_prefix(1);
  // The whole remaining text must equal one letter. Anything left over, such as a second letter,
  // matches none of these and ends in the throw below.
  if (text == "R") r.LRetreat = lcrRetreat;
  if (text == "S") r.LRetreat = lcrShatter;
  if (text == "B") r.LRetreat = lcrBreakthrough;
  if (!text.empty() && r.LRetreat == lcrNone) throw "an unknown retreat letter";
  return r;
}

template <std::size_t Rows, std::size_t Columns>
using TTableRows = std::array<std::array<std::string_view, Columns>, Rows>;

// Stored column by column, as the odds column picks the column first.
constexpr std::array<TLandCRTColumn, 9> ByColumn(const TTableRows<13, 9>& rows) {
  // Swaps the indices: the "1/R" in the third column of the blitz row marked 7 is read from
  // rows[6][2] and stored in table[2][6].
  std::array<TLandCRTColumn, 9> table{};
  for (std::size_t row = 0; row < 13; ++row) {
    for (std::size_t column = 0; column < 9; ++column) table[column][row] = Cell(rows[row][column]);
  }
  return table;
}

// These charts have one result per row and no odds column, so the single text of each row becomes
// one entry.
constexpr std::array<TLandCombatResult, 25> ByRow(const TTableRows<25, 1>& rows) {
  std::array<TLandCombatResult, 25> table{};
  for (std::size_t row = 0; row < 25; ++row) table[row] = Cell(rows[row][0]);
  return table;
}

// The columns follow BlitzColumnLabels, and the order of the rows decides the lookup. Retreats
// here are R or B, never S.
constexpr TTableRows<13, 9> kBlitzRows{{
    {{"2/-", "2/-", "2/-", "2/-", "1/-", "1/-", "1/1", "1/R", "*/2B"}},          // 1
    {{"2/-", "2/-", "2/-", "1/-", "1/-", "1/1", "1/R", "*/B", "*/2B"}},          // 2
    {{"2/-", "2/-", "1/-", "1/-", "1/1", "-/1", "-/1R", "*/B", "*/2B"}},         // 3
    {{"2/-", "1/-", "1/-", "1/1", "-/1", "1/R", "*/B", "*/1B", "*/2B"}},         // 4
    {{"1/-", "1/-", "1/1", "-/1", "1/R", "-/1R", "*/B", "*/1B", "*/2B"}},        // 5
    {{"1/-", "1/-", "-/1", "1/R", "-/R", "*/B", "*/1B", "*/2B", "*/2B"}},        // 6
    {{"1/-", "-/1", "1/R", "-/R", "-/1R", "*/B", "*/1B", "*/2B", "*/2B"}},       // 7
    {{"1/-", "1/R", "-/R", "-/1R", "*/B", "*/1B", "*/2B", "*/2B", "*/2B"}},      // 8
    {{"-/1", "-/R", "-/1R", "*/B", "*/1B", "*/1B", "*/2B", "*/2B", "*/2B"}},     // 9
    {{"1/R", "-/1R", "*/B", "*/1B", "*/1B", "*/2B", "*/2B", "*/2B", "*/2B"}},    // 10
    {{"-/R", "*/B", "*/1B", "*/1B", "*/2B", "*/2B", "*/2B", "*/2B", "*/2B"}},    // 11
    {{"*/B", "*/1B", "*/1B", "*/2B", "*/2B", "*/2B", "*/2B", "*/2B", "*/2B"}},   // 12
    {{"*/1B", "*/1B", "*/2B", "*/2B", "*/2B", "*/2B", "*/2B", "*/2B", "*/2B"}},  // 13
}};

// The columns follow AssaultColumnLabels, whose last two odds differ from the blitz ones. S is the
// only retreat letter here.
constexpr TTableRows<13, 9> kAssaultRows{{
    {{"3/-", "3/-", "2/-", "2/-", "2/-", "1/-", "2/1", "1/1", "*/2S"}},          // 1
    {{"3/-", "2/-", "2/-", "2/-", "1/-", "2/1", "1/1", "-/1S", "*/2S"}},         // 2
    {{"2/-", "2/-", "2/-", "1/-", "1/-", "1/1", "-/1", "-/2S", "*/2S"}},         // 3
    {{"2/-", "2/-", "1/-", "1/-", "2/1", "-/1", "-/1S", "*/2S", "*/2S"}},        // 4
    {{"2/-", "1/-", "1/-", "2/1", "1/1", "1/2", "-/2S", "*/2S", "*/2S"}},        // 5
    {{"1/-", "1/-", "2/1", "1/1", "-/1", "-/1S", "*/2S", "*/2S", "*/2S"}},       // 6
    {{"1/-", "2/1", "1/1", "-/1", "1/2", "-/1S", "*/2S", "*/2S", "*/2S"}},       // 7
    {{"2/1", "1/1", "-/1", "1/2", "-/1S", "*/2S", "*/2S", "*/2S", "*/2S"}},      // 8
    {{"1/1", "-/1", "1/2", "-/1S", "-/2S", "*/2S", "*/2S", "*/2S", "*/2S"}},     // 9
    {{"-/1", "1/2", "-/1S", "-/2S", "*/2S", "*/2S", "*/2S", "*/2S", "*/2S"}},    // 10
    {{"1/2", "-/1S", "-/2S", "*/2S", "*/2S", "*/2S", "*/2S", "*/2S", "*/2S"}},   // 11
    {{"-/1S", "-/2S", "*/2S", "*/2S", "*/2S", "*/2S", "*/2S", "*/2S", "*/2S"}},  // 12
    {{"-/2S", "*/2S", "*/2S", "*/2S", "*/2S", "*/2S", "*/2S", "*/2S", "*/2S"}},  // 13
}};

// The 25 rows run from -1 to 23, so the row marked 16 is the entry at index 17. The extra loss
// mark may stand with a stay-up mark, as in row 20.
constexpr TTableRows<25, 1> k2D10BlitzRows{{
    {{"\u00a74/-"}},       // -1
    {{"4/-"}},             // 0
    {{"4/-"}},             // 1
    {{"\u00a73/-"}},       // 2
    {{"3/-"}},             // 3
    {{"3/-"}},             // 4
    {{"\u00a72/-"}},       // 5
    {{"2/-"}},             // 6
    {{"2/-"}},             // 7
    {{"\u00a71/-"}},       // 8
    {{"1/-"}},             // 9
    {{"1/-"}},             // 10
    {{"\u00a7/-"}},        // 11
    {{"-/-"}},             // 12
    {{"\u00a71/1"}},       // 13
    {{"1/1"}},             // 14
    {{"\u00a7/1"}},        // 15
    {{"1/R"}},             // 16
    {{"\u00b6/R"}},        // 17
    {{"\u00b6/R"}},        // 18
    {{"\u00b61/B"}},       // 19
    {{"\u00a7\u00b6/B"}},  // 20
    {{"*/B"}},             // 21
    {{"*/1B"}},            // 22
    {{"*/2B"}},            // 23
}};

constexpr TTableRows<25, 1> k2D10AssaultRows{{
    {{"5/-"}},              // -1
    {{"\u00a74/-"}},        // 0
    {{"4/-"}},              // 1
    {{"4/-"}},              // 2
    {{"\u00a73/-"}},        // 3
    {{"3/-"}},              // 4
    {{"3/-"}},              // 5
    {{"\u00a72/-"}},        // 6
    {{"2/-"}},              // 7
    {{"2/-"}},              // 8
    {{"\u00a71/-"}},        // 9
    {{"1/-"}},              // 10
    {{"1/-"}},              // 11
    {{"\u00a7/-"}},         // 12
    {{"-/-"}},              // 13
    {{"\u00a72/1"}},        // 14
    {{"2/1"}},              // 15
    {{"\u00a71/1"}},        // 16
    {{"1/1"}},              // 17
    {{"-/1"}},              // 18
    {{"\u00a7\u00b61/2"}},  // 19
    {{"\u00b61/2S"}},       // 20
    {{"\u00b6/1S"}},        // 21
    {{"\u00a7\u00b6/2S"}},  // 22
    {{"*/2S"}},             // 23
}};

}  // namespace

// The constant initialization means these four tables are already filled when other static objects
// are being constructed.
constinit const std::array<TLandCRTColumn, 9> LandCRTBlitz = ByColumn(kBlitzRows);
constinit const std::array<TLandCRTColumn, 9> LandCRTAssault = ByColumn(kAssaultRows);
constinit const std::array<TLandCombatResult, 25> LandCRT2D10Blitz = ByRow(k2D10BlitzRows);
constinit const std::array<TLandCombatResult, 25> LandCRT2D10Assault = ByRow(k2D10AssaultRows);

// The same column number can mean different odds in the two lists: index 7 is 6:1 for a blitz and
// 7:1 for an assault.
const std::array<std::string_view, 9> BlitzColumnLabels{"1:2", "1:1", "3:2", "2:1", "3:1",
                                                        "4:1", "5:1", "6:1", "7:1"};
const std::array<std::string_view, 9> AssaultColumnLabels{"1:2", "1:1", "3:2", "2:1", "3:1",
                                                          "4:1", "5:1", "7:1", "10:1"};

std::string_view RetreatLetter(TLandCombatRetreat Retreat) {
  switch (Retreat) {
    case lcrRetreat:
      return "R";
    case lcrShatter:
      return "S";
    case lcrBreakthrough:
      return "B";
    default:
      return {};
  }
}

// Column plays no part with the 2D10 tables. Nothing is checked or clamped here: Row must already
// lie within the chosen table, counted from its first row constant, and Column must be 0 to 8 for
// the others.
TLandCombatResult LookupLandCombatResult(bool TwoD10, bool IsAssault, std::uint8_t Column,
                                         std::int32_t Row) {
  if (TwoD10) {
    const auto& table = IsAssault ? LandCRT2D10Assault : LandCRT2D10Blitz;
    return table[static_cast<std::size_t>(Row - kLandCRT2D10FirstRow)];
  }
  const auto& table = IsAssault ? LandCRTAssault : LandCRTBlitz;
  return table[Column][static_cast<std::size_t>(Row - kLandCRTFirstRow)];
}

// Takes the choice of table from the session's option, so the caller must supply a row that fits
// the same option.
TLandCombatResult LookupLandCombatResult(const Session& session, bool IsAssault,
                                         std::uint8_t Column, std::int32_t Row) {
  return LookupLandCombatResult(OptionOn(session, TOptionalRule::TwoD10LandCRT), IsAssault, Column,
                                Row);
}

// Writes the parts in the order Cell reads them. Losses of 0 and 1 with a retreat give "-/1R"; an
// extra loss alone gives the mark followed by "/-".
std::string LandCombatResultText(const TLandCombatResult& Result) {
  std::string text;
  if (Result.LExtraLoss) text += kExtraLoss;
  if (Result.LStayUp) {
    text += '*';
  } else if (Result.LHalfStayUp) {
    // The attacker's dash appears only when there is neither a mark nor a loss, as the charts do.
    text += kHalfStayUp;
  } else if (Result.LUnitsA == 0 && !Result.LExtraLoss) {
    text += '-';
  }
  if (Result.LUnitsA != 0) text += std::to_string(Result.LUnitsA);
  text += '/';
  if (Result.LUnitsD != 0) {
    // A retreat letter replaces the defender's dash, so no losses with a retreat reads "-/R" and
    // not "-/-R".
    text += std::to_string(Result.LUnitsD);
  } else if (Result.LRetreat == lcrNone) {
    text += '-';
  }
  text += RetreatLetter(Result.LRetreat);
  return text;
}

}  // namespace veltrana
