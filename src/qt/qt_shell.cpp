#include "qt/qt_shell.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPushButton>
#include <algorithm>

namespace veltrana::qt {

void QtShell::HideMainWindow() {
  if (mainWindow_) mainWindow_->hide();
}

void QtShell::ShowMainFormEnableDone() {
  if (mainWindow_ && !mainWindow_->isVisible()) mainWindow_->show();
  doneEnabled_ = true;
}

void QtShell::CloseMainWindow() {
  if (mainWindow_) mainWindow_->close();
}

void QtShell::Beep() {
  QApplication::beep();
}

void QtShell::ShowSwitchPlayer(const std::string& buttonText) {
  SwitchPlayerForm form(QString::fromStdString(buttonText), mainWindow_);
  form.exec();
}

SwitchPlayerForm::SwitchPlayerForm(const QString& buttonText, QWidget* owner)
    : QDialog(owner), switch_(new QPushButton(buttonText, this)) {
  setObjectName(QString::fromLatin1(kObjectName));
  setWindowTitle(QStringLiteral("Switch to the Other Player"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowStaysOnTopHint);
  switch_->setObjectName(QStringLiteral("Switch"));
  connect(switch_, &QPushButton::clicked, this, &QDialog::accept);
  // Covers the whole main window, so the other player's view stays hidden.
  if (owner != nullptr) {
    setGeometry(owner->geometry());
  } else {
    resize(896, 600);
  }
  PlaceButton();
  switch_->setFocus();
}

void SwitchPlayerForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  PlaceButton();
}

void SwitchPlayerForm::keyPressEvent(QKeyEvent* /*event*/) {
  accept();
}

void SwitchPlayerForm::PlaceButton() {
  const int textWidth = QFontMetrics(font()).horizontalAdvance(switch_->text());
  const int buttonWidth = std::min(std::max(textWidth + 30, 200), width() - 30);
  switch_->resize(buttonWidth, switch_->sizeHint().height());
  switch_->move((width() - switch_->width()) / 2, (height() - switch_->height()) / 2);
}

}  // namespace veltrana::qt
