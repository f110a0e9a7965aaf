/*
 * Shows a TReorganizeForm as a list of units with buttons that spend points on them. The handlers
 * only pass clicks to the model; the model answers through Changed, which either ends the dialog
 * or calls Refresh to redraw the list, the points and the button states. The view therefore does
 * not close itself on OK or Cancel but waits until the model reports that it is closed.
 */
#include "ui/forms/reorganize_form_view.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "game/session.h"
#include "ui/reorganize_form.h"
#include "units/unit.h"

namespace veltrana {

namespace {

QPushButton* ReorgButton(const char* name, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromUtf8(name));
  return button;
}

QLabel* ReorgLabel(const char* name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromUtf8(name));
  return label;
}

}  // namespace

ReorganizeFormView::ReorganizeFormView(std::shared_ptr<TReorganizeForm> model, QWidget* parent)
    : QDialog(parent),
      model_(std::move(model)),
      units_(new QListWidget(this)),
      points_(ReorgLabel("LPoints", QString(), this)),
      onePoint_(ReorgButton("OnePoint", "Use One Point", this)),
      allPoints_(ReorgButton("AllPoints", "Use All Points", this)) {
  setObjectName(QStringLiteral("ReorganizeForm"));
  setWindowTitle(QString::fromStdString(model_->Caption()));
  units_->setObjectName(QStringLiteral("StackViewerReorg"));
  auto* ok = ReorgButton("OK", "OK", this);
  auto* cancel = ReorgButton("Cancel", "Cancel", this);
  auto* help = ReorgButton("ReorganizeHelpBut", "&Help", this);
  auto* center = new QCheckBox(QStringLiteral("Center linked map on selected hex"), this);
  center->setObjectName(QStringLiteral("Center"));
  center->setLayoutDirection(Qt::RightToLeft);
  // The visibility of this button and of Cancel is read once, here; Refresh updates only whether
  // the point buttons are enabled.
  allPoints_->setVisible(model_->AllPointsVisible());
  cancel->setVisible(model_->CancelVisible());

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ReorgLabel("UnitsLab", QStringLiteral("Units"), this));
  layout->addWidget(units_);
  layout->addWidget(ReorgLabel("ReorganizingUnitLab", QStringLiteral("Reorganizing Unit"), this));
  layout->addWidget(ReorgLabel("UnitPicture", QString::fromStdString(model_->ReorganizingUnit().ViewName()), this));
  auto* pointsRow = new QHBoxLayout;
  pointsRow->addWidget(ReorgLabel("PointsRemaininglab", QStringLiteral("Points remaining:"), this));
  pointsRow->addWidget(points_);
  layout->addLayout(pointsRow);
  auto* spend = new QHBoxLayout;
  spend->addWidget(onePoint_);
  spend->addWidget(allPoints_);
  layout->addLayout(spend);
  layout->addWidget(center);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(help);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  connect(units_, &QListWidget::currentRowChanged, this, [this](int row) {
    // Qt reports row -1 when no row is current, which the model receives as an empty optional
    // rather than as an index.
    model_->Select(row < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(row)));
  });
  connect(onePoint_, &QPushButton::clicked, this, [this] { model_->OnePointClick(); });
  connect(allPoints_, &QPushButton::clicked, this, [this] { model_->AllPointsClick(); });
  connect(ok, &QPushButton::clicked, this, [this] { model_->OKClick(); });
  connect(cancel, &QPushButton::clicked, this, [this] { model_->CancelClick(); });
  connect(help, &QPushButton::clicked, this, [this] { model_->HelpClick(); });
  // A closed model ends the dialog with its ModResult, and the return skips a redraw that would
  // serve no purpose.
  model_->Changed = [this] {
    if (model_->Closed()) {
      done(model_->ModResult);
      return;
    }
    Refresh();
  };
  Refresh();
}

ReorganizeFormView::~ReorganizeFormView() {
  // The callback captures this view, and the model is shared with the session, so it must not keep
  // the callback once the view is gone.
  model_->Changed = nullptr;
}

void ReorganizeFormView::Refresh() {
  // clear() and setCurrentRow() would emit currentRowChanged, and its handler would call Select in
  // the middle of the redraw, overwriting the selection that is about to be read back.
  units_->blockSignals(true);
  units_->clear();
  for (const TReorganizeForm::TRow& row : model_->Rows()) {
    units_->addItem(QString::fromStdString(row.Unit->ViewName() + "  " + row.Cost));
  }
  // The list was rebuilt, so the current row has to be set again; if the model has no selection,
  // none is set.
  if (const auto selected = model_->Selected()) units_->setCurrentRow(static_cast<int>(*selected));
  units_->blockSignals(false);
  points_->setText(QString::fromStdString(model_->PointsText()));
  onePoint_->setEnabled(model_->OnePointEnabled());
  allPoints_->setEnabled(model_->AllPointsEnabled());
}

// Escape and the window's close button come here. The base reject() is deliberately not called:
// the dialog stays open unless the model closes in answer to CancelClick and reports it through
// Changed.
void ReorganizeFormView::reject() {
  model_->CancelClick();
}

int ShowReorganizeDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  const std::shared_ptr<TReorganizeForm> model = session.view.reorganizeForm;
  // A model that is already closed is refused too, since its view would wait for a closing that
  // has already happened.
  if (!model || model->Closed()) return -1;
  auto* view = new ReorganizeFormView(model, owner);
  // exec() deletes the view on its way out, which also resets Shown.
  view->setAttribute(Qt::WA_DeleteOnClose);
  Shown = view;
  view->exec();
  // The return value only says that the dialog was shown; the user's answer stays in the model's
  // ModResult.
  return 1;
}

}  // namespace veltrana
