// The online forum on a scripted web client and message server: log-in and
// registration, the players online, the keep-alive, the lobby texts and the
// seeking-opponent forum, against a small service kept in the test.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/central_control.h"
#include "game/game_control.h"
#include "net/forum_form.h"
#include "net/forum_json.h"
#include "net/frame_decoder.h"
#include "net/net_play.h"
#include "net/packet.h"
#include "support/session_fixture.h"

namespace veltrana::testing {
namespace {

// Walks the pairs after the question mark one at a time and returns the text after the first '='
// of the pair whose key matches. For ".../auth.php?login=Anna_1&password=secret1" the key
// "password" gives "secret1". The value comes back raw, with no percent-decoding. A missing query,
// a missing key and a key without '=' give an empty string alike, so callers cannot tell them
// apart.
std::string Query(const std::string& url, const std::string& key) {
  const std::size_t q = url.find('?');
  if (q == std::string::npos) return {};
  std::string rest = url.substr(q + 1);
  while (!rest.empty()) {
    const std::size_t amp = rest.find('&');
    const std::string pair = rest.substr(0, amp);
    const std::size_t eq = pair.find('=');
    if (pair.substr(0, eq) == key) return eq == std::string::npos ? "" : pair.substr(eq + 1);
    if (amp == std::string::npos) break;
    rest = rest.substr(amp + 1);
  }
  return {};
}

// The folder is part of the match because both /exchange/ and /forum/ have an auth.php, and the
// service answers the two differently.
bool Script(const std::string& url, const std::string& folder, const std::string& script) {
  return url.find(folder + script) != std::string::npos;
}

// The host's side, as far as the forum asks it: accounts, the users online
// and the threads of the seeking forum, posts listed newest first.
struct FakeService {
  // A thread created through post_message.php starts with one post holding the request itself, so
  // replies begin at index 1.
  struct Thread {
    std::int32_t id;
    std::string title;
    std::string poster;
    bool locked = false;
    std::vector<std::pair<std::string, std::string>> posts;  // poster, text; oldest first
  };
  std::map<std::string, std::string> accounts;
  // Kept apart from accounts so that a test can give an id to a user who never registers. The
  // lobby list reads it with operator[], which enters 0 for a name that has none.
  std::map<std::string, std::int32_t> ids;
  std::vector<std::string> online;
  std::string user;  // the log-in the cookie stands for
  std::vector<Thread> threads;
  // Each new thread takes the next number. A thread that a test inserts by hand needs an id below
  // 17 to stay clear of these, as Boris's 5 does.
  std::int32_t nextThread = 17;
  // Affects the /forum/ scripts only: the check comes after the /exchange/ branches, so log-in and
  // the lobby keep working while the forum fails.
  bool forumDown = false;

