// Online play's windows on Qt: the three commands open them, the Debug menu
// follows its setting, the network test monitor talks over loopback, and the
// relay carries record lines and chat between two computers.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "game/player.h"
#include "game/session.h"
#include "host/loopback.h"
#include "host/relay_host.h"
#include "net/forms/net_views.h"
#include "net/net_monitor.h"
#include "net/net_play.h"
#include "qt/main_window.h"
#include "qt/qt_network.h"
#include "qt/qt_platform.h"
#include "recordlog/grl_state.h"
#include "support/scripted_platform.h"
#include "support/session_fixture.h"
#include "support/temp_folder.h"
#include "ui/main_form.h"

namespace veltrana::testing {
namespace {

// A computer whose connections are real ones.
struct NetComputer : Computer {
  // Only the network transport is replaced. Whatever else Computer sets up stays, so the tests can
  // still read shown messages through messages().
  NetComputer() { transport().network = std::make_unique<qt::QtTransport>(); }
};

// Matches by substring, since log lines can end in text that differs from run to run, such as a
// port number.
bool Holds(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& line : lines) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

TEST(NetworkTestMonitor, AnswersItsLineProtocolOverLoopback) {
  NetComputer computer;
  SessionScope scope(computer.session);
  net::TNetPlayMonitor server(computer.session);
  // Port 0 lets the system pick a free port, so runs cannot collide on a fixed one. The real
  // number is read back once the server listens.
  server.RemotePort = "0";
  ASSERT_TRUE(server.SetMasterServer(true));
  const quint16 port = server.ListeningPort();
  ASSERT_NE(port, 0);

  QTcpSocket raw;
  raw.connectToHost(QStringLiteral("127.0.0.1"), port);
  std::string line;
  // Both ends live in this thread, so the server has to be polled inside the wait. canReadLine
  // keeps a half-arrived greeting from being taken as the whole line.
  ASSERT_TRUE(WaitUntil([&] {
    server.Poll();
    if (raw.canReadLine()) line = raw.readLine().trimmed().toStdString();
    return !line.empty();
  }));
  // Searching backwards from position 0 makes this a prefix test. The peer's port after the last
  // colon changes with each run.
  EXPECT_EQ(line.rfind("201 Incomming connection accepted from: 127.0.0.1:", 0), 0u) << line;
  EXPECT_TRUE(Holds(server.EventLogMemo, "Host returning: Incomming connection accepted from: "));

  // Sends one command and waits for its one-line reply before the next may go out, so replies
  // cannot be mixed up. If none comes in time the result is an empty string, which fails the
  // caller's comparison.
  const auto ask = [&](const char* text) {
    raw.write(text);
    raw.flush();
    std::string reply;
    WaitUntil([&] {
      server.Poll();
      if (raw.canReadLine()) reply = raw.readLine().trimmed().toStdString();
      return !reply.empty();
    });
    return reply;
  };
  EXPECT_EQ(ask("GRL 12,8,3,0,2,0,2,0,0\r\n"), "200 OK - GRL Message received");
  // The memo keeps only what follows the "GRL " prefix, without the line ending.
  EXPECT_EQ(server.GRLsReceivedMemo.back(), "12,8,3,0,2,0,2,0,0");
  // The refusal names only the first word: "Move north" comes back as "Move".
  EXPECT_EQ(ask("Move north\r\n"), "400 Unknown Command: Move");
  EXPECT_EQ(ask("quit\r\n"), "202 Pau!");
  EXPECT_TRUE(WaitUntil([&] { return raw.state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_EQ(server.EventLogMemo.back(), "Disconnected");

  // The monitor's own client: greeting, a record line, a chat text, quit.
  net::TNetPlayMonitor client(computer.session);
  // The same server is still listening after the raw socket has quit, so this also covers a second
  // connection on one port.
  client.IPAddress = "127.0.0.1";
  client.RemotePort = std::to_string(port);
  client.Connect();
  EXPECT_FALSE(client.ConnectEnabled);
  client.SendDecisionGRL("12,8,3,0,2,0,2,0,0");
  client.SendMessageGRL("Hello");
  // Two entries in GRLsSentMemo stand for both lines having gone through. The checks below read
  // the memos without waiting again.
  EXPECT_TRUE(WaitUntil([&] {
    server.Poll();
    client.Poll();
    return client.GRLsSentMemo.size() == 2;
  }));
  EXPECT_TRUE(Holds(client.EventLogMemo, "Received response 201 - connection made"));
  EXPECT_TRUE(Holds(client.EventLogMemo, "Got response 200 - OK"));
  EXPECT_EQ(server.GRLsReceivedMemo.back(), "Hello");
  client.Disconnect();
  // Nothing is polled after Disconnect, so its state and log entry must be in place when it
  // returns.
  EXPECT_TRUE(client.ConnectEnabled);
  EXPECT_EQ(client.EventLogMemo.back(), "Disconnected");
  EXPECT_TRUE(client.ErrorLogMemo.empty());

  // The tools log addresses.
  client.DisplayMyIPConfig();
  client.TraceHostAddress();
  EXPECT_TRUE(Holds(client.EventLogMemo, "Addresses of 127.0.0.1: 127.0.0.1"));
}

// The two computers of one game in game 4711, each connected to the host.
class RelayedGame : public ::testing::Test {
 protected:
  void SetUp() override {
    // The host picks its own port here too, and the computers get it from host.Games().Port(). A
    // fatal failure in SetUp keeps the test body from running.
    ASSERT_TRUE(host.Start(QHostAddress::LocalHost, 0, 0));
    std::uint32_t id = 1;
    for (NetComputer* c : {&a, &b}) {
      Session& s = c->session;
      SessionScope scope(s);
      s.GRL().RandomNum = 4711;
      CreatePlayerTable(s);
      s.players->Add(new TPlayer("Anna", false, false));
      s.players->Add(new TPlayer("Boris", false, false));
      // Both computers hold the same player table and differ only in who is local: a is Anna, b is
      // Boris. The chat headings checked below depend on this.
      s.view.localPlayerIndex = c == &a ? 0 : 1;
      // The last argument is the other computer's id: 3 - 1 = 2 for a, and 3 - 2 = 1 for b.
      ASSERT_TRUE(net::ConnectToGameRelay(s, "127.0.0.1", host.Games().Port(), id, 3 - id));
      ++id;
    }
    // A successful connect call is not enough. The host must count both users as connected before
    // a test sends anything to the other side.
    ASSERT_TRUE(WaitUntil([&] {
      return host.Games().UserConnected(1) && host.Games().UserConnected(2);
    }));
  }
  // Both computers' receiving passes, until Done holds.
  template <class Done>
  bool Pump(Done&& done) {
    // Each session receives under its own scope, and the condition is tested only after both have
    // had a pass. The result is false if the wait runs out.
    return WaitUntil([&] {
      for (NetComputer* c : {&a, &b}) {
        SessionScope scope(c->session);
        net::ReceiveGamePackets(c->session);
      }
      return done();
    });
  }

  // Declared before the computers so that it is destroyed after them, since members go in reverse
  // order.
  host::RelayHost host;
  NetComputer a;
  NetComputer b;
};

TEST_F(RelayedGame, ChatAndRecordLinesCrossEachWay) {
  {
    // The block closes the chat view and a's scope before Pump opens scopes of its own.
    SessionScope scope(a.session);
    net::ChatView chat(a.session, nullptr);
    chat.show();
    chat.NewMessage()->setPlainText("Hi\nthere");
    chat.SendButton()->click();
    EXPECT_EQ(chat.Received()->toPlainText(), "Sent:\nHi\nthere");
    net::SendDecisionGRL(a.session, "12,8,3,0,2,0,2,0,0");
  }
  // Only the record line counts here, as chat goes to ChatMessages. The chat was sent first, so
  // the wait for the later record line covers it as well.
  ASSERT_TRUE(Pump([&] { return b.session.GRL().MessageGRLsReceived.size() == 1; }));
  // The line break typed as \n arrives as \r\n, while the sender's own pane keeps \n.
  EXPECT_EQ(net::NetPlayOf(b.session).ChatMessages,
            std::vector<std::string>{"Received from Anna: \r\nHi\r\nthere"});
  {
    SessionScope scope(b.session);
    net::SendMessageGRL(b.session, "Back");
    net::SendDecisionGRL(b.session, "16,9,4,0,3");
  }
  ASSERT_TRUE(Pump([&] { return a.session.GRL().MessageGRLsReceived.size() == 1; }));
  EXPECT_EQ(a.session.GRL().MessageGRLsReceived[0]->GRL, "16,9,4,0,3");
  EXPECT_EQ(net::NetPlayOf(a.session).ChatMessages.back(), "Received from Boris: Back");
  EXPECT_TRUE(a.messages().Shown().empty());
  EXPECT_TRUE(b.messages().Shown().empty());
}

TEST_F(RelayedGame, TheViewsShowWhatTheirModelsHold) {
  SessionScope scope(a.session);
  // Sent before the view exists, so the memo text checked below must come from what the session
  // already holds.
  net::SendDecisionGRL(a.session, "17,5,2,0,1939,1");
  net::ControlsView controls(a.session, nullptr);
  controls.show();
  EXPECT_EQ(controls.windowTitle(), "NetPlay Control");
  EXPECT_EQ(controls.Grid()->rowCount(), 2);
  EXPECT_EQ(controls.Memo(3)->toPlainText(), "YrSe: Set starting year and month. 17,5,2,0,1939,1");
  net::MonitorView monitor(a.session, nullptr);
  monitor.show();
  EXPECT_EQ(monitor.Address()->text(), "LocalHost");
  EXPECT_EQ(monitor.Port()->text(), "5951");
  // The port has to be changed before the box is ticked, because ticking it starts the listening.
  monitor.Port()->setText("0");
  monitor.MasterServer()->setChecked(true);
  EXPECT_TRUE(monitor.Model().MasterServer);
  EXPECT_NE(monitor.Model().ListeningPort(), 0);
  EXPECT_TRUE(monitor.Memo(0)->toPlainText().startsWith("Listening on port "));
  net::ChatView chat(a.session, nullptr);
  chat.show();
  EXPECT_EQ(chat.windowTitle(), "Chat with Other Players");
}

// The main window's three commands open their windows, and the Debug menu
// shows only with "Show Debug Menu".
TEST(OnlineCommands, OpenTheirWindowsAndTheDebugMenuFollowsItsSetting) {
  for (bool debug : {false, true}) {
    TempFolder folder;
    folder.AddFile("Scenarios/Scenario Setup Rules.txt");
    platform::Platform p = qt::MakeQtPlatform();
    auto info = std::make_unique<ScriptedProgramInfo>();
    info->programFolder = folder.Str();
    info->userFolder = folder.Str();
    // The scripted parts must be in place before the platform is moved into the session. The rest
    // stays as MakeQtPlatform made it.
    p.program = std::move(info);
    p.trace = std::make_unique<ScriptedTrace>();
    Session session(std::move(p));
    SessionScope scope(session);
    TMainForm model(session);
    qt::MainWindow window(model);
    // The setting as the settings file or form gives it.
    session.view.options.ShowDebugMenu = debug;
    // The window was built before the option was set, so this call has to carry the new value to
    // the menu.
    window.UpdateActions();
    auto* menu = window.findChild<QMenu*>(QStringLiteral("MenuDebug"));
    ASSERT_NE(menu, nullptr);
    // The window itself is never shown. The action's own visible flag is tested because it does
    // not depend on that.
    EXPECT_EQ(menu->menuAction()->isVisible(), debug);
    auto* test = window.findChild<QAction*>(QStringLiteral("ANetPlayTest"));
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test->isVisible(), debug);
    // With the menu hidden there is nothing more to check, so the commands run only in the second
    // pass.
    if (!debug) continue;
    for (auto [command, name] : {std::pair{"AChatWindow", "ChatForm"},
                                 std::pair{"ARecordLogMonitor", "NetPlayControlsForm"},
                                 std::pair{"ANetPlayTest", "MainNetPlayMonitorForm"}}) {
      window.Execute(command);
      // Looked up by object name among the window's children, so each view must be parented to the
      // main window.
      auto* view = window.findChild<QDialog*>(QString::fromLatin1(name));
      ASSERT_NE(view, nullptr) << command;
      EXPECT_TRUE(view->isVisible()) << command;
      EXPECT_EQ(model.HelpText.find("not available yet"), std::string::npos) << command;
      view->close();
    }
  }
}

}  // namespace
}  // namespace veltrana::testing
