/*
 * Puts three small questions to the player, each in a modal dialog over a shared model. The
 * constructors build the widgets, connect them and finish with Refresh; a change in a widget is
 * wrapped in a closure and given to the inherited Click. ShowModel goes the other way and copies
 * the model's fields into the widgets, while CloseBox says which of the model's answers closing
 * the window stands for. The Show functions at the end take the model from the session, run the
 * matching view through ShowModal and turn the outcome into a number.
 */
#include "ui/forms/small_choice_views.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "game/session.h"
#include "game/small_choice_forms.h"

namespace veltrana {

namespace small_choice_views_impl {

QString Text(const std::string& S) { return QString::fromStdString(S); }

// The range of 1 to 1 is a placeholder until ShowModel sets the upper limit from the model. It
// also lifts the spin box's initial 0 to 1, before any handler is connected.
QSpinBox* NamedSpin(const char* name, QWidget* parent) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromUtf8(name));
  spin->setRange(1, 1);
  return spin;
}

// The row of named buttons under a view's choices, "&Help" last.
std::vector<QPushButton*> AddButtonRow(
    QVBoxLayout* layout, QWidget* parent,
    std::initializer_list<std::pair<const char*, const char*>> buttons) {
  auto* row = new QHBoxLayout;
  std::vector<QPushButton*> made;
  // The result keeps the order of the given list, and callers pick their buttons by position,
  // row[0] for the first pair and row[1] for the second. Reordering a caller's list therefore
  // means changing its indexes too.
  for (const auto& [name, caption] : buttons) {
    made.push_back(NamedButton(name, caption, parent));
    row->addWidget(made.back());
  }
  // Help goes into the layout but not into the result, so the callers' positions do not depend on
  // it.
  row->addWidget(NamedButton("HelpBut", "&Help", parent));
  layout->addLayout(row);
  return made;
}

}  // namespace small_choice_views_impl

// --- The sea area picker ---------------------------------------------------------------------