  // The first branch whose script matches answers, and an address that no branch knows gives no
  // value. State changes stay in the struct, so the order of a test's requests matters: posting
  // uses the user set by the last successful auth.php.
  std::optional<std::string> operator()(const ScriptedHttp::Request& r) {
    const std::string& u = r.Url;
    if (Script(u, "/exchange/", "auth.php")) {
      const auto found = accounts.find(Query(u, "login"));
      // An unknown name and a wrong password get the same reply, so code 16 alone does not say
      // whether the account exists.
      if (found == accounts.end() || found->second != Query(u, "password")) {
        return "16 User name or password not recognised.";
      }
      user = found->first;
      // Logging in again must not list the user twice, or the lobby reply would carry the name on
      // two lines.
      if (std::find(online.begin(), online.end(), user) == online.end()) online.push_back(user);
      return "0 OK";
    }
    if (Script(u, "/exchange/", "register.php")) {
      const std::string name = Query(u, "login");
      if (accounts.count(name) != 0) return "7 User already logged in.";
      accounts[name] = Query(u, "password");
      // The right side is evaluated before the new entry is made, so the first user registered
      // into an empty map gets 40 and the next 41. Tests compare with this map and not with the
      // number itself.
      ids[name] = static_cast<std::int32_t>(ids.size()) + 40;
      return "0 OK";
    }
    if (Script(u, "/exchange/", "lobby.php")) {
      std::string reply;
      // One line per user in order of log-in, such as "Anna_1": 40 with the name in quotes. The
      // form's index of its own user depends on this order.
      for (const std::string& name : online) {
        reply += "\"" + name + "\": " + std::to_string(ids[name]) + "\n";
      }
      return reply;
    }
    // Two addresses are offered; the registration test expects the connection to go to the first,
    // port 5960.
    if (Script(u, "/exchange/", "servers.php")) return "0\n2\n127.0.0.1;5960\n127.0.0.1;5961\n";
    if (Script(u, "/exchange/", "ping.php")) return "0 OK";
    if (Script(u, "/exchange/", "logout.php")) {
      // The service reads no name from the log-out request, so it removes the user remembered from
      // the last log-in.
      online.erase(std::remove(online.begin(), online.end(), user), online.end());
      return "0 OK";
    }
    // Unlike the other forum replies this page has no status number on its first line, which is
    // what the form has to notice.
    if (forumDown) return "<html><title>500 Internal Server Error</title>\n</html>";
    // Forum replies are a status line ended by CR LF and then a JSON text; 0 is success, and an
    // unreadable body is answered with 1.
    if (Script(u, "/forum/", "auth.php")) return "0\r\n{}";
    if (Script(u, "/forum/", "view_forum.php")) {
      // The outer object is put together by hand because the key "Topic" repeats once for each
      // thread.
      std::string json = "{\"This\":{\"Name\":\"Seeking\",\"ID\":\"153\"}";
      // Locked threads stay in the list, marked by their Status. Leaving them out of the grid is
      // the form's work, which the deletion test relies on.
      for (const Thread& t : threads) {
        json += ",\"Topic\":" + net::JSONSetToText({{"Name", t.title},
                                                    {"ID", std::to_string(t.id)},
                                                    {"Status", t.locked ? "Locked" : "Active"},
                                                    {"Poster", t.poster}});
      }
      return "0\r\n" + json + "}";
    }
    if (Script(u, "/forum/", "view_topic.php")) {
      // std::stoi throws when topicID is absent or not a number, so the request must carry a
      // numeric one.
      const std::int32_t id = std::stoi(Query(u, "topicID"));
      std::string json = "{";
      for (const Thread& t : threads) {
        if (t.id != id) continue;
        // Counts down with an unsigned index by testing before the decrement: two posts are
        // visited as 1 and then 0, and an empty list is skipped. This turns the stored order,
        // oldest first, into newest first.
        for (std::size_t k = t.posts.size(); k-- > 0;) {
          // The text is just the opening brace until a post has been added, so a size above 1
          // means that a comma is needed.
          if (json.size() > 1) json += ",";
          json += "\"Post\":" + net::JSONSetToText({{"Poster", t.posts[k].first},
                                                   {"PostDate", "2026-12-17"},
                                                   {"Text", t.posts[k].second}});
        }
      }
      return "0\r\n" + json + "}";
    }
    // Both scripts share this branch because the Action in the body, not the address, decides what
    // is done.
    if (Script(u, "/forum/", "post_message.php") || Script(u, "/forum/", "lock.php")) {
      net::TJSONSet set;
      std::string error;
      if (!net::ReadJSONSet(r.Body, set, error)) return "1\r\n";
      const std::string action(net::PairValue(set, "Action"));
      if (action == "TopicNew") {
        // The poster is the logged-in user, not a field of the request, and the text becomes the
        // thread's opening post.
        threads.push_back({nextThread++, std::string(net::PairValue(set, "Name")), user, false,
                           {{user, std::string(net::PairValue(set, "Text"))}}});
      } else {
        // Locking and replying find the thread by its number. A number that matches no thread
        // changes nothing and is still answered with 0.
        const std::int32_t id = std::stoi(std::string(net::PairValue(set, "TopicID")));
        for (Thread& t : threads) {
          if (t.id != id) continue;
          if (action == "TopicLock") t.locked = true;
          if (action == "TopicReply") t.posts.emplace_back(user, net::PairValue(set, "Text"));
        }
      }
      return "0\r\n{}";
    }
    return std::nullopt;
  }
};

// Joins a real forum form to the fake service and to a scripted message-server connection. Tests
// change the service's fields between form calls and then look at the form, the requests counted
// by http(), and the bytes in lobby->written.
class Forum : public SessionTest {
 protected:
  Forum() {
    // Calls the member through this instead of handing over a copy, so accounts, threads or
    // forumDown changed later in a test are seen by the next request.
    http().answer = [this](const ScriptedHttp::Request& r) { return service(r); };
    computer.transport().connector = [this](std::string_view host, std::uint16_t port) {
      connectedTo = std::string(host) + ":" + std::to_string(port);
      auto connection = std::make_unique<ScriptedConnection>();
      // The raw pointer is taken before the connection is moved out. The fixture does not own it;
      // it lets a test feed chunks and read what was written on the latest connection.
      lobby = connection.get();
      return std::unique_ptr<platform::Connection>(std::move(connection));
    };
  }

