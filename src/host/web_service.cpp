/*
 * Answers the scripts of the exchange and the forum over HTTP, backed by ServiceStore. Start opens
 * the database and then binds a GuardedServer, which cuts off requests that grow too big while
 * they arrive. handleRequest gathers what is known of a request into a TCall, tests size, path,
 * method and value lengths, and runs the script found in its table. The scripts talk to the
 * network only through that TCall: helpers such as HasKeys and LoggedIn fill in the refusal
 * themselves, so a script just returns when one says no. Who is asking is known from the session
 * cookie, which Authenticate hands out and LoggedIn renews.
 */
#include "host/web_service.h"

#include <sodium.h>

#include <QDateTime>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QByteArrayView>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/service_store.h"
#include "net/forum_json.h"
#include "net/service_replies.h"

namespace veltrana::host {

namespace {

const QString kCookieName = QStringLiteral("VeltranaSession");
// These two are compared with a value in the query and are the same for every user; which user is
// asking comes from the session cookie alone.
const QString kExchangePassword = QStringLiteral("drumo_kelvinaq");
const QString kLogoutPassword = QStringLiteral("quarmboten");
// Room for a request's line and headers beside its body.
constexpr qint64 kHeaderAllowance = 16 * 1024;
// A socket's property: the bytes it brought since its last whole request.
constexpr const char* kPendingBytes = "veltranaPendingBytes";
// The longest value of a query key the scripts take.
constexpr qsizetype kQueryValueLimit = 1024;

// The listening socket of the web service: it counts the bytes each
// connection brings before a request is whole, and closes a connection
// whose request outgrows the body limit before it is all read.
class GuardedServer : public QTcpServer {
 public:
  GuardedServer(std::function<void(const QString&)> log, QObject* parent)
      : QTcpServer(parent), log_(std::move(log)) {}

 protected:
  // This replaces QTcpServer's own version, so the socket has to be made and queued here.
  void incomingConnection(qintptr handle) override {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
      delete socket;
      return;
    }
    // Connected before the HTTP server's own reading, so this runs first.
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
      // The sum is kept on the socket itself, so it lasts from one signal to the next and ends
      // with the connection. With 10 KiB noted and 6 KiB waiting it becomes 16 KiB. handleRequest
      // sets it back to 0 once a request is whole.
      const qint64 pending =
          socket->property(kPendingBytes).toLongLong() + socket->bytesAvailable();
      socket->setProperty(kPendingBytes, pending);
      if (pending > kRequestBodyLimit + kHeaderAllowance) {
        if (log_) log_("Web service: closed " + socket->peerAddress().toString() + ":" +
             QString::number(socket->peerPort()) + ": a request over " +
             QString::number(kRequestBodyLimit / 1024) + " KiB");
        // Ends the connection at once and without a reply; a body only slightly over the limit
        // gets its polite refusal in handleRequest instead.
        socket->abort();
      }
    });
    // Hands the socket to whoever takes this server's pending connections; without it the HTTP
    // server would never see it.
    addPendingConnection(socket);
  }

 private:
  std::function<void(const QString&)> log_;
};

std::string Element(std::string_view key, const net::TJSONSet& pairs) {
  // This is one member of an object and not yet JSON by itself; Object puts the braces around it.
  return net::JSONQuoted(key) + ":" + net::JSONSetToText(pairs);
}

// Takes finished texts rather than a map because a reply may repeat a key, with one "Topic" or
// "Post" per row, and because their order matters. Two elements a and b give {a,b}, and an empty
// list gives {}.
std::string Object(const std::vector<std::string>& elements) {
  std::string text = "{";
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (i > 0) text += ',';
    text += elements[i];
  }
  return text + "}";
}

// With these two, numbers and texts alike go into the pairs as strings.
std::string Text(const QString& text) { return text.toStdString(); }
std::string Text(std::int64_t number) { return std::to_string(number); }

net::TJSONSet TopicPairs(const TTopicRow& topic) {
  return {{"Name", Text(topic.name)},
          {"ID", Text(topic.id)},
          {"Type", Text(topic.type)},
          {"Status", Text(topic.status)},
          {"Poster", Text(topic.poster)},
          {"Views", Text(topic.views)},
          {"Replies", Text(topic.replies)},
          {"LastPostDate", Text(topic.lastPostDate)},
          {"LastPostUser", Text(topic.lastPostUser)},
          {"URL", "view_topic.php?topicID=" + Text(topic.id)}};
}

