#pragma once
// Talking to the relay host over loopback in a test: every wait pumps the
// event loop (the host runs on the test's own thread) and gives up after
// five seconds.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QThread>

#include <cstdint>
#include <string>

#include "net/frame_decoder.h"

namespace veltrana::testing {

inline constexpr int kNetworkWaitMs = 5000;

// Pumps events until Done holds or the wait runs out; Done's last answer.
template <class Done>
bool WaitUntil(Done&& done, int ms = kNetworkWaitMs) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::usleep(200);
  }
  return true;
}

// A computer's end of a relay connection, reading whole packets.
class LoopbackClient {
 public:
  bool Connect(quint16 port) {
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    return WaitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; });
  }
  void Send(const std::string& bytes) {
    socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
    socket.flush();
  }
  // The next packet, waiting for it; false when none came in time.
  bool Receive(net::TFrameDecoder::TPacket& packet, int ms = kNetworkWaitMs) {
    return WaitUntil(
        [&] {
          const QByteArray bytes = socket.readAll();
          decoder.Append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
          return decoder.Next(packet) == net::TFrameDecoder::TStatus::Packet;
        },
        ms);
  }
  bool WaitClosed() {
    return WaitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; });
  }

  QTcpSocket socket;
  net::TFrameDecoder decoder{net::TFrameDecoder::TEnd::Computer};
};

}  // namespace veltrana::testing