  ScriptedHttp& http() { return computer.scripted.http(); }
  std::string AccountPath() { return program().userFolder + "/NetPlayReg.txt"; }
  // The lines are name, password, e-mail address and residence. This must run before Open, because
  // FormShow already fills the edits from the file.
  void WriteAccount(const std::string& text) {
    std::string error;
    files().CreateFolders(program().userFolder);
    files().Replace(AccountPath(), text, error);
  }
  // Compares the whole text, punctuation and double blanks included, with each message shown so
  // far, so it does not tell when or how often the message came.
  bool Shown(const std::string& text) {
    for (const ShownMessage& m : messages().Shown()) {
      if (m.text == text) return true;
    }
    return false;
  }
  // The caller owns the form. Resetting the pointer closes the forum, which a test can use to
  // check the log-out.
  std::unique_ptr<net::TNetPlayForumForm> Open() {
    auto form = std::make_unique<net::TNetPlayForumForm>(session());
    form->FormShow();
    return form;
  }
  // Logs in as a registered user.
  std::unique_ptr<net::TNetPlayForumForm> LoggedIn(const std::string& name) {
    // Entering the account and its id straight into the service skips registration, so
    // LogInButClick succeeds at the first auth.php request.
    service.accounts[name] = "secret1";
    service.ids[name] = 5;
    WriteAccount(name + "\nsecret1\nme@example.org\nOslo\n");
    auto form = Open();
    form->LogInButClick();
    return form;
  }