// Name is the thread's name, while ID is the post's own.
net::TJSONSet PostPairs(const TTopicRow& topic, const TPostRow& post) {
  return {{"Name", Text(topic.name)},
          {"ID", Text(post.id)},
          {"Poster", Text(post.poster)},
          {"PostDate", Text(post.posted)},
          {"Text", Text(post.text)}};
}

// A positive decimal id, or 0.
std::int64_t IdOf(const QString& text) {
  bool ok = false;
  const qlonglong id = text.toLongLong(&ok);
  // "12" gives 12, while "", "abc", "-3" and a number too big for 64 bits give 0. The callers pass
  // the result straight to a look-up, where 0 finds no row, so they need no test of their own.
  return ok && id > 0 ? id : 0;
}

}  // namespace

// One request being answered.
struct WebService::TCall {
  explicit TCall(const QHttpServerRequest& from) : request(from) {}

  // Only a reference: a TCall must not outlive the request, so it lives on the stack of
  // handleRequest.
  const QHttpServerRequest& request;
  QString peer;
  QString what;  // method and path, for the log
  QUrlQuery query;
  bool forum = false;  // the forum's reply style
  QString token;       // the session cookie's value
  // Empty until LoggedIn or Authenticate has succeeded; RefusePost and the forum scripts that
  // write read it without a test.
  std::optional<TAccountRow> account;

  QByteArray reply;
  QByteArray setCookie;
  QHttpServerResponse::StatusCode status = QHttpServerResponse::StatusCode::Ok;
  bool close = false;

  // Percent codes are decoded, so "a%20b" gives "a b". A missing key gives an empty text, the same
  // as a key without a value.
  QString Value(const QString& key) const { return query.queryItemValue(key, QUrl::FullyDecoded); }
  // The reply of a code: the exchange's "code text", the forum's code and
  // line break, then the text.
  void Answer(int code, const QString& text) {
    // Code 0 with "OK" becomes "0 OK" on the exchange; code 1 with "No such forum." becomes "1", a
    // line break and the text on the forum.
    reply = QByteArray::number(code) + (forum ? "\r\n" : " ") + text.toUtf8();
  }
  // The forum's form of success: code 0, a line break, then the object.
  void Json(const std::string& json) { reply = "0\r\n" + QByteArray::fromStdString(json); }
};

WebService::WebService(ServiceSettings settings, std::function<void(const QString&)> log)
    : settings_(std::move(settings)), log_(std::move(log)), store_(std::make_unique<ServiceStore>()) {}

WebService::~WebService() = default;

std::int64_t WebService::Now() const {
  // The clock can be replaced through the settings. Session ages and post dates all come from
  // here, so they follow the same clock.
  return settings_.clock ? settings_.clock() : QDateTime::currentSecsSinceEpoch();
}

void WebService::Log(const QString& line) const {
  if (log_) log_(line);
}

bool WebService::Start(const QHostAddress& address, quint16 port) {
  QString error;
  // Has to come before any account is added, since it affects only passwords hashed afterwards.
  if (settings_.lightPasswordHashes) store_->UseLightHashes();
  // Opened before the port is, so no request can arrive while the store has no tables.
  if (!store_->Open(settings_.databasePath, error)) {
    Log("Web service: " + error);
    return false;
  }
  auto* listener = new GuardedServer(log_, this);
  if (!listener->listen(address, port)) {
    Log("Web service: cannot listen on " + address.toString() + ":" + QString::number(port) + ": " +
        listener->errorString());
    delete listener;
    return false;
  }
  // Only a listener that is already listening is bound and kept, so Port gives 0 until Start has
  // succeeded.
  bind(listener);
  listener_ = listener;
  Log("Web service listening on " + address.toString() + ":" + QString::number(Port()) +
      ", database " + settings_.databasePath);
  return true;
}

quint16 WebService::Port() const { return listener_ != nullptr ? listener_->serverPort() : 0; }

