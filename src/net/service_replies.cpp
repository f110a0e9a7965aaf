/*
 * Turns the service's text replies into plain values and checks user names and passwords against
 * fixed rules. The decoders and list parsers read their numbers through one helper that gives -1
 * for text that is not wholly a number, so bad input shows up as a code and not as an exception.
 * No function keeps state between calls. CheckAccount yields codes that RequestErrorText puts into
 * words, and AccountFileText and ParseAccountFile are a pair that must agree on the order of the
 * fields.
 */
#include "net/service_replies.h"

#include <algorithm>
#include <charconv>

namespace veltrana::net {

namespace {

// The whole text as a decimal number (an optional "-"), or -1.
std::int32_t CodeOf(std::string_view text) {
  std::int32_t code = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
  // Comparing `end` with the end of the text rejects trailing characters: "12x" parses as 12 but
  // stops early and gives -1. The text "-1" gives the same result as a failure.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return -1;
  return code;
}

// Compares plain ASCII ranges, so the result does not depend on the locale, and the bytes of an
// accented letter in UTF-8 are refused.
bool NameCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// The rules of one of the two texts: too short, too long, a blank, another
// character, with the codes from `first` on.
std::int32_t CheckText(std::string_view text, std::size_t shortest, std::int32_t first) {
  // Lengths come before characters and count bytes: with `first` 101 and a shortest length of 4,
  // "a b" gives 101 for its length, not 103 for its blank.
  if (text.size() < shortest) return first;
  if (text.size() > 20) return first + 1;
  for (char c : text) {
    // The first offending character decides: "ab!c d" gives first + 3, because the "!" stands
    // before the blank.
    if (c == ' ') return first + 2;
    if (!NameCharacter(c)) return first + 3;
  }
  return 0;
}

}  // namespace

TReply DecodeReply(std::string_view reply) {
  TReply decoded;
  if (reply.empty()) return decoded;
  // The blank is looked for in the whole reply and goes before a carriage return: "12 abc" gives
  // code 12 and data "abc".
  if (const std::size_t blank = reply.find(' '); blank != std::string_view::npos) {
    decoded.Code = CodeOf(reply.substr(0, blank));
    decoded.Data = reply.substr(blank + 1);
  } else if (const std::size_t cr = reply.find('\r'); cr != std::string_view::npos) {
    decoded.Code = CodeOf(reply.substr(0, cr));
    // The min keeps substr from throwing when nothing follows the carriage return: for "7\r" cr +
    // 2 is 3 but the size is 2, so the data is empty.
    decoded.Data = reply.substr(std::min(reply.size(), cr + 2));
  } else if (reply.size() > 2) {
    // Three or more characters without a separator are all data, and the code stays at its initial
    // -1.
    decoded.Data = reply;
  } else {
    decoded.Code = CodeOf(reply);
  }
  return decoded;
}

TReply DecodeForumReply(std::string_view reply) {
  TReply decoded;
  const std::size_t cr = reply.find('\r');
  if (cr == std::string_view::npos) {
    // A short reply is a bare code; anything else is a page that is no
    // reply of the forum.
    if (reply.size() < 3 && CodeOf(reply) >= 0) {
      decoded.Code = CodeOf(reply);
    } else {
      // Without a line feed find gives npos, and substr then takes the whole reply.
      decoded.Data = reply.substr(0, reply.find('\n'));
    }
    return decoded;
  }
  decoded.Code = CodeOf(reply.substr(0, cr));
  if (decoded.Code == 0) decoded.Data = reply.substr(std::min(reply.size(), cr + 2));
  return decoded;
}

// Code 0 has no text here and falls to the default with the other unlisted numbers, -1 among them,
// so callers need to deal with success first.
std::string RequestErrorText(std::int32_t code) {
  switch (code) {
    case 1: return "Insufficient data (e.g., login incomplete.";
    case 6: return "User not presently logged in.";
    case 7: return "User already logged in.";
    case 8: return "User name invalid: < 4 or 21+ symbols; illegal symbol (e.g., blank).";
    case 9: return "User isn\u2019t presently logged in.";
    case 12: return "Email address already exists in the database.";
    case 13: return "Email address incorrect.";
    case 14: return "Password too short: < 5 symbols.";
    case 15: return "Other errors (e.g., can't connect to database.";
    case 16: return "User name or password not recognised.";
    case 17: return "User name already taken.";
    case 18: return "Only the author or a moderator may delete a request.";
    case 19: return "The request has been deleted.";
    case 20: return "Game url undefined (e.g., ping error code).";
    case 21: return "Game url non-existent (wrong game url).";
    case 101: return "User name must have at least 4 characters.";
    case 102: return "User name cannot have more than 20 characters.";
    case 103: return "User name cannot contain a blank.";
    case 104: return "User name has an illegal character.";
    case 105: return "Password must have at least 5 characters.";
    case 106: return "Password cannot have more than 20 characters.";
    case 107: return "Password cannot contain a blank.";
    case 108: return "Password has an illegal character.";
    default: return "Unknown error number: " + std::to_string(code) + ".";
  }
}

// The password is looked at only once the name passes. The two bases keep the codes apart: a name
// can give 101 to 104, a password 105 to 108, so "abcd" as password gives 105.
std::int32_t CheckAccount(std::string_view userName, std::string_view password) {
  if (const std::int32_t code = CheckText(userName, 4, 101); code != 0) return code;
  return CheckText(password, 5, 105);
}

std::vector<TLoggedInData> ParseLobbyReply(std::string_view reply) {
  std::vector<TLoggedInData> players;
  // The step that drops the line sits in the loop header so that it also runs on `continue`; in
  // the body, a skipped line would be read again without end.
  for (std::size_t end; (end = reply.find('\n')) != std::string_view::npos;
       reply.remove_prefix(end + 1)) {
    std::string_view line = reply.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t open = line.find('"');
    if (open == std::string_view::npos) continue;
    const std::size_t close = line.find('"', open + 1);
    if (close == std::string_view::npos) continue;
    TLoggedInData player;
    player.Name = line.substr(open + 1, close - open - 1);
    // In the line `"Bob", 17` the closing quote is at 4, so the id starts at 7, past the comma and
    // the blank. The min covers a line that ends sooner: its id is empty and becomes -1, and the
    // player is still listed.
    const std::string_view id = line.substr(std::min(line.size(), close + 3));
    player.UserID = CodeOf(id);
    players.push_back(std::move(player));
  }
  return players;
}

TLobbyCommand LobbyCommandOf(std::string_view text) {
  // A text without a comma is compared whole. The comparison is exact, so a different case or a
  // leading blank makes it ordinary text.
  const std::string_view word = text.substr(0, text.find(','));
  if (word == "START_NEW_GAME") return TLobbyCommand::StartNewGame;
  if (word == "DO_NOT_START_NEW_GAME") return TLobbyCommand::DoNotStartNewGame;
  if (word == "TRY_RESTART_SAVED_GAME") return TLobbyCommand::TryRestartSavedGame;
  if (word == "RESTART_SAVED_GAME") return TLobbyCommand::RestartSavedGame;
  return TLobbyCommand::None;
}

std::string LobbySenderName(const std::vector<TLoggedInData>& players, std::uint32_t senderID) {
  for (const TLoggedInData& player : players) {
    // The sign test must precede the cast: an unreadable id is stored as -1, which as unsigned is
    // 4294967295 and could match a sender.
    if (player.UserID >= 0 && static_cast<std::uint32_t>(player.UserID) == senderID) {
      return player.Name;
    }
  }
  return std::to_string(senderID);
}

std::vector<std::string> ReceivedLobbyLines(std::string_view senderName, std::string_view text) {
  std::string header = "**** Received from ";
  header += senderName;
  header += "****";
  return {std::move(header), std::string(text)};
}

std::vector<TSocketData> ParseServerList(std::string_view reply, std::int32_t& code) {
  std::vector<std::string_view> lines;
  for (std::size_t end; (end = reply.find('\n')) != std::string_view::npos;
       reply.remove_prefix(end + 1)) {
    std::string_view line = reply.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
  }
  // A last line without a line feed counts here, unlike in ParseLobbyReply.
  if (!reply.empty()) lines.push_back(reply);
  std::vector<TSocketData> servers;
  // `code` is set on each path, to -1 for an empty reply, so the caller need not initialise it.
  code = lines.empty() ? -1 : CodeOf(lines[0]);
  if (code != 0 || lines.size() < 2) return servers;
  const std::int32_t count = CodeOf(lines[1]);
  // Three limits apply: the announced count, ten, and the lines really there. A count of 12
  // followed by five lines gives five servers; an unreadable count is -1 and gives none.
  for (std::int32_t i = 0; i < count && i < 10 && static_cast<std::size_t>(i) + 2 < lines.size();
       ++i) {
    const std::string_view line = lines[static_cast<std::size_t>(i) + 2];
    const std::size_t semicolon = line.find(';');
    TSocketData server;
    // Without a semicolon the whole line becomes the address and the port stays empty.
    server.IP_Address = line.substr(0, semicolon);
    if (semicolon != std::string_view::npos) server.Port_Number = line.substr(semicolon + 1);
    servers.push_back(std::move(server));
  }
  return servers;
}

std::string AccountFileText(const TAccount& account) {
  return account.UserName + "\n" + account.Password + "\n" + account.EMailAddress + "\n" +
         account.Residence + "\n";
}

TAccount ParseAccountFile(std::string_view text) {
  TAccount account;
  // This order must match the one AccountFileText writes, since the lines carry no labels.
  std::string* fields[] = {&account.UserName, &account.Password, &account.EMailAddress,
                           &account.Residence};
  for (std::string* field : fields) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    *field = line;
    // A text that ends early is accepted: the line just read is kept and the remaining fields stay
    // empty.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return account;
}

}  // namespace veltrana::net
