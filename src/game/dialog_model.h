#pragma once
// What the dialog models of the turn's start share with their views. The
// rules open a dialog by its number (platform::Shell::OpenGameDialog); the
// view finds the model where the phase keeps it, holds it while it shows,
// and listens to Changed, which the model calls after every change the view
// must show and once more when the dialog closes. A model is never freed
// under its view: the phase lets go of it, the view keeps it until it is
// gone too.

#include <functional>

namespace veltrana {

class TDialogModel {
 public:
  virtual ~TDialogModel() = default;

  // The dialog has closed (its own button, or the rules closed it).
  bool Closed() const { return FClosed; }
  // Closes the dialog; the view goes.
  void Close() {
    if (FClosed) return;
    FClosed = true;
    Notify();
  }

  std::function<void()> Changed;

 protected:
  void Notify() const {
    if (Changed) Changed();
  }

 private:
  bool FClosed = false;
};

}  // namespace veltrana
