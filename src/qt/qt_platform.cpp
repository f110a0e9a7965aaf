/*
 * Implements the program's platform services on Qt: questions to the player, the event pump, keys,
 * folders, text measures, timers, trace, loading progress, clock and monitors. MakeQtPlatform
 * builds the services and hands them over in one platform::Platform that owns them. Modal
 * questions run a dialog made for the call and return its result, while two message forms are kept
 * between calls and answer through callbacks. A modal call turns a nested event loop, so timers
 * and other code of the program can run before it returns.
 */
#include "qt/qt_platform.h"

#include "qt/qt_http.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <utility>

#include "combat/forms/naval_abort_queue_view.h"
#include "game/dice_form.h"
#include "game/forms/dice_form_view.h"
#include "qt/qt_shell.h"
#include "qt/qt_view_notifications.h"
#include "ui/drop_off_form.h"
#include "phases/forms/include_notional_form_view.h"
#include "ui/forms/air_transport_land_form_view.h"
#include "ui/forms/air_to_air_form_view.h"
#include "setup/forms/bid_form_view.h"
#include "ui/forms/drop_off_form_view.h"
#include "ui/forms/section_form_view.h"
#include "panels/forms/select_units_view.h"
#include "ui/forms/unit_dialog_view.h"
#include "ui/forms/list_dialog_form.h"
#include "ui/forms/message_forms.h"

