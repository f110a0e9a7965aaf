/*
 * Three non-modal dialogs, for chat, for the net-play logs and for a connection monitor, each with
 * its own model. Clicks and window events become model calls, and Refresh then copies the model's
 * texts into the read-only memos. The chat and log dialogs hear of changes through callbacks in
 * the session's net-play state, set in their constructors and cleared in their destructors. The
 * monitor instead polls its model from a timer and redraws when the logs have grown or shrunk.
 */
#include "net/forms/net_views.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "game/session.h"
#include "net/net_play.h"

namespace veltrana::net {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Replaces the whole text, which sends the cursor back to the start and drops a selection. That
// suits the read-only memos it is used on; the chat's New Message box does not go through it, so
// an arriving text does not disturb what is being written.
void Fill(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
  QStringList all;
  for (const std::string& line : lines) all.append(Text(line));
  memo->setPlainText(all.join('\n'));
}

// Takes up two grid rows, the label in row and the memo below it, so a second pair of memos has to
// start at row 2.
QPlainTextEdit* AddMemo(QGridLayout* grid, int row, int column, const char* label, const char* name) {
  grid->addWidget(new QLabel(QString::fromUtf8(label)), row, column);
  auto* memo = new QPlainTextEdit;
  memo->setObjectName(QString::fromUtf8(name));
  memo->setReadOnly(true);
  grid->addWidget(memo, row + 1, column);
  return memo;
}

QPushButton* Button(QBoxLayout* row, const char* caption, const char* name) {
  auto* button = new QPushButton(QString::fromUtf8(caption));
  button->setObjectName(QString::fromUtf8(name));
  row->addWidget(button);
  return button;
}

// Fills the first three columns with player, role and power groups, so the headings must begin in
// that order; with role false the second cell stays blank. The rows are copied once, when the
// dialog is built, and the Refresh methods do not touch them.
QTableWidget* PlayerGrid(const QStringList& headings, const std::vector<int>& widths,
                         const std::vector<TControlRow>& rows, bool role) {
  auto* grid = new QTableWidget(static_cast<int>(rows.size()), static_cast<int>(headings.size()));
  grid->setObjectName(QStringLiteral("PlayerGrid"));
  grid->setHorizontalHeaderLabels(headings);
  // Rows are 20 pixels high at 96 dots per inch and scale with the screen: 144 gives 30.
  // Multiplying first matters in whole numbers: at 120 the result is 25, while 120 / 96 taken
  // first would give 1 and leave it at 20.
  grid->verticalHeader()->setDefaultSectionSize(20 * grid->logicalDpiY() / 96);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (std::size_t i = 0; i < widths.size(); ++i) {
    grid->setColumnWidth(static_cast<int>(i), widths[i]);
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int row = static_cast<int>(r);
    grid->setItem(row, 0, new QTableWidgetItem(Text(rows[r].Player)));
    grid->setItem(row, 1, new QTableWidgetItem(role ? Text(rows[r].Role) : QString()));
    grid->setItem(row, 2, new QTableWidgetItem(Text(rows[r].MajorPowerGroups)));
  }
  if (!rows.empty()) grid->selectRow(0);
  return grid;
}

}  // namespace

