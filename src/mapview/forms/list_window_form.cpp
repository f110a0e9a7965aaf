/*
 * Shows the rows of a TListWindowModel as labels and sends what the user does back to it.
 * Changed() brings the labels, their look and the window's size into line with the model. Label
 * events reach the form through its event filter, where RowOf() turns the label into a row number.
 * The flag applying_ is up while the form moves or sizes itself, so that resizeEvent() and
 * moveEvent() pass on only changes that come from outside.
 */
#include "mapview/forms/list_window_form.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace veltrana {

namespace {

QFont ListRowFont(bool Bold, bool Underlined) {
  QFont font(QStringLiteral("Verdana"), 10);
  font.setBold(Bold);
  font.setUnderline(Underlined);
  return font;
}

}  // namespace

TListWindowForm::TListWindowForm(TListWindowModel& Model, QWidget* Parent)
    : QWidget(Parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint |
                          Qt::WindowTitleHint),
      Model(Model) {
  setWindowTitle(QString::fromStdString(Model.Caption));
  setObjectName(QString::fromStdString(Model.Caption == "S L" ? "ScreenLayoutL" : "MapViewL"));
  setFocusPolicy(Qt::StrongFocus);
  // Measures with the same font as the labels; underlining is left out of it, and two pixels of
  // slack are added. It captures nothing, so the model may call it even after the window is gone.
  Model.Measure = [](const std::string& Text, bool Bold) {
    const QFontMetrics metrics(ListRowFont(Bold, false));
    return TFormSize{metrics.horizontalAdvance(QString::fromStdString(Text)) + 2, metrics.height()};
  };
  Changed();
}

// Gives -1 for an object that is not a row label, which eventFilter() takes as the sign to leave
// the event alone.
int TListWindowForm::RowOf(QObject* Label) const {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i] == Label) return static_cast<int>(i);
  }
  return -1;
}

void TListWindowForm::SetVisible(bool Value) {
  // move() and show() can deliver move and resize events before they return, and these must not be
  // written back to the model.
  applying_ = true;
  if (Value) {
    move(Model.Left, Model.Top);
    show();
    raise();
  } else {
    hide();
  }
  applying_ = false;
}

void TListWindowForm::Changed() {
  applying_ = true;
  // The rows are made anew, as many as the model has.
  while (rows_.size() > Model.Rows.size()) {
    // Deleting a label also takes it off its parent, so Qt does not delete it a second time with
    // the window.
    delete rows_.back();
    rows_.pop_back();
  }
  while (rows_.size() < Model.Rows.size()) {
    auto* label = new QLabel(this);
    label->setMouseTracking(true);
    label->installEventFilter(this);
    // A child added to a window that is already visible stays hidden until it is shown.
    label->show();
    rows_.push_back(label);
  }
  // The lowest byte is red: 0x0000FF becomes #ff0000.
  const int c = Model.FontColour;
  const QString colour = QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF).name();
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const TListRow& row = Model.Rows[i];
    QLabel* label = rows_[i];
    label->setText(QString::fromStdString(row.Caption));
    label->setFont(ListRowFont(row.Bold, row.Underlined));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent").arg(colour));
    label->setGeometry(3, static_cast<int>(i) * Model.RowHeight, Model.RowWidth, Model.RowHeight);
  }
  // The window's whole height holds the caption bar: the rows fill what is
  // left of it.
  resize(Model.Width, std::max(Model.Height - 30, 20));
  // A hidden window is left where it is, as SetVisible() places it when it is shown.
  if (isVisible()) move(Model.Left, Model.Top);
  applying_ = false;
}

bool TListWindowForm::eventFilter(QObject* Watched, QEvent* Event) {
  const int row = RowOf(Watched);
  if (row < 0) return QWidget::eventFilter(Watched, Event);
  switch (Event->type()) {
    case QEvent::Enter:
      Model.MouseEnter(row);
      return false;
    case QEvent::Leave:
      Model.MouseLeave(row);
      return false;
    case QEvent::MouseMove:
      Model.MouseMove(row);
      return false;
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<QMouseEvent*>(Event);
      const QPoint at = mouse->globalPosition().toPoint();
      Model.MouseDown(row, mouse->button() == Qt::LeftButton, at.x(), at.y());
      // The press is used up here. Passed on, it would reach mousePressEvent() of the form and be
      // told again as row -1.
      return true;
    }
    default:
      return QWidget::eventFilter(Watched, Event);
  }
}

// Presses beside the labels land here and are told as row -1, with the position in screen
// coordinates as for a row.
void TListWindowForm::mousePressEvent(QMouseEvent* Event) {
  const QPoint at = Event->globalPosition().toPoint();
  Model.MouseDown(-1, Event->button() == Qt::LeftButton, at.x(), at.y());
}

void TListWindowForm::keyPressEvent(QKeyEvent* Event) {
  const bool ctrl = (Event->modifiers() & Qt::ControlModifier) != 0;
  const TListKey key = Event->key() == Qt::Key_Up     ? TListKey::Up
                       : Event->key() == Qt::Key_Down ? TListKey::Down
                                                      : TListKey::Other;
  Model.KeyDown(key, ctrl);
  Event->accept();
}

void TListWindowForm::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  // Only the width is the user's to choose; the next Changed() sets the height from the model
  // again.
  if (!applying_) Model.Resized(width());
}

void TListWindowForm::moveEvent(QMoveEvent* Event) {
  QWidget::moveEvent(Event);
  if (applying_ || !isVisible()) return;
  Model.Left = x();
  Model.Top = y();
}

void TListWindowForm::closeEvent(QCloseEvent* Event) {
  // Closing only hides the window: the model hears of it.
  Event->ignore();
  // The ignored event leaves the window open; it goes away when the model calls SetVisible(false).
  Model.Close();
}

}  // namespace veltrana
