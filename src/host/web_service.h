#pragma once
// The online service's web scripts: the game exchange (GET, replies of a
// number code, a blank and a text) and the in-game forum (POST, replies of a
// code, a carriage return and a line feed, then the JSON for code 0), on one
// HTTP port under /exchange/ and /forum/ (the scripts and their replies are
// listed in src/host/README.md). Accounts, sessions and the forum live in
// one SQLite file; the log-in state travels in a cookie. A request whose
// body is over 64 KiB closes its connection; one with broken JSON, missing
// keys or an unknown action is answered with code 1; each refusal is logged
// with its reason. Everything runs on the thread of the event loop.

#include <QAbstractHttpServer>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class QTcpServer;

namespace veltrana::host {

class ServiceStore;

// The largest request body the scripts take.
inline constexpr qsizetype kRequestBodyLimit = 64 * 1024;

struct ServiceSettings {
  QString databasePath;
  // The users who may lock any thread.
  QStringList moderators{QStringLiteral("KMLDemo31")};
  // A user is online while a session of theirs was seen this recently.
  std::int64_t onlineSeconds = 180;
  // A session not seen for this long is forgotten.
  std::int64_t sessionSeconds = 24 * 60 * 60;
  // The server list: the message server, then the game server.
  QList<QPair<QString, quint16>> relays;
  // Seconds since the epoch; empty: the system clock.
  std::function<std::int64_t()> clock;
  // New passwords hashed at the least cost (for tests only).
  bool lightPasswordHashes = false;
};

class WebService : public QAbstractHttpServer {
  Q_OBJECT

 public:
  WebService(ServiceSettings settings, std::function<void(const QString&)> log);
  ~WebService() override;

  // Opens the database and listens on the address and port (0: any free
  // one); false, with the reason in the log, when either fails.
  bool Start(const QHostAddress& address, quint16 port);
  quint16 Port() const;

 protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
  void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

 private:
  struct TCall;
  using TScript = void (WebService::*)(TCall&);

  std::int64_t Now() const;
  void Log(const QString& line) const;
  // The account of the call's session, refreshed; else the call is answered
  // as not logged in and false returned.
  bool LoggedIn(TCall& call);
  // A forum request of a logged-in player refused: logged with the player's
  // name and the reason, and answered with the code and the reason.
  void RefusePost(TCall& call, int code, const QString& why);
  bool HasKeys(TCall& call, const QStringList& keys);
  bool CheckFixedPassword(TCall& call, const QString& key, const QString& expected);
  // Checks the name and password and opens (or keeps) a session: the reply's
  // code.
  int Authenticate(TCall& call);

  void ExchangeAuth(TCall& call);
  void ExchangeRegister(TCall& call);
  void ExchangeServers(TCall& call);
  void ExchangeLobby(TCall& call);
  void ExchangePing(TCall& call);
  void ExchangeLogout(TCall& call);
  void ForumAuth(TCall& call);
  void ForumView(TCall& call);
  void ForumTopic(TCall& call);
  void ForumPost(TCall& call);
  void ForumLock(TCall& call);

  ServiceSettings settings_;
  std::function<void(const QString&)> log_;
  std::unique_ptr<ServiceStore> store_;
  QTcpServer* listener_ = nullptr;
};

}  // namespace veltrana::host
