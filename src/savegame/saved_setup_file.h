#pragma once
// Saved set-ups (".SET" files): where a major power's set-up placed its named
// units, and its convoys, factories, forts and oil points, to be applied to a
// later set-up of the same scenario.
//
// The file: lines ended by CR LF, fields separated by commas. Line 1 is the
// power's abbreviation and six optional-rule flags ("T" or "F"); then one
// line per unit in three runs: named units on the map (type, id, column,
// row; this program writes every placed unit of the tray's groups so, not
// only the named ones, and a file of named units alone still reads),
// factories, forts and oil points (type, group, place, column, row,
// and for a fort its fort hexsides ending in -1), and convoys (51, group,
// points, place, column, row). The codec is plain text work; SaveSetup and
// RestoreSetup are the set-up's side of it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/clock.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;
class TMajorCountry;

// The rules a set-up file records, in its order: Warlords, Additional
// Chinese Cities, Fortifications, Saving Oil (saving resources and the oil
// rules both on), Keelrun, Seawrack.
inline constexpr int kSetupFileRuleCount = 6;
using TSetupFileRules = std::array<bool, kSetupFileRuleCount>;
extern const std::array<const char*, kSetupFileRuleCount> kSetupFileRuleNames;

struct TSetupFileHeader {
  std::string Abbrev;
  TSetupFileRules Rules{};
  friend bool operator==(const TSetupFileHeader&, const TSetupFileHeader&) = default;
};

// A unit on the map, by its id: a named unit (HQ, warlord, carrier or
// surface ship) or, as this program writes every unit placed, any other
// set-up unit (corps, divisions, air units, submarines, transports...).
struct TSetupNamedLine {
  int Type = 0;
  int Id = 0;
  int Column = 0;
  int Row = 0;
  friend bool operator==(const TSetupNamedLine&, const TSetupNamedLine&) = default;
};
// A factory (63), fort (64) or oil points (69); Place is the unit placement
// number (0 on the map, 2 in the set-up tray).
struct TSetupSiteLine {
  int Type = 0;
  int Group = 0;
  int Place = 0;
  int Column = 0;
  int Row = 0;
  std::vector<int> FortHexsides;  // a fort's only
  friend bool operator==(const TSetupSiteLine&, const TSetupSiteLine&) = default;
};
struct TSetupConvoyLine {
  int Group = 0;
  int Points = 0;
  int Place = 0;
  int Column = 0;
  int Row = 0;
  friend bool operator==(const TSetupConvoyLine&, const TSetupConvoyLine&) = default;
};
// A line of a unit kind a set-up file does not know: passed over.
struct TSetupOtherLine {
  int Type = 0;
  friend bool operator==(const TSetupOtherLine&, const TSetupOtherLine&) = default;
};
using TSetupLine = std::variant<TSetupNamedLine, TSetupSiteLine, TSetupConvoyLine, TSetupOtherLine>;

inline constexpr int kSetupConvoyType = 51;
inline constexpr int kSetupFactoryType = 63;
inline constexpr int kSetupFortType = 64;
inline constexpr int kSetupOilPointsType = 69;
// The unit types a set-up file keeps by unit id.
bool IsSetupNamedType(int Type);

std::string FormatSetupHeader(const TSetupFileHeader& Header);
std::string FormatSetupLine(const TSetupLine& Line);

// The header: a flag is on only when its field is "T"; missing flags are off.
TSetupFileHeader ParseSetupHeader(std::string_view Line);
// A unit line, its type taken modulo 256; none when the line is not one a
// set-up file holds: a field that is not a number, too few or too many
// fields for its kind, a fort's hexsides without their ending -1.
std::optional<TSetupLine> ParseSetupLine(std::string_view Line);

// The lines of a file's text, without their line ends.
std::vector<std::string> SetupFileLines(std::string_view Text);

// The file of the local major power's set-up as it stands: the header, the
// units placed (in the order of the tray's groups as they were built),
// then the power's factories, forts and oil points, then its convoys, each
// on the map or in the tray, in the unit table's order.
std::string SetupFileText(Session& session);
// Writes SetupFileText to the file; a name the file checks refuse has shown
// its message and writes nothing.
void SaveSetup(Session& session, const std::string& FileName);

// The scenario's folder, where set-up files are offered.
std::string SetupFilesFolder(Session& session);
// The name of the ready-made set-up file of a power ("Ready-made Germany.SET"),
// shipped in the program's Scenarios/<scenario> folder.
std::string ReadyMadeSetupFileName(const TMajorCountry& Power);
// Copies the ready-made set-up the program ships for the local power into
// the scenario's folder when the folder does not hold it yet (a player's own
// file of that name is never replaced), so the restore dialog offers them.
void OfferReadyMadeSetups(Session& session);
// The file dialog of set-up files, in the scenario's folder, ".SET" by
// default: to save (Save) or to open, its name field showing ShownFileName.
// The chosen path, none when the player cancelled.
std::optional<std::string> SetupFileRequest(Session& session, const std::string& Title,
                                            const std::string& ShownFileName, bool Save);
// The file dialog naming the set-up file (its name field showing
// ShownFileName: ".SET" from the main window, "*.SET" from the tray), then
// SaveSetup; a cancelled dialog writes nothing.
void ChooseAndSaveSetup(Session& session, const std::string& ShownFileName);

// Applies a set-up file to the running set-up of the local major power (the
// tray open, the moving stack empty: the callers' duty). A file of another
// power is refused before anything changes; differing rule flags are told
// once and the restore goes on. The power's convoys, factories, forts (when
// the file keeps forts) and oil points (when it keeps saved oil) are removed
// and made again from the file, the named units are placed where the file
// says, and every line that cannot be honoured is told by its own message.
// A line that does not read, or names a group the set-up does not have, is
// told invalid and skipped.
void RestoreSetup(Session& session, const std::string& FileName);
// The file dialog in the scenario's folder (the ready-made set-ups
// offered there first), then RestoreSetup.
void ChooseAndRestoreSetup(Session& session);

// Where a unit at sea stood in a file written before the sea boxes moved
// (30 June 2009, 10:00) and where it stands now, by its sea area.
TSmallPoint ShiftedSeaBoxHex(std::uint8_t SeaAreaID, TSmallPoint Hex);
bool WrittenBeforeSeaBoxChange(const platform::LocalDateTime& Written);

}  // namespace veltrana
