// The web service's scripts over real HTTP on 127.0.0.1: in this process
// with a database in a temporary folder and a clock the test moves, and as
// the program the README starts.

#include <gtest/gtest.h>

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/loopback.h"
#include "host/web_service.h"
#include "net/forum_json.h"
#include "net/service_replies.h"

namespace veltrana::testing {
namespace {

// One player's HTTP client, with its own cookies.
class ServiceClient {
 public:
  // The port is fixed for the client's life. A service started again may listen on another one and
  // then needs a new client.
  explicit ServiceClient(quint16 port) : base_(QStringLiteral("http://127.0.0.1:%1").arg(port)) {}

  // A game-exchange script with its query keys in order.
  std::string Exchange(const QString& script, const std::vector<std::pair<QString, QString>>& keys) {
    QUrlQuery query;
    for (const auto& [key, value] : keys) query.addQueryItem(key, value);
    QUrl url(base_ + "/exchange/" + script);
    url.setQuery(query);
    // Exchange scripts are asked with GET and forum scripts with POST. Both go through the same
    // manager, so cookies set by one request are sent with later ones.
    return Finish(manager_.get(QNetworkRequest(url)));
  }
  // A forum script (with its query) and the body posted to it.
  std::string Forum(const QString& scriptAndQuery, const std::string& body = {}) {
    QNetworkRequest request(QUrl(base_ + "/forum/" + scriptAndQuery));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    return Finish(manager_.post(request, QByteArray::fromStdString(body)));
  }

  // Any method on any path.
  std::string Raw(const QByteArray& method, const QString& path) {
    return Finish(manager_.sendCustomRequest(QNetworkRequest(QUrl(base_ + path)), method));
  }

  std::string Register(const QString& name, const QString& password) {
    return Exchange("register.php", {{"login", name},
                                     {"password", password},
                                     {"email", name + "@example.org"},
                                     {"residence", "Oslo"}});
  }
  // Logs in twice: to the exchange, whose reply is returned, and only after its code 0 to the
  // forum. The forum's own reply is dropped, so a failure there shows up later, when a forum
  // script refuses the client.
  std::string LogIn(const QString& name, const QString& password) {
    const std::string reply = Exchange("auth.php", {{"login", name}, {"password", password}});
    if (net::DecodeReply(reply).Code == 0) {
      Forum(QStringLiteral("auth.php?login=%1&password=%2").arg(name, password));
    }
    return reply;
  }
  // The password sent here belongs to the service, not to the player; the player is known by the
  // session cookie. Without a log-in the result is an empty list.
  std::vector<net::TLoggedInData> Lobby() {
    return net::ParseLobbyReply(Exchange(
        "lobby.php", {{"password", "drumo_kelvinaq"}, {"GetNames", "true"}, {"GetUID", "true"}}));
  }
  std::string Ping() { return Exchange("ping.php", {{"password", "drumo_kelvinaq"}}); }
  // This script takes its service password under another key and with another value than the lobby
  // and ping scripts.
  std::string LogOut() { return Exchange("logout.php", {{"pwd", "quarmboten"}}); }

  // The threads of the seeking forum, with the posts of thread `selected`.
  net::TSeekingOpponents Threads(int selected = -1) {
    net::TSeekingOpponents list;
    std::string error;
    // The first request fills the entries without needing a selection; posts are fetched
    // separately, for one thread at a time.
    const net::TReply forum = net::DecodeForumReply(Forum("view_forum.php?forumID=153"));
    EXPECT_EQ(forum.Code, 0) << forum.Data;
    EXPECT_TRUE(net::ParseForumReply(forum.Data, list, error)) << error;
    // An index outside the list, such as the default -1, is skipped without a failure. Callers
    // therefore check the number of entries before they look at posts.
    if (selected >= 0 && selected < static_cast<int>(list.Entries.size())) {
      // Must be set before the topic reply is parsed: that second parse works on the same list and
      // puts the posts into the selected entry.
      list.SelectedSeekingIndex = selected;
      const net::TReply topic = net::DecodeForumReply(Forum(
          QStringLiteral("view_topic.php?topicID=%1")
              .arg(list.Entries[static_cast<std::size_t>(selected)].ThreadID)));
      EXPECT_EQ(topic.Code, 0) << topic.Data;
      EXPECT_TRUE(net::ParseForumReply(topic.Data, list, error)) << error;
    }
    return list;
  }

