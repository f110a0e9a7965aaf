// The online forum of two programs against the real host on 127.0.0.1: the
// web service and the relays in this process (free ports, the database in a
// temporary folder, a clock the test moves), each program with its own web
// client, cookies, user folder and message-server connection.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "host/loopback.h"
#include "host/relay_host.h"
#include "host/web_service.h"
#include "net/forum_form.h"
#include "net/net_play.h"
#include "qt/qt_http.h"
#include "qt/qt_network.h"
#include "support/session_fixture.h"

namespace veltrana::testing {
namespace {

// A program with real connections and its own user folder.
struct Program : Computer {
  Program(const std::string& folder, quint16 httpPort) {
    scripted.http().real = std::make_unique<qt::QtHttp>();
    transport().network = std::make_unique<qt::QtTransport>();
    scripted.program().userFolder = folder;
    files().CreateFolders(folder);
    const std::string base = "http://127.0.0.1:" + std::to_string(httpPort);
    session.view.options.GameExchangeAddress = base + "/exchange/";
    session.view.options.ForumAddress = base + "/forum/";
  }
  std::unique_ptr<net::TNetPlayForumForm> Open() {
    SessionScope scope(session);
    auto form = std::make_unique<net::TNetPlayForumForm>(session);
    form->FormShow();
    return form;
  }
  bool Shown(const std::string& text) {
    for (const ShownMessage& m : messages().Shown()) {
      if (m.text == text) return true;
    }
    return false;
  }
};

class ForumOnHost : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(relays.Start(QHostAddress::LocalHost, 0, 0));
    StartService();
    anna = std::make_unique<Program>(folder.filePath("anna").toStdString(), service->Port());
    boris = std::make_unique<Program>(folder.filePath("boris").toStdString(), service->Port());
  }
  void StartService() {
    host::ServiceSettings settings;
    settings.databasePath = folder.filePath("host.sqlite");
    settings.onlineSeconds = 180;
    settings.relays = {{"127.0.0.1", relays.Messages().Port()}, {"127.0.0.1", relays.Games().Port()}};
    settings.clock = [this] { return now; };
    settings.lightPasswordHashes = true;
    service = std::make_unique<host::WebService>(settings, [this](const QString& line) {
      log.append(line);
    });
    ASSERT_TRUE(service->Start(QHostAddress::LocalHost, port)) << log.join('\n').toStdString();
    port = service->Port();
  }
  // Registers from the account panel of a program without an account.
  std::unique_ptr<net::TNetPlayForumForm> Register(Program& program, const std::string& name) {
    auto form = program.Open();
    SessionScope scope(program.session);
    form->LogInButClick();
    form->NameEdit = name;
    form->PasswordEdit = "secret_" + name;
    form->ResidenceEdit = name == "Anna_1" ? "Oslo" : "Riga";
    form->EmailAddressEdit = name + "@example.org";
    form->RegisterButClick();
    return form;
  }
  static bool Lists(const net::TNetPlayForumForm& form, const std::string& name) {
    for (const net::TLoggedInData& player : form.LoggedIn) {
      if (player.Name == name) return true;
    }
    return false;
  }

  QTemporaryDir folder;
  host::RelayHost relays;
  std::unique_ptr<host::WebService> service;
  quint16 port = 0;
  std::int64_t now = 1'800'000'000;
  QStringList log;
  std::unique_ptr<Program> anna;
  std::unique_ptr<Program> boris;
};