bool WebService::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
  // The request is whole now, so the count starts afresh for the next one on the same connection.
  socket->setProperty(kPendingBytes, 0);
  using Method = QHttpServerRequest::Method;
  struct Script {
    const char* path;
    Method method;
    TScript run;
  };
  // A new script needs a row here with its exact path and its one method. The exchange scripts
  // take their input from the query by GET; the forum's are sent by POST.
  static const Script scripts[] = {
      {"/exchange/auth.php", Method::Get, &WebService::ExchangeAuth},
      {"/exchange/register.php", Method::Get, &WebService::ExchangeRegister},
      {"/exchange/servers.php", Method::Get, &WebService::ExchangeServers},
      {"/exchange/lobby.php", Method::Get, &WebService::ExchangeLobby},
      {"/exchange/ping.php", Method::Get, &WebService::ExchangePing},
      {"/exchange/logout.php", Method::Get, &WebService::ExchangeLogout},
      {"/forum/auth.php", Method::Post, &WebService::ForumAuth},
      {"/forum/view_forum.php", Method::Post, &WebService::ForumView},
      {"/forum/view_topic.php", Method::Post, &WebService::ForumTopic},
      {"/forum/post_message.php", Method::Post, &WebService::ForumPost},
      {"/forum/lock.php", Method::Post, &WebService::ForumLock},
  };

  const QString path = request.url().path();
  TCall call{request};
  call.peer = request.remoteAddress().toString() + ":" + QString::number(socket->peerPort());
  call.what = QString(request.method() == Method::Get    ? "GET "
                      : request.method() == Method::Post ? "POST "
                                                         : "another method, ") +
              path;
  call.query = request.query();
  // Decided by the path alone, before any script is looked up, so that even the refusals below
  // come in the style the caller expects.
  call.forum = path.startsWith("/forum/");
  for (const auto& [name, value] : request.headers()) {
    if (name.compare("cookie", Qt::CaseInsensitive) != 0) continue;
    // One header may carry several cookies: from "a=1; VeltranaSession=ab12" the second part is
    // trimmed and cut after the equals sign, leaving "ab12". If the name comes twice, the later
    // one counts.
    for (const QByteArray& cookie : value.split(';')) {
      const QByteArray trimmed = cookie.trimmed();
      if (trimmed.startsWith(kCookieName.toLatin1() + "=")) {
        call.token = QString::fromLatin1(trimmed.mid(kCookieName.size() + 1));
      }
    }
  }

  const Script* found = nullptr;
  for (const Script& script : scripts) {
    if (path == QLatin1String(script.path)) found = &script;
  }
  // The guard on the socket allows the limit plus 16 KiB for line and headers together, so a body
  // one byte over the limit with short headers passes it and is refused here.
  if (request.body().size() > kRequestBodyLimit) {
    Log("Web service: closed " + call.peer + " (" + call.what + "): a body of " +
        QString::number(request.body().size()) + " bytes, over " +
        QString::number(kRequestBodyLimit / 1024) + " KiB");
    call.status = QHttpServerResponse::StatusCode::PayloadTooLarge;
    call.Answer(1, "The request is too large.");
    call.close = true;
  } else if (found == nullptr) {
    Log("Web service: " + call.peer + " (" + call.what + "): no such script");
    call.status = QHttpServerResponse::StatusCode::NotFound;
    call.Answer(1, "No such script.");
  } else if (request.method() != found->method) {
    Log("Web service: " + call.peer + " (" + call.what + "): wrong method");
    call.status = QHttpServerResponse::StatusCode::MethodNotAllowed;
    call.Answer(1, "Wrong method.");
  } else {
    bool valuesFit = true;
    // Tested for all keys at once, also those that no script reads: a value of 1024 characters
    // passes, one of 1025 is refused before the script runs.
    for (const auto& [key, value] : call.query.queryItems(QUrl::FullyDecoded)) {
      valuesFit = valuesFit && value.size() <= kQueryValueLimit;
    }
    if (!valuesFit) {
      Log("Web service: " + call.peer + " (" + call.what + "): a query value over " +
          QString::number(kQueryValueLimit) + " characters");
      // The HTTP status stays at 200 here, as it does for the refusals made by the scripts; the
      // code in the text tells the caller what happened.
      call.Answer(1, call.forum ? "A query value is too long." : net::RequestErrorText(1).c_str());
    } else {
      (this->*(found->run))(call);
    }
  }

  QHttpServerResponse response(QByteArrayLiteral("text/plain; charset=utf-8"), call.reply,
                               call.status);
  if (!call.setCookie.isEmpty()) response.addHeader(QByteArrayLiteral("Set-Cookie"), call.setCookie);
  if (call.close) response.addHeader(QByteArrayLiteral("Connection"), QByteArrayLiteral("close"));
  response.write(makeResponder(request, socket));
  // Unlike abort, this lets the bytes still waiting be sent first, so the caller can read why it
  // was refused.
  if (call.close) socket->disconnectFromHost();
  return true;
}