  // Both fields describe the latest request only. The status is 0 when the connection ended
  // without any HTTP answer.
  int lastStatus = 0;
  QNetworkReply::NetworkError lastError = QNetworkReply::NoError;

 private:
  // Waits by pumping events, because an in-process service answers on this same thread and a
  // blocking wait would keep it from ever running. After a timeout the test is marked failed but
  // goes on with whatever body has arrived.
  std::string Finish(QNetworkReply* reply) {
    const bool finished = WaitUntil([&] { return reply->isFinished(); });
    EXPECT_TRUE(finished);
    lastStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    lastError = reply->error();
    const QByteArray body = reply->readAll();
    // The reply is deleted from the event loop rather than here, as Qt asks, since it may still
    // have events of its own to finish.
    reply->deleteLater();
    return body.toStdString();
  }

  QString base_;
  QNetworkAccessManager manager_;
};

// Keeps the order of the list, so comparing two results also compares the order of the players.
std::vector<std::string> Names(const std::vector<net::TLoggedInData>& players) {
  std::vector<std::string> names;
  for (const auto& player : players) names.push_back(player.Name);
  return names;
}

// Only the scenario varies, so a test can build the same post again and compare its text with what
// the service returns. One optional rule is set to show that the flags survive the trip as well.
net::TRequestPost SeekingPost(const std::string& scenario) {
  net::TRequestPost post;
  post.Residence = "Oslo";
  post.Scenario = scenario;
  post.Side = "Axis";
  post.OptionalLabel = "Standard";
  post.OptionalRuleSet[3] = true;
  post.Days = "Sa, Su";
  post.Hours = "18-22 CET";
  return post;
}

// Runs the service in the test process on a database file, with time and log held by the fixture.
// Tests move `now` to let time pass and read `log` to learn why a request was refused.
class WebServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    Start();
  }
  // Also used by Restart, so it must take up an existing database file as well as a missing one.
  // The port is chosen afresh each time.
  void Start() {
    host::ServiceSettings settings;
    settings.databasePath = folder.filePath("host.sqlite");
    settings.onlineSeconds = 180;
    // No relay listens on these ports in this fixture; the service only hands them out in its
    // server list.
    settings.relays = {{"127.0.0.1", 5960}, {"127.0.0.1", 5961}};
    // The clock reads the member at each call, so changing `now` takes effect in the running
    // service at once.
    settings.clock = [this] { return now; };
    settings.lightPasswordHashes = true;
    service = std::make_unique<host::WebService>(settings, [this](const QString& line) {
      log.append(line);
    });
    ASSERT_TRUE(service->Start(QHostAddress::LocalHost, 0)) << log.join('\n').toStdString();
  }
  void Restart() {
    // The old service must be gone before the new one opens the same file. A plain assignment in
    // Start would build the new one first and destroy the old one after it.
    service.reset();
    Start();
  }
  // Returns a client that is registered and logged in to both halves of the service. The
  // expectations do not stop the test, so a failed log-in is reported here and again by whatever
  // depends on it.
  std::unique_ptr<ServiceClient> Player(const QString& name, const QString& password) {
    auto client = std::make_unique<ServiceClient>(service->Port());
    EXPECT_EQ(client->Register(name, password), "0 OK");
    EXPECT_EQ(client->LogIn(name, password), "0 OK");
    return client;
  }
  bool Logged(const QString& part) const {
    for (const QString& line : log) {
      if (line.contains(part)) return true;
    }
    return false;
  }
  // Posts a new seeking thread: the forum's reply code.
  static int NewThread(ServiceClient& client, const std::string& scenario) {
    // The same text serves as the thread's title and as its opening post, which is why tests can
    // check both against SeekingPostText.
    const std::string text = net::SeekingPostText(SeekingPost(scenario));
    return net::DecodeForumReply(
               client.Forum("post_message.php", net::MakeTopicNewRequest(153, text, text)))
        .Code;
  }

