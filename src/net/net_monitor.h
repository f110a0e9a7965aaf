#pragma once
// The network test monitor ("NetPlay Control" of "Test NetPlay
// Communications"): a direct connection between two computers, without the
// relay, speaking a line protocol. Its server answers "Quit", "Chat" and
// "GRL" lines with numbered replies; its client connects to another
// computer's server and sends such lines. Everything is polled on the main
// thread: Poll() accepts, reads and answers what has arrived.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "net/net_controls_form.h"

namespace veltrana {

class Session;

namespace platform {
class Connection;
class Listener;
}  // namespace platform

namespace net {

class TNetPlayMonitor {
 public:
  static constexpr const char* kCaption = "NetPlay Control";

  explicit TNetPlayMonitor(Session& session);
  ~TNetPlayMonitor();
  TNetPlayMonitor(const TNetPlayMonitor&) = delete;
  TNetPlayMonitor& operator=(const TNetPlayMonitor&) = delete;

  std::vector<TControlRow> Rows() const;

  // "Master Server": the server listens on the port of "Remote Port #:"
  // while it is ticked. False (with the reason in the error log) when it
  // cannot listen.
  bool SetMasterServer(bool on);
  std::uint16_t ListeningPort() const;

  // "Connect" and "Disconnect".
  void Connect();
  void Disconnect();
  // A record line ("GRL ") and a chat text ("Chat ") to the other server.
  void SendDecisionGRL(std::string_view GRLString);
  void SendMessageGRL(std::string_view GRLString);

  // The network-tool buttons: they log addresses, running nothing.
  void DisplayMyIPConfig();
  void FindMyPublicIPAddress();
  void TraceHostAddress();

  // Accepts connections, reads what arrived on either side and answers.
  void Poll();

  std::string IPAddress = "LocalHost";
  std::string RemotePort = "5951";
  bool MasterServer = false;
  bool ConnectEnabled = true;
  bool DisconnectEnabled = false;
  std::vector<std::string> EventLogMemo;
  std::vector<std::string> ErrorLogMemo;
  std::vector<std::string> GRLsReceivedMemo;
  std::vector<std::string> GRLsSentMemo;

 private:
  struct TPeer;
  // What the client waits to hear about.
  struct TExpected {
    enum class TWhat { Greeting, Sent } What;
    std::string Text;
  };

  bool Port(std::uint16_t& port);
  void SendLine(std::string_view command, std::string_view text);
  void ServeLine(TPeer& peer, const std::string& line);
  void ClientReply(const std::string& line);
  void Reply(TPeer& peer, std::string_view line);

  Session& session_;
  std::unique_ptr<platform::Listener> listener_;
  std::vector<std::unique_ptr<TPeer>> peers_;  // accepted, the last is the other side
  std::unique_ptr<platform::Connection> client_;
  std::string clientBuffer_;
  std::vector<TExpected> expected_;
};

}  // namespace net
}  // namespace veltrana