namespace veltrana::qt {

namespace {

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Simple has a layout of its own; the other kinds share one and differ only in their captions.
const ui::MessageFormLayout& LayoutOf(platform::MessageKind kind) {
  return kind == platform::MessageKind::Simple ? ui::SimpleMessageFormLayout()
                                               : ui::MessageOKFormLayout();
}

// Without a default, a compiler can warn when a new kind is added and has no case here.
QString CaptionOf(platform::MessageKind kind) {
  switch (kind) {
    case platform::MessageKind::Information:
      return QStringLiteral("Informative Message");
    case platform::MessageKind::Error:
      return QStringLiteral("Error Message");
    case platform::MessageKind::Warning:
      return QStringLiteral("Warning Message");
    case platform::MessageKind::Simple:
      break;
  }
  return QStringLiteral("Informational Message");
}

// With no parent given, the active window owns the dialog, which keeps the dialog above it. This
// is null when no window of the program is active.
QWidget* OwnerOf(QWidget* parent) {
  return parent != nullptr ? parent : QApplication::activeWindow();
}

// A modal form made for one call; it carries the id, so that tools and tests
// can find it.
int RunForm(QWidget* parent, const ui::MessageFormLayout& layout, std::string_view id,
            const std::vector<std::string>& lines, bool centred, const QString& caption = {}) {
  ui::MessageForm form(layout, OwnerOf(parent));
  form.setObjectName(ToQString(id));
  // Without a caption the form keeps the one it already has.
  if (!caption.isEmpty()) form.SetCaption(caption);
  form.SetLines(lines, centred);
  return form.exec();
}

// Any result but yes or no counts as Cancel, so a form closed in some other way never passes for
// an answer.
platform::YesNoCancel ToYesNoCancel(int result) {
  switch (result) {
    case mrYes:
      return platform::YesNoCancel::Yes;
    case mrNo:
      return platform::YesNoCancel::No;
    default:
      return platform::YesNoCancel::Cancel;
  }
}

}  // namespace

// The two forms that outlive a call, with the callbacks waiting on them. A form can be deleted
// along with the window that owns it; its QPointer then turns null and the next Open call makes a
// new one.
struct QtMessages::KeptForms {
  QPointer<ui::MessageForm> response;
  QPointer<ui::MessageForm> decision;
  std::function<void(bool)> answered;
  std::function<void()> acknowledged;
};

QtMessages::QtMessages(QWidget* parent) : parent_(parent), kept_(std::make_unique<KeptForms>()) {}

// A kept form may have no owner window to delete it, so it is deleted here. If its owner already
// did so the pointer is null, which delete ignores.
QtMessages::~QtMessages() {
  delete kept_->response.data();
  delete kept_->decision.data();
}

bool QtMessages::Show(platform::MessageKind kind, std::string_view id, std::string_view text) {
  return RunForm(parent_, LayoutOf(kind), id, {std::string(text)},
                 kind == platform::MessageKind::Simple, CaptionOf(kind)) == mrOk;
}

bool QtMessages::AskYesNo(std::string_view id, std::string_view text) {
  return RunForm(parent_, ui::MessageNoYesFormLayout(), id, {std::string(text)}, true) == mrYes;
}

platform::YesNoCancel QtMessages::AskYesNoCancel(std::string_view id, std::string_view text) {
  return ToYesNoCancel(
      RunForm(parent_, ui::YesNoCancelFormLayout(), id, {std::string(text)}, true));
}

platform::YesNoCancel QtMessages::AskYesNoCancelLines(std::string_view id,
                                                      const std::array<std::string, 3>& lines) {
  return ToYesNoCancel(
      RunForm(parent_, ui::YesNoCancelFormLayout(), id, {lines[0], lines[1], lines[2]}, false));
}

// Returns at once, and the answer comes through the callback when the form finishes. There is one
// form and one callback slot, so a new question replaces an open one, whose callback is then
// dropped without being called.
void QtMessages::OpenYesNoForm(std::string_view id, std::string_view question,
                               std::function<void(bool yes)> answered) {
  if (!kept_->response) {
    kept_->response = new ui::MessageForm(ui::WaitForAResponseFormLayout(), OwnerOf(parent_));
    QObject::connect(kept_->response.data(), &QDialog::finished, [kept = kept_.get()](int result) {
      // The slot is emptied before the call, so an answer is given once, and a callback that opens
      // the next question does not have its new callback wiped.
      if (auto call = std::exchange(kept->answered, nullptr)) call(result == mrYes);
    });
  }
  ui::MessageForm& form = *kept_->response;
  // hide() does not emit finished, so the question being replaced is not answered by this.
  if (form.isVisible()) form.hide();
  kept_->answered = std::move(answered);
  form.setObjectName(ToQString(id));
  form.SetLines({std::string(question)}, true);
  form.show();
  form.activateWindow();
}

// Works as OpenYesNoForm does, with its own form and slot, but the result is ignored: finishing
// the form in any way counts as acknowledging it.
void QtMessages::OpenDecisionForm(std::string_view id, std::string_view text,
                                  std::function<void()> acknowledged) {
  if (!kept_->decision) {
    kept_->decision = new ui::MessageForm(ui::WaitForADecisionFormLayout(), OwnerOf(parent_));
    QObject::connect(kept_->decision.data(), &QDialog::finished, [kept = kept_.get()](int) {
      if (auto call = std::exchange(kept->acknowledged, nullptr)) call();
    });
  }
  ui::MessageForm& form = *kept_->decision;
  if (form.isVisible()) form.hide();
  kept_->acknowledged = std::move(acknowledged);
  form.setObjectName(ToQString(id));
  form.SetLines({std::string(text)}, true);
  form.show();
  form.activateWindow();
}

std::optional<int> QtMessages::ChooseFromList(std::string_view id, const ListRequest& request) {
  // A list that opens with no entry chosen is clicked in, not dropped down.
  if (request.itemIndex < 0) {
    for (;;) {
      ui::ListDialogForm dialog(request, parent_ != nullptr ? parent_ : QApplication::activeWindow());
      dialog.setObjectName(ToQString(id));
      if (dialog.exec() == QDialog::Accepted && dialog.Chosen()) return dialog.Chosen();
      // Without a Cancel the window is made anew until an entry is chosen. An empty list gives up
      // instead, since nothing in it could ever end the loop.
      if (request.canCancel || request.items.empty()) return std::nullopt;
    }
  }
  QStringList list;
  for (const std::string& item : request.items) list << ToQString(item);
  // Without a Cancel button a closed dialog is asked again.
  for (;;) {
    QInputDialog dialog(parent_ != nullptr ? parent_ : QApplication::activeWindow());
    dialog.setObjectName(ToQString(id));
    dialog.setWindowTitle(ToQString(request.caption));
    dialog.setLabelText(ToQString(request.prompt));
    dialog.setComboBoxItems(list);
    dialog.setComboBoxEditable(false);
    if (dialog.exec() == QDialog::Accepted) {
      const int index = static_cast<int>(list.indexOf(dialog.textValue()));
      if (index >= 0) return index;
    }
    // The same rule as for the list window above: ask again only when the player may not cancel
    // and there is something to choose.
    if (request.canCancel || list.isEmpty()) return std::nullopt;
  }
}

std::optional<int> QtMessages::AskNumber(std::string_view id, const NumberRequest& request) {
  // The spin box keeps the number within the range.
  for (;;) {
    QInputDialog dialog(parent_ != nullptr ? parent_ : QApplication::activeWindow());
    dialog.setObjectName(ToQString(id));
    dialog.setWindowTitle(ToQString(request.caption));
    dialog.setLabelText(ToQString(request.prompt));
    dialog.setInputMode(QInputDialog::IntInput);
    // The range goes in before the value, because a spin box clamps a value to the range it has at
    // that moment.
    dialog.setIntRange(request.low, request.high);
    dialog.setIntValue(request.value);
    if (request.stayOnTop) dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (dialog.exec() == QDialog::Accepted) return dialog.intValue();
    // When cancelling is not allowed, the next round opens with the request's value again, not
    // with the number last typed.
    if (request.canCancel) return std::nullopt;
  }
}

// Asks once and does not insist. A cancelled dialog gives false along with the text of its field,
// so the caller must look at the flag before it uses the text.
platform::Messages::StringAnswer QtMessages::AskString(std::string_view id,
                                                      const StringRequest& request) {
  QInputDialog dialog(parent_ != nullptr ? parent_ : QApplication::activeWindow());
  dialog.setObjectName(ToQString(id));
  dialog.setWindowTitle(ToQString(request.caption));
  dialog.setLabelText(ToQString(request.prompt));
  dialog.setInputMode(QInputDialog::TextInput);
  if (request.useDefault) dialog.setTextValue(ToQString(request.text));
  const bool ok = dialog.exec() == QDialog::Accepted;
  return {ok, dialog.textValue().toStdString()};
}

// Returns the indexes chosen in list order, whatever order they were clicked in. An empty vector
// means OK with nothing chosen; no value at all means that the player cancelled.
std::optional<std::vector<int>> QtMessages::ChooseManyFromList(std::string_view id,
                                                                const MultiListRequest& request) {
  QDialog dialog(parent_ != nullptr ? parent_ : QApplication::activeWindow());
  dialog.setObjectName(ToQString(id));
  dialog.setWindowTitle(ToQString(request.caption));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(ToQString(request.prompt), &dialog));
  auto* list = new QListWidget(&dialog);
  list->setSelectionMode(QAbstractItemView::MultiSelection);
  for (std::size_t i = 0; i < request.items.size(); ++i) {
    auto* item = new QListWidgetItem(ToQString(request.items[i]), list);
    // The flags may be fewer than the items: entries past their end start unchosen.
    item->setSelected(i < request.chosen.size() && request.chosen[i]);
  }
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(
      request.canCancel ? QDialogButtonBox::Ok | QDialogButtonBox::Cancel : QDialogButtonBox::Ok,
      &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  // A negative maxChosen sets no limit. With a limit of 2, choosing a third item disables OK until
  // one is given up.
  if (request.maxChosen >= 0) {
    // OK waits until no more items are chosen than the list takes.
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    const auto check = [list, ok, max = request.maxChosen] {
      ok->setEnabled(list->selectedItems().size() <= max);
    };
    QObject::connect(list, &QListWidget::itemSelectionChanged, &dialog, check);
    // Run once by hand, because the items chosen at the start were selected before the signal was
    // connected.
    check();
    if (request.maxChosen == 0) list->setSelectionMode(QAbstractItemView::NoSelection);
  }
  if (!request.canCancel) dialog.setWindowFlag(Qt::WindowCloseButtonHint, false);
  // Escape can still reject a dialog that has no Cancel. The same dialog then runs again, so the
  // choices made so far stay in it.
  while (dialog.exec() != QDialog::Accepted) {
    if (request.canCancel) return std::nullopt;
  }
  std::vector<int> chosen;
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->isSelected()) chosen.push_back(i);
  }
  return chosen;
}

