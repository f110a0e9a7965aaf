#pragma once
// Pseudo-modal forms: a dialog shown on top of the others with a message loop
// of its own, while the main window and its timers keep working. The session
// keeps the forms shown so in a stack; only the top one is enabled.

#include "platform/window.h"

namespace veltrana {

class Session;

// The record of one form shown pseudo-modally. It listens to the form in
// place of the form's own listener, and passes every event on to that one.
struct TModelessForm {
 public:
  TModelessForm(Session& session, platform::Form& form);
  TModelessForm(const TModelessForm&) = delete;
  TModelessForm& operator=(const TModelessForm&) = delete;

  platform::FormListener& Listener() { return listener_; }

  // Takes the record off the session's stack (once, wherever it lies); when
  // it was the top, the form below is enabled again. The form then on top
  // gets the focus.
  void Remove();

  platform::Form* MForm;  // null once the form is destroyed
  int MResult = -1;
  platform::FormListener* OldListener = nullptr;
  bool FormClosed = false;
  bool FormDestroyed = false;
  bool FormRemoved = false;

 private:
  class RecordListener : public platform::FormListener {
   public:
    explicit RecordListener(TModelessForm& record) : record_(record) {}
    void FormClosed(platform::Form& form) override { record_.OnClose(form); }
    void FormDestroyed(platform::Form& form) override { record_.OnDestroy(form); }

   private:
    TModelessForm& record_;
  };

  void OnClose(platform::Form& form);
  void OnDestroy(platform::Form& form);

  Session& session_;
  RecordListener listener_{*this};
};

// Shows Form pseudo-modally and returns, once it is closed, the modal result
// it closed with; -1 for a null form or when it is destroyed unclosed.
int ShowPseudoModal(platform::Form* form);

// Asks every pseudo-modal form, from the top down, to release itself; with
// Wait, handles messages until all of them are gone.
void ReleasePseudoModalForms(bool wait);

}  // namespace veltrana