void WebService::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
  Log("Web service: " + request.remoteAddress().toString() + " " + request.url().path() +
      ": no such script");
  QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound)
      .write(makeResponder(request, socket));
}

namespace {

// The code's reply text on the exchange, the reason on the forum.
QString ReplyText(bool forum, int code, const QString& reason) {
  return forum ? reason : QString::fromStdString(net::RequestErrorText(code));
}

}  // namespace

bool WebService::HasKeys(TCall& call, const QStringList& keys) {
  for (const QString& key : keys) {
    // Asks only whether the key is there; a key with an empty value passes. The first missing key
    // is the one named in the reply.
    if (!call.query.hasQueryItem(key)) {
      Log("Web service: " + call.peer + " (" + call.what + "): the key " + key + " is missing");
      call.Answer(1, ReplyText(call.forum, 1, "The key " + key + " is missing."));
      return false;
    }
  }
  return true;
}

bool WebService::CheckFixedPassword(TCall& call, const QString& key, const QString& expected) {
  // Tested first so that a missing key gives code 1 and a wrong value gives code 16.
  if (!HasKeys(call, {key})) return false;
  if (call.Value(key) == expected) return true;
  Log("Web service: " + call.peer + " (" + call.what + "): wrong service password");
  call.Answer(16, ReplyText(call.forum, 16, "Wrong service password."));
  return false;
}

bool WebService::LoggedIn(TCall& call) {
  const std::int64_t now = Now();
  if (!call.token.isEmpty()) {
    // Each success moves the session's time forward, so a session ends after sessionSeconds of
    // silence and not at a fixed age. With sessionSeconds at 3600 and now at 10000, one last seen
    // at 6400 is still good.
    call.account = store_->TouchSession(call.token, now - settings_.sessionSeconds, now);
  }
  if (call.account) return true;
  Log("Web service: " + call.peer + " (" + call.what + "): not logged in");
  call.Answer(6, ReplyText(call.forum, 6, "Not logged in."));
  return false;
}

// Returns 0 with the reply still unset, because the exchange and the forum confirm a log-in
// differently; any other code means the refusal is already in the call.
int WebService::Authenticate(TCall& call) {
  if (!HasKeys(call, {"login", "password"})) return 1;
  const QString name = call.Value("login");
  const std::optional<TAccountRow> account = store_->CheckPassword(name, call.Value("password"));
  if (!account) {
    Log("Web service: " + call.peer + " (" + call.what + "): log-in of \"" + name + "\" refused");
    call.Answer(16, ReplyText(call.forum, 16, QString::fromStdString(net::RequestErrorText(16))));
    return 16;
  }
  const std::int64_t now = Now();
  // Old sessions are cleared at log-ins, so no timer is needed for it.
  store_->ForgetSessions(now - settings_.sessionSeconds);
  if (!call.token.isEmpty()) {
    const auto kept = store_->TouchSession(call.token, now - settings_.sessionSeconds, now);
    // Logging in again with a live session of the same account keeps that session, and no new
    // cookie is sent. A cookie that belongs to another account is not reused; a new session is
    // made below.
    if (kept && kept->id == account->id) {
      call.account = kept;
      return 0;
    }
  }
  unsigned char random[32];
  randombytes_buf(random, sizeof random);
  // The 32 random bytes become 64 hexadecimal characters, which need no quoting in a cookie or
  // conversion in the database.
  const QString token = QString::fromLatin1(
      QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex());
  if (!store_->AddSession(token, account->id, now)) {
    Log("Web service: " + call.peer + " (" + call.what + "): " + store_->Error());
    call.Answer(15, ReplyText(call.forum, 15, "The database failed."));
    return 15;
  }
  call.token = token;
  call.account = account;
  // Path=/ makes the cookie go to both /exchange/ and /forum/, so one log-in serves both.
  call.setCookie = (kCookieName + "=" + token + "; Path=/; HttpOnly; SameSite=Strict").toLatin1();
  Log("Web service: " + call.peer + ": \"" + account->name + "\" (user " +
      QString::number(account->id) + ") logged in");
  return 0;
}