ChatView::ChatView(Session& session, QWidget* owner)
    : QDialog(owner), session_(session), model_(session) {
  setObjectName(QStringLiteral("ChatForm"));
  setWindowTitle(QString::fromUtf8(TChatForm::kCaption));
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  // A label without a buddy shows ampersands as they stand, so the doubled one is cut to one here.
  // On a button a single ampersand marks the shortcut key, as in "&Close", and a doubled one is
  // needed to show the sign.
  layout->addWidget(new QLabel(QStringLiteral("Sent && Received Messages").replace("&&", "&")));
  received_ = new QPlainTextEdit;
  received_->setObjectName(QStringLiteral("RcvdMessages"));
  received_->setReadOnly(true);
  layout->addWidget(received_, 1);
  layout->addWidget(new QLabel(QStringLiteral("New Message")));
  newMessage_ = new QPlainTextEdit;
  newMessage_->setObjectName(QStringLiteral("NewMessage"));
  newMessage_->setFixedHeight(80);
  layout->addWidget(newMessage_);
  auto* buttons = new QHBoxLayout;
  send_ = Button(buttons, "Send Message", "SendMessBut");
  QPushButton* refresh = Button(buttons, "Refresh Messages", "RefreshMessBut");
  QPushButton* close = Button(buttons, "&Close", "CloseBut");
  layout->addLayout(buttons);
  connect(send_, &QPushButton::clicked, this, [this] {
    // Lines of an earlier attempt may still be there, since the model keeps them when the
    // connection is lost; without this they would go out twice.
    model_.NewMessage.clear();
    const QString text = newMessage_->toPlainText();
    if (!text.isEmpty()) {
      for (const QString& line : text.split('\n')) model_.NewMessage.push_back(line.toStdString());
    }
    model_.SendMessage();
    // An empty list after the call means the model took the text. If it kept the lines, the box
    // keeps them too and the user can send again.
    if (model_.NewMessage.empty()) newMessage_->clear();
    Refresh();
  });
  connect(refresh, &QPushButton::clicked, this, [this] {
    // FormShow and not just RefreshMessages, so that the button also marks the chat as seen.
    model_.FormShow();
    Refresh();
  });
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  // The model's copy has to be refilled first, because Refresh reads that copy and not the chat
  // list. There is one such slot in the net-play state, so a second chat window would take it over
  // from the first.
  NetPlayOf(session_).ChatChanged = [this] {
    model_.RefreshMessages();
    Refresh();
  };
  resize(420, 400);
  Refresh();
}

// Runs before model_ is destroyed, so no callback can reach a half-destroyed dialog. TChatForm's
// destructor then uses the session as well, so the session must outlive the dialog.
ChatView::~ChatView() {
  NetPlayOf(session_).ChatChanged = nullptr;
}

void ChatView::Refresh() { Fill(received_, model_.RcvdMessages); }

void ChatView::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  model_.FormShow();
  Refresh();
}

void ChatView::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  model_.FormHide();
}

// The event comes both when the window gains and when it loses activation; isActiveWindow() picks
// out the gain. Texts that arrived while the window was open behind another are thus marked as
// seen when the user returns to it.
void ChatView::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    model_.FormShow();
    Refresh();
  }
}

// The memos stay empty here; showEvent fills them, as does the first LogsChanged call if that
// comes earlier.
ControlsView::ControlsView(Session& session, QWidget* owner)
    : QDialog(owner), session_(session), model_(session) {
  setObjectName(QStringLiteral("NetPlayControlsForm"));
  setWindowTitle(QString::fromUtf8(TNetPlayControlsForm::kCaption));
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  grid_ = PlayerGrid({"Player", "Role", "Major Power Groups"}, {150, 120, 250}, model_.Rows(),
                     true);
  grid_->setMaximumHeight(140);
  layout->addWidget(grid_);
  auto* memos = new QGridLayout;
  memos_[0] = AddMemo(memos, 0, 0, "Event Log", "EventLogMemo");
  memos_[1] = AddMemo(memos, 0, 1, "Error Log", "ErrorLogMemo");
  memos_[2] = AddMemo(memos, 2, 0, "Game Record Logs Received", "GRLsReceivedMemo");
  memos_[3] = AddMemo(memos, 2, 1, "Game Record Logs Sent", "GRLsSentMemo");
  layout->addLayout(memos, 1);
  auto* buttons = new QHBoxLayout;
  QPushButton* close = Button(buttons, "Close Form", "CloseBut");
  QPushButton* exit = Button(buttons, "Disconnect && Exit", "TerminateBut");
  QPushButton* refresh = Button(buttons, "Refresh Messages", "RefreshBut");
  layout->addLayout(buttons);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  connect(exit, &QPushButton::clicked, this, &QDialog::close);
  connect(refresh, &QPushButton::clicked, this, [this] {
    model_.FormShow();
    Refresh();
  });
  // RefreshLogs goes first, since Refresh shows what the model holds at that moment.
  NetPlayOf(session_).LogsChanged = [this] {
    model_.RefreshLogs();
    Refresh();
  };
  resize(640, 520);
}

