#pragma once
// The online-play service's replies and the rules the forum form checks
// before it asks anything: the number code that starts a reply, the texts of
// the codes, the rules for user names and passwords, the lines of the
// players-online and server lists. Plain text in, plain values out.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veltrana::net {

// A reply split into its number code and the rest.
struct TReply {
  std::int32_t Code = -1;
  std::string Data;
};

// A game-exchange reply: the code before the first blank, else before the
// first carriage return (the rest after it and the character that follows),
// else a short reply read as a code. A code that is not a number, and an
// empty reply, give -1.
TReply DecodeReply(std::string_view reply);

// A forum reply: a code, a carriage return, one more character and the data
// for code 0; the data is emptied for any other code. A reply with no
// carriage return (a server's error page) is no success: code -1, and the
// data is its first line, to be shown.
TReply DecodeForumReply(std::string_view reply);

// The text of a reply code, as the forum form shows it.
std::string RequestErrorText(std::int32_t code);

// The user name's and the password's rules, in order: 0 when they pass,
// else the code of the first that fails (101 to 108).
std::int32_t CheckAccount(std::string_view userName, std::string_view password);

// One player online.
struct TLoggedInData {
  std::string Name;
  std::int32_t UserID = 0;
};

// The lines of a players-online reply that end with a line feed and hold a
// double quote: the name between the first two quotes, the id from the third
// character after the second; a line without a quote is skipped. No limit on
// the number of players.
std::vector<TLoggedInData> ParseLobbyReply(std::string_view reply);

// The handshake command a lobby text carries: only a text whose first field
// (up to its first comma) is one of the command words is a command, so a
// player who writes a command word inside a text cannot steer another's game.
enum class TLobbyCommand {
  None,
  StartNewGame,
  DoNotStartNewGame,
  TryRestartSavedGame,
  RestartSavedGame,
};
TLobbyCommand LobbyCommandOf(std::string_view text);

// The name a lobby text's sender shows under: its name among the players
// online, else its id in decimal.
std::string LobbySenderName(const std::vector<TLoggedInData>& players, std::uint32_t senderID);

// The lines a received lobby text adds to the received-messages memo: the
// sender's line, then the text unchanged.
std::vector<std::string> ReceivedLobbyLines(std::string_view senderName, std::string_view text);

// A relay server of the server list.
struct TSocketData {
  std::string IP_Address;
  std::string Port_Number;
};

// The server list: code 0 on its first line, the number of servers, then
// "host;port" lines, of which the first ten are kept. The code of a reply
// that is not 0 comes back in `code` and the list is empty.
std::vector<TSocketData> ParseServerList(std::string_view reply, std::int32_t& code);

// The account file's four lines: user name, password, e-mail address,
// residence.
struct TAccount {
  std::string UserName;
  std::string Password;
  std::string EMailAddress;
  std::string Residence;
};
std::string AccountFileText(const TAccount& account);
TAccount ParseAccountFile(std::string_view text);

}  // namespace veltrana::net
