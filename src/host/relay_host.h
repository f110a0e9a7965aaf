#pragma once
// The online-play host's two relay servers: the message server of the lobby
// and the game-in-progress server of running games. Each knows a
// connection's user from the initial packet sent on it, hands a data packet
// to its recipient's connection on the same server (with the incoming magic
// and the sender's id), a data packet for user 0 to every other user of the
// server, and answers a login check by whether the user is
// connected to the message server. A damaged packet, or one longer than the
// limit, closes only the connection it came on; a packet for a user who is
// not connected is dropped. Everything runs on the thread of the event loop.

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class QTcpServer;
class QTcpSocket;

namespace veltrana::host {

class RelayHost;

class RelayServer : public QObject {
  Q_OBJECT

 public:
  RelayServer(RelayHost& host, QString name);
  ~RelayServer() override;

  bool Listen(const QHostAddress& address, quint16 port);
  quint16 Port() const;
  const QString& Name() const { return name_; }
  bool UserConnected(std::uint32_t user) const { return users_.count(user) != 0; }

 private:
  struct Client;

  void Accept();
  void Read(QTcpSocket* socket);
  // Closes a connection, with its reason in the host's log when it has one.
  void Drop(QTcpSocket* socket, const QString& reason);
  QString Describe(const Client& client) const;

  RelayHost& host_;
  QString name_;
  QTcpServer* server_;
  std::map<QTcpSocket*, std::unique_ptr<Client>> clients_;
  std::map<std::uint32_t, QTcpSocket*> users_;
};

class RelayHost {
 public:
  // Log gets every line of the host's log as it is written.
  explicit RelayHost(std::function<void(const QString&)> log = {});
  ~RelayHost();

  // Both servers listening on the address, each on its port (0: any free
  // one); false, with the reason in the log, when one cannot listen.
  bool Start(const QHostAddress& address, quint16 messagePort, quint16 gamePort);

  RelayServer& Messages() { return *messages_; }
  RelayServer& Games() { return *games_; }

  void Log(const QString& line);
  const QStringList& LogLines() const { return log_; }

 private:
  std::function<void(const QString&)> logSink_;
  QStringList log_;
  std::unique_ptr<RelayServer> messages_;
  std::unique_ptr<RelayServer> games_;
};

}  // namespace veltrana::host
