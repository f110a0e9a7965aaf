/*
 * Shows the pages of a record log in a read-only table and turns button clicks into model calls.
 * Showing the dialog first lets the model prepare itself, then copies its current page into the
 * grid; each paging button calls one model method and copies the page again. The view keeps no
 * records of its own.
 */
#include "panels/forms/record_log_monitor_view.h"

#include <QFont>
#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "panels/record_log_monitor.h"

namespace veltrana {

RecordLogMonitorView::RecordLogMonitorView(Session& session, QWidget* parent)
    : QDialog(parent), model_(std::make_unique<TRecordLogMonitorForm>(session)) {
  using F = TRecordLogMonitorForm;
  setObjectName(QStringLiteral("RecordLogMonitorForm"));
  setWindowTitle(QString::fromLatin1(F::kCaption));
  auto* layout = new QGridLayout(this);
  grid_ = new QTableWidget(16, F::kColumns, this);
  grid_->setObjectName(QStringLiteral("MonitorGrid"));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  // Rows are 20 pixels at 96 dpi and grow with the screen: 30 at 144 dpi.
  grid_->verticalHeader()->setDefaultSectionSize(20 * logicalDpiY() / 96);
  const int widths[F::kColumns] = {110, 110, 90, 90, 160, 160, 160};
  int total = 0;
  for (int c = 0; c < F::kColumns; ++c) {
    grid_->setColumnWidth(c, widths[c]);
    total += widths[c];
  }
  grid_->setMinimumSize(total + 24, 16 * 20 + 4);
  layout->addWidget(grid_, 0, 0, 1, 4);
  // Same order as the first six captions in F::kButtons; the seventh button closes the dialog and
  // has no handler here.
  void (F::*const handlers[6])() = {&F::FirstClick, &F::PreviousClick, &F::NextClick,
                                    &F::LastClick,  &F::BackClick,     &F::ForwardClick};
  for (int b = 0; b < 7; ++b) {
    auto* button = new QPushButton(QString::fromLatin1(F::kButtons[b]), this);
    button->setObjectName(QStringLiteral("MonitorButton%1").arg(b));
    // Four buttons to a row below the grid: b = 5 lands in layout row 2, column 1.
    layout->addWidget(button, 1 + b / 4, b % 4);
    if (b == 6) {
      connect(button, &QPushButton::clicked, this, &QDialog::close);
    } else {
      connect(button, &QPushButton::clicked, this, [this, handler = handlers[b]] {
        (model_.get()->*handler)();
        ShowModel();
      });
    }
  }
}

RecordLogMonitorView::~RecordLogMonitorView() = default;

void RecordLogMonitorView::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // FormShow must come before ShowModel, which reads the page the model holds.
  model_->FormShow();
  ShowModel();
}

void RecordLogMonitorView::ShowModel() {
  using F = TRecordLogMonitorForm;
  const auto rows = model_->PageRows();
  // Sets the row count before any cell, as setItem needs an existing row; a shorter page drops the
  // surplus rows, and an empty one leaves just the two headers.
  grid_->setRowCount(2 + static_cast<int>(rows.size()));
  QFont bold = grid_->font();
  bold.setBold(true);
  for (int h = 0; h < 2; ++h) {
    for (int c = 0; c < F::kColumns; ++c) {
      auto* item = new QTableWidgetItem(QString::fromLatin1(F::kHeaders[h][c]));
      item->setFont(bold);
      grid_->setItem(h, c, item);
    }
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (int c = 0; c < F::kColumns; ++c) {
      grid_->setItem(2 + static_cast<int>(r), c,
                     new QTableWidgetItem(QString::fromStdString(rows[r][static_cast<std::size_t>(c)])));
    }
  }
}

}  // namespace veltrana
