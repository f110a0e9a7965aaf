#pragma once
// A Qt widget seen by the rules as a platform::Form. The adapter is a child
// of its widget and goes with it.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/window.h"

namespace veltrana::qt {

// Buttons carry the result they close their form with in this property;
// a button with a click handler of its own carries none.
inline constexpr const char* kModalResultProperty = "modalResult";

class QtForm : public QObject, public platform::Form {
  Q_OBJECT
 public:
  // Makes (or finds) the adapter of `widget`.
  static QtForm& Of(QWidget* widget);

  void SetDrawingLocked(bool locked) override;
  void SetStayOnTop() override;
  void SetEnabled(bool enabled) override;
  bool Enabled() const override;
  bool Visible() const override;
  void SetFocus() override;
  void Show() override;
  int ModalResult() const override;
  void HookButtonClicks() override;
  void Release() override;
  platform::FormListener* Listener() const override { return listener_; }
  void SetListener(platform::FormListener* listener) override { listener_ = listener; }

  // Closes the form with a result, as a button with that result does.
  void CloseWith(int result);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit QtForm(QWidget* widget);
  void NotifyClosed();

  QPointer<QWidget> widget_;
  platform::FormListener* listener_ = nullptr;
  int modalResult_ = 0;
};

}  // namespace veltrana::qt
