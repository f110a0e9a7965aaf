#pragma once
// The first lines of a saved game, read without building a game: what the
// opening screen, the restore dialog and the opening of a restore show of a
// file. Reading them also sets which release wrote the file (SavedVersion,
// SavedBuild) and the optional rules the file's game plays with
// (ShownOptionalRules).

#include <cstdint>
#include <stdexcept>
#include <string>

namespace veltrana {

class Session;

// The twelve values of the header, named as the fields that show them.
struct TSavedGameHeader {
  std::string LastMod;          // when the file was saved
  std::string TestGameVersion;  // the version text of the release that wrote it
  std::string WhoDec;           // the deciding major powers, joined by ","
  std::string Subphas;
  std::string Phas;
  std::string Impul;
  std::string TurnAndYear;  // "Sep/Oct 1939"
  std::string PlayerNames;  // joined by ","
  std::string ModeName;     // "Solitaire", ..., "Unknown" for a number without a name
  std::int32_t Scenari = 0;
  std::string EntryNumberStr;
  std::string GameNumberStr;
};

// A saved game that cannot be read: it cannot be opened, or it is not a
// saved game. what() is the text the player is shown.
class ESavedGameFile : public std::runtime_error {
 public:
  enum class TReason : std::uint8_t { CannotOpen, Invalid };
  ESavedGameFile(TReason Reason, const std::string& FileName);
  TReason Reason() const { return FReason; }

 private:
  TReason FReason;
};

// The name of a mode of play by its number: 0 "Solitaire", 1 "Hot Seat",
// 2 "Internet", 3 "AI Opponent", 4 "Play by Email"; "Unknown" otherwise.
std::string ModeOfPlayName(std::int64_t Mode);

// The name a saved game is opened by when the file as named does not open:
// a ".gam" ending becomes ".GAM", any other ending has ".GAM" appended.
std::string GAMVariant(const std::string& FileName);

// Reads the header of the saved game: the file as named, or else the name
// with its ".gam" ending made ".GAM" (".GAM" appended to any other ending).
// The current folder stays as it is. False, with the reason shown, when the
// file was written by a newer release than this program; raises
// ESavedGameFile when it cannot be opened or its header does not read (a
// version that is not three or four numbers joined by "." among it). A
// refused header leaves the saved version and the shown rules as they were;
// a rule line that ends early turns the rules it lacks off, with a warning.
bool ReadSavedGameHeader(Session& session, const std::string& FileName, TSavedGameHeader& Header);

}  // namespace veltrana
