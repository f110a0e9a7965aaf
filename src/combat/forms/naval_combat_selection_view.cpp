/*
 * Lets the player pick a sea area from a grid and start or decline naval combat there. Clicks go
 * to the model through Click, and ShowModel writes the model's rows, unit lists, options and
 * button visibility back to the widgets. ShowNavalCombatSelectionDialog runs the window modally
 * and turns the model's final state into a number for its caller. Grid rows count from 0 in Qt but
 * from 1 in the model, so the number is shifted in both directions.
 */
#include "combat/forms/naval_combat_selection_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "combat/naval_combat_form.h"
#include "game/session.h"
#include "units/unit.h"

namespace veltrana {

namespace {

QString SelText(const std::string& S) { return QString::fromStdString(S); }

}  // namespace

// The base class takes its copy of the pointer before form_ takes over the parameter, so the code
// below must use form_ and not model.
NavalCombatSelectionView::NavalCombatSelectionView(std::shared_ptr<TNavalCombatForm> model,
                                                   QWidget* parent)
    : TurnStartDialogView(model, parent),
      form_(std::move(model)),
      prompt_(NamedLabel("NavalCombatPromptLab", this)),
      subphase_(NamedLabel("SubphaseLab", this)),
      weather_(NamedLabel("LWeather", this)),
      grid_(new QTableWidget(this)),
      axis_(new QListWidget(this)),
      allied_(new QListWidget(this)),
      section_(new QComboBox(this)),
      damage_(new QCheckBox(QStringLiteral("Show Damage"), this)),
      center_(new QCheckBox(QStringLiteral("Center linked map on sea area"), this)),
      yes_(NamedButton("YesBut", "Initiate Combat", this)),
      no_(NamedButton("NoBut", "No Combat", this)),
      next_(NamedButton("NextMPBut", "Switch Major Power", this)) {
  setObjectName(QStringLiteral("NavalCombatForm"));
  setWindowTitle(QStringLiteral("Naval Combat Selection & Initiation"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setMinimumWidth(1024);
  grid_->setObjectName(QStringLiteral("NavalCombatGrid"));
  grid_->setColumnCount(2);
  grid_->setHorizontalHeaderLabels({QStringLiteral("Sea Area"), QStringLiteral("Decider")});
  grid_->setColumnWidth(0, 220);
  grid_->setColumnWidth(1, 110);
  grid_->verticalHeader()->setVisible(false);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  axis_->setObjectName(QStringLiteral("StackViewerNCAxis"));
  allied_->setObjectName(QStringLiteral("StackViewerNCAllied"));
  section_->setObjectName(QStringLiteral("GSeaSection"));
  // The model is given the position in this list, not the section number. Position 0 is "All",
  // position 1 is section 4 and position 5 is section 0, so reordering the items would change what
  // a choice means.
  for (const char* item : {"All", "4", "3", "2", "1", "0"}) section_->addItem(QString::fromLatin1(item));
  damage_->setObjectName(QStringLiteral("ShowDamageRad"));
  center_->setObjectName(QStringLiteral("Center"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt_);
  layout->addWidget(subphase_);
  layout->addWidget(weather_);
  layout->addWidget(new QLabel(QStringLiteral("Potential Naval Combat Sea Areas"), this));
  layout->addWidget(grid_);
  auto* viewers = new QHBoxLayout;
  // The pairs give both sides the same layout: a caption above its list, with the Axis column on
  // the left.
  for (auto [caption, list] : {std::pair{"Axis Units in Sea Area", axis_},
                               std::pair{"Allied Units in Sea Area", allied_}}) {
    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(QString::fromLatin1(caption), this));
    side->addWidget(list);
    viewers->addLayout(side);
  }
  layout->addLayout(viewers);
  auto* options = new QHBoxLayout;
  options->addWidget(new QLabel(QStringLiteral("Sea Section"), this));
  options->addWidget(section_);
  options->addWidget(damage_);
  options->addWidget(center_);
  layout->addLayout(options);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {yes_, no_, next_}) buttons->addWidget(b);
  layout->addLayout(buttons);
  // The first grid row is 0 for Qt and 1 for the model, so a click on the third row passes 3.
  connect(grid_, &QTableWidget::cellClicked, this,
          [this](int row, int) { Click([this, row] { form_->GridClick(row + 1); }); });
  // The activated signal comes from the user's choice alone. ShowModel can therefore call
  // setCurrentIndex without sending the choice back to the model.
  connect(section_, &QComboBox::activated, this,
          [this](int item) { Click([this, item] { form_->GSeaSectionClick(item); }); });
  // The clicked signal, unlike toggled, is not emitted by setChecked, so ShowModel can set both
  // check boxes without setting off these handlers.
  connect(damage_, &QCheckBox::clicked, this,
          [this](bool on) { Click([this, on] { form_->ShowDamageRadClick(on); }); });
  connect(center_, &QCheckBox::clicked, this,
          [this](bool on) { Click([this, on] { form_->CenterClick(on); }); });
  connect(yes_, &QPushButton::clicked, this, [this] { Click([this] { form_->YesButClick(); }); });
  connect(no_, &QPushButton::clicked, this, [this] { Click([this] { form_->NoButClick(); }); });
  connect(next_, &QPushButton::clicked, this, [this] { Click([this] { form_->NextMPButClick(); }); });
  Refresh();
}

void NavalCombatSelectionView::ShowModel() {
  const TNavalCombatForm& f = *form_;
  setWindowTitle(SelText(f.Caption));
  prompt_->setText(SelText(f.PromptLab));
  subphase_->setText(SelText(f.SubphaseLab));
  weather_->setText(SelText("Weather: " + f.LWeather));
  // The row count is set before the cells are filled, because setItem has no effect on a row that
  // does not exist.
  grid_->setRowCount(static_cast<int>(f.Rows.size()));
  for (int r = 0; r < static_cast<int>(f.Rows.size()); ++r) {
    const TNavalCombatForm::TRow& row = f.Rows[static_cast<std::size_t>(r)];
    grid_->setItem(r, 0, new QTableWidgetItem(SelText(row.SeaArea)));
    grid_->setItem(r, 1, new QTableWidgetItem(SelText(row.Decider)));
  }
  // Undoes the shift made in the click handler: index 3 selects row 2. An index below 1 names no
  // row, so selectRow is not called.
  if (f.SelectedCombatIndex >= 1) grid_->selectRow(f.SelectedCombatIndex - 1);
  const auto fill = [&f](QListWidget* list, const std::vector<TUnit*>& units) {
    list->clear();
    for (const TUnit* u : units) {
      std::string text = u->ViewName();
      // The section is added only while damage is not being shown, so a unit in section 3 then
      // reads as its name followed by "(section 3)".
      if (!f.ShowDamage) text += "  (section " + std::to_string(static_cast<int>(u->Section())) + ")";
      list->addItem(SelText(text));
    }
  };
  fill(axis_, f.AxisUnits);
  fill(allied_, f.AlliedUnits);
  // SeaSection is a position in the combo box, as passed to GSeaSectionClick, so it goes back
  // without conversion.
  section_->setCurrentIndex(f.SeaSection);
  damage_->setChecked(f.ShowDamage);
  center_->setChecked(f.Center);
  // The model alone decides which buttons are offered; a hidden one leaves the player no way to
  // click it.
  yes_->setVisible(f.YesVisible);
  no_->setVisible(f.NoVisible);
  next_->setVisible(f.NextMPVisible);
}

int ShowNavalCombatSelectionDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  // The pointer is copied, not referenced, so the model outlives the modal loop even if the
  // session drops it meanwhile. Its Initiated flag is read after exec returns.
  const std::shared_ptr<TNavalCombatForm> model = session.view.navalCombatForm;
  // With no open question, -1 is returned and no window is built.
  if (!model || model->Closed()) return -1;
  auto* view = new NavalCombatSelectionView(model, owner);
  // Shown must be set before exec, which does not return until the window closes; otherwise the
  // caller's pointer would not lead to the window while it is open.
  Shown = view;
  view->exec();
  // The result comes from the model, not from exec: 1 if combat was initiated, 2 for any other way
  // of ending the window.
  return model->Initiated ? 1 : 2;
}

}  // namespace veltrana