PickSeaAreaView::PickSeaAreaView(std::shared_ptr<TPickSeaAreaForm> model, QWidget* parent)
    : TurnStartDialogView(model, parent),
      form_(std::move(model)),
      seaAreas_(new QListWidget(this)),
      section_(new QGroupBox(QStringLiteral("Sea Section"), this)),
      sections_(new QButtonGroup(this)) {
  setObjectName(QStringLiteral("PickSeaAreaForm"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  seaAreas_->setObjectName(QStringLiteral("LSeaAreas"));
  section_->setObjectName(QStringLiteral("RSection"));
  auto* layout = new QVBoxLayout(this);
  QLabel* label = NamedLabel("LSAreas", this);
  label->setText(QStringLiteral("Sea Area"));
  layout->addWidget(label);
  layout->addWidget(seaAreas_);
  auto* sectionLayout = new QHBoxLayout(section_);
  // The ids 0 to 4 are the section numbers themselves: a click stores the id in the model's
  // Section, and ShowModel looks the button up by it.
  for (int i = 0; i <= 4; ++i) {
    auto* button = new QRadioButton(QString::number(i), section_);
    sections_->addButton(button, i);
    sectionLayout->addWidget(button);
  }
  layout->addWidget(section_);
  const std::vector<QPushButton*> row =
      small_choice_views_impl::AddButtonRow(layout, this, {{"OKBut", "OK"}, {"CancelBut", "Cancel"}});
  QPushButton* ok = row[0];
  QPushButton* cancel = row[1];
  // The names are read once, here. ShowModel does not refill the list, so SeaAreas must be
  // complete before the view is made and keep its order while the view is open, as ItemIndex is a
  // row of this list.
  for (const std::string& name : form_->SeaAreas) seaAreas_->addItem(small_choice_views_impl::Text(name));
  // The row here is the lambda's own parameter, not the button vector of the same name above. It
  // is -1 when no area is current.
  connect(seaAreas_, &QListWidget::currentRowChanged, this,
          [this](int row) { Click([this, row] { form_->ItemIndex = row; }); });
  // The press that starts a double click has already made the row current, so ItemIndex is
  // normally up to date when ListDoubleClick runs.
  connect(seaAreas_, &QListWidget::itemDoubleClicked, this,
          [this] { Click([this] { form_->ListDoubleClick(); }); });
  connect(sections_, &QButtonGroup::idClicked, this,
          [this](int id) { Click([this, id] { form_->Section = id; }); });
  connect(ok, &QPushButton::clicked, this, [this] { Click([this] { form_->OKButClick(); }); });
  connect(cancel, &QPushButton::clicked, this, [this] { Click([this] { form_->CancelButClick(); }); });
  Refresh();
}

// An ItemIndex of -1 leaves no area current. If setting a valid row makes currentRowChanged fire,
// the handler can do no more than write the same index back.
void PickSeaAreaView::ShowModel() {
  setWindowTitle(small_choice_views_impl::Text(form_->Caption));
  seaAreas_->setCurrentRow(form_->ItemIndex);
  section_->setVisible(form_->ShowSection());
  // The group returns null for an id outside 0 to 4. No button is touched then: before a first
  // choice all stay clear, and later the last checked one stays checked.
  if (QAbstractButton* button = sections_->button(form_->Section)) button->setChecked(true);
}

// Closing the window gives the same answer as the Cancel button.
void PickSeaAreaView::CloseBox() { form_->CancelButClick(); }

// --- The controlling major power -------------------------------------------------------------

SetControllingMPView::SetControllingMPView(std::shared_ptr<TSetControllingMPForm> model,
                                           QWidget* parent)
    : TurnStartDialogView(model, parent),
      form_(std::move(model)),
      label_(NamedLabel("SetControlllingLab", this)),
      germany_(new QRadioButton(QStringLiteral("Germany"), this)),
      italy_(new QRadioButton(QStringLiteral("Italy"), this)),
      japan_(new QRadioButton(QStringLiteral("Japan"), this)) {
  setObjectName(QStringLiteral("SetControllingMPForm"));
  setWindowTitle(QString::fromUtf8(TSetControllingMPForm::kCaption));
  label_->setAlignment(Qt::AlignCenter);
  germany_->setObjectName(QStringLiteral("GermanyRadBut"));
  italy_->setObjectName(QStringLiteral("ItalyRadBut"));
  japan_->setObjectName(QStringLiteral("JapanRadBut"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label_);
  for (QRadioButton* b : {germany_, italy_, japan_}) layout->addWidget(b);
  const std::vector<QPushButton*> row = small_choice_views_impl::AddButtonRow(
      layout, this, {{"OKBut", "OK"}, {"FindBut", "Find Country"}});
  QPushButton* ok = row[0];
  QPushButton* find = row[1];
  // The three radio buttons share a parent and so exclude each other without a button group. A
  // change from Germany to Italy fires toggled twice, once for the button going on and once for
  // the one going off; the test on "on" lets just the first through, so Choose runs once. The
  // connected lambda holds its own copy of power, as choose itself ends with the constructor.
  const auto choose = [this](QRadioButton* button, TMajorCountries power) {
    connect(button, &QRadioButton::toggled, this, [this, power](bool on) {
      if (on) Click([this, power] { form_->Choose(power); });
    });
  };
  choose(germany_, TMajorCountries::mcGermany);
  choose(italy_, TMajorCountries::mcItaly);
  choose(japan_, TMajorCountries::mcJapan);
  connect(ok, &QPushButton::clicked, this, [this] { Click([this] { form_->OKButClick(); }); });
  connect(find, &QPushButton::clicked, this, [this] { Click([this] { form_->FindCountryClick(); }); });
  Refresh();
}

void SetControllingMPView::ShowModel() {
  const TSetControllingMPForm& f = *form_;
  label_->setText(small_choice_views_impl::Text(f.Label));
  germany_->setVisible(f.GermanyVisible);
  italy_->setVisible(f.ItalyVisible);
  japan_->setVisible(f.JapanVisible);
  // Checking one button clears the others. From Germany to Japan, the first call is ignored
  // because a checked exclusive button cannot be unchecked directly, and the third checks Japan
  // and clears Germany. If Chosen is none of the three, the buttons stay as they were.
  germany_->setChecked(f.Chosen == TMajorCountries::mcGermany);
  italy_->setChecked(f.Chosen == TMajorCountries::mcItaly);
  japan_->setChecked(f.Chosen == TMajorCountries::mcJapan);
}

// This dialog has no Cancel button, so closing the window runs the model's OK step with the power
// chosen at that moment.
void SetControllingMPView::CloseBox() { form_->OKButClick(); }

// --- The convoy split ------------------------------------------------------------------------

SplitConvoyView::SplitConvoyView(std::shared_ptr<TSplitForm> model, QWidget* parent)
    : TurnStartDialogView(model, parent),
      form_(std::move(model)),
      points_(small_choice_views_impl::NamedSpin("SPoints", this)),
      number_(small_choice_views_impl::NamedSpin("SNumber", this)) {
  setObjectName(QStringLiteral("SplitForm"));
  setWindowTitle(QString::fromUtf8(TSplitForm::kCaption));
  auto* layout = new QVBoxLayout(this);
  for (const char* line : {"Set the # of points in each new unit, and",
                           "then how many of those units to create."}) {
    QLabel* l = NamedLabel("StaticText", this);
    l->setText(QString::fromUtf8(line));
    layout->addWidget(l);
  }
  QLabel* pointsLab = NamedLabel("PointsLab", this);
  pointsLab->setText(QStringLiteral("Number of convoy points for each new unit:"));
  layout->addWidget(pointsLab);
  layout->addWidget(points_);
  QLabel* numberLab = NamedLabel("NumberLab", this);
  numberLab->setText(QStringLiteral("Number of new convoy units:"));
  layout->addWidget(numberLab);
  layout->addWidget(number_);
  const std::vector<QPushButton*> row =
      small_choice_views_impl::AddButtonRow(layout, this, {{"OKBut", "OK"}, {"CancelBut", "Cancel"}});
  QPushButton* ok = row[0];
  QPushButton* cancel = row[1];
  // A spin box reports while the user types: entering 25 where the range allows it sends 2 and
  // then 25. SetPoints and SetNumber thus also get values that the user has not finished typing.
  connect(points_, &QSpinBox::valueChanged, this,
          [this](int v) { Click([this, v] { form_->SetPoints(v); }); });
  connect(number_, &QSpinBox::valueChanged, this,
          [this](int v) { Click([this, v] { form_->SetNumber(v); }); });
  connect(ok, &QPushButton::clicked, this, [this] { Click([this] { form_->OKButClick(); }); });
  connect(cancel, &QPushButton::clicked, this, [this] { Click([this] { form_->CancelButClick(); }); });
  Refresh();
}

void SplitConvoyView::ShowModel() {
  const TSplitForm& f = *form_;
  // The range must come before the values, because setValue clamps to it. With MaxValue 10 and
  // SPoints 4, the 4 is kept, but under the initial range of 1 to 1 it would become 1. A MaxValue
  // below 1 leaves 1 as the one value allowed. Narrowing the range can itself move a value and
  // fire valueChanged.
  for (QSpinBox* spin : {points_, number_}) spin->setRange(1, f.MaxValue);
  points_->setValue(f.SPoints);
  number_->setValue(f.SNumber);
}

// Closing the window counts as Cancel, so no split is confirmed by it.
void SplitConvoyView::CloseBox() { form_->CancelButClick(); }

// --- The manager's views ---------------------------------------------------------------------

namespace small_choice_views_impl {

// Returns -1 without showing anything if there is no model or it has already closed, and 0 after
// the dialog has run. View cannot be deduced from the arguments and must be named by the caller.
// Shown is set before exec(), which does not return until the dialog ends, so that others can
// reach the open dialog; as a QPointer it becomes null by itself when the view is deleted.
template <class View, class Model>
int ShowModal(const std::shared_ptr<Model>& model, QWidget* owner, QPointer<QDialog>& Shown) {
  if (!model || model->Closed()) return -1;
  auto* view = new View(model, owner);
  Shown = view;
  view->exec();
  return 0;
}

}  // namespace small_choice_views_impl

int ShowPickSeaAreaDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  // This copy of the shared pointer keeps the model alive while the dialog runs, even if the
  // session lets go of its own, so ModResult can still be read afterwards.
  const std::shared_ptr<TPickSeaAreaForm> model = session.view.pickSeaAreaForm;
  if (small_choice_views_impl::ShowModal<PickSeaAreaView>(model, owner, Shown) < 0) return -1;
  return model->ModResult;
}

int ShowSetControllingMPDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  const std::shared_ptr<TSetControllingMPForm> model = session.view.setControllingMPForm;
  if (small_choice_views_impl::ShowModal<SetControllingMPView>(model, owner, Shown) < 0) return -1;
  // A fixed 1 says that the question was shown; which power was picked is in the model's Chosen,
  // not in this number.
  return 1;
}

int ShowSplitConvoyDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  const std::shared_ptr<TSplitForm> model = session.view.splitForm;
  if (small_choice_views_impl::ShowModal<SplitConvoyView>(model, owner, Shown) < 0) return -1;
  // Read after the dialog has ended, from the model held by the local pointer. The -1 above is
  // kept for a dialog that was never shown.
  return model->ModResult;
}

}  // namespace veltrana