  // Members are destroyed from last to first: the service goes before the log and clock its
  // callbacks use, and before the folder that holds its database.
  QTemporaryDir folder;
  std::int64_t now = 1'800'000'000;
  QStringList log;
  std::unique_ptr<host::WebService> service;
};

TEST_F(WebServiceTest, RegisteredPlayersLogInAndAreListedWithTheirIds) {
  auto ann = Player("Ann_1", "apple");
  auto bob = Player("Bob_2", "banana");
  const std::vector<net::TLoggedInData> players = ann->Lobby();
  ASSERT_EQ(players.size(), 2u);
  EXPECT_EQ(players[0].Name, "Ann_1");
  EXPECT_EQ(players[1].Name, "Bob_2");
  EXPECT_GT(players[0].UserID, 0);
  EXPECT_NE(players[0].UserID, players[1].UserID);
  EXPECT_EQ(Names(bob->Lobby()), Names(players));

  // The server list names the relays.
  std::int32_t code = -1;
  const std::vector<net::TSocketData> servers =
      net::ParseServerList(ann->Exchange("servers.php", {{"password", "drumo_kelvinaq"}}), code);
  // The code started at -1, so 0 can only have come from the parsed reply.
  EXPECT_EQ(code, 0);
  ASSERT_EQ(servers.size(), 2u);
  EXPECT_EQ(servers[0].IP_Address, "127.0.0.1");
  EXPECT_EQ(servers[0].Port_Number, "5960");
  EXPECT_EQ(servers[1].Port_Number, "5961");
}

TEST_F(WebServiceTest, AKeepAliveKeepsAPlayerListedAndALogOutRemoves) {
  auto ann = Player("Ann_1", "apple");
  auto bob = Player("Bob_2", "banana");
  // One step of 120 seconds stays inside the 180-second window; two without a sign of life, 240
  // seconds, exceed it.
  now += 120;
  EXPECT_EQ(ann->Ping(), "0 OK");
  now += 120;  // Bob unseen for four minutes, Ann for two
  EXPECT_EQ(Names(ann->Lobby()), std::vector<std::string>{"Ann_1"});
  // His session outlives the window: a keep-alive lists him again.
  EXPECT_EQ(bob->Ping(), "0 OK");
  EXPECT_EQ(Names(ann->Lobby()), (std::vector<std::string>{"Ann_1", "Bob_2"}));

  EXPECT_EQ(ann->LogOut(), "0 OK");
  EXPECT_EQ(Names(bob->Lobby()), std::vector<std::string>{"Bob_2"});
  // A log-out ends the session itself, unlike mere silence: a keep-alive no longer brings Ann
  // back, a second log-out has nothing to end, and the forum scripts refuse her too.
  EXPECT_EQ(net::DecodeReply(ann->Ping()).Code, 6);
  EXPECT_EQ(net::DecodeReply(ann->LogOut()).Code, 9);
  EXPECT_EQ(net::DecodeForumReply(ann->Forum("view_forum.php?forumID=153")).Code, 6);
}