void WebService::ExchangeAuth(TCall& call) {
  if (Authenticate(call) == 0) call.Answer(0, "OK");
}

void WebService::ExchangeRegister(TCall& call) {
  if (!HasKeys(call, {"login", "password"})) return;
  const QString name = call.Value("login");
  const QString password = call.Value("password");
  // Name and password are judged before the database is touched; 0 means accepted, and any other
  // code goes to the caller as it is.
  if (const int code = net::CheckAccount(name.toStdString(), password.toStdString()); code != 0) {
    Log("Web service: " + call.peer + " (" + call.what + "): registration of \"" + name +
        "\" refused with " + QString::number(code));
    call.Answer(code, QString::fromStdString(net::RequestErrorText(code)));
    return;
  }
  bool taken = false;
  // Email and residence are not among the required keys; left out, they are stored as empty texts.
  // False means a failed store, while a taken name comes back as true with taken set.
  if (!store_->AddAccount(name, password, call.Value("email"), call.Value("residence"), taken)) {
    Log("Web service: " + call.peer + " (" + call.what + "): " + store_->Error());
    call.Answer(15, QString::fromStdString(net::RequestErrorText(15)));
    return;
  }
  // Registering again with the same password is no error: the account
  // panel may ask again after a refused log-in.
  if (taken && !store_->CheckPassword(name, password)) {
    Log("Web service: " + call.peer + " (" + call.what + "): the name \"" + name +
        "\" is taken");
    call.Answer(17, QString::fromStdString(net::RequestErrorText(17)));
    return;
  }
  if (!taken) Log("Web service: " + call.peer + ": \"" + name + "\" registered");
  // Registering makes no session, so the caller still has to log in.
  call.Answer(0, "OK");
}

void WebService::ExchangeServers(TCall& call) {
  if (!CheckFixedPassword(call, "password", kExchangePassword)) return;
  // Code, count, then a line for each relay, all split by line breaks and therefore written
  // without Answer. One relay "alpha" on port 5000 gives the three lines "0", "1" and
  // "alpha;5000". The fixed password is enough; no session is asked for.
  QByteArray text = "0\n" + QByteArray::number(settings_.relays.size()) + "\n";
  for (const auto& [host, port] : settings_.relays) {
    text += host.toUtf8() + ";" + QByteArray::number(port) + "\n";
  }
  call.reply = text;
}

void WebService::ExchangeLobby(TCall& call) {
  // LoggedIn runs only if the password was right, so just one refusal is written. It also renews
  // the caller's session just before the list is read.
  if (!CheckFixedPassword(call, "password", kExchangePassword) || !LoggedIn(call)) return;
  QByteArray text;
  for (const TAccountRow& account : store_->AccountsSeenSince(Now() - settings_.onlineSeconds)) {
    // One line per account, such as "Mira": 12 for the account with id 12. Unlike the other
    // replies, this list has no code in front.
    text += "\"" + account.name.toUtf8() + "\": " + QByteArray::number(account.id) + "\n";
  }
  call.reply = text;
}

void WebService::ExchangePing(TCall& call) {
  // Renewing the session inside LoggedIn is what a ping is for: it keeps the account among those
  // the lobby lists as seen within onlineSeconds.
  if (CheckFixedPassword(call, "password", kExchangePassword) && LoggedIn(call)) {
    call.Answer(0, "OK");
  }
}

void WebService::ExchangeLogout(TCall& call) {
  if (!CheckFixedPassword(call, "pwd", kLogoutPassword)) return;
  // The session is not tested for age, so an expired one that is still stored can be logged out
  // too.
  if (call.token.isEmpty() || !store_->RemoveSession(call.token)) {
    Log("Web service: " + call.peer + " (" + call.what + "): not logged in");
    call.Answer(9, QString::fromStdString(net::RequestErrorText(9)));
    return;
  }
  // Max-Age=0 tells the browser to drop the cookie. Name and path must equal those set at log-in,
  // or it would count as a different cookie.
  call.setCookie = (kCookieName + "=; Path=/; Max-Age=0").toLatin1();
  Log("Web service: " + call.peer + ": a session logged out");
  call.Answer(0, "OK");
}

void WebService::ForumAuth(TCall& call) {
  if (Authenticate(call) == 0) call.Json("{}");
}

