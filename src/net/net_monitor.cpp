/*
 * Runs both ends of a line-based exchange: a host that answers commands with numbered replies, and
 * a client that sends them. Poll drives all receiving: it accepts connections, serves their lines,
 * drops closed ones and then reads the client's replies. Replies carry no reference to their
 * command, so the client matches them by order through the `expected_` queue. Results and failures
 * are told as lines in the memos.
 */
#include "net/net_monitor.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "game/session.h"
#include "platform/transport.h"

namespace veltrana::net {

// One accepted connection, with the bytes received since its last whole line.
struct TNetPlayMonitor::TPeer {
  std::unique_ptr<platform::Connection> Connection;
  std::string Buffer;
};

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The cast is needed because tolower is undefined for negative values other than EOF.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The local time as hh:mm:ss:zzz.
std::string TimeText() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The remainder within the current second, as time_t carries whole seconds only.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d:%03d", local.tm_hour, local.tm_min,
                local.tm_sec, static_cast<int>(ms.count()));
  return text;
}

// Takes every whole line out of the buffer, without its line end.
std::vector<std::string> TakeLines(std::string& buffer) {
  // An unfinished line stays for the next read: "GRL a\r\nCh" yields "GRL a" and leaves "Ch" in
  // the buffer.
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = buffer.find('\n', start)) != std::string::npos; start = end + 1) {
    std::size_t stop = end;
    // The test against `start` keeps an empty line from looking at a byte before its own
    // beginning.
    if (stop > start && buffer[stop - 1] == '\r') --stop;
    lines.push_back(buffer.substr(start, stop - start));
  }
  buffer.erase(0, start);
  return lines;
}

// Looks at no more than the first three characters: "200 OK" gives 200, and a line that does not
// start with a digit gives 0.
int ReplyCode(const std::string& line) {
  int code = 0;
  const char* end = line.data() + std::min<std::size_t>(3, line.size());
  std::from_chars(line.data(), end, code);
  return code;
}

}  // namespace

TNetPlayMonitor::TNetPlayMonitor(Session& session) : session_(session) {}

TNetPlayMonitor::~TNetPlayMonitor() = default;

// Borrows the control form's rows and blanks the role, which the monitor does not show.
std::vector<TControlRow> TNetPlayMonitor::Rows() const {
  std::vector<TControlRow> rows = TNetPlayControlsForm(session_).Rows();
  for (TControlRow& row : rows) row.Role.clear();
  return rows;
}

// The whole edit must be a number up to 65535; "", "80x" and "70000" are logged as errors and
// leave `port` as it was.
bool TNetPlayMonitor::Port(std::uint16_t& port) {
  unsigned value = 0;
  const auto [end, error] =
      std::from_chars(RemotePort.data(), RemotePort.data() + RemotePort.size(), value);
  if (error != std::errc() || end != RemotePort.data() + RemotePort.size() || value > 65535) {
    ErrorLogMemo.push_back("Not a port number: " + RemotePort);
    return false;
  }
  port = static_cast<std::uint16_t>(value);
  return true;
}

// Switching off also lets go of every accepted connection. When switching on fails, MasterServer
// goes back to false, so the flag does not claim a host that is not listening.
bool TNetPlayMonitor::SetMasterServer(bool on) {
  MasterServer = on;
  if (!on) {
    if (listener_ != nullptr) EventLogMemo.push_back("Server stopped");
    listener_.reset();
    peers_.clear();
    return true;
  }
  std::uint16_t port = 0;
  if (!Port(port)) {
    MasterServer = false;
    return false;
  }
  listener_ = session_.Transport().Listen("", port);
  if (listener_ == nullptr) {
    ErrorLogMemo.push_back("Cannot listen on port " + std::to_string(port));
    MasterServer = false;
    return false;
  }
  // Tells the listener's own port, not the number typed in.
  EventLogMemo.push_back("Listening on port " + std::to_string(listener_->Port()));
  return true;
}

std::uint16_t TNetPlayMonitor::ListeningPort() const {
  return listener_ != nullptr ? listener_->Port() : 0;
}