TEST_F(WebServiceTest, RefusesAWrongPasswordAnUnknownNameAndBadNames) {
  auto ann = Player("Ann_1", "apple");
  ServiceClient other(service->Port());
  // A wrong password, a name in other letter case and an unknown name must all get the same code
  // and text; only the log tells them apart.
  for (const auto& [name, password] :
       {std::pair{"Ann_1", "pear1"}, std::pair{"ann_1", "apple"}, std::pair{"Nobody", "apple"}}) {
    const net::TReply reply = net::DecodeReply(other.LogIn(name, password));
    EXPECT_EQ(reply.Code, 16) << name << " " << password;
    EXPECT_EQ(reply.Data, "User name or password not recognised.");
  }
  EXPECT_TRUE(Logged("log-in of \"Nobody\" refused"));
  EXPECT_EQ(net::DecodeReply(other.Ping()).Code, 6);
  EXPECT_TRUE(other.Lobby().empty());

  // Each row breaks one rule: a space in the name, a three-letter name, a hyphen, a four-letter
  // password, a name already taken under another password. The last row repeats Ann's own
  // registration, which is accepted with code 0.
  const struct {
    const char* name;
    const char* password;
    int code;
  } registrations[] = {
      {"ab 12", "apple", 103}, {"abc", "apple", 101},   {"ab-12", "apple", 104},
      {"Cid_3", "four", 105},  {"Ann_1", "pear1", 17},  {"Ann_1", "apple", 0},
  };
  for (const auto& each : registrations) {
    EXPECT_EQ(net::DecodeReply(other.Register(each.name, each.password)).Code, each.code)
        << each.name << " " << each.password;
  }
  // The refused registration with another password has not replaced the one Ann chose.
  EXPECT_EQ(net::DecodeReply(other.LogIn("Ann_1", "apple")).Code, 0);
}

TEST_F(WebServiceTest, SeekingThreadsArePostedRepliedToAndDeletedByTheirAuthors) {
  auto ann = Player("Ann_1", "apple");
  auto bob = Player("Bob_2", "banana");
  // Registers like any other player; the difference shows only at the end, when this account
  // deletes a thread that Bob opened.
  auto moderator = Player("KMLDemo31", "moder");
  // The clock stands still between the two posts, so the order checked below cannot rest on their
  // times alone.
  ASSERT_EQ(NewThread(*ann, "Barbarossa"), 0);
  ASSERT_EQ(NewThread(*bob, "Global War"), 0);

  net::TSeekingOpponents list = bob->Threads(1);
  ASSERT_EQ(list.Entries.size(), 2u);
  // A copy, because `list` is replaced several times below while the thread's id is still needed.
  const net::TSeekingEntry annThread = list.Entries[1];  // the newest first
  EXPECT_EQ(annThread.Originator, "Ann_1");
  EXPECT_EQ(annThread.Title, net::SeekingPostText(SeekingPost("Barbarossa")));
  ASSERT_EQ(annThread.Posts.size(), 1u);
  EXPECT_EQ(annThread.Posts[0].Scenario, "Barbarossa");
  EXPECT_TRUE(annThread.Posts[0].OptionalRuleSet[3]);

  // A reply with a quote, a backslash, braces and a line break comes back
  // as written, after the opening post in the list.
  const std::string reply = "I'd play \"Axis\" {any day} \\ Sa\\n\\rok";
  const net::TReply posted = net::DecodeForumReply(
      bob->Forum("post_message.php", net::MakeTopicReplyRequest(annThread.ThreadID, reply)));
  ASSERT_EQ(posted.Code, 0) << posted.Data;
  list = ann->Threads(1);
  // The reply stands at index 0 and the opening post behind it at index 1, while the thread itself
  // keeps its place in the list.
  ASSERT_EQ(list.Entries[1].Posts.size(), 2u);
  EXPECT_EQ(list.Entries[1].Posts[0].Poster, "Bob_2");
  // The literal doubles its backslashes, so `\n` and `\r` must come back as two characters each
  // and not as control characters.
  EXPECT_EQ(list.Entries[1].Posts[0].Reply, reply);
  EXPECT_EQ(list.Entries[1].Posts[1].Scenario, "Barbarossa");

  // Bob may not delete Ann's thread; she may, and then it is no longer
  // listed nor open to replies.
  const std::string lockAnn = net::MakeTopicLockRequest(annThread.ThreadID);
  // Bob and Ann send the same body; only their cookies differ, so the owner is taken from the
  // session and not from the request.
  EXPECT_EQ(net::DecodeForumReply(bob->Forum("lock.php", lockAnn)).Code, 18);
  EXPECT_TRUE(Logged("\"Bob_2\"): thread " + QString::number(annThread.ThreadID) +
                     " is another's"));
  EXPECT_EQ(bob->Threads().Entries.size(), 2u);
  EXPECT_EQ(net::DecodeForumReply(ann->Forum("lock.php", lockAnn)).Code, 0);
  list = bob->Threads();
  ASSERT_EQ(list.Entries.size(), 1u);
  EXPECT_EQ(list.Entries[0].Originator, "Bob_2");
  // A deleted thread answers 19, whereas an id that never existed answers 1, as the bad-request
  // test shows.
  EXPECT_EQ(net::DecodeForumReply(
                bob->Forum("post_message.php", net::MakeTopicReplyRequest(annThread.ThreadID, "x")))
                .Code,
            19);
  // The moderator may delete any thread.
  EXPECT_EQ(net::DecodeForumReply(
                moderator->Forum("lock.php", net::MakeTopicLockRequest(list.Entries[0].ThreadID)))
                .Code,
            0);
  EXPECT_TRUE(ann->Threads().Entries.empty());
}