void WebService::ForumView(TCall& call) {
  if (!LoggedIn(call) || !HasKeys(call, {"forumID"})) return;
  const std::optional<TForumRow> forum = store_->Forum(IdOf(call.Value("forumID")));
  if (!forum) {
    Log("Web service: " + call.peer + " (" + call.what + "): no forum " + call.Value("forumID"));
    call.Answer(1, "No such forum.");
    return;
  }
  // A forum's row holds no status or type, so both are fixed here. The threads follow in the order
  // of the store, the newest first.
  std::vector<std::string> elements{Element("This", {{"Name", Text(forum->name)},
                                                     {"Status", "Active"},
                                                     {"ID", Text(forum->id)},
                                                     {"Type", "Normal"}})};
  for (const TTopicRow& topic : store_->Topics(forum->id)) {
    elements.push_back(Element("Topic", TopicPairs(topic)));
  }
  call.Json(Object(elements));
}

void WebService::ForumTopic(TCall& call) {
  if (!LoggedIn(call) || !HasKeys(call, {"topicID"})) return;
  const std::int64_t id = IdOf(call.Value("topicID"));
  std::optional<TTopicRow> topic = store_->Topic(id);
  if (!topic) {
    Log("Web service: " + call.peer + " (" + call.what + "): no thread " + call.Value("topicID"));
    call.Answer(1, "No such thread.");
    return;
  }
  // The result is left aside on purpose of the reading: a view that could not be counted does not
  // keep the thread from being shown.
  store_->CountView(id);
  const std::optional<TForumRow> forum = store_->Forum(topic->forumID);
  std::vector<std::string> elements{
      Element("This", {{"Name", Text(topic->name)},
                       {"Status", Text(topic->status)},
                       {"ID", Text(topic->id)},
                       {"Type", Text(topic->type)}}),
      Element("Parent", {{"Name", forum ? Text(forum->name) : std::string()},
                         {"Status", "Active"},
                         {"ID", Text(topic->forumID)},
                         {"URL", "view_forum.php?forumID=" + Text(topic->forumID)}})};
  for (const TPostRow& post : store_->Posts(id)) {
    elements.push_back(Element("Post", PostPairs(*topic, post)));
  }
  call.Json(Object(elements));
}

