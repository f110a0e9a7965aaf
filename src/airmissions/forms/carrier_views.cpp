/*
 * Puts two modal windows over their models: one settles whether a plane acts as fighter or bomber,
 * the other on which carrier it lands. Clicks on units and on the deciding buttons are handed to
 * the model through Click(), and ShowModel() copies the model's state into the widgets, so the
 * choice itself is kept in the model and not in the lists. The Show functions take the model from
 * the session, open the window on it and return once it has ended.
 */
#include "airmissions/forms/carrier_views.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <functional>
#include <string>

#include "airmissions/carrier_landing.h"
#include "airmissions/plane_roles.h"
#include "game/session.h"
#include "units/naval_unit.h"
#include "units/unit.h"

namespace veltrana {

namespace {

QString Text(const std::string& S) { return QString::fromStdString(S); }

// The default branch catches each role that is neither fighter nor bomber, so a role added to the
// enum would read as "Undecided" without a compiler warning.
const char* RoleText(TAirRole R) {
  switch (R) {
    case TAirRole::rFighter: return "Fighter";
    case TAirRole::rBomber: return "Bomber";
    default: return "Undecided";
  }
}

QListWidget* NamedList(const char* name, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromUtf8(name));
  return list;
}

// Rebuilds the whole list in the order of units, so a row number is also the index into the
// model's vector; the click handlers rely on this when they pass a row on. With current null or
// not among units, no row is selected here. setCurrentRow() does not emit itemClicked, so a refill
// is not mistaken for a click by the player.
void Fill(QListWidget* list, const std::vector<TUnit*>& units, const TUnit* current,
          const std::function<QString(const TUnit&)>& text) {
  list->clear();
  for (const TUnit* u : units) {
    list->addItem(text(*u));
    if (u == current) list->setCurrentRow(list->count() - 1);
  }
}

}  // namespace

// --- Plane roles ---------------------------------------------------------------------------

PlaneRoleView::PlaneRoleView(std::shared_ptr<TPlaneRoleForm> model, QWidget* parent)
    : TurnStartDialogView(model, parent),
      form_(std::move(model)),
      toBeDecided_(NamedList("SVToBeDecided", this)),
      friendly_(NamedList("SVFriendly", this)),
      enemy_(NamedList("SVEnemy", this)),
      maxAttack_(NamedLabel("MaxAttackLab", this)),
      ifFighter_(NamedLabel("IfFighterLab", this)),
      fighterResult_(NamedLabel("MaxA2AAttackF", this)),
      ifBomber_(NamedLabel("MaxAttackBLab", this)),
      bomberResult_(NamedLabel("MaxA2AAttackB", this)),
      fighter_(NamedButton("FighterBut", "Fighter", this)),
      bomber_(NamedButton("BomberBut", "Bomber", this)),
      ok_(NamedButton("OKBut", "OK - Done", this)),
      cancel_(NamedButton("CancelBut", "Cancel", this)) {
  // The base class is given model before form_ moves it away, since bases are initialised first.
  // In this body model is already empty, so only form_ may be used.
  setObjectName(QStringLiteral("PlaneRoleForm"));
  setWindowTitle(QString::fromUtf8(TPlaneRoleForm::kCaption));
  fighter_->setToolTip(QString::fromUtf8(TPlaneRoleForm::kFighterHint));
  bomber_->setToolTip(QString::fromUtf8(TPlaneRoleForm::kBomberHint));
  maxAttack_->setText(QString::fromUtf8(TPlaneRoleForm::kMaxAttackLab));
  ifFighter_->setText(QString::fromUtf8(TPlaneRoleForm::kIfFighterLab));
  ifBomber_->setText(QString::fromUtf8(TPlaneRoleForm::kMaxAttackBLab));
  auto* layout = new QVBoxLayout(this);
  auto* toBeDecidedLab = NamedLabel("ToBeDecidedLab", this);
  toBeDecidedLab->setText(QString::fromUtf8(TPlaneRoleForm::kToBeDecidedLab));
  layout->addWidget(toBeDecidedLab);
  layout->addWidget(toBeDecided_);
  auto* friendlyLab = NamedLabel("FriendlyLab", this);
  friendlyLab->setText(QString::fromUtf8(TPlaneRoleForm::kFriendlyLab));
  layout->addWidget(friendlyLab);
  layout->addWidget(friendly_);
  auto* enemyLab = NamedLabel("EnemyLab", this);
  enemyLab->setText(QString::fromUtf8(TPlaneRoleForm::kEnemyLab));
  layout->addWidget(enemyLab);
  layout->addWidget(enemy_);
  // The heading spans both columns; below it each row pairs a label with its result, fighter first
  // and then bomber.
  auto* aa = new QGridLayout;
  aa->addWidget(maxAttack_, 0, 0, 1, 2);
  aa->addWidget(ifFighter_, 1, 0);
  aa->addWidget(fighterResult_, 1, 1);
  aa->addWidget(ifBomber_, 2, 0);
  aa->addWidget(bomberResult_, 2, 1);
  layout->addLayout(aa);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {fighter_, bomber_, ok_, cancel_}) buttons->addWidget(b);
  buttons->addWidget(NamedButton("PlaneRoleHelpBut", "&Help", this));
  layout->addLayout(buttons);
  connect(toBeDecided_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // The row is read before Click() and captured as a number, because a refill of the list
    // deletes its items and would leave item dangling.
    const int row = toBeDecided_->row(item);
    Click([this, row] { form_->SVToBeDecidedClick(static_cast<std::size_t>(row)); });
  });
  // One model method serves both buttons: true stands for fighter, false for bomber.
  connect(fighter_, &QPushButton::clicked, this, [this] { Click([this] { form_->ButtonClick(true); }); });
  connect(bomber_, &QPushButton::clicked, this, [this] { Click([this] { form_->ButtonClick(false); }); });
  connect(ok_, &QPushButton::clicked, this, [this] { Click([this] { form_->OKButClick(); }); });
  connect(cancel_, &QPushButton::clicked, this, [this] { Click([this] { form_->CancelButClick(); }); });
  // The first fill has to wait until here: ShowModel() needs form_ and the widgets, and a virtual
  // method of this class cannot be reached while the base is still being constructed.
  Refresh();
}

