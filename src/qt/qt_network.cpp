/*
 * Puts Qt's TCP sockets and server behind the platform's connection, listener and transport
 * interfaces. A socket, whether dialled by Connect or taken by Accept, moves into a QtConnection
 * that owns it alone and aborts it when closed or destroyed. Received bytes gather in the socket
 * while the event loop runs, and readers take what is there without waiting. Connecting and
 * looking up a name do block the caller.
 */
#include "qt/qt_network.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>

#include "game/session.h"
#include "net/net_play.h"
#include "pbem/turn_file.h"

namespace veltrana::qt {

namespace {
// The longest wait in Connect, five seconds, during which the calling thread stands still.
constexpr int kConnectWaitMs = 5000;

QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
}  // namespace

QtConnection::QtConnection(std::unique_ptr<QTcpSocket> socket) : socket_(std::move(socket)) {}

QtConnection::~QtConnection() {
  if (socket_) socket_->abort();
}

bool QtConnection::Connected() const {
  return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

// True means that Qt took all the bytes, not that the other side has them. flush() sends what the
// system accepts at once and does not wait for the rest.
bool QtConnection::Write(std::string_view bytes) {
  if (!Connected()) return false;
  const qint64 size = static_cast<qint64>(bytes.size());
  if (socket_->write(bytes.data(), size) != size) return false;
  socket_->flush();
  return true;
}

std::string QtConnection::ReadAvailable() {
  if (!socket_) return {};
  const QByteArray bytes = socket_->readAll();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Appends in place. The string grows by the waiting count and then shrinks to what was read: with
// 10 bytes held, 6 waiting and 4 read, it goes to 16 and then 14. A failed read returns -1 and
// counts as none, so the old bytes stay.
void QtConnection::ReadAvailableInto(std::string& Bytes) {
  if (!socket_) return;
  const qint64 waiting = socket_->bytesAvailable();
  if (waiting <= 0) return;
  const std::size_t from = Bytes.size();
  Bytes.resize(from + static_cast<std::size_t>(waiting));
  const qint64 got = socket_->read(Bytes.data() + from, waiting);
  Bytes.resize(from + static_cast<std::size_t>(got > 0 ? got : 0));
}

void QtConnection::Close() {
  // abort() drops the link at once, and bytes not yet sent are lost.
  if (socket_) socket_->abort();
}

std::string QtConnection::PeerText() const {
  if (!socket_) return {};
  QHostAddress peer = socket_->peerAddress();
  // An IPv4 peer of a server listening on both kinds of address.
  bool v4 = false;
  // An IPv4 address in its IPv6 wrapping converts and is shown in its short form; an ordinary IPv6
  // address leaves v4 false and keeps its own text.
  const quint32 address = peer.toIPv4Address(&v4);
  if (v4) peer = QHostAddress(address);
  return (peer.toString() + ":" + QString::number(socket_->peerPort())).toStdString();
}

// An empty address listens on all interfaces. With port 0 the system picks a free port, which
// Port() then reports.
bool QtListener::Listen(std::string_view address, std::uint16_t port) {
  const QHostAddress on = address.empty() ? QHostAddress(QHostAddress::Any)
                                          : QHostAddress(FromView(address));
  return server_.listen(on, port);
}

std::uint16_t QtListener::Port() const { return server_.serverPort(); }

std::unique_ptr<platform::Connection> QtListener::Accept() {
  QTcpSocket* socket = server_.nextPendingConnection();
  if (socket == nullptr) return nullptr;
  // The server is the socket's parent and would delete it; without a parent the connection is its
  // sole owner and can outlive the listener.
  socket->setParent(nullptr);
  return std::make_unique<QtConnection>(std::unique_ptr<QTcpSocket>(socket));
}

void QtTransport::SendGRL(std::string_view line) {
  // A game by e-mail gathers its lines for the next turn file.
  if (PlayByEMail(CurrentSession())) {
    GatherTurnFileLine(CurrentSession(), line);
    return;
  }
  net::SendDecisionGRL(CurrentSession(), line);
}

void QtTransport::SetGameConnection(std::unique_ptr<platform::Connection> connection) {
  game_ = std::move(connection);
}

std::unique_ptr<platform::Connection> QtTransport::Connect(std::string_view host,
                                                           std::uint16_t port) {
  auto socket = std::make_unique<QTcpSocket>();
  socket->connectToHost(FromView(host), port);
  // A refusal and a timeout both give null, and the socket is freed on return.
  if (!socket->waitForConnected(kConnectWaitMs)) return nullptr;
  return std::make_unique<QtConnection>(std::move(socket));
}

std::unique_ptr<platform::Listener> QtTransport::Listen(std::string_view address,
                                                        std::uint16_t port) {
  auto listener = std::make_unique<QtListener>();
  if (!listener->Listen(address, port)) return nullptr;
  return listener;
}

std::string QtTransport::LocalAddresses() {
  QStringList addresses;
  for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
    addresses.append(address.toString());
  }
  return addresses.join(", ").toStdString();
}

std::string QtTransport::ResolvedAddresses(std::string_view host) {
  const QHostInfo info = QHostInfo::fromName(FromView(host));
  // The error text takes the place of the addresses, so the result is for showing and not for
  // parsing.
  if (info.error() != QHostInfo::NoError) return info.errorString().toStdString();
  QStringList addresses;
  for (const QHostAddress& address : info.addresses()) addresses.append(address.toString());
  return addresses.join(", ").toStdString();
}

}  // namespace veltrana::qt