TEST_F(WebServiceTest, ARestartKeepsAccountsAndPostsAndTheFileNoPassword) {
  {
    auto ann = Player("Ann_1", "apple_secret");
    ASSERT_EQ(NewThread(*ann, "Barbarossa"), 0);
    const net::TSeekingOpponents list = ann->Threads();
    ASSERT_EQ(list.Entries.size(), 1u);
    ASSERT_EQ(net::DecodeForumReply(ann->Forum(
                                        "post_message.php",
                                        net::MakeTopicReplyRequest(list.Entries[0].ThreadID, "Hi")))
                  .Code,
              0);
  }
  Restart();
  // A new client has no cookies, so everything it reads depends on a fresh log-in against the
  // stored account.
  ServiceClient ann(service->Port());
  EXPECT_EQ(ann.LogIn("Ann_1", "apple_secret"), "0 OK");
  // Differs from the right password only in the case of its last letter.
  EXPECT_EQ(net::DecodeReply(ann.LogIn("Ann_1", "apple_secreT")).Code, 16);
  const net::TSeekingOpponents list = ann.Threads(0);
  ASSERT_EQ(list.Entries.size(), 1u);
  ASSERT_EQ(list.Entries[0].Posts.size(), 2u);
  EXPECT_EQ(list.Entries[0].Posts[0].Reply, "Hi");
  EXPECT_EQ(list.Entries[0].Posts[1].Scenario, "Barbarossa");

  QFile file(folder.filePath("host.sqlite"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // Finding the name shows that account text is readable in these bytes; without that, the missing
  // password below would prove nothing.
  EXPECT_TRUE(bytes.contains("Ann_1"));
  EXPECT_FALSE(bytes.contains("apple_secret"));
}

TEST_F(WebServiceTest, ABadRequestIsAnsweredWithACodeOrClosedAndLogged) {
  auto ann = Player("Ann_1", "apple");
  ASSERT_EQ(NewThread(*ann, "Barbarossa"), 0);
  const std::int32_t thread = ann->Threads().Entries.at(0).ThreadID;
  const std::string reply = net::MakeTopicReplyRequest(thread, "Hi");
  // The largest body taken: a reply text that fills 64 KiB.
  const std::string largest = net::MakeTopicReplyRequest(
      thread, std::string(static_cast<std::size_t>(host::kRequestBodyLimit) - reply.size() + 2,
                          'x'));
  // `reply` carries the two letters "Hi", so its frame is reply.size() - 2 bytes and the text
  // fills the rest. With a reply of 60 bytes the frame takes 58 and the text 65536 - 58 = 65478.
  // The letter x needs no escape, so each one adds exactly one byte.
  ASSERT_EQ(largest.size(), static_cast<std::size_t>(host::kRequestBodyLimit));
  EXPECT_EQ(net::DecodeForumReply(ann->Forum("post_message.php", largest)).Code, 0);

  // Marks cases where no forum reply is expected, only a refusal at the HTTP level.
  constexpr int kClosed = -2;
  // Bodies that reach the script get code 1 whatever is wrong with them, so the log text is what
  // tells the causes apart. `largest` plus one space is the smallest body over the limit.
  const struct {
    const char* name;
    const char* script;
    std::string body;
    int code;  // the forum's reply code, or kClosed
    const char* logged;
  } cases[] = {
      {"broken JSON", "post_message.php", R"({"Action":"TopicReply","TopicID":")", 1,
       "broken JSON"},
      {"not an object", "post_message.php", "[1,2]", 1, "broken JSON"},
      {"missing key", "post_message.php", R"({"Action":"TopicReply","Text":"Hi"})", 1,
       "the key TopicID is missing"},
      {"unknown action", "post_message.php",
       "{\"Action\":\"TopicMove\",\"TopicID\":\"" + std::to_string(thread) + "\"}", 1,
       "unknown action \"TopicMove\""},
      {"lock by another script", "lock.php", reply, 1, "unknown action \"TopicReply\""},
      {"unknown thread", "post_message.php", net::MakeTopicReplyRequest(999, "Hi"), 1,
       "no thread 999"},
      {"not UTF-8", "post_message.php",
       "{\"Action\":\"TopicReply\",\"TopicID\":\"1\",\"Text\":\"\xff\"}", 1, "not UTF-8"},
      {"a byte over 64 KiB", "post_message.php", largest + " ", kClosed, "over 64 KiB"},
      {"a megabyte", "post_message.php", std::string(1 << 20, '{'), kClosed, "over 64 KiB"},
  };
  for (const auto& each : cases) {
    // Two cases may expect the same text, such as "broken JSON", so a line left from an earlier
    // one must not satisfy a later one.
    log.clear();
    const std::string answer = ann->Forum(each.script, each.body);
    if (each.code == kClosed) {
      // The service may close while the client is still sending. The client then sees either the
      // 413 or just a broken connection, and both count as refused.
      EXPECT_TRUE(ann->lastStatus == 413 || ann->lastError != QNetworkReply::NoError)
          << each.name;
    } else {
      EXPECT_EQ(net::DecodeForumReply(answer).Code, each.code) << each.name << ": " << answer;
    }
    EXPECT_TRUE(Logged(each.logged)) << each.name << ": " << log.join('\n').toStdString();
  }

  // Faults in the query of an exchange script. A wrong service password shares code 16 with a
  // wrong player password, and again the log tells which it was.
  const struct {
    const char* name;
    const char* script;
    std::vector<std::pair<QString, QString>> keys;
    int code;
    const char* logged;
  } exchange[] = {
      {"no password", "auth.php", {{"login", "Ann_1"}}, 1, "the key password is missing"},
      {"wrong service password", "servers.php", {{"password", "guess"}}, 16,
       "wrong service password"},
      {"overlong value", "auth.php", {{"login", QString(2000, 'a')}, {"password", "x"}}, 1,
       "a query value over"},
  };
  for (const auto& each : exchange) {
    log.clear();
    EXPECT_EQ(net::DecodeReply(ann->Exchange(each.script, each.keys)).Code, each.code)
        << each.name;
    EXPECT_TRUE(Logged(each.logged)) << each.name << ": " << log.join('\n').toStdString();
  }
  ann->Exchange("nowhere.php", {});
  EXPECT_EQ(ann->lastStatus, 404);
  // Path and session are both valid here; only the method is wrong, since forum scripts are posted
  // to.
  ann->Raw("GET", "/forum/view_forum.php?forumID=153");
  EXPECT_EQ(ann->lastStatus, 405);
  ann->Raw("DELETE", "/exchange/auth.php");
  EXPECT_EQ(ann->lastStatus, 405);
  EXPECT_TRUE(Logged("wrong method"));

  // Nothing refused changed the thread, and the service still answers.
  const net::TSeekingOpponents list = ann->Threads(0);
  ASSERT_EQ(list.Entries.size(), 1u);
  // The opening post and the one reply of the largest size; none of the refused replies was
  // stored.
  EXPECT_EQ(list.Entries[0].Posts.size(), 2u);
}

// The program as the README starts it, on ports it chooses, its database in
// a temporary folder.
class HostProgram {
 public:
  // Returns without waiting for the program. Started must have returned true before the ports are
  // used.
  explicit HostProgram(const QString& database) {
    program_.start(QStringLiteral(VELTRANA_HOST_PROGRAM),
                   {"--address", "127.0.0.1", "--message-port", "0", "--game-port", "0",
                    "--http-port", "0", "--database", database});
  }
  ~HostProgram() {
    // Also runs after Kill, where the process has already ended and neither call has anything left
    // to do.
    program_.kill();
    program_.waitForFinished(kNetworkWaitMs);
  }
  // Waits for the printed ports: false when they did not come.
  bool Started() {
    if (!program_.waitForStarted(kNetworkWaitMs)) return false;
    const QRegularExpression web("Web service listening on 127\\.0\\.0\\.1:(\\d+)");
    const QRegularExpression message("Message server listening on 127\\.0\\.0\\.1:(\\d+)");
    return WaitUntil([&] {
      program_.waitForReadyRead(10);
      printed += QString::fromLocal8Bit(program_.readAllStandardOutput());
      const QRegularExpressionMatch found = web.match(printed);
      if (!found.hasMatch()) return false;
      webPort = static_cast<quint16>(found.captured(1).toUInt());
      // Searched only once the web service's line is there, which relies on the message server's
      // line being printed before it. Kept as text because the server list gives its ports as
      // text.
      messagePort = message.match(printed).captured(1).toStdString();
      return true;
    });
  }
  // Stops it at once, as a crash would.
  void Kill() {
    // The program gets no chance to shut down in order. Waiting for its end matters, since the
    // next host opens the same database file.
    program_.kill();
    program_.waitForFinished(kNetworkWaitMs);
  }

  QString printed;
  quint16 webPort = 0;
  std::string messagePort;

 private:
  QProcess program_;
};

// Its server list names its own relays, and a killed host started again on
// the same file has lost no account and no post.
TEST(WebServiceProgram, ListsItsOwnRelaysAndLosesNothingWhenKilled) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString database = folder.filePath("host.sqlite");
  {
    HostProgram host(database);
    ASSERT_TRUE(host.Started()) << host.printed.toStdString();
    ServiceClient ann(host.webPort);
    EXPECT_EQ(ann.Register("Ann_1", "apple"), "0 OK");
    EXPECT_EQ(ann.LogIn("Ann_1", "apple"), "0 OK");
    std::int32_t code = -1;
    const std::vector<net::TSocketData> servers =
        net::ParseServerList(ann.Exchange("servers.php", {{"password", "drumo_kelvinaq"}}), code);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(servers.size(), 2u);
    // The program was asked for port 0, so it has to list the port it was really given and not the
    // one on its command line.
    EXPECT_EQ(servers[0].Port_Number, host.messagePort);
    EXPECT_EQ(Names(ann.Lobby()), std::vector<std::string>{"Ann_1"});
    const std::string text = net::SeekingPostText(SeekingPost("Barbarossa"));
    ASSERT_EQ(net::DecodeForumReply(
                  ann.Forum("post_message.php", net::MakeTopicNewRequest(153, text, text)))
                  .Code,
              0);
    // Killed right after the post was answered with 0, so account and post must already be in the
    // file when their replies go out.
    host.Kill();
  }
  HostProgram host(database);
  ASSERT_TRUE(host.Started()) << host.printed.toStdString();
  ServiceClient ann(host.webPort);
  // Logs in without registering again, so the account can only come from the file the killed host
  // left.
  EXPECT_EQ(ann.LogIn("Ann_1", "apple"), "0 OK");
  const net::TSeekingOpponents list = ann.Threads(0);
  ASSERT_EQ(list.Entries.size(), 1u);
  ASSERT_EQ(list.Entries[0].Posts.size(), 1u);
  EXPECT_EQ(list.Entries[0].Posts[0].Scenario, "Barbarossa");
}

}  // namespace
}  // namespace veltrana::testing
