/*
 * Builds the forum dialog's widgets once and then keeps them in step with a shared
 * TNetPlayForumForm. Clicks and timer ticks go through Act, which copies the edits into the model
 * with Pull, runs one model operation and redraws with Refresh. The model can also ask for a
 * redraw through its Changed callback, which the constructor sets and the destructor clears. The
 * flag acting_ keeps a second action out while one runs, and refreshing_ keeps out both actions
 * and nested redraws.
 */
#include "net/forms/forum_view.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "game/session.h"

namespace veltrana::net {

namespace {

QString ToQ(const std::string& text) { return QString::fromStdString(text); }

// Splitting an empty string would give one empty line, so an empty memo is caught first and gives
// no lines. Otherwise empty lines are kept: "a\n" gives "a" and "".
std::vector<std::string> MemoLines(const QPlainTextEdit* memo) {
  std::vector<std::string> lines;
  const QString text = memo->toPlainText();
  if (text.isEmpty()) return lines;
  for (const QString& line : text.split('\n')) lines.push_back(line.toStdString());
  return lines;
}

// Shows the lines joined by line breaks. One entry "a\r\nb" takes up two lines in the memo, so
// MemoLines would read it back as two entries.
void FillMemo(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
  QStringList all;
  for (const std::string& line : lines) {
    // A lobby text's own line breaks show as line breaks.
    all.append(ToQ(line).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  }
  const QString text = all.join('\n');
  // setPlainText moves the cursor to the start and drops the undo history. The lobby timer leads
  // here twice a second while it runs, so an unchanged text must be left alone or nobody could
  // type in the memo.
  if (memo->toPlainText() != text) memo->setPlainText(text);
}

// Writes just a differing text, for the same reason as FillMemo: setText would move the cursor to
// the end while the user is typing in the middle.
void SetEditText(QLineEdit* edit, const std::string& text) {
  if (edit->text() != ToQ(text)) edit->setText(ToQ(text));
}

// Makes a read-only grid with one row to start with. Clicking a cell selects its whole row, which
// matches the selectRow call in Refresh. The widths are in pixels and go to the columns from the
// left, so there must not be more of them than headings.
QTableWidget* MakeGrid(const QStringList& headings, const std::vector<int>& widths, const char* name) {
  auto* grid = new QTableWidget(1, static_cast<int>(headings.size()));
  grid->setObjectName(QString::fromUtf8(name));
  grid->setHorizontalHeaderLabels(headings);
  grid->verticalHeader()->hide();
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (std::size_t i = 0; i < widths.size(); ++i) {
    grid->setColumnWidth(static_cast<int>(i), widths[i]);
  }
  return grid;
}

QPlainTextEdit* MakeMemo(const char* name, bool readOnly) {
  auto* memo = new QPlainTextEdit;
  memo->setObjectName(QString::fromUtf8(name));
  memo->setReadOnly(readOnly);
  return memo;
}

QPushButton* MakeButton(const char* caption, const char* name) {
  auto* button = new QPushButton(QString::fromUtf8(caption));
  button->setObjectName(QString::fromUtf8(name));
  return button;
}

// Puts the label in column 0 and its edit in column 1 of the row. The grid must already be
// installed on a panel for the two widgets to get their parent here.
QLineEdit* MakeEdit(QGridLayout* grid, int row, const char* label, const char* name) {
  auto* caption = new QLabel(QString::fromUtf8(label));
  auto* edit = new QLineEdit;
  edit->setObjectName(QString::fromUtf8(name));
  grid->addWidget(caption, row, 0);
  grid->addWidget(edit, row, 1);
  return edit;
}

QLabel* MakeInstruction(const char* text) {
  auto* label = new QLabel(QString::fromUtf8(text));
  label->setWordWrap(true);
  return label;
}

}  // namespace

ForumView::ForumView(std::shared_ptr<TNetPlayForumForm> model, QWidget* owner)
    : QDialog(owner), model_(std::move(model)) {
  setObjectName(QStringLiteral("NetPlayForumForm"));
  setWindowTitle(QString::fromUtf8(TNetPlayForumForm::kCaption));
  resize(1008, 440);

  // Most widgets below are made without a parent. The layouts give them one once they are
  // installed on a widget, directly or through an outer layout, and from then on the dialog owns
  // and deletes them.
  auto* outer = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  logIn_ = MakeButton("Log In to Forum", "LogInBut");
  logIn_->setToolTip(QStringLiteral("You must first log in to the Forum."));
  exit_ = MakeButton("Exit Forum", "ExitBut");
  top->addWidget(logIn_);
  top->addWidget(exit_);
  viewGroup_ = new QGroupBox(QStringLiteral("Form View"));
  viewGroup_->setObjectName(QStringLiteral("FormViewGroup"));
  views_ = new QButtonGroup(this);
  auto* viewRow = new QHBoxLayout(viewGroup_);
  const char* viewNames[] = {"Messages", "Seeking posts", "New post", "Active games"};
  // The button id is the bridge to TForumView: a click casts the id to the enum, and Refresh casts
  // the enum back to find the button. The order of viewNames must therefore follow the enum's
  // values; "New post", for one, has id 2.
  for (int i = 0; i < 4; ++i) {
    auto* radio = new QRadioButton(QString::fromUtf8(viewNames[i]));
    views_->addButton(radio, i);
    viewRow->addWidget(radio);
  }
  top->addWidget(viewGroup_);
  prompt_ = new QLabel;
  prompt_->setObjectName(QStringLiteral("ActivityInfo"));
  // A label does not fill its background by default, so without this the Window colour that
  // Refresh sets for the prompt style would not show.
  prompt_->setAutoFillBackground(true);
  prompt_->setMinimumWidth(360);
  prompt_->setMargin(4);
  prompt_->setToolTip(QStringLiteral("Prompt and warning messages."));
  top->addWidget(prompt_, 1);
  outer->addLayout(top);

  auto* body = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  onlineLab_ = new QLabel(QStringLiteral("Players On-line"));
  online_ = MakeGrid({QStringLiteral("Player Name")}, {146}, "OnlineGrid");
  online_->setMaximumWidth(170);
  refreshOnline_ = MakeButton("Refresh On-line List", "RefreshOnlineBut");
  left->addWidget(onlineLab_);
  left->addWidget(online_, 1);
  left->addWidget(refreshOnline_);
  body->addLayout(left);

  auto* right = new QVBoxLayout;
  registerPanel_ = new QFrame;
  registerPanel_->setObjectName(QStringLiteral("RegisterPanel"));
  // The style selects by object name, so the name set above and the one in the style must stay the
  // same. Just the panel and the labels inside it are coloured; the edits and buttons keep their
  // usual look.
  registerPanel_->setStyleSheet(QStringLiteral("#RegisterPanel { background: maroon; } "
                                               "#RegisterPanel QLabel { color: white; }"));
  {
    auto* grid = new QGridLayout(registerPanel_);
    account_[0] = MakeEdit(grid, 0, "User name:", "NameEdit");
    account_[1] = MakeEdit(grid, 1, "Password:", "PasswordEdit");
    account_[2] = MakeEdit(grid, 2, "Residence:", "ResidenceEdit");
    account_[3] = MakeEdit(grid, 3, "Email Address:", "EmailAddressEdit");
    // This masks the display alone; text() still returns what was typed, which is what Pull reads.
    account_[1]->setEchoMode(QLineEdit::Password);
    grid->addWidget(MakeInstruction("User name must contain between 4 and 20 characters with only "
                                "letters, numbers, and underscore permitted.  Blanks are not "
                                "permitted.  Password is similar but must be at least 5 "
                                "characters long."),
                    4, 0, 1, 2);
    grid->addWidget(MakeInstruction("Residence is a short description of where you live.  There are "
                                "no special restrictions on this data field (e.g., US - New "
                                "York)."),
                    5, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    QPushButton* submit = MakeButton("Submit Registration", "RegisterBut");
    QPushButton* cancel = MakeButton("Cancel", "CancelRegBut");
    buttons->addWidget(submit);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 6, 0, 1, 2);
    // The outer lambda belongs to the signal and the inner one is the model operation, so that Act
    // can put Pull before it and Refresh after it. The other buttons are wired the same way.
    connect(submit, &QPushButton::clicked, this, [this] { Act([this] { model_->RegisterButClick(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { Act([this] { model_->CancelRegButClick(); }); });
  }
  right->addWidget(registerPanel_);

  seekingNewPanel_ = new QFrame;
  seekingNewPanel_->setObjectName(QStringLiteral("SeekingNewPanel"));
  seekingNewPanel_->setStyleSheet(QStringLiteral("#SeekingNewPanel { background: green; } "
                                                 "#SeekingNewPanel QLabel { color: white; }"));
  {
    auto* grid = new QGridLayout(seekingNewPanel_);
    grid->addWidget(new QLabel(QStringLiteral("Seeking Opponent Post - New")), 0, 0, 1, 2);
    grid->addWidget(MakeInstruction("Fill in the information on what and when you would like to play."),
                    1, 0, 1, 2);
    newPost_[0] = MakeEdit(grid, 2, "Scenario:", "ScenarioEdit");
    newPost_[1] = MakeEdit(grid, 3, "Side:", "SideEdit");
    newPost_[2] = MakeEdit(grid, 4, "Optional Rules:", "OptionalRulesEdit");
    newPost_[3] = MakeEdit(grid, 5, "Days of the Week:", "DaysOfWeekEdit");
    newPost_[4] = MakeEdit(grid, 6, "Hours:", "HoursEdit");
    newPost_[1]->setToolTip(QStringLiteral("Your preference is to play: Axis, Allied, or Either."));
    auto* buttons = new QHBoxLayout;
    QPushButton* rules = MakeButton("Specific Optional Rules", "SpecificOptionalsBut");
    QPushButton* submit = MakeButton("Submit New Post", "SubmitPostBut");
    QPushButton* cancel = MakeButton("Cancel", "CancelPostBut");
    buttons->addWidget(rules);
    buttons->addWidget(submit);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 7, 0, 1, 2);
    connect(rules, &QPushButton::clicked, this, [this] { Act([this] { model_->SpecificOptionalsButClick(); }); });
    connect(submit, &QPushButton::clicked, this, [this] { Act([this] { model_->SubmitPostButClick(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { Act([this] { model_->CancelPostButClick(); }); });
  }
  right->addWidget(seekingNewPanel_);

  seekingLab_ = new QLabel(QStringLiteral("Seeking Opponent"));
  seeking_ = MakeGrid({QStringLiteral("Player Name"), QStringLiteral("Residence"),
                   QStringLiteral("Scenario"), QStringLiteral("Side"),
                   QStringLiteral("Optional Rules"), QStringLiteral("Days of Week"),
                   QStringLiteral("Hours")},
                  {140, 100, 122, 44, 110, 104, 50}, "ViewSeekingGrid");
  right->addWidget(seekingLab_);
  right->addWidget(seeking_, 1);

  // Rows 0 to 2 hold the reply thread and rows 3 to 5 the messages. Refresh hides whichever set
  // does not belong to the current view, so the two can share one grid.
  auto* posts = new QGridLayout;
  replyLab_ = new QLabel(QStringLiteral("Reply to Seeking Opponent Post"));
  reply_ = MakeMemo("ReplyToPost", false);
  allPostsLab_ = new QLabel(QStringLiteral("Replies to Seeking Opponent Post"));
  allPosts_ = MakeMemo("AllPosts", true);
  replyBut_ = MakeButton("Seeking Opponent - Reply", "ReplySeekingBut");
  posts->addWidget(replyLab_, 0, 0);
  posts->addWidget(reply_, 1, 0);
  posts->addWidget(replyBut_, 2, 0);
  posts->addWidget(allPostsLab_, 0, 1);
  // Spans two rows, so the replies reach down beside both the reply memo and its button.
  posts->addWidget(allPosts_, 1, 1, 2, 1);

  receivedLab_ = new QLabel(QStringLiteral("Messages from Other Online Players"));
  received_ = MakeMemo("ForumMessagesReceived", true);
  toSendLab_ = new QLabel(QStringLiteral("New Message"));
  toSend_ = MakeMemo("MessageToBeSent", false);
  send_ = MakeButton("Send Message", "SendMessageBut");
  refreshMess_ = MakeButton("Refresh Messages", "RefreshMessBut");
  posts->addWidget(toSendLab_, 3, 0);
  posts->addWidget(toSend_, 4, 0);
  posts->addWidget(send_, 5, 0);
  posts->addWidget(receivedLab_, 3, 1);
  posts->addWidget(received_, 4, 1);
  posts->addWidget(refreshMess_, 5, 1);
  right->addLayout(posts, 1);

  inProgressLab_ = new QLabel(QStringLiteral("Forum Games in Progress"));
  inProgress_ = MakeGrid({QStringLiteral("Scenario"), QStringLiteral("Axis Player"),
                      QStringLiteral("Allied Player"), QStringLiteral("Turn"),
                      QStringLiteral("Impulse"), QStringLiteral("Phase"),
                      QStringLiteral("Subphase"), QStringLiteral("Deciding")},
                     {140, 120, 120, 50, 70, 100, 150, 80}, "InProgressGrid");
  currentLab_ = new QLabel(QStringLiteral("Current Games"));
  current_ = MakeGrid({QStringLiteral("Player Name"), QStringLiteral("Password"),
                   QStringLiteral("IP Address"), QStringLiteral("Port #"),
                   QStringLiteral("Email Address"), QStringLiteral("Comments")},
                  {120, 80, 120, 50, 300, 320}, "PlayerGrid");
  current_->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Self")));
  right->addWidget(inProgressLab_);
  right->addWidget(inProgress_);
  right->addWidget(currentLab_);
  right->addWidget(current_);
  body->addLayout(right, 1);
  outer->addLayout(body, 1);

  // Both timers are made stopped; Refresh starts and stops them by the model's flags. The
  // intervals are in milliseconds: one minute for the ping, half a second for the lobby.
  ping_ = new QTimer(this);
  ping_->setInterval(60000);
  lobby_ = new QTimer(this);
  lobby_->setInterval(500);

  connect(logIn_, &QPushButton::clicked, this, [this] { Act([this] { model_->LogInButClick(); }); });
  connect(exit_, &QPushButton::clicked, this, [this] { Act([this] { model_->ExitButClick(); }); });
  connect(refreshOnline_, &QPushButton::clicked, this,
          [this] { Act([this] { model_->RefreshOnlineButClick(); }); });
  connect(send_, &QPushButton::clicked, this, [this] {
    Act([this] {
      model_->SendMessageButClick();
      // Emptying the model's lines is enough to empty the memo, because the Refresh at the end of
      // Act writes them back to toSend_. Clearing the widget alone would not last, as Refresh
      // would restore the old text.
      model_->MessageToBeSent.clear();
    });
  });
  connect(refreshMess_, &QPushButton::clicked, this,
          [this] { Act([this] { model_->RefreshMessButClick(); }); });
  connect(replyBut_, &QPushButton::clicked, this,
          [this] { Act([this] { model_->ReplySeekingButClick(); }); });
  // idClicked comes from the user's click and not from setChecked, so Refresh can check a radio
  // without starting another view change.
  connect(views_, &QButtonGroup::idClicked, this, [this](int id) {
    Act([this, id] { model_->FormViewGroupClick(static_cast<TForumView>(id)); });
  });
  connect(seeking_, &QTableWidget::cellClicked, this, [this](int row, int column) {
    if (refreshing_) return;
    // The model counts posts from 1 and the grid from 0, so a click on the top row passes 1.
    // Refresh takes the 1 off again when it selects. The placeholder row of an empty list passes 1
    // as well, while SeekingRows has no entry.
    Act([this, row, column] { model_->ViewSeekingGridClick(row + 1, column); });
  });
  connect(ping_, &QTimer::timeout, this, [this] { Act([this] { model_->PingTimerTimer(); }); });
  connect(lobby_, &QTimer::timeout, this, [this] { Act([this] { model_->LobbyMessageTimerTimer(); }); });
  // The callback holds a bare pointer to this dialog, which is why the destructor has to take it
  // out again.
  model_->Changed = [this] { Refresh(); };
  // The panels and memos are made visible by default; this first call hides those the model does
  // not want and fills the rest.
  Refresh();
}

// The model is shared and can outlive the dialog. A callback left in it would call Refresh on a
// destroyed object.
ForumView::~ForumView() { model_->Changed = nullptr; }

// Must run before a model operation: the Refresh that follows writes the model's values over the
// edits, so text not copied here would be lost. While the name and password are read-only the
// model's own values stand and are not read back.
void ForumView::Pull() {
  TNetPlayForumForm& m = *model_;
  if (!m.AccountEditsReadOnly) {
    m.NameEdit = account_[0]->text().toStdString();
    m.PasswordEdit = account_[1]->text().toStdString();
  }
  m.ResidenceEdit = account_[2]->text().toStdString();
  m.EmailAddressEdit = account_[3]->text().toStdString();
  m.ScenarioEdit = newPost_[0]->text().toStdString();
  m.SideEdit = newPost_[1]->text().toStdString();
  m.OptionalRulesEdit = newPost_[2]->text().toStdString();
  m.DaysOfWeekEdit = newPost_[3]->text().toStdString();
  m.HoursEdit = newPost_[4]->text().toStdString();
  m.MessageToBeSent = MemoLines(toSend_);
  m.ReplyToPost = MemoLines(reply_);
}

// The one way from a click or tick to the model. A call that arrives while another action or a
// redraw is running is dropped, not queued. acting_ is released before the last Refresh, and
// Closed is looked at after it, so that accept() ends the modal loop with the final state already
// drawn.
template <class F>
void ForumView::Act(F f) {
  if (refreshing_ || acting_) return;
  acting_ = true;
  Pull();
  f();
  acting_ = false;
  Refresh();
  if (model_->Closed) accept();
}

// Copies the model's state to the widgets and changes nothing in the model. It does not test
// acting_, so a Changed call from inside a model operation redraws at once, for example with a new
// prompt. A nested call, made while a redraw is under way, returns without effect.
void ForumView::Refresh() {
  if (refreshing_) return;
  refreshing_ = true;
  const TNetPlayForumForm& m = *model_;
  QPalette palette = prompt_->palette();
  switch (m.PromptStyle) {
    case TPromptStyle::Busy:
    case TPromptStyle::Attention:
      palette.setColor(QPalette::Window, Qt::yellow);
      palette.setColor(QPalette::WindowText, Qt::black);
      break;
    case TPromptStyle::Ready:
      palette.setColor(QPalette::Window, QColor(0, 128, 0));
      palette.setColor(QPalette::WindowText, Qt::white);
      break;
    case TPromptStyle::Warning:
      palette.setColor(QPalette::Window, QColor(128, 0, 0));
      palette.setColor(QPalette::WindowText, Qt::white);
      break;
  }
  prompt_->setPalette(palette);
  prompt_->setText(ToQ(m.PromptText));
  // The dialog grows but does not shrink here: at 440 high, a model Height of 600 makes it 600,
  // while 300 leaves it at 440. The user's own enlargement is kept too.
  if (height() < m.Height) resize(width(), m.Height);

  logIn_->setVisible(m.LogInButVisible);
  viewGroup_->setVisible(m.FormViewGroupVisible);
  // With None the radios are left as they are. button() returns null for an id that has no radio,
  // hence the inner test.
  if (m.FormView != TForumView::None) {
    if (QAbstractButton* radio = views_->button(static_cast<int>(m.FormView))) radio->setChecked(true);
  }
  registerPanel_->setVisible(m.RegisterPanelVisible);
  seekingNewPanel_->setVisible(m.SeekingNewPanelVisible);
  // Just the first two edits, name and password, are locked; residence and e-mail address stay
  // editable. Read-only stops the user's typing, not the setText calls below.
  for (std::size_t i = 0; i < 2; ++i) account_[i]->setReadOnly(m.AccountEditsReadOnly);
  SetEditText(account_[0], m.NameEdit);
  SetEditText(account_[1], m.PasswordEdit);
  SetEditText(account_[2], m.ResidenceEdit);
  SetEditText(account_[3], m.EmailAddressEdit);
  SetEditText(newPost_[0], m.ScenarioEdit);
  SetEditText(newPost_[1], m.SideEdit);
  SetEditText(newPost_[2], m.OptionalRulesEdit);
  SetEditText(newPost_[3], m.DaysOfWeekEdit);
  SetEditText(newPost_[4], m.HoursEdit);

  const TForumView view = m.FormView;
  const bool online = m.OnlineListVisible;
  onlineLab_->setVisible(online);
  online_->setVisible(online);
  refreshOnline_->setVisible(online);
  // The list of posts stays up beside messages, replies and games; it is hidden for a new post and
  // when no view is chosen. The three groups below belong to one view each.
  const bool seekingGrid = view == TForumView::Messages || view == TForumView::SeekingPosts ||
                           view == TForumView::ActiveGames;
  seekingLab_->setVisible(seekingGrid);
  seeking_->setVisible(seekingGrid);
  const bool thread = view == TForumView::SeekingPosts;
  // The element type is spelled out because the widgets have different pointer types, from which a
  // plain braced list could not deduce a common one.
  for (QWidget* w : std::initializer_list<QWidget*>{replyLab_, reply_, allPostsLab_, allPosts_, replyBut_}) {
    w->setVisible(thread);
  }
  const bool messages = view == TForumView::Messages;
  for (QWidget* w : std::initializer_list<QWidget*>{receivedLab_, received_, toSendLab_, toSend_, send_, refreshMess_}) {
    w->setVisible(messages);
  }
  const bool games = view == TForumView::ActiveGames;
  for (QWidget* w : std::initializer_list<QWidget*>{inProgressLab_, inProgress_, currentLab_, current_}) {
    w->setVisible(games);
  }

  // With nobody logged in this leaves no rows. The grid owns its items and setItem deletes the one
  // it replaces, so making new ones at each redraw does not pile them up.
  online_->setRowCount(static_cast<int>(m.LoggedIn.size()));
  for (std::size_t i = 0; i < m.LoggedIn.size(); ++i) {
    auto* item = new QTableWidgetItem(ToQ(m.LoggedIn[i].Name));
    item->setBackground(QColor(0, 128, 0));
    item->setForeground(Qt::white);
    online_->setItem(static_cast<int>(i), 0, item);
  }
  // At least one row is kept. Without posts it holds the placeholder "Player", and the null items
  // clear whatever an earlier post left in the other columns. With three posts there are three
  // rows and the loop below overwrites the placeholder.
  seeking_->setRowCount(std::max<int>(1, static_cast<int>(m.SeekingRows.size())));
  if (m.SeekingRows.empty()) {
    seeking_->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Player")));
    for (int c = 1; c < TNetPlayForumForm::kSeekingColumns; ++c) seeking_->setItem(0, c, nullptr);
  }
  for (std::size_t r = 0; r < m.SeekingRows.size(); ++r) {
    for (int c = 0; c < TNetPlayForumForm::kSeekingColumns; ++c) {
      seeking_->setItem(static_cast<int>(r), c,
                        new QTableWidgetItem(ToQ(m.SeekingRows[r][static_cast<std::size_t>(c)])));
    }
  }
  // Selected rows count from 1: 2 selects the grid's row 1, and 0 leaves the selection alone.
  // selectRow does not emit cellClicked, so this does not go back to the model as a click.
  if (m.SeekingRowSelected >= 1) seeking_->selectRow(m.SeekingRowSelected - 1);

  FillMemo(received_, m.ForumMessagesReceived);
  FillMemo(allPosts_, m.AllPosts);
  FillMemo(toSend_, m.MessageToBeSent);
  FillMemo(reply_, m.ReplyToPost);

  // Start and stop are called on a change alone. start() on a running timer begins its interval
  // anew, and with the lobby tick redrawing every 500 ms the 60000 ms of the ping would never run
  // out.
  if (m.PingTimerOn != ping_->isActive()) m.PingTimerOn ? ping_->start() : ping_->stop();
  if (m.LobbyMessageTimerOn != lobby_->isActive()) {
    m.LobbyMessageTimerOn ? lobby_->start() : lobby_->stop();
  }
  refreshing_ = false;
}

// The local shared pointer keeps the model alive while the dialog is open, even if the session
// lets go of it. The dialog deletes itself on closing, so view must not be used after exec().
// shown is set before exec() blocks, so the caller can reach the open dialog, and it turns null by
// itself on deletion. The result is 0 however the dialog was closed.
int ShowForumDialog(Session& session, QWidget* owner, QPointer<QDialog>& shown) {
  std::shared_ptr<TNetPlayForumForm> model = session.view.forumForm;
  if (model == nullptr) return -1;
  auto* view = new ForumView(model, owner);
  view->setAttribute(Qt::WA_DeleteOnClose);
  shown = view;
  view->exec();
  return 0;
}

}  // namespace veltrana::net