// The caller owns the form; the view is put around it for one modal run and is gone on return. The
// methods below that take a form work alike, and of them only ShowBidForm returns anything:
// whether its dialog was accepted.
void QtMessages::ShowDiceForm(TDiceForm& form) {
  DiceFormView view(form, parent_ != nullptr ? parent_ : QApplication::activeWindow());
  view.Execute();
}

void QtMessages::ShowDropOffForm(TDropOffForm& form) {
  DropOffFormView view(form, parent_ != nullptr ? parent_ : QApplication::activeWindow());
  view.Execute();
}

void QtMessages::ShowSectionForm(TSectionForm& form) {
  SectionFormView view(form, parent_ != nullptr ? parent_ : QApplication::activeWindow());
  view.Execute();
}

void QtMessages::ShowSelectUnitsForm(TSelectUnitsForm& form) {
  SelectUnitsView view(form, parent_ != nullptr ? parent_ : QApplication::activeWindow());
  view.Execute();
}

void QtMessages::ShowNavalAbortQueueForm(TNavalAbortQueueSelForm& form) {
  NavalAbortQueueView view(form, parent_ != nullptr ? parent_ : QApplication::activeWindow());
  view.Execute();
}

void QtMessages::ShowUnitDialog(TUnitDlg& form) {
  UnitDialogView view(form, parent_ != nullptr ? parent_ : QApplication::activeWindow());
  view.Execute();
}

