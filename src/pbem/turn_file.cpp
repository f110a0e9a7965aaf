/*
 * Turns the lines a computer gathers in a game by e-mail into a turn file, and reads the file that
 * comes back. Records and chat texts collect in the session's TPBEMPlay; SendTurnFile wraps them
 * in a header, writes the file and only then empties the gathering. OpenTurnFileText goes the
 * other way: it splits and checks the text, and hands the lines to the received records and the
 * chat once the checks have passed. HeaderLine and ReadHeader are two halves of one format and
 * have to change together.
 */
#include "pbem/turn_file.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>

#include "game/central_control.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/session.h"
#include "net/net_play.h"
#include "platform/file_store.h"
#include "platform/shell.h"
#include "recordlog/grl_applier.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_setup.h"
#include "savegame/phase_texts.h"
#include "tables/game_date.h"

namespace veltrana {

namespace causes = turn_file_causes;

namespace {

constexpr std::string_view kGRLPrefix = "GRL ";
constexpr std::string_view kChatPrefix = "Chat ";
// The word with its version is the first field and HeaderLine appends fifteen more; ReadHeader
// refuses a line with any other number.
constexpr std::size_t kHeaderFields = 16;
constexpr std::size_t kRowsKept = 10;
constexpr int kPlayByEMail = 4;

// The entry number of a record's line (its second field, after the kind);
// 0 when it has none.
std::int32_t EntryOf(std::string_view line) {
  std::int32_t entry = 0;
  const auto start = line.find(',');
  if (start == std::string_view::npos) return 0;
  // Without a second comma the count passed to substr is huge and substr stops at the end of the
  // line, so "7,42" gives 42 just as "7,42,5" does.
  const std::string_view number = line.substr(start + 1, line.find(',', start + 1) - start - 1);
  if (std::from_chars(number.data(), number.data() + number.size(), entry).ec != std::errc{}) {
    return 0;
  }
  return entry;
}

// Takes the text only when the whole of it is a number: "12" reads, "12x" and " 12" do not.
// from_chars stops at the x without an error, hence the test on end.
bool ReadNumber(std::string_view text, std::int32_t& value) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc{} && end == text.data() + text.size();
}

// A name as the header holds it: no tab and no line break.
std::string HeaderText(std::string_view text) {
  std::string kept(text);
  std::replace_if(kept.begin(), kept.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; },
                  ' ');
  return kept;
}

// Keeps empty pieces, so n separators give n + 1 parts and an empty text gives one empty part. The
// parts are views into the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return parts;
}

const TPlayer* LocalPlayer(const Session& session) {
  if (session.players == nullptr) return nullptr;
  return session.players->GetItem(session.view.localPlayerIndex);
}

const TPlayer* OtherPlayer(const Session& session) {
  const TPlayer* local = LocalPlayer(session);
  for (std::int32_t i = 0; session.players != nullptr && i < session.players->Count(); ++i) {
    const TPlayer* player = session.players->GetItem(i);
    if (player != nullptr && player != local) return player;
  }
  return nullptr;
}

std::string NameOf(const TPlayer* player) {
  return player == nullptr ? std::string() : HeaderText(player->Name());
}

std::string HeaderLine(const TTurnFileHeader& h) {
  std::string line = std::string(kTurnFileWord) + " " + std::to_string(kTurnFileVersion);
  // The order must match the indexes in ReadHeader: Game becomes field 1 and Checksum field 15,
  // behind the word in field 0.
  for (const std::string& field :
       {std::to_string(h.Game), h.Sender, h.Recipient, std::to_string(h.Sequence),
        std::to_string(h.FirstEntry), std::to_string(h.LastEntry), h.Date, h.Time, h.Turn,
        std::to_string(h.Impulse), h.Phase, h.Subphase, h.Type, std::to_string(h.LineCount),
        h.Checksum}) {
    line += '\t';
    line += HeaderText(field);
  }
  return line;
}