// The callback points to this dialog and the net-play state lives on in the session, so it has to
// be taken out here.
ControlsView::~ControlsView() {
  NetPlayOf(session_).LogsChanged = nullptr;
}

void ControlsView::Refresh() {
  Fill(memos_[0], model_.EventLogMemo);
  Fill(memos_[1], model_.ErrorLogMemo);
  Fill(memos_[2], model_.GRLsReceivedMemo);
  Fill(memos_[3], model_.GRLsSentMemo);
}

void ControlsView::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  model_.FormShow();
  Refresh();
}

// The address and port edits take their first text from the model. After that the edits lead:
// their text is copied into the model before an action, and Refresh does not write them back.
MonitorView::MonitorView(Session& session, QWidget* owner) : QDialog(owner), model_(session) {
  setObjectName(QStringLiteral("MainNetPlayMonitorForm"));
  setWindowTitle(QString::fromUtf8(TNetPlayMonitor::kCaption));
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  grid_ = PlayerGrid({"Player", "Role", "Major Power Groups", "To", "From"}, {200, 100, 160, 40, 40},
                     model_.Rows(), false);
  grid_->setMaximumHeight(120);
  layout->addWidget(grid_);

  auto* address = new QGridLayout;
  address->addWidget(new QLabel(QStringLiteral("Remote Player IP Address or Network Name:")), 0, 0);
  address_ = new QLineEdit(Text(model_.IPAddress));
  address_->setObjectName(QStringLiteral("IPAddress"));
  address->addWidget(address_, 0, 1);
  address->addWidget(new QLabel(QStringLiteral("Remote Port #:")), 1, 0);
  port_ = new QLineEdit(Text(model_.RemotePort));
  port_->setObjectName(QStringLiteral("RemotePortEdit"));
  address->addWidget(port_, 1, 1);
  master_ = new QCheckBox(QStringLiteral("Master Server"));
  master_->setObjectName(QStringLiteral("masterServerCheckBox"));
  address->addWidget(master_, 1, 2);
  address->addWidget(new QLabel(QStringLiteral("Line to send:")), 2, 0);
  line_ = new QLineEdit;
  line_->setObjectName(QStringLiteral("LineEdit"));
  address->addWidget(line_, 2, 1);
  layout->addLayout(address);

  auto* memos = new QGridLayout;
  memos_[0] = AddMemo(memos, 0, 0, "Event Log", "eventLogMemo");
  memos_[1] = AddMemo(memos, 0, 1, "Error Log", "errorLogMemo");
  memos_[2] = AddMemo(memos, 2, 0, "Game Record Logs Received", "grlsReceivedMemo");
  memos_[3] = AddMemo(memos, 2, 1, "Game Record Logs Sent", "grlsSentMemo");
  layout->addLayout(memos, 1);

  auto* row1 = new QHBoxLayout;
  connect_ = Button(row1, "Connect", "connectButton");
  disconnect_ = Button(row1, "Disconnect", "disconnectButton");
  QPushButton* sendGRL = Button(row1, "Send GRL", "sendGRLButton");
  QPushButton* sendChat = Button(row1, "Send Chat", "sendChatButton");
  layout->addLayout(row1);
  auto* row2 = new QHBoxLayout;
  QPushButton* ipConfig = Button(row2, "Display My IP Config", "ipConfigButton");
  QPushButton* publicIP = Button(row2, "Find My Public IP Address", "findMyPublicIPAddressButton");
  QPushButton* trace = Button(row2, "Trace Remote Player Address", "traceHostAddressButton");
  QPushButton* close = Button(row2, "Close Form", "CloseBut");
  QPushButton* terminate = Button(row2, "Disconnect && Exit", "TerminateBut");
  layout->addLayout(row2);

  const auto take = [this] {
    model_.IPAddress = address_->text().toStdString();
    model_.RemotePort = port_->text().toStdString();
  };
  // Wraps a model call as a click handler: edits into the model, the call, then the redraw. The
  // handler holds work by value because then and its argument are gone once the constructor
  // returns, long before the first click.
  const auto then = [this](auto work) {
    return [this, work] {
      model_.IPAddress = address_->text().toStdString();
      model_.RemotePort = port_->text().toStdString();
      work();
      Refresh();
    };
  };
  // The typed address and port go in first, so SetMasterServer works with what is on screen. The
  // Refresh after it sets the box to the model's MasterServer, so the box follows the model if
  // that did not take the new value.
  connect(master_, &QCheckBox::toggled, this, [this, take](bool on) {
    take();
    model_.SetMasterServer(on);
    Refresh();
  });
  connect(connect_, &QPushButton::clicked, this, then([this] { model_.Connect(); }));
  connect(disconnect_, &QPushButton::clicked, this, then([this] { model_.Disconnect(); }));
  connect(sendGRL, &QPushButton::clicked, this,
          then([this] { model_.SendDecisionGRL(line_->text().toStdString()); }));
  connect(sendChat, &QPushButton::clicked, this,
          then([this] { model_.SendMessageGRL(line_->text().toStdString()); }));
  connect(ipConfig, &QPushButton::clicked, this, then([this] { model_.DisplayMyIPConfig(); }));
  connect(publicIP, &QPushButton::clicked, this, then([this] { model_.FindMyPublicIPAddress(); }));
  connect(trace, &QPushButton::clicked, this, then([this] { model_.TraceHostAddress(); }));
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  connect(terminate, &QPushButton::clicked, this, [this] {
    // Disconnects before closing; the edits are not needed for this, so it goes without the
    // wrapper.
    model_.Disconnect();
    QDialog::close();
  });
  // One thread: a timer accepts, reads and answers.
  poll_ = new QTimer(this);
  // Up to 20 polls a second, on the thread that also draws the window, so a slow Poll in the model
  // would hold up the whole interface. The timer starts with the dialog's construction and is not
  // tied to its being shown.
  poll_->setInterval(50);
  connect(poll_, &QTimer::timeout, this, &MonitorView::Poll);
  poll_->start();
  resize(700, 600);
  Refresh();
}

