/*
 * Accepted sockets become entries in clients_, each with its own decoder, and arriving bytes go
 * through Read, which takes out whole packets one by one and acts on each at once. A connection's
 * first packet must name its user; that fills users_, by which later packets find their
 * recipient's socket. While the server lives, a connection ends through Drop, which keeps the two
 * maps in step. RelayHost owns both servers and the log they write to.
 */
#include "host/relay_host.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <string>
#include <utility>

#include "net/frame_decoder.h"
#include "net/packet.h"

namespace veltrana::host {

struct RelayServer::Client {
  net::TFrameDecoder decoder{net::TFrameDecoder::TEnd::Relay};
  QString peer;
  bool identified = false;
  std::uint32_t user = 0;
};

RelayServer::RelayServer(RelayHost& host, QString name)
    : host_(host), name_(std::move(name)), server_(new QTcpServer(this)) {
  connect(server_, &QTcpServer::newConnection, this, &RelayServer::Accept);
}

RelayServer::~RelayServer() {
  // The signals are cut before abort, because abort can emit disconnected, which would call Drop
  // and erase from clients_ while this loop walks it.
  for (auto& [socket, client] : clients_) {
    socket->disconnect(this);
    socket->abort();
    delete socket;
  }
}

bool RelayServer::Listen(const QHostAddress& address, quint16 port) {
  if (!server_->listen(address, port)) {
    host_.Log(name_ + ": cannot listen on " + address.toString() + ":" + QString::number(port) +
              ": " + server_->errorString());
    return false;
  }
  host_.Log(name_ + " listening on " + address.toString() + ":" + QString::number(Port()));
  return true;
}

quint16 RelayServer::Port() const { return server_->serverPort(); }

QString RelayServer::Describe(const Client& client) const {
  QString text = client.peer;
  if (client.identified) text += " (user " + QString::number(client.user) + ")";
  return text;
}

void RelayServer::Accept() {
  while (QTcpSocket* socket = server_->nextPendingConnection()) {
    // Taken from the QTcpServer, which would otherwise delete it as its child; from here on Drop
    // or the destructor deletes it.
    socket->setParent(nullptr);
    auto client = std::make_unique<Client>();
    client->peer = socket->peerAddress().toString() + ":" + QString::number(socket->peerPort());
    clients_.emplace(socket, std::move(client));
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { Drop(socket, {}); });
    // Bytes may have come with the connection.
    if (socket->bytesAvailable() > 0) Read(socket);
  }
}

void RelayServer::Drop(QTcpSocket* socket, const QString& reason) {
  const auto found = clients_.find(socket);
  if (found == clients_.end()) return;
  const Client& client = *found->second;
  if (!reason.isEmpty()) {
    host_.Log(name_ + ": closed " + Describe(client) + ": " + reason);
  } else {
    host_.Log(name_ + ": " + Describe(client) + " disconnected");
  }
  if (client.identified) {
    const auto user = users_.find(client.user);
    // The entry goes only while it points to this socket, so another connection's entry for the
    // same user would stay.
    if (user != users_.end() && user->second == socket) users_.erase(user);
  }
  clients_.erase(found);
  // Cut off first, so that abort does not bring a second Drop. The delete waits for the event loop
  // because Drop can run inside a signal of this very socket.
  socket->disconnect(this);
  socket->abort();
  socket->deleteLater();
}

void RelayServer::Read(QTcpSocket* socket) {
  const auto found = clients_.find(socket);
  if (found == clients_.end()) return;
  Client& client = *found->second;
  const QByteArray bytes = socket->readAll();
  client.decoder.Append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  net::TFrameDecoder::TPacket packet;
  for (;;) {
    const net::TFrameDecoder::TStatus status = client.decoder.Next(packet);
    if (status == net::TFrameDecoder::TStatus::NeedMore) return;
    if (status == net::TFrameDecoder::TStatus::Damaged) {
      // Drop destroys the Client that client refers to, so the loop must not go on after it.
      Drop(socket, QString::fromStdString(client.decoder.Reason()));
      return;
    }
    const auto kind = static_cast<net::TPacketKind>(packet.Header.Kind);
    if (kind == net::TPacketKind::Initial) {
      const std::uint32_t user = net::InitialPacketUser(packet.Payload);
      if (client.identified && client.user != user) {
        Drop(socket, "a second initial packet, for user " + QString::number(user));
        return;
      }
      // A user has one connection per server and the newest wins: when user 7 comes in on a second
      // socket, the first is dropped before users_[7] is set to the second. Erasing the older
      // entry leaves client valid, since a map's other nodes stay put.
      if (const auto older = users_.find(user); older != users_.end() && older->second != socket) {
        Drop(older->second, "user " + QString::number(user) + " connected again");
      }
      client.identified = true;
      client.user = user;
      users_[user] = socket;
      host_.Log(name_ + ": " + Describe(client) + " connected");
      continue;
    }
    if (!client.identified) {
      Drop(socket, "data before the initial packet");
      return;
    }
    if (kind == net::TPacketKind::LoginCheck) {
      const std::uint32_t asked = packet.Header.UserID;
      // Asked of the message server even when this is the game server.
      const std::string reply = net::LoginCheckReply(asked, host_.Messages().UserConnected(asked));
      socket->write(reply.data(), static_cast<qint64>(reply.size()));
      continue;
    }
    const std::uint32_t recipient = packet.Header.UserID;
    if (recipient == 0) {
      // A lobby text for no one in particular: every other user of this
      // server gets it.
      const std::string relayed = net::RelayedDataPacket(client.user, packet.Payload);
      for (const auto& [user, other] : users_) {
        if (other != socket) other->write(relayed.data(), static_cast<qint64>(relayed.size()));
      }
      continue;
    }
    const auto to = users_.find(recipient);
    if (to == users_.end()) {
      host_.Log(name_ + ": packet from " + Describe(client) + " for absent user " +
                QString::number(recipient) + " dropped");
      continue;
    }
    // The incoming header names the recipient, the relayed packet the sender: what user 7
    // addressed to user 9 goes to users_[9] carrying 7.
    const std::string relayed = net::RelayedDataPacket(client.user, packet.Payload);
    to->second->write(relayed.data(), static_cast<qint64>(relayed.size()));
  }
}

RelayHost::RelayHost(std::function<void(const QString&)> log)
    : logSink_(std::move(log)),
      messages_(std::make_unique<RelayServer>(*this, "Message server")),
      games_(std::make_unique<RelayServer>(*this, "Game server")) {}

// The servers are declared last in the class, so they are destroyed first, while the log they
// refer to still exists.
RelayHost::~RelayHost() = default;

bool RelayHost::Start(const QHostAddress& address, quint16 messagePort, quint16 gamePort) {
  return messages_->Listen(address, messagePort) && games_->Listen(address, gamePort);
}

void RelayHost::Log(const QString& line) {
  log_.append(line);
  if (logSink_) logSink_(line);
}

}  // namespace veltrana::host