bool ReadHeader(std::string_view line, TTurnFileHeader& h) {
  const std::vector<std::string_view> f = Split(line, '\t');
  const std::string word = std::string(kTurnFileWord) + " " + std::to_string(kTurnFileVersion);
  if (f.size() != kHeaderFields || f[0] != word) return false;
  h.Sender = f[2];
  h.Recipient = f[3];
  h.Date = f[7];
  h.Time = f[8];
  h.Turn = f[9];
  h.Phase = f[11];
  h.Subphase = f[12];
  h.Type = f[13];
  h.Checksum = f[15];
  return ReadNumber(f[1], h.Game) && ReadNumber(f[4], h.Sequence) &&
         ReadNumber(f[5], h.FirstEntry) && ReadNumber(f[6], h.LastEntry) &&
         ReadNumber(f[10], h.Impulse) && ReadNumber(f[14], h.LineCount) &&
         (h.Type == kTurnTypeStart || h.Type == kTurnTypeTurn);
}

TTurnFileRow RowOf(const TTurnFileHeader& h) {
  return {h.Date,  h.Time,     h.Turn, std::to_string(h.Impulse),
          h.Phase, h.Subphase, h.Type, std::to_string(h.Sequence)};
}

void Keep(std::deque<TTurnFileRow>& rows, TTurnFileRow row) {
  rows.push_front(std::move(row));
  while (rows.size() > kRowsKept) rows.pop_back();
}

TTurnFileResult Refused(std::string_view cause) {
  TTurnFileResult result;
  result.cause = cause;
  return result;
}

// The last entry this computer received from the other one (0 when none
// in this run).
std::int32_t LastReceivedEntry(const Session& session) {
  const TGRLState& grl = session.GRL();
  return grl.MessageGRLsReceived.empty() ? 0 : EntryOf(grl.MessageGRLsReceived.back()->GRL);
}

// The computer that opens a game's first file joins it as the recipient:
// the players are the file's two, the sender the game's originator.
void JoinGame(Session& session, const TTurnFileHeader& h) {
  // The table is made anew so that the originator lands at index 0 and the local player at index
  // 1, which is what localPlayerIndex says below.
  FreePlayerTable(session);
  CreatePlayerTable(session);
  auto originator = std::make_unique<TPlayer>(h.Sender, false, false);
  originator->FGameOriginator = true;
  session.players->Add(originator.release());
  auto local = std::make_unique<TPlayer>(h.Recipient, false, false);
  local->FID = 1;
  local->FMyself = true;
  session.players->Add(local.release());
  session.view.localPlayerIndex = 1;
  session.control.NoGameActive = false;
  TGRLState& grl = session.GRL();
  grl.LocalPlayerIsOriginator = false;
  grl.GameMode = kPlayByEMail;
  // The game goes by the sender's number from here on: files sent from this computer carry it, and
  // OpenTurnFileText compares later headers with it.
  grl.RandomNum = h.Game;
  grl.NetPlayActive = true;
  grl.SendGRLOn = true;
  grl.ProcessingGRLsOK = true;
}

// Works byte by byte: "Red Fox" becomes "Red_Fox", and a UTF-8 letter outside ASCII gives one
// underscore for each of its bytes.
std::string SafeFileText(std::string_view text) {
  std::string kept;
  for (const char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    kept += plain ? c : '_';
  }
  return kept.empty() ? "Player" : kept;
}