namespace {

// The body as a JSON object of plain values holding every key named; else
// the reason.
bool ReadRequest(const QByteArray& body, const QStringList& keys, net::TJSONSet& set,
                 QString& reason) {
  // Tested before parsing, so everything taken from the set can be turned into a QString as UTF-8.
  if (!QByteArrayView(body).isValidUtf8()) {
    reason = "the body is not UTF-8 text";
    return false;
  }
  std::string error;
  if (!net::ReadJSONSet(std::string_view(body.constData(), static_cast<std::size_t>(body.size())),
                        set, error)) {
    reason = "broken JSON: " + QString::fromStdString(error);
    return false;
  }
  for (const QString& key : keys) {
    const std::string name = key.toStdString();
    // An absent key and an empty value look alike here, so both are refused. Optional keys, such
    // as Type for a new thread, must be left out of the list and tested by the caller.
    if (net::PairValue(set, name).empty()) {
      reason = "the key " + key + " is missing or empty";
      return false;
    }
  }
  return true;
}

QString Value(const net::TJSONSet& set, const char* name) {
  const std::string_view value = net::PairValue(set, name);
  // Copies the bytes, so the result stays good after the set has changed. This reads the body's
  // values; the query's come from TCall::Value.
  return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

}  // namespace

void WebService::RefusePost(TCall& call, int code, const QString& why) {
  // Reads call.account without a test, so it may be called only after LoggedIn has returned true.
  Log("Web service: " + call.peer + " (" + call.what + ", \"" + call.account->name + "\"): " + why);
  call.Answer(code, why);
}

void WebService::ForumPost(TCall& call) {
  if (!LoggedIn(call)) return;
  net::TJSONSet set;
  QString reason;
  const auto refuse = [&](int code, const QString& why) { RefusePost(call, code, why); };
  // Read first for Action alone, since the other keys needed depend on it; each branch then reads
  // the body again with its own list.
  if (!ReadRequest(call.request.body(), {"Action"}, set, reason)) return refuse(1, reason);
  const QString action = Value(set, "Action");
  // UTC, written from year down to second, so that the texts sort by time: 86400 seconds gives
  // "1970-01-02 00:00:00".
  const QString posted =
      QDateTime::fromSecsSinceEpoch(Now(), Qt::UTC).toString("yyyy-MM-dd HH:mm:ss");
  if (action == "TopicNew") {
    if (!ReadRequest(call.request.body(), {"ForumID", "Name", "Text"}, set, reason)) {
      return refuse(1, reason);
    }
    const std::optional<TForumRow> forum = store_->Forum(IdOf(Value(set, "ForumID")));
    if (!forum) return refuse(1, "no forum " + Value(set, "ForumID"));
    // Type may be left out and then means Normal; other words than these three never reach the
    // database.
    QString type = Value(set, "Type");
    if (type.isEmpty()) type = "Normal";
    if (type != "Normal" && type != "Sticky" && type != "Announcement") {
      return refuse(1, "unknown thread type " + type);
    }
    const std::int64_t id = store_->AddTopic(forum->id, Value(set, "Name"), type,
                                             call.account->id, Value(set, "Text"), posted);
    // The row is read back because the reply needs values the database works out, such as zero
    // views, zero replies and the last post. When AddTopic failed, id is 0, this finds nothing,
    // and the refusal below carries the store's reason.
    const std::optional<TTopicRow> topic = store_->Topic(id);
    if (id == 0 || !topic) return refuse(15, store_->Error());
    Log("Web service: \"" + call.account->name + "\" opened thread " + QString::number(id) +
        " in forum " + QString::number(forum->id));
    call.Json(Object({Element("Topic", TopicPairs(*topic))}));
    return;
  }
  if (action == "TopicReply") {
    if (!ReadRequest(call.request.body(), {"TopicID", "Text"}, set, reason)) {
      return refuse(1, reason);
    }
    const std::optional<TTopicRow> topic = store_->Topic(IdOf(Value(set, "TopicID")));
    if (!topic) return refuse(1, "no thread " + Value(set, "TopicID"));
    // Tested for Active rather than for Locked, so a thread with any other status takes no
    // replies.
    if (topic->status != "Active") {
      return refuse(19, "thread " + QString::number(topic->id) + " is locked");
    }
    const std::int64_t id = store_->AddPost(topic->id, call.account->id, Value(set, "Text"), posted);
    if (id == 0) return refuse(15, store_->Error());
    Log("Web service: \"" + call.account->name + "\" replied in thread " +
        QString::number(topic->id));
    // Put together from the values just stored, with the new post's id, so no second read is
    // needed.
    call.Json(Object(
        {Element("Post", PostPairs(*topic, {id, topic->id, call.account->name, posted,
                                            Value(set, "Text")}))}));
    return;
  }
  refuse(1, "unknown action \"" + action + "\"");
}

void WebService::ForumLock(TCall& call) {
  if (!LoggedIn(call)) return;
  net::TJSONSet set;
  QString reason;
  const auto refuse = [&](int code, const QString& why) { RefusePost(call, code, why); };
  if (!ReadRequest(call.request.body(), {"Action"}, set, reason)) return refuse(1, reason);
  const QString action = Value(set, "Action");
  if (action != "TopicLock") return refuse(1, "unknown action \"" + action + "\"");
  if (!ReadRequest(call.request.body(), {"TopicID", "Status"}, set, reason)) {
    return refuse(1, reason);
  }
  // Only "Locked" is taken, so this script cannot open a thread again. Locking a locked thread
  // passes and changes nothing.
  if (Value(set, "Status") != "Locked") return refuse(1, "unknown status " + Value(set, "Status"));
  const std::optional<TTopicRow> topic = store_->Topic(IdOf(Value(set, "TopicID")));
  if (!topic) return refuse(1, "no thread " + Value(set, "TopicID"));
  // The thread's opener is known by id, moderators by account name as listed in the settings. An
  // opener needs no entry in that list.
  if (topic->posterID != call.account->id && !settings_.moderators.contains(call.account->name)) {
    return refuse(18, "thread " + QString::number(topic->id) + " is another's");
  }
  if (!store_->SetTopicStatus(topic->id, "Locked")) return refuse(15, store_->Error());
  Log("Web service: \"" + call.account->name + "\" locked thread " + QString::number(topic->id));
  // Read again so that the reply shows the status after the update; topic still holds the one from
  // before.
  std::optional<TTopicRow> locked = store_->Topic(topic->id);
  call.Json(Object({Element("Topic", TopicPairs(locked ? *locked : *topic))}));
}

}  // namespace veltrana::host
