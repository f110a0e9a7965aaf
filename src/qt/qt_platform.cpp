#include "qt/qt_platform.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QInputDialog>
#include <QMessageBox>
#include <QStandardPaths>

#include "qt/qt_shell.h"

namespace veltrana::qt {

namespace {

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString TitleOf(platform::MessageKind kind) {
  switch (kind) {
    case platform::MessageKind::Information:
      return QStringLiteral("Informative Message");
    case platform::MessageKind::Error:
      return QStringLiteral("Error Message");
    case platform::MessageKind::Warning:
      return QStringLiteral("Warning");
    case platform::MessageKind::Simple:
      break;
  }
  return QApplication::applicationDisplayName();
}

QMessageBox::Icon IconOf(platform::MessageKind kind) {
  switch (kind) {
    case platform::MessageKind::Error:
      return QMessageBox::Critical;
    case platform::MessageKind::Warning:
      return QMessageBox::Warning;
    default:
      return QMessageBox::Information;
  }
}

// A message box that carries its id, so that tools and tests can find it.
int RunBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, std::string_view id,
           std::string_view text, QMessageBox::StandardButtons buttons,
           QMessageBox::StandardButton defaultButton) {
  QMessageBox box(icon, title, ToQString(text), buttons,
                  parent != nullptr ? parent : QApplication::activeWindow());
  box.setObjectName(ToQString(id));
  box.setDefaultButton(defaultButton);
  return box.exec();
}

}  // namespace

void QtMessages::Show(platform::MessageKind kind, std::string_view id, std::string_view text) {
  RunBox(parent_, IconOf(kind), TitleOf(kind), id, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtMessages::AskYesNo(std::string_view id, std::string_view text) {
  return RunBox(parent_, QMessageBox::Question, QApplication::applicationDisplayName(), id, text,
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

platform::YesNoCancel QtMessages::AskYesNoCancel(std::string_view id, std::string_view text) {
  switch (RunBox(parent_, QMessageBox::Question, QApplication::applicationDisplayName(), id, text,
                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel)) {
    case QMessageBox::Yes:
      return platform::YesNoCancel::Yes;
    case QMessageBox::No:
      return platform::YesNoCancel::No;
    default:
      return platform::YesNoCancel::Cancel;
  }
}

std::optional<int> QtMessages::ChooseFromList(std::string_view id, std::string_view title,
                                              const std::vector<std::string>& items) {
  QStringList list;
  for (const std::string& item : items) list << ToQString(item);
  QInputDialog dialog(parent_ != nullptr ? parent_ : QApplication::activeWindow());
  dialog.setObjectName(ToQString(id));
  dialog.setWindowTitle(ToQString(title));
  dialog.setLabelText(ToQString(title));
  dialog.setComboBoxItems(list);
  dialog.setComboBoxEditable(false);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const int index = static_cast<int>(list.indexOf(dialog.textValue()));
  if (index < 0) return std::nullopt;
  return index;
}

std::optional<int> QtMessages::AskNumber(std::string_view id, const NumberRequest& request) {
  // The spin box keeps the number within the range.
  for (;;) {
    QInputDialog dialog(parent_ != nullptr ? parent_ : QApplication::activeWindow());
    dialog.setObjectName(ToQString(id));
    dialog.setWindowTitle(ToQString(request.caption));
    dialog.setLabelText(ToQString(request.prompt));
    dialog.setInputMode(QInputDialog::IntInput);
    dialog.setIntRange(request.low, request.high);
    dialog.setIntValue(request.value);
    if (request.stayOnTop) dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (dialog.exec() == QDialog::Accepted) return dialog.intValue();
    if (request.canCancel) return std::nullopt;
  }
}

bool QtEventLoop::ProcessMessages(bool blocking) {
  if (Terminating()) return false;
  QCoreApplication::processEvents(blocking ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
  return !Terminating();
}

bool QtEventLoop::Terminating() const {
  return QCoreApplication::instance() == nullptr || QCoreApplication::closingDown();
}

bool QtInput::KeyIsDown(int virtualKey) const {
  const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
  const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
  switch (virtualKey) {
    case platform::vkShift:
      return modifiers.testFlag(Qt::ShiftModifier);
    case platform::vkControl:
      return modifiers.testFlag(Qt::ControlModifier);
    case platform::vkMenu:
      return modifiers.testFlag(Qt::AltModifier);
    case platform::vkLButton:
      return buttons.testFlag(Qt::LeftButton);
    case platform::vkRButton:
      return buttons.testFlag(Qt::RightButton);
    case platform::vkMButton:
      return buttons.testFlag(Qt::MiddleButton);
    default:
      // Qt has no live query of other keys; the rules ask only for these.
      return false;
  }
}

platform::VersionInfo QtProgramInfo::Version() const {
  platform::VersionInfo version;
  version.major = VELTRANA_VERSION_MAJOR;
  version.minor = VELTRANA_VERSION_MINOR;
  version.release = VELTRANA_VERSION_PATCH;
  version.build = 0;
  return version;
}

std::string QtProgramInfo::ProgramFolder() const {
  // The folder that holds the data folder: beside the program when installed,
  // a few levels up in a build tree.
  QDir dir(QCoreApplication::applicationDirPath());
  for (int up = 0; up < 4; ++up) {
    if (QFileInfo(dir.filePath(QStringLiteral("data"))).isDir())
      return dir.absolutePath().toStdString();
    if (!dir.cdUp()) break;
  }
  return QCoreApplication::applicationDirPath().toStdString();
}

std::string QtProgramInfo::UserFolder() const {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QDir().mkpath(folder);
  return folder.toStdString();
}

namespace {
QFont ToQFont(const platform::TextFont& font) {
  QFont qfont(ToQString(font.name));
  qfont.setPointSize(font.size > 0 ? font.size : 1);
  qfont.setBold(font.bold);
  return qfont;
}
}  // namespace

int QtTextMeasurer::TextWidth(const platform::TextFont& font, std::string_view text) {
  return QFontMetrics(ToQFont(font)).horizontalAdvance(ToQString(text));
}

int QtTextMeasurer::TextHeight(const platform::TextFont& font, std::string_view text) {
  // A line's height, as the label's box needs it, whatever its letters.
  (void)text;
  return QFontMetrics(ToQFont(font)).height();
}

platform::Platform MakeQtPlatform() {
  platform::Platform platform;
  platform.messages = std::make_unique<QtMessages>();
  platform.events = std::make_unique<QtEventLoop>();
  platform.input = std::make_unique<QtInput>();
  platform.program = std::make_unique<QtProgramInfo>();
  platform.textMeasurer = std::make_unique<QtTextMeasurer>();
  platform.shell = std::make_unique<QtShell>();
  return platform;
}

}  // namespace veltrana::qt
