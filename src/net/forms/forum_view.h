#pragma once
// The online forum on Qt: shown modally from the opening screen, it shows
// what its model holds and hands every click to it; two timers drive the
// keep-alive and the lobby receiver while the model wants them.

#include <QDialog>
#include <QPointer>

#include <array>
#include <memory>

#include "net/forum_form.h"

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimer;

namespace veltrana {
class Session;
}

namespace veltrana::net {

class ForumView : public QDialog {
  Q_OBJECT

 public:
  ForumView(std::shared_ptr<TNetPlayForumForm> model, QWidget* owner);
  ~ForumView() override;

  TNetPlayForumForm& Model() { return *model_; }
  void Refresh();

  QPushButton* LogInButton() const { return logIn_; }
  QPushButton* ExitButton() const { return exit_; }
  QLabel* Prompt() const { return prompt_; }
  QFrame* RegisterPanel() const { return registerPanel_; }
  QFrame* SeekingNewPanel() const { return seekingNewPanel_; }
  QLineEdit* AccountEdit(int i) const { return account_[static_cast<std::size_t>(i)]; }
  QTableWidget* OnlineGrid() const { return online_; }
  QTableWidget* SeekingGrid() const { return seeking_; }
  QPlainTextEdit* MessagesReceived() const { return received_; }
  QPlainTextEdit* MessageToSend() const { return toSend_; }
  QPlainTextEdit* AllPosts() const { return allPosts_; }
  QPlainTextEdit* ReplyToPost() const { return reply_; }

 private:
  // The edits' texts into the model, before it acts.
  void Pull();
  // Runs a model operation between Pull and Refresh.
  template <class F>
  void Act(F f);

  std::shared_ptr<TNetPlayForumForm> model_;
  QPushButton* logIn_;
  QPushButton* exit_;
  QGroupBox* viewGroup_;
  QButtonGroup* views_;
  QLabel* prompt_;
  QLabel* onlineLab_;
  QTableWidget* online_;
  QPushButton* refreshOnline_;
  QFrame* registerPanel_;
  std::array<QLineEdit*, 4> account_{};  // name, password, residence, e-mail
  QFrame* seekingNewPanel_;
  std::array<QLineEdit*, 5> newPost_{};  // scenario, side, optional rules, days, hours
  QLabel* seekingLab_;
  QTableWidget* seeking_;
  QLabel* replyLab_;
  QPlainTextEdit* reply_;
  QLabel* allPostsLab_;
  QPlainTextEdit* allPosts_;
  QPushButton* replyBut_;
  QLabel* receivedLab_;
  QPlainTextEdit* received_;
  QLabel* toSendLab_;
  QPlainTextEdit* toSend_;
  QPushButton* send_;
  QPushButton* refreshMess_;
  QLabel* inProgressLab_;
  QTableWidget* inProgress_;
  QLabel* currentLab_;
  QTableWidget* current_;
  QTimer* ping_;
  QTimer* lobby_;
  bool refreshing_ = false;
  // A click or tick is being handled: a timer that fires while a request
  // waits skips its tick.
  bool acting_ = false;
};

// Dialog 2: shows the session's forum model modally; -1 when there is none.
int ShowForumDialog(Session& session, QWidget* owner, QPointer<QDialog>& shown);

}  // namespace veltrana::net
