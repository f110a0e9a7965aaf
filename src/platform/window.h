#pragma once
// Windows and forms as the rules see them. The Qt layer wraps its widgets in
// these; tests use scripted ones.

namespace veltrana::platform {

// A window whose drawing can be held back while many changes are made to it.
class Window {
 public:
  virtual ~Window() = default;
  virtual void SetDrawingLocked(bool locked) = 0;
};

class Form;

// Told when a form closes or is destroyed. A form has one listener at a time;
// whoever replaces it keeps the old one and passes the events on.
class FormListener {
 public:
  virtual ~FormListener() = default;
  virtual void FormClosed(Form& form) = 0;
  virtual void FormDestroyed(Form& form) = 0;
};

// A dialog window that can be shown pseudo-modally: on top of the others while
// the main window keeps working.
class Form : public Window {
 public:
  virtual void SetStayOnTop() = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Enabled() const = 0;
  virtual bool Visible() const = 0;
  virtual void SetFocus() = 0;
  virtual void Show() = 0;
  // The result the form closed with (or is closing with).
  virtual int ModalResult() const = 0;
  // Gives every button that carries a modal result and has no click handler of
  // its own a handler that sets the form's modal result to it and closes the form.
  virtual void HookButtonClicks() = 0;
  // Asks the form to free itself once the events in hand are handled.
  virtual void Release() = 0;

  virtual FormListener* Listener() const = 0;
  virtual void SetListener(FormListener* listener) = 0;
};

}  // namespace veltrana::platform
