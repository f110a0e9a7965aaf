/*
 * Shows the carrier air classes form as a modal Qt dialog. The constructor builds the widgets and
 * fills the grid once from the model's CellLook. The OK button, key presses and the window's close
 * button all close the model as well as the dialog, so the two do not drift apart.
 */
#include "panels/forms/cvp_classes_view.h"

#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "game/session.h"
#include "panels/cvp_classes_form.h"

namespace veltrana {

namespace {

// Unpacks 0xRRGGBB: 0x60B0FF becomes red 96, green 176 and blue 255.
QColor Colour(std::uint32_t rgb) {
  return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>(rgb & 0xFF));
}

}  // namespace

CVPClassesView::CVPClassesView(std::shared_ptr<TCVPClassesForm> model, Session& session,
                               QWidget* parent)
    : QDialog(parent),
      form_(std::move(model)),
      grid_(new QTableWidget(TCVPClassesForm::kRows, TCVPClassesForm::kColumns, this)) {
  setObjectName(QStringLiteral("CVPClassesForm"));
  setWindowTitle(QString::fromUtf8(TCVPClassesForm::kCaption));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* name = new QLabel(this);
  name->setObjectName(QStringLiteral("LName"));
  name->setAlignment(Qt::AlignHCenter);
  name->setText(QString::fromStdString(form_->UnitName));
  grid_->setObjectName(QStringLiteral("ClassesGrid"));
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  // A disabled grid takes neither clicks nor keyboard focus, so no cell can be selected and its
  // colours stay visible.
  grid_->setEnabled(false);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (int c = 0; c < TCVPClassesForm::kColumns; ++c) grid_->setColumnWidth(c, 75);
  for (int r = 0; r < TCVPClassesForm::kRows; ++r) grid_->setRowHeight(r, 16);
  // Four columns of 75 and two rows of 16 make 300 by 32, with two pixels to spare each way; a
  // change of the cell sizes above must be carried over here.
  grid_->setFixedSize(302, 34);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(name);
  layout->addWidget(grid_);
  auto* buttons = new QHBoxLayout;
  auto* help = new QPushButton(QStringLiteral("&Help"), this);
  help->setObjectName(QStringLiteral("CVPClassesHelpBut"));
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OkBut"));
  ok->setDefault(true);
  buttons->addWidget(help);
  buttons->addWidget(ok);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, [this] { CloseForm(); });
  // The session is captured by reference and so must outlive the dialog.
  connect(help, &QPushButton::clicked, this, [this, &session] { form_->HelpButClick(session); });
  ShowModel();
}

void CVPClassesView::ShowModel() {
  for (int c = 0; c < TCVPClassesForm::kColumns; ++c) {
    for (int r = 0; r < TCVPClassesForm::kRows; ++r) {
      const TCVPClassesForm::TCellLook look = form_->CellLook(c, r);
      auto* item = new QTableWidgetItem(QString::fromStdString(look.Caption));
      item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
      item->setBackground(Colour(look.Fill));
      item->setForeground(Colour(look.Text));
      // The table takes row before column, the reverse of CellLook, and becomes the owner of the
      // item.
      grid_->setItem(r, c, item);
    }
  }
}

void CVPClassesView::CloseForm() {
  form_->OKButClick();
  accept();
}

// The base class is not called, so Escape, too, ends in accept() here and not in QDialog's
// reject().
void CVPClassesView::keyPressEvent(QKeyEvent* event) {
  event->accept();
  form_->KeyPress();
  accept();
}

// Reached from the window's own close button, which goes through neither CloseForm nor a key
// press.
void CVPClassesView::closeEvent(QCloseEvent* event) {
  form_->OKButClick();
  QDialog::closeEvent(event);
}

int ShowCVPClassesDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  // This copy shares ownership, so the model lives until the view is gone even if the session
  // drops its pointer.
  const std::shared_ptr<TCVPClassesForm> model = session.view.cvpClassesForm;
  if (!model || model->Closed()) return -1;
  CVPClassesView view(model, session, owner);
  // The view is on the stack; the QPointer turns null by itself when the view is destroyed at the
  // end of this function.
  Shown = &view;
  view.exec();
  return 1;
}

}  // namespace veltrana