void QtMessages::ShowIncludeNotionalForm(TIncludeNotionalForm& form) {
  IncludeNotionalFormView view(form, parent_ != nullptr ? parent_ : QApplication::activeWindow());
  view.Execute();
}

void QtMessages::ShowAirTransportLandForm(TAirTransportLandForm& form) {
  AirTransportLandFormView view(form, parent_ != nullptr ? parent_ : QApplication::activeWindow());
  view.Execute();
}

void QtMessages::ShowAirCombatResults(const std::vector<std::string>& lines) {
  AirCombatResultsView view(lines, parent_ != nullptr ? parent_ : QApplication::activeWindow());
  view.exec();
}

bool QtMessages::ShowBidForm(TBidForm& form) {
  BidFormView view(CurrentSession(), form,
                   parent_ != nullptr ? parent_ : QApplication::activeWindow());
  return view.exec() == QDialog::Accepted;
}

// With blocking set it sleeps until an event arrives, so a caller that loops on a condition does
// not keep the processor busy. Otherwise it handles what is pending and returns. False tells such
// a loop to stop.
bool QtEventLoop::ProcessMessages(bool blocking) {
  if (Terminating()) return false;
  QCoreApplication::processEvents(blocking ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
  return !Terminating();
}

// True when there is no application object, or while that object is being destroyed; events can no
// longer be processed then.
bool QtEventLoop::Terminating() const {
  return QCoreApplication::instance() == nullptr || QCoreApplication::closingDown();
}

bool QtInput::KeyIsDown(int virtualKey) const {
  // Asks the window system for the state at this moment. The plain keyboardModifiers() would give
  // the state as of the last event handled, which is stale during long work. The mouse buttons
  // below are known only as of the last event.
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
  // Tries the program's own folder and up to three above it: from a/b/c/d it looks in d, c, b and
  // a. Reaching the root ends the search early, and with no data folder found the program's own
  // folder is returned.
  for (int up = 0; up < 4; ++up) {
    if (QFileInfo(dir.filePath(QStringLiteral("data"))).isDir())
      return dir.absolutePath().toStdString();
    if (!dir.cdUp()) break;
  }
  return QCoreApplication::applicationDirPath().toStdString();
}

namespace {
// One value for the whole program, so a folder set once also counts for the QtProgramInfo objects
// made later, such as the temporary one in MakeQtPlatform.
QString& ChosenUserFolder() {
  static QString folder;
  return folder;
}
}  // namespace

void QtProgramInfo::SetUserFolder(const std::string& folder) {
  // Made absolute at once, so that a later change of the working folder does not move it.
  ChosenUserFolder() = QDir::cleanPath(QDir(QString::fromStdString(folder)).absolutePath());
}

std::string QtProgramInfo::UserFolder() const {
  const QString folder = !ChosenUserFolder().isEmpty()
                             ? ChosenUserFolder()
                             : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  // mkpath creates the missing folders, parents included, and accepts those that exist, so it can
  // run on each call.
  QDir().mkpath(folder);
  return folder.toStdString();
}

namespace {
QFont ToQFont(const platform::TextFont& font) {
  QFont qfont(ToQString(font.name));
  // Qt does not accept a point size of zero or less, so such a size becomes 1.
  qfont.setPointSize(font.size > 0 ? font.size : 1);
  qfont.setBold(font.bold);
  return qfont;
}
}  // namespace

int QtTextMeasurer::TextWidth(const platform::TextFont& font, std::string_view text) {
  // The advance is the distance to where following text would begin, trailing spaces included, and
  // not the width of the ink.
  return QFontMetrics(ToQFont(font)).horizontalAdvance(ToQString(text));
}

int QtTextMeasurer::TextHeight(const platform::TextFont& font, std::string_view text) {
  // A line's height, as the label's box needs it, whatever its letters.
  (void)text;
  return QFontMetrics(ToQFont(font)).height();
}

namespace {
// The enum's values index timers_, callbacks_ and kTimerIntervals, so they must run from 0 without
// gaps and stay below kTimerCount.
std::size_t TimerIndex(platform::TimerId timer) {
  return static_cast<std::size_t>(timer);
}
}  // namespace

QtTimers::QtTimers() {
  // MainKROVTimer 10 ms, GameDataControlTimer 30 ms, GameDataTimer 50 ms,
  // KROVGoTimer 50 ms, MailBlinkTimer 400 ms, RouteAnimationTimer 1,000 ms;
  // the window starts with only the second one running.
  for (std::size_t i = 0; i < kTimerCount; ++i) {
    timers_[i] = std::make_unique<QTimer>();
    timers_[i]->setInterval(platform::kTimerIntervals[i]);
    // The callback is looked up at each tick, so SetCallback takes effect on a running timer, and
    // a timer without a callback ticks to no effect. The lambda holds this, so the object must
    // stay where it was built.
    QObject::connect(timers_[i].get(), &QTimer::timeout, [this, i] {
      if (callbacks_[i]) callbacks_[i]();
    });
  }
  timers_[TimerIndex(platform::TimerId::GameDataControlTimer)]->start();
}

QtTimers::~QtTimers() = default;

void QtTimers::SetCallback(platform::TimerId timer, std::function<void()> callback) {
  callbacks_[TimerIndex(timer)] = std::move(callback);
}

void QtTimers::SetEnabled(platform::TimerId timer, bool enabled) {
  QTimer& t = *timers_[TimerIndex(timer)];
  // start() on a running timer would begin its interval anew: a 50 ms timer enabled again every 30
  // ms would never fire. Hence only a stopped one is started.
  if (enabled && !t.isActive()) t.start();
  if (!enabled) t.stop();
}

bool QtTimers::Enabled(platform::TimerId timer) const {
  return timers_[TimerIndex(timer)]->isActive();
}

void QtTimers::SetInterval(platform::TimerId timer, int milliseconds) {
  // Changing a running timer begins the new interval now; a stopped one stays stopped.
  timers_[TimerIndex(timer)]->setInterval(milliseconds);
}

int QtTimers::Interval(platform::TimerId timer) const {
  return timers_[TimerIndex(timer)]->interval();
}

QtTrace::QtTrace(std::string fileName) : fileName_(std::move(fileName)) {}

// The file is opened at the first line, so a run that traces nothing does not create it, and it is
// appended to, so earlier runs are kept. A line that cannot be written to the file goes to stderr.
void QtTrace::Line(std::string_view text) {
  if (!opened_) {
    // Set before the attempt, so that a failed open is not repeated for every line.
    opened_ = true;
    file_.open(fileName_, std::ios::out | std::ios::app | std::ios::binary);
  }
  if (file_.is_open()) {
    file_ << text << '\n';
    // Flushed line by line, so that the lines written so far survive a crash and so that a failed
    // write shows in the test that follows.
    file_.flush();
    if (file_) return;
  }
  // The length is passed along because a string_view need not end in a zero.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

struct QtLoadStatus::Dialog {
  QProgressDialog progress;
};

QtLoadStatus::QtLoadStatus() = default;
QtLoadStatus::~QtLoadStatus() = default;

// Makes the dialog when there is none. The other methods that change it call this first, so they
// may come in any order, and one called after CloseLoadStatus starts a new dialog.
void QtLoadStatus::MakeDialog() {
  if (dialog_) return;
  dialog_ = std::make_unique<Dialog>();
  dialog_->progress.setWindowTitle(QStringLiteral("Loading"));
  dialog_->progress.setCancelButton(nullptr);
  dialog_->progress.setRange(0, 100);
  // The dialog holds back for the first half second, so that a short load does not flash a window
  // up.
  dialog_->progress.setMinimumDuration(500);
}

void QtLoadStatus::OpenLoadStatus(std::string_view caption) {
  MakeDialog();
  dialog_->progress.setWindowTitle(
      QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

void QtLoadStatus::SetLoadActivity(std::string_view activity) {
  MakeDialog();
  dialog_->progress.setLabelText(
      QString::fromUtf8(activity.data(), static_cast<qsizetype>(activity.size())));
  // Lets the dialog repaint while the caller stays busy. Timers and input are delivered here too,
  // so their handlers can run in the middle of a load.
  QCoreApplication::processEvents();
}

void QtLoadStatus::CloseLoadStatus() {
  dialog_.reset();
}

// The position goes in brackets after the caption: "Units" with 12 reads "Units (12)". Only the
// bracket part is a pattern, so a percent sign in the caption stays as it is. The percentage runs
// from 0 to 100, and by Qt's default the dialog resets and hides itself at 100.
void QtLoadStatus::SetLoadStatusLabel(std::string_view caption, int position, int percent) {
  MakeDialog();
  dialog_->progress.setLabelText(
      QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())) +
      QStringLiteral(" (%1)").arg(position));
  dialog_->progress.setValue(percent);
  QCoreApplication::processEvents();
}

std::string QtClock::ShortDateText() {
  return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}

std::string QtClock::TimeText() {
  // The locale's long form with seconds, without the time zone.
  const QLocale locale = QLocale::system();
  QString format = locale.timeFormat(QLocale::LongFormat);
  // A pattern such as "HH:mm:ss t" becomes "HH:mm:ss". Where the zone stands first, trimmed()
  // below removes the space left behind it.
  format.remove(QRegularExpression(QStringLiteral("\\s*t+")));
  return locale.toString(QTime::currentTime(), format.trimmed()).toStdString();
}

int QtClock::MillisecondsOfDay() {
  return QTime::currentTime().msecsSinceStartOfDay();
}

// Compares where the first M and the first d stand in the locale's pattern: "M/d/yy" gives true
// and "dd.MM.yy" false. A pattern that lacks either counts as month first.
bool QtClock::ShortDateMonthFirst() {
  const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
  const auto month = format.indexOf(QLatin1Char('M'));
  const auto day = format.indexOf(QLatin1Char('d'));
  return month < 0 || day < 0 || month < day;
}

platform::LocalDateTime QtClock::Now() {
  // Date and time come from a single reading, so they cannot fall on different sides of midnight.
  const QDateTime now = QDateTime::currentDateTime();
  const QDate date = now.date();
  const QTime time = now.time();
  // Qt counts the days from 1 for Monday to 7 for Sunday. The remainder makes Sunday 0 and leaves
  // the others, so Wednesday stays 3.
  return {date.year(), date.month(),  date.day(), date.dayOfWeek() % 7,
          time.hour(), time.minute()};
}

std::vector<platform::MonitorRect> QtMonitors::Rects() const {
  std::vector<platform::MonitorRect> rects;
  QList<QScreen*> screens = QGuiApplication::screens();
  QScreen* primary = QGuiApplication::primaryScreen();
  if (primary != nullptr) {
    // The primary screen is moved to the front, whatever place Qt lists it in. With no screen at
    // all the result is empty.
    screens.removeAll(primary);
    screens.prepend(primary);
  }
  // Each monitor's work area: windows fitted into it keep clear of the
  // desktop's panels.
  for (QScreen* screen : screens) {
    const QRect g = screen->availableGeometry();
    // Right and bottom lie one past the last pixel, whereas QRect::right() would give one less. An
    // area at 0, 0 of 1920 by 1040 gives 0, 0, 1920, 1040.
    rects.push_back({g.left(), g.top(), g.left() + g.width(), g.top() + g.height()});
  }
  return rects;
}

int QtMonitors::PixelsPerInch() const {
  QScreen* primary = QGuiApplication::primaryScreen();
  // Adding a half before the cast rounds to the nearest whole number, so 95.6 gives 96. Without a
  // screen 96 is assumed.
  return primary != nullptr ? static_cast<int>(primary->logicalDotsPerInch() + 0.5) : 96;
}

platform::Platform MakeQtPlatform() {
  platform::Platform platform;
  platform.messages = std::make_unique<QtMessages>();
  platform.events = std::make_unique<QtEventLoop>();
  platform.input = std::make_unique<QtInput>();
  platform.program = std::make_unique<QtProgramInfo>();
  platform.textMeasurer = std::make_unique<QtTextMeasurer>();
  platform.shell = std::make_unique<QtShell>();
  platform.timers = std::make_unique<QtTimers>();
  // The path of the trace file is fixed here, so SetUserFolder, or the application name on which
  // the default folder depends, must be set before this call.
  platform.trace = std::make_unique<QtTrace>(QtProgramInfo().UserFolder() + "/Trace.log");
  platform.transport = std::make_unique<QtTransport>();
  platform.http = std::make_unique<QtHttp>();
  platform.loadStatus = std::make_unique<QtLoadStatus>();
  platform.views = std::make_unique<QtViewNotifications>();
  platform.clock = std::make_unique<QtClock>();
  platform.monitors = std::make_unique<QtMonitors>();
  return platform;
}

}  // namespace veltrana::qt
