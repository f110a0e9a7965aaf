// veltrana-host: the relay servers of online play, for playing and testing
// on one's own machine or network.
//   veltrana-host [--address 127.0.0.1] [--message-port 5960] [--game-port 5961]
// Port 0 lets the system choose; the chosen ports are printed.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>

#include <cstdio>

#include "host/relay_host.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("veltrana-host");
  QCommandLineParser parser;
  parser.setApplicationDescription("Relay servers of Veltrana's online play.");
  parser.addHelpOption();
  const QCommandLineOption address("address", "Address to listen on.", "address", "127.0.0.1");
  const QCommandLineOption messagePort("message-port", "Port of the message server (0: any).",
                                       "port", "5960");
  const QCommandLineOption gamePort("game-port", "Port of the game server (0: any).", "port",
                                    "5961");
  parser.addOptions({address, messagePort, gamePort});
  parser.process(app);

  bool okMessage = false;
  bool okGame = false;
  const uint message = parser.value(messagePort).toUInt(&okMessage);
  const uint game = parser.value(gamePort).toUInt(&okGame);
  const QHostAddress listenOn(parser.value(address));
  if (!okMessage || !okGame || message > 65535 || game > 65535 || listenOn.isNull()) {
    std::fprintf(stderr, "veltrana-host: bad address or port\n");
    return 2;
  }
  veltrana::host::RelayHost host([](const QString& line) {
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
  });
  if (!host.Start(listenOn, static_cast<quint16>(message), static_cast<quint16>(game))) return 1;
  return QCoreApplication::exec();
}