  FakeService service;
  ScriptedConnection* lobby = nullptr;
  std::string connectedTo;
};

TEST_F(Forum, FirstRegistrationChecksFirstThenRegistersLogsInAndJoinsTheLobby) {
  files().CreateFolders(program().userFolder);
  auto form = Open();
  // No account yet: the file check says so, the edits keep their designed
  // text, and the log-in button opens the account panel.
  EXPECT_TRUE(Shown("File not found: " + AccountPath()));
  EXPECT_EQ(form->NameEdit, "LocalHost");
  EXPECT_EQ(form->PromptText, "Click on Log In to Forum button.");
  form->LogInButClick();
  EXPECT_TRUE(form->RegisterPanelVisible);
  EXPECT_EQ(form->Height, 640);
  EXPECT_TRUE(http().requests.empty());

  // A refused name is neither written nor sent.
  form->NameEdit = "ab 12";
  form->PasswordEdit = "secret1";
  form->RegisterButClick();
  EXPECT_TRUE(Shown("Error = 103.  User name cannot contain a blank."));
  EXPECT_FALSE(files().Exists(AccountPath()));
  EXPECT_TRUE(http().requests.empty());

  form->NameEdit = "Anna_1";
  form->ResidenceEdit = "Oslo";
  form->EmailAddressEdit = "anna@example.org";
  form->RegisterButClick();
  // The file is made, the unknown name registered and logged in.
  EXPECT_EQ(files().Read(AccountPath()).value_or(""),
            net::AccountFileText({"Anna_1", "secret1", "anna@example.org", "Oslo"}));
  EXPECT_EQ(http().CountOf("/exchange/register.php?login=Anna_1&password=secret1"), 1u);
  // The first attempt is refused with 16 because the name is unknown; after register.php has made
  // the account, the second one succeeds.
  EXPECT_EQ(http().CountOf("/exchange/auth.php"), 2u);
  EXPECT_TRUE(form->SelfLoggedIn);
  // Anna is the only user online, so her entry is the first. The assertion stops the test before
  // LoggedIn[0] is read from an empty list.
  ASSERT_EQ(form->MyLoggedInIndex, 0);
  EXPECT_EQ(form->LoggedIn[0].Name, "Anna_1");
  EXPECT_EQ(form->LoggedIn[0].UserID, service.ids["Anna_1"]);
  EXPECT_EQ(http().CountOf("/forum/auth.php"), 1u);
  EXPECT_EQ(form->FormView, net::TForumView::SeekingPosts);
  EXPECT_TRUE(form->PingTimerOn);
  // The message server has the initial packet with the user's id.
  EXPECT_EQ(connectedTo, "127.0.0.1:5960");
  ASSERT_NE(lobby, nullptr);
  // The first bytes on the new connection name the user by the id from the lobby list, so that
  // list has to be read before connecting.
  EXPECT_EQ(lobby->written, net::InitialPacket(static_cast<std::uint32_t>(service.ids["Anna_1"])));
  EXPECT_TRUE(form->LobbyMessageTimerOn);
  EXPECT_EQ(form->Height, 768);
  EXPECT_EQ(form->PromptText, "Ready.");

  // Closing logs out.
  form.reset();
  EXPECT_EQ(http().CountOf("/exchange/logout.php?pwd=quarmboten"), 1u);
  EXPECT_TRUE(service.online.empty());
  EXPECT_FALSE(lobby == nullptr);
}

TEST_F(Forum, AWrongPasswordShowsItsCodeAndOpensTheAccountPanel) {
  service.accounts["Boris"] = "right_one";
  WriteAccount("Boris\nwrong_one\nb@example.org\nRiga\n");
  auto form = Open();
  EXPECT_EQ(form->NameEdit, "Boris");
  form->LogInButClick();
  // The service's "16 User name..." is split at the number: the code goes into "Error = 16." and
  // the rest follows as the text.
  EXPECT_TRUE(Shown("Error = 16.  User name or password not recognised."));
  EXPECT_FALSE(form->SelfLoggedIn);
  EXPECT_TRUE(form->RegisterPanelVisible);
  EXPECT_TRUE(form->LogInButVisible);
  // A refused log-in stops there; the list of users online is not asked for.
  EXPECT_EQ(http().CountOf("lobby.php"), 0u);
}

TEST_F(Forum, AHostThatIsDownIsToldOnceAndNothingFollows) {
  WriteAccount("Boris\nsecret1\nb@example.org\nRiga\n");
  // Without an answer function the scripted web client stands for a host that cannot be reached.
  http().answer = nullptr;
  auto form = Open();
  form->LogInButClick();
  form->LogInButClick();
  EXPECT_FALSE(form->SelfLoggedIn);
  std::size_t losses = 0;
  // The comparison adds 1 for each message with this id, so two clicks must still give a sum of 1.
  for (const ShownMessage& m : messages().Shown()) losses += m.id == "net.connection_lost.150";
  EXPECT_EQ(losses, 1u);
}

TEST_F(Forum, KeepAliveHasOneRequestUnderWayAndTellsItsFailureOnce) {
  auto form = LoggedIn("Anna_1");
  ASSERT_TRUE(form->SelfLoggedIn);
  form->PingTimerTimer();
  form->PingTimerTimer();  // the first is still under way
  // Keep-alive requests wait in pending until FinishPending, which lets the test tick the timer a
  // second time before the first reply.
  ASSERT_EQ(http().pending.size(), 1u);
  EXPECT_NE(http().pending.front().first.Url.find("/exchange/ping.php?password=drumo_kelvinaq"),
            std::string::npos);
  http().FinishPending();
  EXPECT_EQ(service.online, std::vector<std::string>{"Anna_1"});

  // The host goes away: the loss is told once however often the timer ticks.
  http().answer = nullptr;
  // Each request is finished before the next tick; otherwise the one still under way would hold
  // back the later ones and the single message would prove nothing.
  for (int i = 0; i < 3; ++i) {
    form->PingTimerTimer();
    http().FinishPending();
  }
  std::size_t losses = 0;
  for (const ShownMessage& m : messages().Shown()) {
    if (m.id == "net.connection_lost.141") {
      ++losses;
      EXPECT_EQ(m.text, " (141 Ping) The connection to the NetPlay Forum was lost. You need to "
                        "Exit Forum and reenter.");
    }
  }
  EXPECT_EQ(losses, 1u);

  // While a saved game is reviewed no keep-alive goes out.
  session().control.ReviewingGame = true;
  form->PingTimerTimer();
  EXPECT_TRUE(http().pending.empty());
  session().control.ReviewingGame = false;

  // A reply that comes after the forum closed finds nothing to tell.
  form->PingTimerTimer();
  form.reset();
  // There is no expectation to follow: the point is that the completion runs after the form is
  // destroyed and must not reach into it.
  http().FinishPending();
}

TEST_F(Forum, LobbyTextsAreShownAsTheyCameAndOnlyAFirstFieldCommandIsAHandshake) {
  // Boris gets an id and a place online but no account, which is enough for the form to turn
  // sender 9 into his name.
  service.ids["Boris"] = 9;
  service.online.push_back("Boris");
  auto form = LoggedIn("Anna_1");
  ASSERT_NE(lobby, nullptr);
  // Drops whatever opening and logging in left in the list, so that the comparison below covers
  // the three packets alone.
  form->ForumMessagesReceived.clear();
  // Three packets arrive in one read: a text with its own line breaks, one from an id that is not
  // in the lobby list and so is shown as 77, and one with the command word in the middle of its
  // first field.
  lobby->chunks.push_back(net::RelayedDataPacket(9, "one\r\ntwo\r\nthree") +
                          net::RelayedDataPacket(77, "who am I") +
                          net::RelayedDataPacket(9, "let us START_NEW_GAME,now"));
  form->LobbyMessageTimerTimer();
  EXPECT_EQ(form->ForumMessagesReceived,
            (std::vector<std::string>{"**** Received from Boris****", "one\r\ntwo\r\nthree",
                                      "**** Received from 77****", "who am I",
                                      "**** Received from Boris****",
                                      "let us START_NEW_GAME,now"}));
  EXPECT_FALSE(standIns().Called("ReceiveLobbyHandshake"));
  lobby->chunks.push_back(net::RelayedDataPacket(9, "START_NEW_GAME,Boris,"));
  form->LobbyMessageTimerTimer();
  EXPECT_TRUE(standIns().Has("ReceiveLobbyHandshake", {"START_NEW_GAME,Boris,"}));
  // Still the three pairs of heading and text from before: a handshake is passed on and not shown
  // as a message.
  EXPECT_EQ(form->ForumMessagesReceived.size(), 6u);

  // Sending: the lines joined by CR LF, to no one in particular.
  lobby->written.clear();
  form->MessageToBeSent = {"hello", "there"};
  form->SendMessageButClick();
  EXPECT_EQ(lobby->written, net::DataPacket(0, "hello\r\nthere"));

  // A closed connection is told once as 148 and receiving stops.
  lobby->connected = false;
  form->LobbyMessageTimerTimer();
  EXPECT_FALSE(form->LobbyMessageTimerOn);
  EXPECT_EQ(messages().Shown().back().id, "net.connection_lost.148");
}

TEST_F(Forum, SeekingPostsArePostedRepliedToAndDeletedOnlyByTheirAuthor) {
  auto form = LoggedIn("Anna_1");
  const std::string seekingPath = program().userFolder + "/NetPlaySeeking.txt";
  ASSERT_FALSE(files().Exists(seekingPath));
  form->FormViewGroupClick(net::TForumView::NewPost);
  EXPECT_TRUE(form->SeekingNewPanelVisible);
  form->ScenarioEdit = "Barbarossa";
  form->SideEdit = "Axis";
  form->OptionalRulesEdit = "Standard";
  form->DaysOfWeekEdit = "Sa, Su";
  form->HoursEdit = "18-22";
  // Index 2 is the third rule, which gives the 1 in the "0,0,1," that begins the expected flags.
  net::NetPlayOf(session()).OtherRulesOn[2] = true;
  form->SubmitPostButClick();
  // The file is made on the first post, and the post is listed.
  const std::string flags = "0,0,1," + [] {
    std::string rest;
    // Adds 78 zeros to the three flags already written, 81 in all, each followed by a comma, the
    // last one too.
    for (int i = 3; i < 81; ++i) rest += "0,";
    return rest;
  }();
  EXPECT_EQ(files().Read(seekingPath).value_or(""),
            "Barbarossa\nAxis\nStandard\n" + flags + "\nSa, Su\n18-22\n");
  ASSERT_EQ(service.threads.size(), 1u);
  // The title carries the same fields as the file, joined by '|', with the residence from the
  // account in front. The grid and the post headings are filled from it.
  EXPECT_EQ(service.threads[0].title, "Oslo|Barbarossa|Axis|Standard|" + flags + "|Sa, Su|18-22");
  EXPECT_EQ(form->FormView, net::TForumView::SeekingPosts);
  ASSERT_EQ(form->SeekingRows.size(), 1u);
  // The columns are the poster and then the title's fields, without the rule flags.
  EXPECT_EQ(form->SeekingRows[0],
            (std::array<std::string, 7>{"Anna_1", "Oslo", "Barbarossa", "Axis", "Standard",
                                        "Sa, Su", "18-22"}));
  EXPECT_EQ(form->AllPosts.front(), "**** Anna_1; Oslo; 2026-12-17 ****");

  // Another thread above it; a reply to Anna's keeps hers selected.
  service.threads.insert(service.threads.begin(),
                         {5, "Riga|Case Blue|Allied|None||M|20", "Boris", false,
                          {{"Boris", "Riga|Case Blue|Allied|None||M|20"}}});
  form->FormViewGroupClick(net::TForumView::SeekingPosts);
  // Rows count from 1 here: Boris's thread was put in front and is row 1, so Anna's has moved to
  // row 2.
  form->ViewSeekingGridClick(2, 0);
  form->ReplyToPost = {"I play \"Axis\"", "{any} day"};
  form->ReplySeekingButClick();
  // The line break travels as the four characters backslash, n, backslash, r, while the quotes and
  // braces come through unchanged. The form turns the mark back into two lines when it shows the
  // post.
  EXPECT_EQ(service.threads[1].posts.back().second, "I play \"Axis\"\\n\\r{any} day");
  EXPECT_EQ(form->SeekingRowSelected, 2);
  // Anna's thread now has two posts, the request and one reply, hence "1 replies." in the summary
  // line.
  EXPECT_EQ(form->AllPosts,
            (std::vector<std::string>{"**** Anna_1; Oslo; 2026-12-17 ****",
                                      "Barbarossa; Axis; Standard; Sa, Su; 18-22; 1 replies.",
                                      "**** Anna_1; 2026-12-17 ****", "I play \"Axis\"",
                                      "{any} day"}));

  // Boris's thread cannot be deleted by Anna; her own can.
  form->ViewSeekingGridClick(1, 0);
  // A reply consisting of this one word, in upper or lower case, is taken as a request to delete.
  // The form compares the author itself, so nothing is sent for another user's thread.
  form->ReplyToPost = {"Delete"};
  form->ReplySeekingButClick();
  EXPECT_TRUE(Shown("You may only delete a request that you created."));
  EXPECT_EQ(http().CountOf("lock.php"), 0u);
  form->ViewSeekingGridClick(2, 0);
  form->ReplyToPost = {"delete please"};
  form->ReplySeekingButClick();
  EXPECT_EQ(http().CountOf("lock.php"), 0u);  // more than the word: a reply
  form->ReplyToPost = {"DELETE"};
  form->ReplySeekingButClick();
  // The service only marks the thread, so it is still at index 1; it is the form's refreshed grid
  // that no longer has it.
  EXPECT_TRUE(service.threads[1].locked);
  EXPECT_TRUE(Shown("Seeking opponent request deleted."));
  ASSERT_EQ(form->SeekingRows.size(), 1u);
  EXPECT_EQ(form->SeekingRows[0][0], "Boris");
}

TEST_F(Forum, AServerErrorPageIsAnErrorWithItsFirstLine) {
  service.forumDown = true;
  // Log-in still works because only the /forum/ scripts fail, so the error comes from reading the
  // seeking list.
  auto form = LoggedIn("Anna_1");
  EXPECT_TRUE(Shown("Unable to access Seeking Opponent database.  "
                    "<html><title>500 Internal Server Error</title>"));
  EXPECT_TRUE(form->SeekingRows.empty());
}

TEST_F(Forum, TheOpeningChoiceShowsTheForumModallyAndComesBack) {
  // Two choices are queued. After the forum dialog returns, CentralControl shows the opening
  // screen again and takes the second, which is why two opening screens are expected.
  shell().openingChoices.push_back({4, ""});
  bool shownWithModel = false;
  // Runs in place of dialog 2 and looks at forumForm while the dialog counts as open. The pointer
  // has to be set by then and cleared again after the dialog returns.
  shell().dialogFakes[2] = [&] {
    shownWithModel = session().view.forumForm != nullptr;
    return 0;
  };
  shell().openingChoices.push_back({5, ""});
  CentralControl(session());
  EXPECT_EQ(shell().openingScreens, 2);
  EXPECT_TRUE(shownWithModel);
  EXPECT_EQ(shell().gameDialogs, std::vector<int>{2});
  EXPECT_EQ(session().view.forumForm, nullptr);
  EXPECT_TRUE(standIns().Called("ForumHandOver"));
}

}  // namespace
}  // namespace veltrana::testing