// Each row of the undecided list carries the unit's present role, as in "name - Undecided". The
// friendly and enemy lists are for reading only, so they get no current unit and no click handler.
void PlaneRoleView::ShowModel() {
  const TPlaneRoleForm& f = *form_;
  Fill(toBeDecided_, f.ToBeDecided, f.AirUnit, [&f](const TUnit& u) {
    return Text(u.ViewName() + " - " + RoleText(f.RoleOf(u)));
  });
  const auto name = [](const TUnit& u) { return Text(u.ViewName()); };
  Fill(friendly_, f.Friendly, nullptr, name);
  Fill(enemy_, f.Enemy, nullptr, name);
  // The heading, both labels and both results form one block that is shown or hidden as a whole.
  // The result texts are set below even while it is hidden.
  for (QLabel* l : {maxAttack_, ifFighter_, fighterResult_, ifBomber_, bomberResult_}) {
    l->setVisible(f.AntiAirVisible);
  }
  fighterResult_->setText(Text(f.MaxA2AAttackF));
  bomberResult_->setText(Text(f.MaxA2AAttackB));
  // Showing and enabling are separate tests: OK can be visible for naval use and still be grey
  // until OKEnabled() agrees.
  ok_->setVisible(f.NavalUse());
  ok_->setEnabled(f.OKEnabled());
  cancel_->setVisible(f.CancelVisible);
  // Without a selected unit there is nothing to give a role to, so both role buttons go grey.
  fighter_->setEnabled(f.AirUnit != nullptr);
  bomber_->setEnabled(f.AirUnit != nullptr);
}

// Only asks the model and does not close the window here; that follows when the model itself
// closes.
void PlaneRoleView::CloseBox() { form_->CloseQuery(); }

int ShowPlaneRoleDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  const std::shared_ptr<TPlaneRoleForm> model = session.view.planeRoleForm;
  // A model that is already closed is treated like a missing one, so no window opens for a
  // question that is over.
  if (!model || model->Closed()) return -1;
  auto* view = new PlaneRoleView(model, owner);
  Shown = view;
  view->exec();
  // The local shared pointer keeps the model alive through exec(), so the result can still be read
  // even if the session has let go of its own pointer.
  return model->ModResult;
}

// --- Choosing a carrier --------------------------------------------------------------------

