/*
 * Three dialogs that each hold their model by value and hand out the model and raw widget pointers
 * through accessors. A caller can thus change the model through Model(), call Refresh(), and reach
 * single widgets directly. ChatView and ControlsView also keep a reference to the Session, so it
 * must live at least as long as they do; MonitorView takes one in its constructor but has no
 * member for it.
 */
#pragma once
// The online-play windows on Qt: the chat window, the online-play control
// form and the network test monitor. Each is modeless, owned by the main
// window, and shows what its model holds.

#include <QDialog>

#include <memory>

#include "net/chat_form.h"
#include "net/net_controls_form.h"
#include "net/net_monitor.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimer;

namespace veltrana {
class Session;
}

namespace veltrana::net {

class ChatView : public QDialog {
  Q_OBJECT

 public:
  ChatView(Session& session, QWidget* owner);
  ~ChatView() override;

  // The reference points into this dialog, so it is valid no longer than the dialog itself.
  TChatForm& Model() { return model_; }
  QPlainTextEdit* Received() const { return received_; }
  QPlainTextEdit* NewMessage() const { return newMessage_; }
  QPushButton* SendButton() const { return send_; }
  void Refresh();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  Session& session_;
  TChatForm model_;
  QPlainTextEdit* received_;
  QPlainTextEdit* newMessage_;
  QPushButton* send_;
};

class ControlsView : public QDialog {
  Q_OBJECT

 public:
  ControlsView(Session& session, QWidget* owner);
  ~ControlsView() override;

  TNetPlayControlsForm& Model() { return model_; }
  QTableWidget* Grid() const { return grid_; }
  // The index is not checked: i must be 0 to 3, so Memo(2) is the received memo.
  QPlainTextEdit* Memo(int i) const { return memos_[i]; }  // event, error, received, sent
  void Refresh();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Session& session_;
  TNetPlayControlsForm model_;
  QTableWidget* grid_;
  QPlainTextEdit* memos_[4];
};

class MonitorView : public QDialog {
  Q_OBJECT

 public:
  MonitorView(Session& session, QWidget* owner);

  TNetPlayMonitor& Model() { return model_; }
  QLineEdit* Address() const { return address_; }
  QLineEdit* Port() const { return port_; }
  QCheckBox* MasterServer() const { return master_; }
  // Takes the same order and range as ControlsView::Memo, 0 to 3 and unchecked.
  QPlainTextEdit* Memo(int i) const { return memos_[i]; }  // event, error, received, sent
  QLineEdit* Line() const { return line_; }
  void Refresh();

 private:
  void Poll();

  TNetPlayMonitor model_;
  QTableWidget* grid_;
  QPlainTextEdit* memos_[4];
  QLineEdit* address_;
  QLineEdit* port_;
  QCheckBox* master_;
  QLineEdit* line_;
  QPushButton* connect_;
  QPushButton* disconnect_;
  QTimer* poll_;
};

}  // namespace veltrana::net