void TNetPlayMonitor::Connect() {
  std::uint16_t port = 0;
  if (!Port(port)) return;
  EventLogMemo.push_back("Trying to connect to " + IPAddress + " on port " + std::to_string(port));
  client_ = session_.Transport().Connect(IPAddress, port);
  if (client_ == nullptr || !client_->Connected()) {
    client_.reset();
    ErrorLogMemo.push_back("No connection to " + IPAddress + " on port " + std::to_string(port));
    return;
  }
  // Half a line left from an earlier connection would otherwise be glued to the new greeting.
  clientBuffer_.clear();
  // The host speaks first with its 201 line, so the greeting is queued ahead of any command's
  // reply; without it each reply would be matched to the wrong command.
  expected_.assign(1, {TExpected::TWhat::Greeting, {}});
  ConnectEnabled = false;
  DisconnectEnabled = true;
}

// The reply to Quit is not awaited: the connection is closed at once and the queue of expected
// replies is cleared. Without a connection this only logs and resets the buttons.
void TNetPlayMonitor::Disconnect() {
  if (client_ != nullptr && client_->Connected()) {
    client_->Write("Quit\r\n");
    EventLogMemo.emplace_back("Sending: Quit");
    EventLogMemo.emplace_back("Trying to disconnect");
    client_->Close();
  }
  if (client_ != nullptr && client_->Connected()) {
    ErrorLogMemo.emplace_back("Disconnect failed - still connected");
    return;
  }
  client_.reset();
  expected_.clear();
  EventLogMemo.emplace_back("Disconnected");
  ConnectEnabled = true;
  DisconnectEnabled = false;
}

// Each line written adds one entry to `expected_`; a write that skipped this would shift the
// matching of all later replies. The text is kept so that ClientReply can log it once confirmed.
void TNetPlayMonitor::SendLine(std::string_view command, std::string_view text) {
  if (client_ == nullptr || !client_->Connected()) {
    ErrorLogMemo.emplace_back("Not connected");
    return;
  }
  std::string line(command);
  line += ' ';
  line += text;
  client_->Write(line + "\r\n");
  expected_.push_back({TExpected::TWhat::Sent, std::string(text)});
}

void TNetPlayMonitor::SendDecisionGRL(std::string_view GRLString) { SendLine("GRL", GRLString); }

void TNetPlayMonitor::SendMessageGRL(std::string_view GRLString) { SendLine("Chat", GRLString); }

void TNetPlayMonitor::DisplayMyIPConfig() {
  EventLogMemo.push_back("My addresses: " + session_.Transport().LocalAddresses());
}

// Makes no outside lookup: it lists the local addresses and adds a hint.
void TNetPlayMonitor::FindMyPublicIPAddress() {
  EventLogMemo.push_back("My addresses: " + session_.Transport().LocalAddresses());
  EventLogMemo.emplace_back(
      "A public address lies beyond this computer: the router or a public web page shows it.");
}

// Lists what the host name resolves to; no route is followed.
void TNetPlayMonitor::TraceHostAddress() {
  EventLogMemo.push_back("Addresses of " + IPAddress + ": " +
                         session_.Transport().ResolvedAddresses(IPAddress));
}

void TNetPlayMonitor::Reply(TPeer& peer, std::string_view line) {
  peer.Connection->Write(std::string(line) + "\r\n");
}