ChooseCarrierView::ChooseCarrierView(std::shared_ptr<TChooseCarrierForm> model, QWidget* parent)
    : TurnStartDialogView(model, parent),
      form_(std::move(model)),
      carrierAir_(NamedList("CarrierAir", this)),
      eligible_(NamedList("Carrier", this)),
      ineligible_(NamedList("ICarrier", this)),
      carrierAirPic_(NamedLabel("CarrierAirUnitPic", this)),
      carrierPic_(NamedLabel("CarrierPic", this)),
      showDamage_(new QRadioButton(QStringLiteral("Show Damage"), this)),
      showSection_(new QRadioButton(QStringLiteral("Show Section"), this)),
      land_(NamedButton("BLand", "Land", this)),
      destroy_(NamedButton("BDestroy_CarrierAir", "Destroy", this)) {
  setObjectName(QStringLiteral("ChooseCarrierForm"));
  setWindowTitle(QString::fromUtf8(TChooseCarrierForm::kCaption));
  showDamage_->setObjectName(QStringLiteral("RShowDamage"));
  showSection_->setObjectName(QStringLiteral("RShowSection"));
  auto* layout = new QVBoxLayout(this);
  // Adds each label to the layout as it makes it, so the order of the calls below is the order on
  // the screen. The two picture headings do not use it because they belong in the grid.
  const auto label = [this, layout](const char* name, const char* text) {
    QLabel* l = NamedLabel(name, this);
    l->setText(QString::fromUtf8(text));
    layout->addWidget(l);
  };
  label("PromptLab", TChooseCarrierForm::kPrompt);
  label("CarrierAirListLab", TChooseCarrierForm::kCarrierAirListLab);
  layout->addWidget(carrierAir_);
  label("EligibleLab", TChooseCarrierForm::kEligibleLab);
  layout->addWidget(eligible_);
  label("IneligibleLab", TChooseCarrierForm::kIneligibleLab);
  layout->addWidget(ineligible_);
  auto* pictures = new QGridLayout;
  auto* airLab = NamedLabel("CarrierAirPicLab", this);
  airLab->setText(QStringLiteral("Carrier air unit"));
  auto* carrierLab = NamedLabel("CarrierPicLab", this);
  carrierLab->setText(QStringLiteral("Carrier on which to land"));
  pictures->addWidget(airLab, 0, 0);
  pictures->addWidget(carrierAirPic_, 1, 0);
  pictures->addWidget(carrierLab, 0, 1);
  pictures->addWidget(carrierPic_, 1, 1);
  layout->addLayout(pictures);
  auto* buttons = new QHBoxLayout;
  // The list type is spelled out because radio buttons and push buttons mixed in plain braces give
  // the compiler no common type to deduce.
  for (QWidget* w : std::initializer_list<QWidget*>{showDamage_, showSection_, land_, destroy_}) {
    buttons->addWidget(w);
  }
  buttons->addWidget(NamedButton("LandOnCarrierHelpBut", "&Help", this));
  layout->addLayout(buttons);
  connect(carrierAir_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const int row = carrierAir_->row(item);
    Click([this, row] { form_->CarrierAirClick(static_cast<std::size_t>(row)); });
  });
  // Only the eligible list and the carrier-air list react to clicks. The ineligible list is left
  // unconnected, so a carrier in it cannot be chosen.
  connect(eligible_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const int row = eligible_->row(item);
    Click([this, row] { form_->CarrierClick(static_cast<std::size_t>(row)); });
  });
  // This changes only what the carrier rows say, so it sets the model's flag directly and calls
  // Refresh() itself instead of going through Click().
  connect(showDamage_, &QRadioButton::clicked, this, [this] {
    form_->ShowDamage = true;
    Refresh();
  });
  connect(showSection_, &QRadioButton::clicked, this, [this] {
    form_->ShowDamage = false;
    Refresh();
  });
  connect(land_, &QPushButton::clicked, this, [this] { Click([this] { form_->BLandClick(); }); });
  connect(destroy_, &QPushButton::clicked, this, [this] { Click([this] { form_->BDestroyClick(); }); });
  Refresh();
}

void ChooseCarrierView::ShowModel() {
  const TChooseCarrierForm& f = *form_;
  const auto name = [](const TUnit& u) { return Text(u.ViewName()); };
  // With ShowDamage a damaged ship reads "name (damaged)" and an undamaged one just "name";
  // without it both read like "name - section 2". A unit that is not a TNavalUnit gives a null
  // cast and is shown as undamaged.
  const auto carrier = [&f](const TUnit& u) {
    const auto* ship = dynamic_cast<const TNavalUnit*>(&u);
    const bool damaged = ship != nullptr && ship->Damaged();
    return Text(u.ViewName() + (f.ShowDamage ? (damaged ? " (damaged)" : "")
                                             : " - section " + std::to_string(u.Section())));
  };
  Fill(carrierAir_, f.CarrierAir, f.CarrierAirUnit, name);
  Fill(eligible_, f.Eligible, f.CarrierUnit, carrier);
  Fill(ineligible_, f.Ineligible, nullptr, carrier);
  // The picture labels hold the unit's name as text; an empty string wipes the old name when
  // nothing is selected.
  carrierAirPic_->setText(f.CarrierAirUnit != nullptr ? name(*f.CarrierAirUnit) : QString());
  carrierPic_->setText(f.CarrierUnit != nullptr ? name(*f.CarrierUnit) : QString());
  // setChecked() does not emit clicked, so following the model here does not set off the handlers
  // that call Refresh() again.
  showDamage_->setChecked(f.ShowDamage);
  showSection_->setChecked(!f.ShowDamage);
  land_->setEnabled(f.LandEnabled());
  // Destroy is enabled only while the eligible list is empty, so a plane with a carrier to land on
  // cannot be given up from this window.
  destroy_->setEnabled(f.DestroyEnabled());
}

// The answer of CloseQuery() is not used here: whether the window goes depends on the model having
// closed, not on this call.
void ChooseCarrierView::CloseBox() { form_->CloseQuery(); }

int ShowChooseCarrierDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  const std::shared_ptr<TChooseCarrierForm> model = session.view.chooseCarrierForm;
  if (!model || model->Closed()) return -1;
  auto* view = new ChooseCarrierView(model, owner);
  Shown = view;
  view->exec();
  // Says only that the window was shown; unlike the plane role dialog, no result is read from the
  // model.
  return 1;
}

}  // namespace veltrana
