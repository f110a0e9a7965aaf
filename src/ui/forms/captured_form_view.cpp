/*
 * Shows the captured factories and ports held by a shared TCapturedForm as a modal dialog.
 * ShowCapturedDialog builds the view, whose constructor makes the widgets, sets the model's
 * Changed callback and fills the grid through ShowModel. Clicks go to the model, and a call of
 * Changed runs ShowModel again, which also closes the dialog once the model reports itself closed.
 */
#include "ui/forms/captured_form_view.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "countries/captured_form.h"
#include "game/session.h"
#include "ui/forms/row_grid.h"

namespace veltrana {

CapturedFormView::CapturedFormView(std::shared_ptr<TCapturedForm> model, QWidget* parent)
    : QDialog(parent), model_(std::move(model)) {
  setObjectName(QStringLiteral("CapturedForm"));
  setWindowTitle(QString::fromLatin1(TCapturedForm::kCaption));
  auto* layout = new QGridLayout(this);
  auto* name = new QLabel(QStringLiteral("Captured Major Ports and Factories"), this);
  name->setObjectName(QStringLiteral("LName"));
  layout->addWidget(name, 0, 0, 1, 2);
  grid_ = NewRowGrid(this, "CapturedGrid", model_->SelectedLocationCount(), {180, 146, 190});
  grid_->setHorizontalHeaderLabels(
      {QStringLiteral("Location"), QStringLiteral("Facilities"), QStringLiteral("Captured By")});
  layout->addWidget(grid_, 1, 0, 1, 2);
  // The model counts rows from 1 and the grid from 0: a click on the top row sends 1, and
  // ShowModel turns index 3 back into grid row 2.
  connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int) { model_->RowClick(row + 1); });
  center_ = new QCheckBox(QStringLiteral("Center linked map on selected hex"), this);
  center_->setObjectName(QStringLiteral("Center"));
  layout->addWidget(center_, 2, 0);
  // The clicked signal comes from the user and not from setChecked, so ShowModel can set the box
  // without calling the model back.
  connect(center_, &QCheckBox::clicked, this, [this](bool checked) { model_->CenterClick(checked); });
  auto* close = new QPushButton(QStringLiteral("&Close"), this);
  close->setObjectName(QStringLiteral("CloseBut"));
  layout->addWidget(close, 2, 1);
  connect(close, &QPushButton::clicked, this, [this] {
    model_->CloseButClick();
    accept();
  });
  model_->Changed = [this] { ShowModel(); };
  ShowModel();
}

CapturedFormView::~CapturedFormView() {
  // The model is shared and may outlive the view, so the callback that captures this must be
  // cleared here.
  if (model_) model_->Changed = nullptr;
}

void CapturedFormView::keyPressEvent(QKeyEvent* event) {
  event->accept();
  model_->CloseButClick();
  accept();
}

void CapturedFormView::ShowModel() {
  const TCapturedForm& m = *model_;
  for (int r = 0; r < m.SelectedLocationCount(); ++r) {
    for (int c = 0; c < 3; ++c) {
      auto* item = grid_->item(r, c);
      if (item == nullptr) {
        item = new QTableWidgetItem;
        grid_->setItem(r, c, item);
      }
      item->setText(QString::fromStdString(m.Rows[static_cast<std::size_t>(r)].Cells[static_cast<std::size_t>(c)]));
    }
  }
  // Index 0 means that no location is selected, and the grid's selection is then left as it is.
  if (m.SelectedLocationIndex > 0) grid_->selectRow(m.SelectedLocationIndex - 1);
  center_->setChecked(m.CenterChecked);
  // The visibility test keeps the constructor's call, made before exec, from accepting a dialog
  // that is not yet shown.
  if (m.Closed() && isVisible()) accept();
}

// Returns -1 without a model, otherwise the dialog's result. The view deletes itself after
// closing, which also empties the QPointer in Shown.
int ShowCapturedDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  const std::shared_ptr<TCapturedForm> model = session.view.capturedForm;
  if (!model) return -1;
  auto* view = new CapturedFormView(model, owner);
  view->setAttribute(Qt::WA_DeleteOnClose);
  Shown = view;
  return view->exec();
}

}  // namespace veltrana