TEST_F(ForumOnHost, TwoProgramsRegisterMeetTalkAndReadEachOthersPosts) {
  auto a = Register(*anna, "Anna_1");
  ASSERT_TRUE(a->SelfLoggedIn) << log.join('\n').toStdString();
  auto b = Register(*boris, "Boris_2");
  ASSERT_TRUE(b->SelfLoggedIn);
  {
    SessionScope scope(anna->session);
    a->RefreshOnlineButClick();
  }
  // Each is listed with its id, and that id is the one the message server
  // knows from the initial packet.
  ASSERT_TRUE(Lists(*a, "Boris_2"));
  ASSERT_GE(a->MyLoggedInIndex, 0);
  ASSERT_GE(b->MyLoggedInIndex, 0);
  const auto annaID = static_cast<std::uint32_t>(a->LoggedIn[static_cast<std::size_t>(a->MyLoggedInIndex)].UserID);
  const auto borisID = static_cast<std::uint32_t>(b->LoggedIn[static_cast<std::size_t>(b->MyLoggedInIndex)].UserID);
  EXPECT_NE(annaID, borisID);
  EXPECT_TRUE(WaitUntil([&] {
    return relays.Messages().UserConnected(annaID) && relays.Messages().UserConnected(borisID);
  }));

  // A three-line lobby text arrives as it was written.
  {
    SessionScope scope(anna->session);
    a->MessageToBeSent = {"Hi \"Boris\"", "{a game}", "tonight?"};
    a->SendMessageButClick();
  }
  b->ForumMessagesReceived.clear();
  EXPECT_TRUE(WaitUntil([&] {
    SessionScope scope(boris->session);
    b->LobbyMessageTimerTimer();
    return b->ForumMessagesReceived.size() >= 2;
  }));
  EXPECT_EQ(b->ForumMessagesReceived,
            (std::vector<std::string>{"**** Received from Anna_1****",
                                      "Hi \"Boris\"\r\n{a game}\r\ntonight?"}));

  // Anna's seeking post, read by Boris, who replies with a quote, a
  // backslash and a brace; Anna reads the reply back equal.
  {
    SessionScope scope(anna->session);
    a->FormViewGroupClick(net::TForumView::NewPost);
    a->ScenarioEdit = "Barbarossa";
    a->SideEdit = "Axis";
    a->OptionalRulesEdit = "Standard";
    a->DaysOfWeekEdit = "Sa, Su";
    a->HoursEdit = "18-22";
    a->SubmitPostButClick();
  }
  {
    SessionScope scope(boris->session);
    b->FormViewGroupClick(net::TForumView::SeekingPosts);
    ASSERT_EQ(b->SeekingRows.size(), 1u);
    EXPECT_EQ(b->SeekingRows[0],
              (std::array<std::string, 7>{"Anna_1", "Oslo", "Barbarossa", "Axis", "Standard",
                                          "Sa, Su", "18-22"}));
    b->ReplyToPost = {"Count me in: \"Axis\" \\ {any}"};
    b->ReplySeekingButClick();
    // Not his to delete.
    b->ReplyToPost = {"Delete"};
    b->ReplySeekingButClick();
    EXPECT_TRUE(boris->Shown("You may only delete a request that you created."));
  }
  {
    SessionScope scope(anna->session);
    a->FormViewGroupClick(net::TForumView::SeekingPosts);
    ASSERT_EQ(a->SeekingRows.size(), 1u);
    EXPECT_EQ(a->AllPosts.back(), "Count me in: \"Axis\" \\ {any}");
    EXPECT_EQ(a->AllPosts[1], "Barbarossa; Axis; Standard; Sa, Su; 18-22; 1 replies.");
  }

  // The keep-alive keeps Anna listed; Boris, silent, drops out of the list.
  now += 120;
  {
    SessionScope scope(anna->session);
    a->PingTimerTimer();
    anna->scripted.http().FinishPending();
  }
  now += 120;
  {
    SessionScope scope(anna->session);
    a->RefreshOnlineButClick();
  }
  EXPECT_TRUE(Lists(*a, "Anna_1"));
  EXPECT_FALSE(Lists(*a, "Boris_2"));

  // Anna deletes her own post: it is gone from the list.
  {
    SessionScope scope(anna->session);
    a->ReplyToPost = {"Delete"};
    a->ReplySeekingButClick();
    EXPECT_TRUE(anna->Shown("Seeking opponent request deleted."));
    EXPECT_TRUE(a->SeekingRows.empty());
  }

  // Closing the forum logs Boris out.
  {
    SessionScope scope(boris->session);
    b.reset();
  }
  now += 1;
  {
    SessionScope scope(anna->session);
    a->PingTimerTimer();
    anna->scripted.http().FinishPending();
    a->RefreshOnlineButClick();
  }
  EXPECT_EQ(a->LoggedIn.size(), 1u);
}

TEST_F(ForumOnHost, AWrongPasswordIsRefusedAndARestartLosesNothing) {
  {
    auto a = Register(*anna, "Anna_1");
    ASSERT_TRUE(a->SelfLoggedIn);
    SessionScope scope(anna->session);
    a->FormViewGroupClick(net::TForumView::NewPost);
    a->ScenarioEdit = "Case Blue";
    a->SubmitPostButClick();
  }
  // Boris's program holds Anna's name with a wrong password.
  {
    std::string error;
    boris->files().Replace(folder.filePath("boris").toStdString() + "/NetPlayReg.txt",
                           "Anna_1\nnot_hers\nx@example.org\nRiga\n", error);
    auto b = boris->Open();
    SessionScope scope(boris->session);
    b->LogInButClick();
    EXPECT_FALSE(b->SelfLoggedIn);
    EXPECT_TRUE(boris->Shown("Error = 16.  User name or password not recognised."));
  }
  // The host restarts on the same file: Anna logs in from her account file
  // and her post is still there.
  service.reset();
  StartService();
  auto again = anna->Open();
  {
    SessionScope scope(anna->session);
    again->LogInButClick();
  }
  ASSERT_TRUE(again->SelfLoggedIn) << log.join('\n').toStdString();
  ASSERT_EQ(again->SeekingRows.size(), 1u);
  EXPECT_EQ(again->SeekingRows[0][2], "Case Blue");
  // No password is kept as its text.
  QFile database(folder.filePath("host.sqlite"));
  ASSERT_TRUE(database.open(QIODevice::ReadOnly));
  EXPECT_FALSE(database.readAll().contains("secret_Anna_1"));
}

}  // namespace
}  // namespace veltrana::testing
