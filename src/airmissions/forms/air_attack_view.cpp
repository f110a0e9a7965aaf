/*
 * Builds a modal Qt window that shows the texts and unit lists of the air attack model. Everything
 * is read from the model once, in the constructor, so later changes in the model do not reach an
 * open window. OK and a key press tell the model first and then accept the dialog, while Help only
 * calls the model. The view shares ownership of the model, which therefore stays alive as long as
 * the window does.
 */
#include "airmissions/forms/air_attack_view.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "airmissions/air_attack_form.h"
#include "game/session.h"
#include "ui/form_placement.h"
#include "units/unit.h"
#include "ui/forms/primary_monitor.h"

namespace veltrana {

namespace {

QLabel* Named(const char* Name, const std::string& Text, QWidget* parent) {
  auto* label = new QLabel(QString::fromStdString(Text), parent);
  label->setObjectName(QString::fromLatin1(Name));
  return label;
}

// Appends without clearing, which is enough because each list is filled once, right after it is
// made.
void Fill(QListWidget& list, const std::vector<TAirAttackForm::TEntry>& entries) {
  for (const TAirAttackForm::TEntry& e : entries) {
    // Named as the map names the counter: a unit without a name of its own
    // (a synthetic oil plant, a convoy) by its kind and number.
    const std::string name = e.Unit != nullptr ? e.Unit->ViewName() : e.Counter;
    list.addItem(QString::fromStdString(name + " - " + e.Label));
  }
}

}  // namespace

AirAttackView::AirAttackView(std::shared_ptr<TAirAttackForm> model, QWidget* parent)
    : QDialog(parent), form_(std::move(model)) {
  setObjectName(QStringLiteral("AirAttackForm"));
  setWindowTitle(QString::fromStdString(form_->Caption()));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Named("UnitsInAirTitle", form_->UnitsInAirTitle(), this));
  auto* performing = new QListWidget(this);
  performing->setObjectName(QStringLiteral("UnitsPerformingStackViewer"));
  Fill(*performing, form_->Performing());
  layout->addWidget(performing);
  layout->addWidget(Named("UnitsOnGroundTitle", form_->UnitsOnGroundTitle(), this));
  auto* targets = new QListWidget(this);
  targets->setObjectName(QStringLiteral("TargetUnitsStackViewer"));
  Fill(*targets, form_->Targets());
  layout->addWidget(targets);
  layout->addWidget(Named("LocationTitle", form_->LocationTitle(), this));
  layout->addWidget(Named("LLocation", form_->LocationText(), this));
  layout->addWidget(Named("AttackedHexLabel", form_->AttackedHexLabel(), this));
  layout->addWidget(Named("ResultTitle", form_->ResultTitle(), this));
  QString result = QString::fromStdString(form_->ResultText());
  // A QLabel starts a new line at a line feed, so the carriage returns in the result text are
  // swapped for those.
  result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  auto* lines = new QLabel(result, this);
  lines->setObjectName(QStringLiteral("LResult"));
  layout->addWidget(lines);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKBut"));
  ok->setEnabled(form_->OKEnabled());
  layout->addWidget(ok);
  // The model is told before accept() ends exec(), so its closing work is done when
  // ShowAirAttackDialog returns.
  connect(ok, &QPushButton::clicked, this, [this] {
    form_->OKButClick();
    accept();
  });
  auto* help = new QPushButton(QStringLiteral("&Help"), this);
  help->setObjectName(QStringLiteral("AirAttackHelpBut"));
  help->setAutoDefault(false);
  layout->addWidget(help);
  connect(help, &QPushButton::clicked, this, [this] { form_->AirAttackHelpButClick(); });
}

// The base handler is not called, so Escape ends in accept() too and not in QDialog's reject().
void AirAttackView::keyPressEvent(QKeyEvent* /*event*/) {
  // Any key closes the dialog.
  form_->FormKeyDown();
  accept();
}

void AirAttackView::showEvent(QShowEvent* event) {
  // Comes before the base handler, which would place a dialog that has not been moved yet over its
  // parent.
  ui::CentreOnPrimaryMonitor(*this);
  QDialog::showEvent(event);
}

int ShowAirAttackDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  const std::shared_ptr<TAirAttackForm> form = session.view.airAttackForm;
  if (!form) return -1;
  auto* view = new AirAttackView(form, owner);
  // With this attribute exec() deletes the view before it returns: view must not be used
  // afterwards, and the QPointer in Shown becomes null by itself.
  view->setAttribute(Qt::WA_DeleteOnClose);
  Shown = view;
  view->exec();
  return 1;
}

}  // namespace veltrana
