#pragma once
// Online play's byte streams on Qt Network: a TCP connection, a small TCP
// server, and the transport that sends record lines through the game relay.
// All run on the main thread; nothing waits for bytes to arrive (the event
// loop collects them, a timer's pass reads them).

#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <string>
#include <string_view>

#include "platform/transport.h"

namespace veltrana::qt {

class QtConnection : public platform::Connection {
 public:
  explicit QtConnection(std::unique_ptr<QTcpSocket> socket);
  ~QtConnection() override;

  bool Connected() const override;
  bool Write(std::string_view bytes) override;
  std::string ReadAvailable() override;
  void ReadAvailableInto(std::string& Bytes) override;
  void Close() override;
  std::string PeerText() const override;

 private:
  std::unique_ptr<QTcpSocket> socket_;
};

class QtListener : public platform::Listener {
 public:
  bool Listen(std::string_view address, std::uint16_t port);
  std::uint16_t Port() const override;
  std::unique_ptr<platform::Connection> Accept() override;

 private:
  QTcpServer server_;
};

// Record lines go to the other computer as game packets (net/net_play.h).
class QtTransport : public platform::Transport {
 public:
  void SendGRL(std::string_view line) override;
  platform::Connection* GameConnection() override { return game_.get(); }
  void SetGameConnection(std::unique_ptr<platform::Connection> connection) override;
  std::unique_ptr<platform::Connection> Connect(std::string_view host,
                                                std::uint16_t port) override;
  std::unique_ptr<platform::Listener> Listen(std::string_view address,
                                             std::uint16_t port) override;
  std::string LocalAddresses() override;
  std::string ResolvedAddresses(std::string_view host) override;

 private:
  std::unique_ptr<platform::Connection> game_;
};

}  // namespace veltrana::qt