// Percent-encodes what is not plain in a link, so "turn 7, x" becomes "turn%207%2C%20x". The loop
// variable is unsigned because a negative char would be widened and print as more than two digits.
std::string UrlText(std::string_view text) {
  std::string out;
  for (const unsigned char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace

TPBEMPlay& PBEMPlayOf(Session& session) {
  if (session.pbemPlay == nullptr) session.pbemPlay = std::make_shared<TPBEMPlay>();
  return *session.pbemPlay;
}

bool PlayByEMail(const Session& session) {
  return session.GRL().GameMode == kPlayByEMail;
}

// Keeps the range of entries while gathering: lines with entries 41, 42 and 43 leave 41 and 43.
// Zero in FirstGathered means no entry yet, so a line without a number does not start the range.
void GatherTurnFileLine(Session& session, std::string_view line) {
  TPBEMPlay& play = PBEMPlayOf(session);
  const std::int32_t entry = EntryOf(line);
  if (play.FirstGathered == 0) play.FirstGathered = entry;
  play.LastGathered = std::max(play.LastGathered, entry);
  play.Gathered.push_back(std::string(kGRLPrefix) + std::string(line));
}

// A line break inside a body line would upset the header's line count, so the text is split first.
// An empty text still adds one line, the bare prefix.
void GatherTurnFileChat(Session& session, std::string_view text) {
  TPBEMPlay& play = PBEMPlayOf(session);
  for (const std::string_view line : Split(text, '\n')) {
    std::string kept(line);
    if (!kept.empty() && kept.back() == '\r') kept.pop_back();
    play.Gathered.push_back(std::string(kChatPrefix) + kept);
  }
}

std::string TurnFileChecksum(const std::vector<std::string>& body) {
  std::uint64_t hash = 14695981039346656037ull;
  const auto add = [&hash](unsigned char c) {
    hash ^= c;
    hash *= 1099511628211ull;
  };
  for (const std::string& line : body) {
    for (const char c : line) add(static_cast<unsigned char>(c));
    // The newline is hashed too, so that line boundaries count: "ab", "c" and "a", "bc" feed the
    // hash different bytes.
    add('\n');
  }
  // Sixteen digits and the closing null. The opener compares the texts, so lower case and leading
  // zeros are part of the format.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::string TurnFileText(Session&, const TTurnFileHeader& header,
                         const std::vector<std::string>& body) {
  std::string text = HeaderLine(header);
  text += '\n';
  for (const std::string& line : body) {
    text += line;
    text += '\n';
  }
  return text;
}

std::string TurnFileName(Session& session) {
  const TPBEMPlay& play = PBEMPlayOf(session);
  char sequence[16];
  // After two files sent the next one is 003, as in "PBEM 1234 Red_Fox 003.pbem". The name must be
  // asked for before SentCount goes up, or it would differ from the header's sequence.
  std::snprintf(sequence, sizeof sequence, "%03d", play.SentCount + 1);
  return "PBEM " + std::to_string(session.GRL().RandomNum) + " " +
         SafeFileText(NameOf(LocalPlayer(session))) + " " + sequence +
         std::string(kTurnFileExtension);
}

TTurnFileResult SendTurnFile(Session& session, const std::string& Folder) {
  TPBEMPlay& play = PBEMPlayOf(session);
  if (play.Gathered.empty()) return Refused(causes::kNothingToSend);
  TTurnFileHeader h;
  h.Game = session.GRL().RandomNum;
  h.Sender = NameOf(LocalPlayer(session));
  h.Recipient = NameOf(OtherPlayer(session));
  h.Sequence = play.SentCount + 1;
  h.FirstEntry = play.FirstGathered;
  h.LastEntry = play.LastGathered;
  h.Date = session.Clock().ShortDateText();
  h.Time = session.Clock().TimeText();
  if (const TKROVGame* game = session.Game()) {
    h.Turn = std::string(TurnName(game->Turn())) + " " + std::to_string(game->Date().Year);
    h.Impulse = game->Impulse();
    h.Phase = PhaseName(game->Phase());
    h.Subphase = GetSubPhaseText(session);
  }
  // The file that starts the game begins with its opening records.
  h.Type = KindOfLine(play.Gathered.front().substr(std::min(play.Gathered.front().size(), kGRLPrefix.size()))) ==
                   TRL_Mode::Kind
               ? kTurnTypeStart
               : kTurnTypeTurn;
  h.LineCount = static_cast<std::int32_t>(play.Gathered.size());
  h.Checksum = TurnFileChecksum(play.Gathered);
  TTurnFileResult result;
  result.path = Folder;
  if (!result.path.empty() && result.path.back() != '/' && result.path.back() != '\\') {
    result.path += '/';
  }
  const std::string fileName = TurnFileName(session);
  result.path += fileName;
  std::string error;
  session.Files().CreateFolders(Folder);
  // Up to here the gathering and the count are untouched, so after a failed write the same lines
  // go out under the same sequence number at the next try.
  if (!session.Files().Replace(result.path, TurnFileText(session, h, play.Gathered), error)) {
    result.cause = std::string(causes::kNotWritten) + error;
    return result;
  }
  result.ok = true;
  ++play.SentCount;
  play.Gathered.clear();
  play.FirstGathered = 0;
  play.LastGathered = 0;
  Keep(play.Sent, RowOf(h));
  const std::string subject = "Veltrana game " + std::to_string(h.Game) + ", " + h.Turn +
                              ", impulse " + std::to_string(h.Impulse) + ": turn file " +
                              std::to_string(h.Sequence);
  const std::string body = "Please open the attached turn file " + fileName +
                           " in Veltrana (Play by Email, Open Turn).";
  // Subject and body are encoded one by one, so that a space or an ampersand in them is not taken
  // for part of the link's own syntax.
  session.Shell().OpenUrl("mailto:?subject=" + UrlText(subject) + "&body=" + UrlText(body));
  session.Shell().OpenFolder(Folder);
  return result;
}

TTurnFileResult OpenTurnFile(Session& session, const std::string& Path) {
  const std::optional<std::string> text = session.Files().Read(Path);
  if (!text) return Refused(causes::kUnreadable);
  TTurnFileResult result = OpenTurnFileText(session, *text);
  result.path = Path;
  return result;
}

TTurnFileResult OpenTurnFileText(Session& session, std::string_view Text) {
  std::vector<std::string_view> lines = Split(Text, '\n');
  for (std::string_view& line : lines) {
    // Mail programs may turn line ends into CRLF. The carriage return is dropped before the
    // checksum is taken, so such a file still matches its header.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  }
  // The file ends with a newline: the last piece is empty.
  const bool whole = !lines.empty() && lines.back().empty();
  if (whole) lines.pop_back();
  TTurnFileHeader h;
  if (lines.empty() || !ReadHeader(lines[0], h)) return Refused(causes::kNotATurnFile);
  std::vector<std::string> body(lines.begin() + 1, lines.end());
  if (!whole || h.LineCount < 0 || body.size() != static_cast<std::size_t>(h.LineCount)) {
    return Refused(causes::kCount);
  }
  if (TurnFileChecksum(body) != h.Checksum) return Refused(causes::kChecksum);
  std::int32_t firstEntry = 0;
  // Each record is tried here and none is handed on until the loop has ended, so one record that
  // does not read refuses the file as a whole.
  for (const std::string& line : body) {
    std::string error;
    if (line.rfind(kChatPrefix, 0) == 0) continue;
    const std::string_view record = std::string_view(line).substr(kGRLPrefix.size());
    if (line.rfind(kGRLPrefix, 0) != 0 || !GRLLineReads(session, record, error)) {
      return Refused(std::string(causes::kBadLine) + line);
    }
    // Stays 0 for a body of chat alone, and the order tests below are then passed over.
    if (firstEntry == 0) firstEntry = EntryOf(record);
  }
  const bool start = h.Type == kTurnTypeStart;
  if (session.Game() == nullptr && session.GRL().MessageGRLsReceived.empty()) {
    if (!start) return Refused(causes::kNoGame);
  } else {
    if (h.Game != session.GRL().RandomNum) return Refused(causes::kOtherGame);
    if (h.Recipient != NameOf(LocalPlayer(session))) return Refused(causes::kOtherRecipient);
    if (start) return Refused(causes::kAlreadyOpened);
    // The other computer numbers its records after the last it had from
    // here: a file whose first entry is not past the last received was
    // opened already; one past any entry this computer has reached follows
    // a file not opened yet. (While both sides set up at once, their
    // entries interleave, so nothing stricter holds.)
    if (firstEntry != 0) {
      // With 40 as the last entry received and 45 as this computer's own counter, a file may start
      // at 41 to 46: 40 counts as opened already, and 47 is out of order.
      if (firstEntry <= LastReceivedEntry(session)) return Refused(causes::kAlreadyOpened);
      if (firstEntry > std::max(session.GRL().GRLEntryNum, LastReceivedEntry(session)) + 1) {
        return Refused(causes::kOutOfOrder);
      }
    }
  }
  // Joining replaces the player table, so it waits until the last refusal is past; it comes before
  // the lines so that the records reach a session already set up for the game.
  if (start) JoinGame(session, h);
  net::TNetPlay& np = net::NetPlayOf(session);
  for (const std::string& line : body) {
    if (line.rfind(kChatPrefix, 0) == 0) {
      np.ChatMessages.push_back("Received from " + h.Sender + ": " + line.substr(kChatPrefix.size()));
      np.Mail = true;
      if (np.MailChanged) np.MailChanged(true);
      continue;
    }
    ReceiveGRLLine(session, std::string_view(line).substr(kGRLPrefix.size()));
  }
  if (np.ChatChanged) np.ChatChanged();
  Keep(PBEMPlayOf(session).Opened, RowOf(h));
  SetIdleCheckOn(session);
  TTurnFileResult result;
  result.ok = true;
  return result;
}

}  // namespace veltrana
