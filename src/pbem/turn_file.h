#pragma once
// The turn files of a game by e-mail. What a computer sends (its records'
// lines and its chat texts) is gathered until the player sends the turn: the
// lines go into one file, written whole in a folder the player chose and
// handed to the mail program. The other player opens the file: its lines go
// to the received lines as the relay's would, its texts to the chat.
//
// A file is a header line and its body, one line each:
//   VeltranaPBEM 1<TAB>game<TAB>sender<TAB>recipient<TAB>sequence<TAB>first
//   entry<TAB>last entry<TAB>date<TAB>time<TAB>turn<TAB>impulse<TAB>phase
//   <TAB>subphase<TAB>type<TAB>body lines<TAB>body checksum
//   GRL <a record's line>
//   Chat <a text>
// The checksum is FNV-1a (64 bits, 16 hexadecimal digits) over the body's
// lines, each with its newline. The entry counters give the order, with no
// state of its own: a file whose first entry is not past the last entry
// received was opened already; one whose first entry lies past every entry
// this computer has reached follows a file not opened yet.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace veltrana {

class Session;

inline constexpr std::string_view kTurnFileWord = "VeltranaPBEM";
inline constexpr int kTurnFileVersion = 1;
inline constexpr std::string_view kTurnFileExtension = ".pbem";
// The type of the file that starts a game, and of every other one.
inline constexpr std::string_view kTurnTypeStart = "Start";
inline constexpr std::string_view kTurnTypeTurn = "Turn";

// One turn file's header.
struct TTurnFileHeader {
  std::int32_t Game = 0;
  std::string Sender;
  std::string Recipient;
  std::int32_t Sequence = 0;
  std::int32_t FirstEntry = 0;
  std::int32_t LastEntry = 0;
  std::string Date;
  std::string Time;
  std::string Turn;
  std::int32_t Impulse = 0;
  std::string Phase;
  std::string Subphase;
  std::string Type;
  std::int32_t LineCount = 0;
  std::string Checksum;
};

// A row of the control panel's grids.
struct TTurnFileRow {
  std::string Date, Time, Turn, Impulse, Phase, Subphase, Type, Number;
};

// This computer's side of a game by e-mail, for this run.
struct TPBEMPlay {
  // The body lines gathered since the last turn was sent.
  std::vector<std::string> Gathered;
  std::int32_t FirstGathered = 0;
  std::int32_t LastGathered = 0;
  // Files sent in this run (the sequence number of the next is one more).
  std::int32_t SentCount = 0;
  // The files sent and opened in this run, newest first, ten each.
  std::deque<TTurnFileRow> Sent;
  std::deque<TTurnFileRow> Opened;
};

TPBEMPlay& PBEMPlayOf(Session& session);

// The game is played by e-mail.
bool PlayByEMail(const Session& session);

// A record's line this computer sends, gathered for the next turn file.
void GatherTurnFileLine(Session& session, std::string_view line);
// A chat text, gathered the same way (one body line per line of the text).
void GatherTurnFileChat(Session& session, std::string_view text);

// FNV-1a over the body, hexadecimal.
std::string TurnFileChecksum(const std::vector<std::string>& body);

// The whole file of the gathered lines as this computer would send it now.
std::string TurnFileText(Session& session, const TTurnFileHeader& header,
                         const std::vector<std::string>& body);

// The result of sending or opening a file: the file's path, or the cause it
// was refused, as the player reads it.
struct TTurnFileResult {
  bool ok = false;
  std::string path;
  std::string cause;
};

// "Send Turn": writes the gathered lines as a turn file in Folder (whole or
// not at all) and empties the gathering; then the mail program gets a
// message naming the game, the turn and the file, and the folder is shown,
// so the player attaches the file.
TTurnFileResult SendTurnFile(Session& session, const std::string& Folder);

// The name of the file a send would write.
std::string TurnFileName(Session& session);

// "Open Turn": reads the file and, when every check passes, hands its lines
// to the received lines and its texts to the chat; refused, it changes
// nothing. A file that starts a game, opened where no game is, makes this
// computer the recipient's and creates the game from the file's records.
TTurnFileResult OpenTurnFile(Session& session, const std::string& Path);
// The same from the file's text (Source names it in the causes).
TTurnFileResult OpenTurnFileText(Session& session, std::string_view Text);

// The causes of a refusal, as the player reads them.
namespace turn_file_causes {
inline constexpr std::string_view kUnreadable = "The file cannot be read.";
inline constexpr std::string_view kNotATurnFile = "The file is not a Play-by-E-mail turn file.";
inline constexpr std::string_view kCount = "The file is incomplete: it does not hold the lines its header counts.";
inline constexpr std::string_view kChecksum = "The file has been changed since it was sent: its checksum is wrong.";
inline constexpr std::string_view kOtherGame = "The file belongs to another game.";
inline constexpr std::string_view kOtherRecipient = "The file was sent to another player.";
inline constexpr std::string_view kAlreadyOpened = "The file has been opened already.";
inline constexpr std::string_view kOutOfOrder = "A turn file sent before this one has not been opened yet.";
inline constexpr std::string_view kBadLine = "A line of the file does not read: ";
inline constexpr std::string_view kNoGame = "No game is in progress to open this turn file in.";
inline constexpr std::string_view kNothingToSend = "There is nothing to send yet.";
inline constexpr std::string_view kNotWritten = "The turn file could not be written: ";
}  // namespace turn_file_causes

}  // namespace veltrana
