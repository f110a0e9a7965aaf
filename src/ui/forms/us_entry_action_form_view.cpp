/*
 * Shows a model's list of entry actions in a stay-on-top window. The constructor fills the grid
 * once, while the selected row and the visibility of two buttons follow the model through its
 * Changed callback and ShowModel. Button clicks go straight to the model. Either side may start
 * the closing: the model through ShowModel, or the window through closeEvent, which then reports
 * it as OK.
 */
#include "ui/forms/us_entry_action_form_view.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QPushButton>
#include <QTableWidget>

#include "countries/us_entry_action_form.h"
#include "game/session.h"
#include "ui/forms/row_grid.h"

namespace veltrana {

USEntryActionFormView::USEntryActionFormView(std::shared_ptr<TUSEntryActionForm> model,
                                             QWidget* parent)
    : QDialog(parent), model_(std::move(model)) {
  setObjectName(QString::fromLatin1(kObjectName));
  setWindowTitle(QStringLiteral("US Entry Actions"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowStaysOnTopHint);
  auto* layout = new QGridLayout(this);
  // The rows are read only here and ShowModel does not refresh them, so the model must have them
  // ready before the view is made.
  const auto rows = static_cast<int>(model_->Rows.size());
  grid_ = NewRowGrid(this, "EntryActionsList", rows, {70, 40, 620, 55});
  grid_->setToolTip(QStringLiteral("These are all possible US Entry Actions."));
  QStringList headers;
  for (const char* header : TUSEntryActionForm::kHeaders) headers << QString::fromLatin1(header);
  grid_->setHorizontalHeaderLabels(headers);
  grid_->setMinimumHeight(20 * 20);
  for (int r = 0; r < rows; ++r) {
    const TUSEntryActionForm::TRow& row = model_->Rows[static_cast<std::size_t>(r)];
    // The order of these pointers must match kHeaders, and kColumns must not exceed their number.
    const std::string* cells[] = {&row.Number, &row.Die, &row.Description, &row.Target};
    for (int c = 0; c < TUSEntryActionForm::kColumns; ++c) {
      grid_->setItem(r, c, new QTableWidgetItem(QString::fromStdString(*cells[c])));
    }
  }
  layout->addWidget(grid_, 0, 0, 1, 4);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKBut"));
  pools_ = new QPushButton(QStringLiteral("View US Entry Pools"), this);
  pools_->setObjectName(QStringLiteral("PoolsBut"));
  options_ = new QPushButton(QStringLiteral("View US Entry Options"), this);
  options_->setObjectName(QStringLiteral("OptionsBut"));
  auto* help = new QPushButton(QStringLiteral("&Help"), this);
  help->setObjectName(QStringLiteral("HelpBut"));
  layout->addWidget(pools_, 1, 0);
  layout->addWidget(options_, 1, 1);
  layout->addWidget(help, 1, 2);
  layout->addWidget(ok, 1, 3);
  connect(ok, &QPushButton::clicked, this, [this] { model_->OKButClick(); });
  connect(pools_, &QPushButton::clicked, this, [this] { model_->PoolsButClick(); });
  connect(options_, &QPushButton::clicked, this, [this] { model_->OptionsButClick(); });
  connect(help, &QPushButton::clicked, this, [this] { model_->HelpButClick(); });
  model_->Changed = [this] { ShowModel(); };
  ShowModel();
}

USEntryActionFormView::~USEntryActionFormView() {
  // The model is shared and may outlive the view, so the callback that captures the view is
  // removed.
  if (model_) model_->Changed = nullptr;
}

void USEntryActionFormView::ShowModel() {
  // The model counts rows from 1 and the grid from 0: SelectedRow 1 selects grid row 0.
  grid_->selectRow(model_->SelectedRow - 1);
  pools_->setVisible(model_->PoolsButtonVisible);
  options_->setVisible(model_->OptionsButtonVisible);
  if (model_->Closed()) close();
}

void USEntryActionFormView::closeEvent(QCloseEvent* event) {
  // A close begun by the model finds it already closed, so OKButClick is not sent a second time.
  if (!model_->Closed()) model_->OKButClick();
  QDialog::closeEvent(event);
}

QDialog* ShowUSEntryActionDialog(Session& session, QWidget* parent, QDialog* Shown) {
  std::shared_ptr<TUSEntryActionForm> model = session.view.usEntryActionForm;
  if (!model) return nullptr;
  auto* view = dynamic_cast<USEntryActionFormView*>(Shown);
  // A view is reused only if it shows this very model object; for another model a new view is
  // made. Shown must be null or point to a live dialog, since the cast reads the object.
  if (view == nullptr || view->Model() != model.get()) {
    view = new USEntryActionFormView(model, parent);
    view->setAttribute(Qt::WA_DeleteOnClose);
  }
  view->show();
  view->raise();
  return view;
}

}  // namespace veltrana
