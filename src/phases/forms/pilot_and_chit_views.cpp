/*
 * Puts two list dialogs on screen and holds the caller until they are done: one picks an air unit
 * and assigns a pilot, the other picks a headquarters and, where offered, a sea area. List rows go
 * to the model as plain indexes, and ShowModel refills the lists from the model with the chosen
 * row restored. The two Show functions take the model from the session and run the view in its own
 * event loop, which ends when the model closes and the base class hides the view.
 */
#include "phases/forms/pilot_and_chit_views.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "game/session.h"
#include "phases/air_reserves_form.h"
#include "phases/pick_hq_form.h"

namespace veltrana {

namespace {

// A current of -1 leaves no row selected. Both clear and setCurrentRow can emit currentRowChanged,
// so callers block the list's signals around this.
void FillList(QListWidget& list, const std::vector<std::string>& items, int current) {
  list.clear();
  for (const std::string& item : items) list.addItem(QString::fromStdString(item));
  list.setCurrentRow(current);
}

// Returns -1 at once when there is no open model. Otherwise exec runs a nested event loop, so
// timers still fire while the caller waits. The view frees itself on closing, so it must not be
// touched after exec; shown is a QPointer and becomes null by itself when the view is destroyed.
template <class View, class Model>
int ShowModally(const std::shared_ptr<Model>& model, QWidget* owner, QPointer<QDialog>& shown) {
  if (!model || model->Closed()) return -1;
  auto* view = new View(model, owner);
  shown = view;
  view->exec();
  return 1;
}

}  // namespace

// Rows chosen in the list go to SelectRow, and the pilot button acts on the row the model
// remembers, so BAssignPilotClick needs no argument.
AirReservesView::AirReservesView(std::shared_ptr<TAirReservesForm> model, QWidget* parent)
    : TurnStartDialogView(model, parent),
      form_(std::move(model)),
      units_(new QListWidget(this)),
      pilots_(NamedLabel("LPilots", this)),
      reinforcements_(NamedButton("BReinforcements", "Reinforcements", this)),
      ok_(NamedButton("OK", "OK", this)) {
  setObjectName(QStringLiteral("AirReservesForm"));
  setWindowTitle(QStringLiteral("Air Reserves"));
  units_->setObjectName(QStringLiteral("StackViewerAR"));
  auto* layout = new QVBoxLayout(this);
  auto* unitsLabel = NamedLabel("LUnits", this);
  unitsLabel->setText(QStringLiteral("Units:"));
  layout->addWidget(unitsLabel);
  layout->addWidget(units_);
  auto* pilotsLabel = new QLabel(QStringLiteral("Pilots:"), this);
  layout->addWidget(pilotsLabel);
  layout->addWidget(pilots_);
  auto* assign = NamedButton("BAssignPilot", "Assign Pilot", this);
  auto* scrap = NamedButton("ScrapBut", "View Scrap Pool", this);
  auto* help = NamedButton("AirReservesHelpBut", "&Help", this);
  for (QWidget* w : {static_cast<QWidget*>(assign), static_cast<QWidget*>(reinforcements_),
                     static_cast<QWidget*>(scrap), static_cast<QWidget*>(ok_),
                     static_cast<QWidget*>(help)}) {
    layout->addWidget(w);
  }
  scrap->setEnabled(false);
  help->setEnabled(false);
  reinforcements_->setEnabled(false);
  connect(units_, &QListWidget::currentRowChanged, this,
          [this](int row) { Click([this, row] { form_->SelectRow(row); }); });
  // The first press of a double click has already moved the current row, so the model knows the
  // unit by the time the pilot is assigned.
  connect(units_, &QListWidget::itemDoubleClicked, this,
          [this] { Click([this] { form_->BAssignPilotClick(); }); });
  connect(assign, &QPushButton::clicked, this, [this] { Click([this] { form_->BAssignPilotClick(); }); });
  connect(ok_, &QPushButton::clicked, this, [this] { Click([this] { form_->OKClick(); }); });
  resize(TAirReservesForm::kMinimumWidth, 420);
  Refresh();
}

// With signals blocked, emptying the list does not announce row -1, and restoring SelectedRow does
// not count as a new choice.
void AirReservesView::ShowModel() {
  units_->blockSignals(true);
  FillList(*units_, form_->Rows(), form_->SelectedRow);
  units_->blockSignals(false);
  pilots_->setText(QString::fromStdString(form_->PilotsText()));
  reinforcements_->setVisible(form_->ReinforcementsVisible());
  ok_->setEnabled(form_->OKEnabled());
}

// Closing the window counts as OK, so a model that refuses OK also keeps the window open.
void AirReservesView::CloseBox() {
  form_->OKClick();
}

// A width the model does not accept is replaced by calling resize, which leads to a second resize
// event with the corrected width; that one reaches the base class. This ends only if ResizedWidth
// returns its own results unchanged. The height is taken as it comes.
void AirReservesView::resizeEvent(QResizeEvent* event) {
  const int width = TAirReservesForm::ResizedWidth(event->size().width());
  if (width != event->size().width()) {
    resize(width, event->size().height());
    return;
  }
  TurnStartDialogView::resizeEvent(event);
}

// The new window flags are built from windowFlags(), which keeps the stay-on-top flag set by the
// base class. Escape does not get round the missing close button: reject calls close, CloseBox
// does nothing, the model is still open and closeEvent ignores the event.
PickHQView::PickHQView(std::shared_ptr<TPickHQForm> model, QWidget* parent)
    : TurnStartDialogView(model, parent),
      form_(std::move(model)),
      hqs_(new QListWidget(this)),
      seaAreas_(new QListWidget(this)),
      seaAreasLabel_(NamedLabel("LSeaAreas", this)) {
  setObjectName(QStringLiteral("PickHQForm"));
  setWindowTitle(QStringLiteral("Select HQ For Offensive Chit"));
  // Only OK closes the dialog.
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);
  hqs_->setObjectName(QStringLiteral("HQList"));
  seaAreas_->setObjectName(QStringLiteral("SeaAreaList"));
  seaAreasLabel_->setText(QStringLiteral("Sea Areas:"));
  auto* layout = new QVBoxLayout(this);
  auto* hqLabel = NamedLabel("LHQList", this);
  hqLabel->setText(QStringLiteral("Headquarters Units:"));
  layout->addWidget(hqLabel);
  layout->addWidget(hqs_);
  layout->addWidget(seaAreasLabel_);
  layout->addWidget(seaAreas_);
  auto* ok = NamedButton("OK", "OK", this);
  layout->addWidget(ok);
  connect(hqs_, &QListWidget::currentRowChanged, this,
          [this](int row) { Click([this, row] { form_->HQListClick(row); }); });
  connect(seaAreas_, &QListWidget::currentRowChanged, this,
          [this](int row) { Click([this, row] { form_->SeaAreaListClick(row); }); });
  connect(ok, &QPushButton::clicked, this, [this] { Click([this] { form_->OKClick(); }); });
  Refresh();
}

// Both lists are refilled on each refresh, since a click on a headquarters may change which sea
// areas the model offers.
void PickHQView::ShowModel() {
  hqs_->blockSignals(true);
  FillList(*hqs_, form_->HQNames(), form_->HQIndex);
  hqs_->blockSignals(false);
  seaAreas_->blockSignals(true);
  FillList(*seaAreas_, form_->SeaAreaNames(), form_->SeaAreaIndex);
  seaAreas_->blockSignals(false);
  seaAreas_->setEnabled(form_->SeaAreaListEnabled());
  // The label follows the list's visibility, so no heading stands over a hidden list.
  seaAreas_->setVisible(form_->SeaAreasVisible());
  seaAreasLabel_->setVisible(form_->SeaAreasVisible());
}

// Shown receives the view before the event loop starts, so the owner of the pointer can reach the
// open dialog while this call is still waiting.
int ShowAirReservesDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  return ShowModally<AirReservesView>(session.view.airReservesForm, owner, Shown);
}

int ShowPickHQDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  return ShowModally<PickHQView>(session.view.pickHQForm, owner, Shown);
}

}  // namespace veltrana
