// veltrana-host: the online-play host, the relay servers and the web
// service's scripts, for playing and testing on one's own machine or
// network.
//   veltrana-host [--address 127.0.0.1] [--message-port 5960] [--game-port 5961]
//                 [--http-port 5962] [--database veltrana-host.sqlite]
//                 [--public-name <the address>] [--moderator KMLDemo31]...
//                 [--online-seconds 180]
// Port 0 lets the system choose; the chosen ports are printed.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>

#include <cstdio>

#include "host/relay_host.h"
#include "host/web_service.h"

int main(int argc, char** argv) {
  // Made first, because the parser takes its arguments from it and the event loop at the end needs
  // it.
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("veltrana-host");
  QCommandLineParser parser;
  parser.setApplicationDescription("Relay servers and web service of Veltrana's online play.");
  parser.addHelpOption();
  const QCommandLineOption address("address", "Address to listen on.", "address", "127.0.0.1");
  const QCommandLineOption messagePort("message-port", "Port of the message server (0: any).",
                                       "port", "5960");
  const QCommandLineOption gamePort("game-port", "Port of the game server (0: any).", "port",
                                    "5961");
  const QCommandLineOption httpPort("http-port", "Port of the web service (0: any).", "port",
                                    "5962");
  const QCommandLineOption database("database",
                                    "The database file of accounts, players online and the "
                                    "forum (made when missing).",
                                    "file", "veltrana-host.sqlite");
  const QCommandLineOption publicName(
      "public-name", "The name or address the server list gives for the relays (default: the "
      "listening address).", "name");
  const QCommandLineOption moderator("moderator",
                                     "A user who may delete any seeking post (repeatable; "
                                     "default KMLDemo31).",
                                     "name");
  const QCommandLineOption onlineSeconds(
      "online-seconds", "How long a user stays online unseen.", "seconds", "180");
  parser.addOptions(
      {address, messagePort, gamePort, httpPort, database, publicName, moderator, onlineSeconds});
  // On --help or an unknown option this prints its text and exits the program, so the code below
  // sees only options that parsed.
  parser.process(app);

  bool okMessage = false;
  bool okGame = false;
  bool okHttp = false;
  bool okOnline = false;
  // Text that is no number converts to 0, which would mean any free port, so the ok flags are
  // needed to tell the two apart.
  const uint message = parser.value(messagePort).toUInt(&okMessage);
  const uint game = parser.value(gamePort).toUInt(&okGame);
  const uint http = parser.value(httpPort).toUInt(&okHttp);
  const qlonglong online = parser.value(onlineSeconds).toLongLong(&okOnline);
  const QHostAddress listenOn(parser.value(address));
  // The range is checked before the casts to quint16 below, where 65536 would wrap to 0. The
  // address must be a literal IP address: a name such as localhost is not looked up and comes out
  // null.
  if (!okMessage || !okGame || !okHttp || message > 65535 || game > 65535 || http > 65535 ||
      listenOn.isNull()) {
    std::fprintf(stderr, "veltrana-host: bad address or port\n");
    return 2;
  }
  if (!okOnline || online <= 0) {
    std::fprintf(stderr, "veltrana-host: bad --online-seconds\n");
    return 2;
  }
  const auto log = [](const QString& line) {
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
  };
  veltrana::host::RelayHost host(log);
  // The relays start first, since the web service's settings need their ports. A failed start ends
  // with 1, bad options with 2.
  if (!host.Start(listenOn, static_cast<quint16>(message), static_cast<quint16>(game))) return 1;

  veltrana::host::ServiceSettings settings;
  settings.databasePath = parser.value(database);
  // Names given here replace the default list, they do not add to it.
  if (parser.isSet(moderator)) settings.moderators = parser.values(moderator);
  settings.onlineSeconds = online;
  const QString relayName = parser.isSet(publicName) ? parser.value(publicName) : listenOn.toString();
  // The ports are asked of the running relays, not taken from the options: with --game-port 0 the
  // option says 0 while the relay listens on another port.
  settings.relays = {{relayName, host.Messages().Port()}, {relayName, host.Games().Port()}};
  veltrana::host::WebService service(settings, log);
  if (!service.Start(listenOn, static_cast<quint16>(http))) return 1;
  // Runs until the application quits; host and service are locals of main, so they live through
  // the loop and go afterwards, the service first.
  return QCoreApplication::exec();
}