void TNetPlayMonitor::ServeLine(TPeer& peer, const std::string& line) {
  // The connection accepted last counts as the other side. A line from an older one is logged as
  // an error but still served.
  if (&peer != peers_.back().get()) {
    ErrorLogMemo.emplace_back("Incoming message is NOT from the other side server");
  }
  // The command ends at the first blank and its case is ignored; the rest keeps its own blanks.
  // "Chat hello there" gives "chat" and "hello there".
  const std::size_t blank = line.find(' ');
  const std::string command = line.substr(0, blank);
  const std::string rest = blank == std::string::npos ? std::string() : line.substr(blank + 1);
  const std::string lower = Lower(command);
  if (lower == "quit") {
    EventLogMemo.emplace_back("Sending: 202 Pau!");
    Reply(peer, "202 Pau!");
    // Only closes the connection; the peer itself must stay until Poll removes it, since Poll is
    // still going through its lines.
    peer.Connection->Close();
    EventLogMemo.emplace_back("Disconnected");
  } else if (lower == "chat") {
    GRLsReceivedMemo.push_back(rest);
    EventLogMemo.emplace_back("Chat message received by host");
    Reply(peer, "200 OK - Chat Message received");
  } else if (lower == "grl") {
    GRLsReceivedMemo.push_back(rest);
    EventLogMemo.emplace_back("GRL message received by host");
    Reply(peer, "200 OK - GRL Message received");
  } else {
    EventLogMemo.emplace_back("Unknown command received by host");
    const std::string answer = "400 Unknown Command: " + command;
    Reply(peer, answer);
    EventLogMemo.push_back(answer);
  }
}

// Each reply uses up the oldest expectation, whatever its code, so one refused command does not
// upset the matching of the next.
void TNetPlayMonitor::ClientReply(const std::string& line) {
  const int code = ReplyCode(line);
  if (expected_.empty()) {
    ErrorLogMemo.push_back("Unexpected response " + std::to_string(code));
    return;
  }
  // A copy, since the erase below destroys the queue's front.
  const TExpected expected = expected_.front();
  expected_.erase(expected_.begin());
  if (expected.What == TExpected::TWhat::Greeting) {
    EventLogMemo.push_back(code == 201 ? "Received response 201 - connection made"
                                       : "Unexpected response " + std::to_string(code));
  } else if (code == 200) {
    EventLogMemo.emplace_back("Got response 200 - OK");
    // The sent memo thus lists only lines the host has confirmed, not everything written.
    GRLsSentMemo.push_back(expected.Text);
  } else {
    ErrorLogMemo.push_back("Unexpected response " + std::to_string(code));
  }
}

void TNetPlayMonitor::Poll() {
  if (listener_ != nullptr) {
    while (std::unique_ptr<platform::Connection> accepted = listener_->Accept()) {
      auto peer = std::make_unique<TPeer>();
      peer->Connection = std::move(accepted);
      std::string peerText = peer->Connection->PeerText();
      // Splits at the last colon, so an address that contains colons itself stays whole.
      const std::size_t colon = peerText.rfind(':');
      const std::string address = peerText.substr(0, colon);
      const std::string port = colon == std::string::npos ? "" : peerText.substr(colon + 1);
      const std::string greeting =
          "Incomming connection accepted from: " + address + ":" + port + " @ " + TimeText();
      Reply(*peer, "201 " + greeting);
      EventLogMemo.push_back("Host returning: " + greeting);
      // Added at the end, which makes this peer the one ServeLine takes for the other side.
      peers_.push_back(std::move(peer));
    }
  }
  for (std::size_t i = 0; i < peers_.size(); ++i) {
    TPeer& peer = *peers_[i];
    peer.Buffer += peer.Connection->ReadAvailable();
    for (const std::string& line : TakeLines(peer.Buffer)) {
      // A failure while serving one line becomes a 500 reply, and the remaining lines and peers
      // still get their turn.
      try {
        ServeLine(peer, line);
      } catch (const std::exception& error) {
        std::string message = error.what();
        // A line break inside the message would reach the client as an extra reply and upset its
        // matching by order.
        for (std::size_t at; (at = message.find("\r\n")) != std::string::npos;) {
          message.replace(at, 2, " ");
        }
        peer.Connection->Write("500 Unknown Error\r\n500 " + message + "\r\n");
      }
    }
  }
  // Closed connections go, keeping the last as the other side.
  std::erase_if(peers_, [](const std::unique_ptr<TPeer>& peer) {
    return !peer->Connection->Connected() && peer->Buffer.empty();
  });
  if (client_ != nullptr) {
    clientBuffer_ += client_->ReadAvailable();
    for (const std::string& line : TakeLines(clientBuffer_)) ClientReply(line);
  }
}

}  // namespace veltrana::net
