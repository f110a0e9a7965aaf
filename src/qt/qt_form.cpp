/*
 * Adapts a QWidget to the platform's form interface and tells one listener when the widget closes
 * or is destroyed. Dialogs report closing through their finished signal, other widgets through the
 * close event caught by the event filter, and both paths meet in NotifyClosed. Calls on the widget
 * go through a QPointer and do nothing once it is gone.
 */
#include "qt/qt_form.h"

#include <QAbstractButton>
#include <QDialog>
#include <QEvent>

namespace veltrana::qt {

// Only direct children are searched, so the adapter of a nested widget is not taken for this
// one's.
QtForm& QtForm::Of(QWidget* widget) {
  if (auto* existing = widget->findChild<QtForm*>(QString(), Qt::FindDirectChildrenOnly)) {
    return *existing;
  }
  return *new QtForm(widget);
}

QtForm::QtForm(QWidget* widget) : QObject(widget), widget_(widget) {
  widget->installEventFilter(this);
  // A dialog that finishes (done, accept, reject) hides without a close event.
  if (auto* dialog = qobject_cast<QDialog*>(widget)) {
    connect(dialog, &QDialog::finished, this, [this](int result) {
      // Stored before the listener hears of it, so that FormClosed can already read ModalResult().
      modalResult_ = result;
      NotifyClosed();
    });
  }
  connect(widget, &QObject::destroyed, this, [this] {
    if (listener_ != nullptr) listener_->FormDestroyed(*this);
  });
}

void QtForm::SetDrawingLocked(bool locked) {
  if (widget_) widget_->setUpdatesEnabled(!locked);
}

void QtForm::SetStayOnTop() {
  // Qt hides a visible widget when its window flags change, so it needs Show() afterwards.
  if (widget_) widget_->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void QtForm::SetEnabled(bool enabled) {
  if (widget_) widget_->setEnabled(enabled);
}

bool QtForm::Enabled() const {
  return widget_ && widget_->isEnabled();
}

bool QtForm::Visible() const {
  return widget_ && widget_->isVisible();
}

void QtForm::SetFocus() {
  if (!widget_) return;
  widget_->activateWindow();
  widget_->setFocus();
}

void QtForm::Show() {
  // A form shown again must not report the result of its last showing.
  modalResult_ = 0;
  if (widget_) widget_->show();
}

int QtForm::ModalResult() const {
  return modalResult_;
}

void QtForm::HookButtonClicks() {
  if (!widget_) return;
  // A button with a click handler of its own carries no modal result.
  for (QAbstractButton* button : widget_->findChildren<QAbstractButton*>()) {
    const QVariant result = button->property(kModalResultProperty);
    // The mark lets this be called again after buttons are added: those already connected would
    // otherwise fire twice.
    if (!result.isValid() || button->property("modalResultHooked").toBool()) continue;
    button->setProperty("modalResultHooked", true);
    const int value = result.toInt();
    connect(button, &QAbstractButton::clicked, this, [this, value] { CloseWith(value); });
  }
}

void QtForm::CloseWith(int result) {
  if (!widget_) return;
  if (auto* dialog = qobject_cast<QDialog*>(widget_.data())) {
    dialog->done(result);  // reported through finished
    return;
  }
  // Set before close(), which reaches the listener through eventFilter while it runs.
  modalResult_ = result;
  widget_->close();
}

void QtForm::Release() {
  if (widget_) widget_->deleteLater();
}

// Dialogs are passed over here because finished reports them. The event itself goes on to the
// widget.
bool QtForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == widget_ && event->type() == QEvent::Close &&
      qobject_cast<QDialog*>(widget_.data()) == nullptr) {
    NotifyClosed();
  }
  return QObject::eventFilter(watched, event);
}

void QtForm::NotifyClosed() {
  if (listener_ != nullptr) listener_->FormClosed(*this);
}

}  // namespace veltrana::qt
