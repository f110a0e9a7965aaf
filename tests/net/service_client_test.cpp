// The online-play service's replies, account rules, lists and the forum's
// JSON, read and written without a host.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/forum_json.h"
#include "net/service_replies.h"

namespace veltrana::net {
namespace {

// Feeds fixed texts to the service's parsers and writers and compares what comes out, so no test
// needs a connection. The first tests cover replies that begin with a number: splitting off the
// code, the forum's stricter variant, the account rules, the lists, the lobby commands and the
// account file. The JSON tests then go from written requests through the reader to
// ParseForumReply, which fills one TSeekingOpponents in two calls, first with topics and then with
// the posts of the selected topic. State is shared only within a test, never between tests.
TEST(ServiceReplies, DecodeReplySplitsCodeAndRest) {
  struct Case {
    std::string reply;
    std::int32_t code;
    std::string data;
  };
  // The code ends at the first blank or line break, and the rest becomes Data without that
  // separator. When no number can be read the code is -1. With no separator either, "NoCodeHere"
  // is kept whole while the short "ab" leaves Data empty, so the two rows pin different results.
  const std::vector<Case> cases = {
      {"0 OK", 0, "OK"},
      {"7\r\n", 7, ""},
      {"x1 a", -1, "a"},  // a code that is not a number
      {"", -1, ""},
      {"16 User name or password not recognised.", 16, "User name or password not recognised."},
      {"NoCodeHere", -1, "NoCodeHere"},
      {"12\r\nrest", 12, "rest"},
      {"5", 5, ""},
      {"ab", -1, ""},
  };
  for (const Case& c : cases) {
    const TReply r = DecodeReply(c.reply);
    EXPECT_EQ(r.Code, c.code) << c.reply;
    EXPECT_EQ(r.Data, c.data) << c.reply;
  }
}

TEST(ServiceReplies, ForumReplyKeepsDataOnlyForSuccessAndRefusesAPage) {
  TReply r = DecodeForumReply("0\r\n{\"Topic\":{}}");
  EXPECT_EQ(r.Code, 0);
  EXPECT_EQ(r.Data, "{\"Topic\":{}}");
  // A lone carriage return also ends the code and does not slip into Data.
  r = DecodeForumReply("5\r");
  EXPECT_EQ(r.Code, 5);
  EXPECT_EQ(r.Data, "");
  // Text after a code other than 0 is dropped here, whereas DecodeReply keeps it, as its
  // "12\r\nrest" row shows.
  r = DecodeForumReply("3\r\nsomething");
  EXPECT_EQ(r.Code, 3);
  EXPECT_EQ(r.Data, "");
  // A server's error page is no success: its first line is kept to be shown.
  r = DecodeForumReply("<html>Internal Server Error\n<body></body></html>");
  EXPECT_EQ(r.Code, -1);
  EXPECT_EQ(r.Data, "<html>Internal Server Error");
  EXPECT_EQ(DecodeForumReply("0").Code, 0);
}

TEST(ServiceReplies, AccountRulesGiveTheFirstFailingCode) {
  const std::string twenty(20, 'a');
  struct Case {
    std::string name;
    std::string password;
    std::int32_t code;
  };
  // The name is checked before the password and its length before its characters: "a b" with "x"
  // breaks several rules, yet gives 101 for the short name. The limits are inclusive, so a name of
  // 20 characters passes and one of 21 gives 102, while a password of 5 passes and one of 4 gives
  // 105.
  const std::vector<Case> cases = {
      {"ab_12", "secret", 0},     {"ab 12", "secret", 103},  {"abc", "secret", 101},
      {twenty + "a", "secret", 102}, {twenty, "secret", 0},   {"ab-12", "secret", 104},
      {"ab_12", "abcde", 0},      {"ab_12", twenty + "b", 106}, {"ab_12", "abcd", 105},
      {"ab_12", "ab cde", 107},   {"ab_12", "ab$cde", 108},  {"a b", "x", 101},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckAccount(c.name, c.password), c.code) << c.name << " / " << c.password;
  }
  EXPECT_EQ(RequestErrorText(16), "User name or password not recognised.");
  EXPECT_EQ(RequestErrorText(103), "User name cannot contain a blank.");
  EXPECT_EQ(RequestErrorText(42), "Unknown error number: 42.");
}

TEST(ServiceReplies, LobbyAndServerListsRead) {
  const std::vector<TLoggedInData> players =
      ParseLobbyReply("\"Ann\": 17\nno quote here\n\"Boris\": 4\r\n\"Cut\": 9");
  // The line without quotes is skipped, and "Cut" is not taken because no line break ends it.
  // Boris's carriage return does not disturb his id.
  ASSERT_EQ(players.size(), 2u);
  EXPECT_EQ(players[0].Name, "Ann");
  EXPECT_EQ(players[0].UserID, 17);
  EXPECT_EQ(players[1].Name, "Boris");
  EXPECT_EQ(players[1].UserID, 4);

  // A server list is the code, a count and then one "host;port" line for each server. Twelve are
  // offered and ten are kept, so host9 is the last one read.
  std::string reply = "0\n12\n";
  for (int i = 0; i < 12; ++i) reply += "host" + std::to_string(i) + ";" + std::to_string(7000 + i) + "\n";
  // Starts at a value the reply does not hold, so the 0 expected below must have been written by
  // the parser.
  std::int32_t code = -1;
  const std::vector<TSocketData> servers = ParseServerList(reply, code);
  EXPECT_EQ(code, 0);
  ASSERT_EQ(servers.size(), 10u);
  EXPECT_EQ(servers[0].IP_Address, "host0");
  EXPECT_EQ(servers[0].Port_Number, "7000");
  EXPECT_EQ(servers[9].IP_Address, "host9");
  EXPECT_TRUE(ParseServerList("15\n", code).empty());
  EXPECT_EQ(code, 15);
}

TEST(ServiceReplies, LobbyTextsAreCommandsOnlyByTheirFirstField) {
  EXPECT_EQ(LobbyCommandOf("START_NEW_GAME,Boris,127.0.0.1,5961,Ann,1,3,4711"),
            TLobbyCommand::StartNewGame);
  // This word contains START_NEW_GAME, just as TRY_RESTART_SAVED_GAME contains RESTART_SAVED_GAME.
  // The whole first field has to be compared, since a search for a part of it would pick the wrong
  // command.
  EXPECT_EQ(LobbyCommandOf("DO_NOT_START_NEW_GAME,Boris,"), TLobbyCommand::DoNotStartNewGame);
  EXPECT_EQ(LobbyCommandOf("TRY_RESTART_SAVED_GAME,Ann,Boris,h,1,2,3,4,5"),
            TLobbyCommand::TryRestartSavedGame);
  EXPECT_EQ(LobbyCommandOf("RESTART_SAVED_GAME,Ann,Boris,"), TLobbyCommand::RestartSavedGame);
  // A command word inside a text is a text.
  EXPECT_EQ(LobbyCommandOf("Shall we START_NEW_GAME,now?"), TLobbyCommand::None);
  EXPECT_EQ(LobbyCommandOf("START_NEW_GAMES,x"), TLobbyCommand::None);

  const std::vector<TLoggedInData> online = {{"Ann", 17}, {"Boris", 4}};
  EXPECT_EQ(LobbySenderName(online, 4), "Boris");
  EXPECT_EQ(LobbySenderName(online, 99), "99");  // a sender not online shows its id
  const std::string threeLines = "one\r\ntwo\r\nthree";
  // The message stays one element with its line breaks inside, so the result has two elements and
  // not four.
  EXPECT_EQ(ReceivedLobbyLines("Boris", threeLines),
            (std::vector<std::string>{"**** Received from Boris****", threeLines}));
}

TEST(ServiceReplies, AccountFileRoundTrips) {
  // The four values all differ, so a field written or read in another's place would show.
  const TAccount account{"ab_12", "secret", "a@b.c", "Lyon"};
  const TAccount read = ParseAccountFile(AccountFileText(account));
  EXPECT_EQ(read.UserName, "ab_12");
  EXPECT_EQ(read.Password, "secret");
  EXPECT_EQ(read.EMailAddress, "a@b.c");
  EXPECT_EQ(read.Residence, "Lyon");
}

TEST(ForumJSON, RequestsAreWrittenInOrderAndEscaped) {
  // Ids are written as quoted strings, and comparing the whole text also fixes the order of the
  // pairs.
  EXPECT_EQ(MakeTopicReplyRequest(17, "Hi"),
            R"({"Action":"TopicReply","TopicID":"17","Text":"Hi"})");
  EXPECT_EQ(MakeTopicLockRequest(3), R"({"Action":"TopicLock","TopicID":"3","Status":"Locked"})");
  EXPECT_EQ(MakeTopicNewRequest(153, "a", "b"),
            R"({"Action":"TopicNew","ForumID":"153","Name":"a","Text":"b","Type":"Sticky"})");
  // A quote, a backslash and a brace come back equal.
  const std::string awkward = "say \"hi\" \\ {not a brace} \n\u0141";
  TJSONSet read;
  std::string error;
  // The text also holds a line break and a letter outside ASCII, so writer and reader must agree
  // on those as well.
  ASSERT_TRUE(ReadJSONSet(MakeTopicReplyRequest(17, awkward), read, error)) << error;
  EXPECT_EQ(PairValue(read, "Text"), awkward);
  EXPECT_EQ(PairValue(read, "Action"), "TopicReply");
}

TEST(ForumJSON, ReaderRefusesWhatIsNotAnObjectOfObjects) {
  std::vector<TJSONElement> elements;
  std::string error;
  // In turn: nothing at all, an array, an array as a member, a missing closing brace, an unknown
  // escape, objects nested one level too deep, and text after the end.
  for (const char* bad : {"", "[]", "{\"Topic\":[1]}", "{\"Topic\":{\"a\":\"b\"}", "{\"a\":{\"b\":\"c\\q\"}}",
                          "{\"a\":{\"b\":{}}}", "{} tail"}) {
    // The string is reused, so a message left by the previous text would otherwise satisfy the
    // check below.
    error.clear();
    EXPECT_FALSE(ReadJSONElements(bad, elements, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
  ASSERT_TRUE(ReadJSONElements(R"({"A":{"n":12,"b":true,"s":"\u0041\/"}})", elements, error));
  ASSERT_EQ(elements.size(), 1u);
  EXPECT_EQ(PairValue(elements[0].Pairs, "n"), "12");
  EXPECT_EQ(PairValue(elements[0].Pairs, "b"), "true");
  EXPECT_EQ(PairValue(elements[0].Pairs, "s"), "A/");
}

TEST(ForumJSON, ForumReplyMakesThreadsAndPosts) {
  TRequestPost seeking;
  seeking.Residence = "Lyon";
  seeking.Scenario = "Barbarossa";
  seeking.Side = "Axis";
  seeking.OptionalLabel = "Some";
  seeking.OptionalRuleSet[0] = true;
  seeking.OptionalRuleSet[80] = true;
  seeking.Days = "Mon";
  seeking.Hours = "18-22";
  const std::string text = SeekingPostText(seeking);

  TSeekingOpponents list;
  std::string error;
  // One object holds the key "Topic" three times, so the reader has to keep the elements in a
  // list; a map by name would lose topics. The "This" element adds no entry.
  const std::string topics =
      "{\"This\":{\"Name\":\"Seeking\",\"ID\":\"153\"},"
      "\"Topic\":{\"Name\":" + JSONQuoted(text) + ",\"ID\":\"17\",\"Status\":\"Active\",\"Poster\":\"Ann\"},"
      "\"Topic\":{\"Name\":\"gone\",\"ID\":\"18\",\"Status\":\"Locked\",\"Poster\":\"Ann\"},"
      "\"Topic\":{\"Name\":\"plain\",\"ID\":\"19\",\"Poster\":\"Boris\"}}";
  ASSERT_TRUE(ParseForumReply(topics, list, error)) << error;
  ASSERT_EQ(list.Entries.size(), 2u);  // the locked topic adds none, the one without a status does
  EXPECT_EQ(list.Entries[0].ThreadID, 17);
  EXPECT_EQ(list.Entries[0].Originator, "Ann");
  EXPECT_EQ(list.Entries[1].ThreadID, 19);
  // The index counts the entries kept: topic 19 is the third in the reply but the second in the
  // list, so it gets 1.
  EXPECT_EQ(list.Entries[1].ThreadIndex, 1);

  // The posts reply names no topic, so this selection decides which entry receives the posts and
  // has to be set before the call.
  list.SelectedSeekingIndex = 0;
  const std::string posts = "{\"Post\":{\"ID\":\"1\",\"Poster\":\"Ann\",\"PostDate\":\"d1\",\"Text\":" +
                            JSONQuoted(text) +
                            "},\"Post\":{\"ID\":\"2\",\"Poster\":\"Boris\",\"PostDate\":\"d2\","
                            "\"Text\":\"Count me \\\"in\\\" {now}\"}}";
  ASSERT_TRUE(ParseForumReply(posts, list, error)) << error;
  const std::vector<TRequestPost>& read = list.Entries[0].Posts;
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].Scenario, "Barbarossa");
  EXPECT_EQ(read[0].Hours, "18-22");
  EXPECT_TRUE(read[0].OptionalRuleSet[0]);
  EXPECT_FALSE(read[0].OptionalRuleSet[1]);
  EXPECT_TRUE(read[0].OptionalRuleSet[80]);
  // A post in the SeekingPostText form is split into its fields and its Poster stays empty,
  // although the reply names Ann. Free text goes whole into Reply, together with its poster.
  EXPECT_EQ(read[0].Poster, "");
  EXPECT_EQ(read[1].Poster, "Boris");
  EXPECT_EQ(read[1].Reply, "Count me \"in\" {now}");

  // A broken reply changes nothing.
  EXPECT_FALSE(ParseForumReply("{\"Topic\":{\"Name\":\"x\"", list, error));
  EXPECT_EQ(list.Entries.size(), 2u);
}

}  // namespace
}  // namespace veltrana::net
