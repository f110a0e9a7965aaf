/*
 * Shows the model's rows in a read-only table inside a modal dialog. The constructor sizes the
 * grid and ties the model's Changed callback to ShowModel, which rewrites the cells and accepts
 * the dialog once the model is closed. ShowVichyDialog creates the view and waits for it.
 */
#include "ui/forms/vichy_form_view.h"

#include <QAbstractItemView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "countries/vichy_form.h"
#include "game/session.h"
#include "ui/forms/row_grid.h"

namespace veltrana {

VichyFormView::VichyFormView(std::shared_ptr<TVichyForm> model, QWidget* parent)
    : QDialog(parent), model_(std::move(model)) {
  setObjectName(QStringLiteral("VichyForm"));
  setWindowTitle(QString::fromLatin1(TVichyForm::kCaption));
  auto* layout = new QVBoxLayout(this);
  grid_ = NewRowGrid(this, "VichyList", static_cast<int>(model_->Rows.size()), {260, 100, 40, 90});
  grid_->setSelectionMode(QAbstractItemView::NoSelection);
  QStringList headings;
  for (const char* heading : TVichyForm::kHeadings) headings << QString::fromLatin1(heading);
  grid_->setHorizontalHeaderLabels(headings);
  layout->addWidget(grid_);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKBut"));
  layout->addWidget(ok);
  // The model hears of OK before accept ends the modal loop.
  connect(ok, &QPushButton::clicked, this, [this] {
    model_->OKButClick();
    accept();
  });
  model_->Changed = [this] { ShowModel(); };
  ShowModel();
}

VichyFormView::~VichyFormView() {
  // The session may still hold the model, so it must not keep a callback into a deleted view.
  if (model_) model_->Changed = nullptr;
}

void VichyFormView::ShowModel() {
  const TVichyForm& m = *model_;
  for (std::size_t r = 0; r < m.Rows.size(); ++r) {
    for (std::size_t c = 0; c < m.Rows[r].size(); ++c) {
      auto* item = grid_->item(static_cast<int>(r), static_cast<int>(c));
      // Only the first run creates items. The row count was fixed in the constructor, so the model
      // must keep to that number of rows.
      if (item == nullptr) {
        item = new QTableWidgetItem;
        grid_->setItem(static_cast<int>(r), static_cast<int>(c), item);
      }
      item->setText(QString::fromStdString(m.Rows[r][c]));
    }
  }
  // The constructor also runs this, before exec, when there is no loop to end.
  if (m.Closed() && isVisible()) accept();
}

int ShowVichyDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  const std::shared_ptr<TVichyForm> model = session.view.vichyForm;
  // The value -1 means no dialog was shown; it differs from both the accepted result 1 and the
  // rejected result 0.
  if (!model) return -1;
  auto* view = new VichyFormView(model, owner);
  view->setAttribute(Qt::WA_DeleteOnClose);
  // Shown is set before exec blocks, so that others can reach the open dialog; the QPointer clears
  // itself when the view is deleted.
  Shown = view;
  return view->exec();
}

}  // namespace veltrana
