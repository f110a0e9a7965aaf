// The online forum's view, shown offscreen on a scripted web client: the
// log-in button opens the account panel, a registration goes through the
// model, and the views show what the model holds.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "game/session.h"
#include "net/forms/forum_view.h"
#include "net/forum_form.h"
#include "support/session_fixture.h"

namespace veltrana::testing {
namespace {

TEST(ForumView, ShowsTheAccountPanelRegistersAndShowsTheLobby) {
  Computer computer;
  SessionScope scope(computer.session);
  computer.files().CreateFolders(computer.scripted.program().userFolder);
  computer.scripted.http().answer = [](const ScriptedHttp::Request& r) -> std::optional<std::string> {
    if (r.Url.find("/exchange/auth.php") != std::string::npos) return "0 OK";
    if (r.Url.find("lobby.php") != std::string::npos) return "\"Anna_1\": 3\n\"Boris\": 4\n";
    if (r.Url.find("servers.php") != std::string::npos) return "0\n1\n127.0.0.1;1\n";
    if (r.Url.find("view_forum.php") != std::string::npos) return "0\r\n{}";
    return "0\r\n{}";
  };
  auto model = std::make_shared<net::TNetPlayForumForm>(computer.session);
  model->FormShow();
  net::ForumView view(model, nullptr);
  view.show();
  QApplication::processEvents();
  EXPECT_EQ(view.windowTitle(), QStringLiteral("Private Veltrana NetPlay Forum"));
  EXPECT_EQ(view.Prompt()->text(), QStringLiteral("Click on Log In to Forum button."));
  EXPECT_FALSE(view.RegisterPanel()->isVisible());
  EXPECT_EQ(view.AccountEdit(0)->text(), QStringLiteral("LocalHost"));

  view.LogInButton()->click();
  EXPECT_TRUE(view.RegisterPanel()->isVisible());
  view.AccountEdit(0)->setText(QStringLiteral("Anna_1"));
  view.AccountEdit(1)->setText(QStringLiteral("secret1"));
  view.RegisterPanel()->findChild<QPushButton*>(QStringLiteral("RegisterBut"))->click();
  EXPECT_TRUE(model->SelfLoggedIn);
  EXPECT_EQ(model->NameEdit, "Anna_1");
  EXPECT_FALSE(view.RegisterPanel()->isVisible());
  ASSERT_EQ(view.OnlineGrid()->rowCount(), 2);
  EXPECT_EQ(view.OnlineGrid()->item(1, 0)->text(), QStringLiteral("Boris"));
  EXPECT_TRUE(view.SeekingGrid()->isVisible());
  EXPECT_TRUE(view.AllPosts()->isVisible());
  // No message server listens on port 1: the player is told, and stays.
  EXPECT_FALSE(model->LobbyConnected());
  EXPECT_TRUE(view.isVisible());

  view.ExitButton()->click();
  EXPECT_FALSE(view.isVisible());
}

}  // namespace
}  // namespace veltrana::testing
