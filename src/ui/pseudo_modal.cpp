/*
 * Imitates a modal dialog with a nested message loop that runs until the form is closed or
 * destroyed. Each showing has one record, which lives in ShowPseudoModal's own frame, is pointed
 * to from the session's stack and listens to the form in place of its listener. OnClose, OnDestroy
 * and the cleanup all call Remove, so the record is off the stack before its frame ends.
 */
#include "ui/pseudo_modal.h"

#include <algorithm>

#include "game/session.h"

namespace veltrana {

namespace {

void FocusWhenUsable(platform::Form& form) {
  if (form.Visible() && form.Enabled()) form.SetFocus();
}

}  // namespace

TModelessForm::TModelessForm(Session& session, platform::Form& form)
    : MForm(&form), session_(session) {}

void TModelessForm::Remove() {
  if (FormRemoved) return;
  FormRemoved = true;
  auto& stack = session_.view.pseudoModalForms;
  const auto found = std::find(stack.rbegin(), stack.rend(), this);
  if (found == stack.rend()) return;
  // Turns the reverse iterator into an index: in a stack of three, the top one gives 3 - 1 = 2.
  // Only a removed top with a form under it enables that form again.
  const auto at = static_cast<std::size_t>(stack.rend() - found) - 1;
  if (at + 1 == stack.size() && at > 0) {
    platform::Form& below = *stack[at - 1]->MForm;
    below.SetEnabled(true);
    FocusWhenUsable(below);
  }
  stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(at));
  if (!stack.empty()) FocusWhenUsable(*stack.back()->MForm);
}

void TModelessForm::OnClose(platform::Form& form) {
  if (FormDestroyed) return;
  // Only the first close takes the result; later ones are just passed on to the form's own
  // listener.
  if (!FormClosed) {
    FormClosed = true;
    Remove();
    MResult = form.ModalResult();
  }
  if (OldListener != nullptr) OldListener->FormClosed(form);
}

void TModelessForm::OnDestroy(platform::Form& form) {
  Remove();
  FormDestroyed = true;
  MForm = nullptr;
  if (OldListener != nullptr) OldListener->FormDestroyed(form);
}

int ShowPseudoModal(platform::Form* form) {
  if (form == nullptr) return -1;
  Session& session = CurrentSession();
  auto& stack = session.view.pseudoModalForms;
  platform::EventLoop& events = session.Events();

  TModelessForm record(session, *form);
  form->SetStayOnTop();
  if (!stack.empty()) stack.back()->MForm->SetEnabled(false);
  stack.push_back(&record);
  form->HookButtonClicks();
  record.OldListener = form->Listener();
  form->SetListener(&record.Listener());

  // However the wait ends (closed, destroyed, the program closing, or an
  // exception), the record must leave the stack and the form get its own
  // listener back before the record goes.
  struct Cleanup {
    TModelessForm& record;
    ~Cleanup() {
      if (!record.FormDestroyed) record.MForm->SetListener(record.OldListener);
      record.Remove();
    }
  } cleanup{record};

  form->Show();
  while (!record.FormClosed && !record.FormDestroyed && !events.Terminating()) {
    if (!events.ProcessMessages(true)) break;
  }
  events.ProcessMessages(false);
  return record.MResult;
}

void ReleasePseudoModalForms(bool wait) {
  Session& session = CurrentSession();
  auto& stack = session.view.pseudoModalForms;
  // A copy: a form may go at once when it is released.
  const std::vector<TModelessForm*> forms = stack;
  for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
    if ((*it)->MForm != nullptr) (*it)->MForm->Release();
  }
  if (!wait) return;
  platform::EventLoop& events = session.Events();
  // Watches the live stack, not the copy: it shrinks as the forms' events reach Remove.
  while (!stack.empty()) {
    if (!events.ProcessMessages(true)) break;
  }
}

}  // namespace veltrana