// Compares the total number of lines in the four logs: 3 + 0 + 2 + 1 = 6 before and 7 after means
// a redraw. Redrawing at each tick would reset cursor and selection in the memos 20 times a
// second. A change that leaves the total as it was waits for the next Refresh.
void MonitorView::Poll() {
  const std::size_t before = model_.EventLogMemo.size() + model_.ErrorLogMemo.size() +
                             model_.GRLsReceivedMemo.size() + model_.GRLsSentMemo.size();
  model_.Poll();
  const std::size_t after = model_.EventLogMemo.size() + model_.ErrorLogMemo.size() +
                            model_.GRLsReceivedMemo.size() + model_.GRLsSentMemo.size();
  if (after != before) Refresh();
}

void MonitorView::Refresh() {
  Fill(memos_[0], model_.EventLogMemo);
  Fill(memos_[1], model_.ErrorLogMemo);
  Fill(memos_[2], model_.GRLsReceivedMemo);
  Fill(memos_[3], model_.GRLsSentMemo);
  connect_->setEnabled(model_.ConnectEnabled);
  disconnect_->setEnabled(model_.DisconnectEnabled);
  // setChecked would emit toggled, whose handler calls SetMasterServer and then Refresh again. The
  // blocker silences the box until the end of this method.
  const QSignalBlocker quiet(master_);
  master_->setChecked(model_.MasterServer);
}

}  // namespace veltrana::net
