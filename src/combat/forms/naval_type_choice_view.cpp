/*
 * Puts the naval combat type question on screen and carries the player's clicks back to its model.
 * The constructor lays out every widget the question can need, and ShowModel then hides, disables
 * or relabels them as the model's flags say, so one dialog serves the section choice, the type
 * choice and the plain Yes/No or OK. Clicks go to the model through Click, and no choice is stored
 * in the view. The Show function blocks until the dialog ends and hands back the model's
 * ModResult.
 */
#include "combat/forms/naval_type_choice_view.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "combat/naval_type_choice.h"
#include "game/session.h"
#include "units/unit.h"

namespace veltrana {

namespace {

QString ChoiceText(const std::string& S) { return QString::fromStdString(S); }

}  // namespace

// The base class is initialised first and gets a copy of the model; only then is the parameter
// moved into form_. The three radio buttons have types_ as parent, so types_ must stay declared
// before them in the class. Sharing that parent also makes Qt treat them as one exclusive group.
NavalTypeChoiceView::NavalTypeChoiceView(std::shared_ptr<TNavalCombatIncludeTypeForm> model,
                                         QWidget* parent)
    : TurnStartDialogView(model, parent),
      form_(std::move(model)),
      prompt_(NamedLabel("PromptLab", this)),
      subphase_(NamedLabel("SubphaseLab", this)),
      type_(NamedLabel("LType", this)),
      weather_(NamedLabel("LWeather", this)),
      wRoll_(NamedLabel("LWRoll", this)),
      lRoll_(NamedLabel("LLRoll", this)),
      surprise_(NamedLabel("LSurprise", this)),
      wUnits_(NamedLabel("LWUnits", this)),
      lUnits_(NamedLabel("LLUnits", this)),
      winning_(new QListWidget(this)),
      losing_(new QListWidget(this)),
      sections_(new QGroupBox(this)),
      types_(new QGroupBox(QStringLiteral("Combat Type"), this)),
      air_(new QRadioButton(QStringLiteral("Naval Air"), types_)),
      sub_(new QRadioButton(QStringLiteral("Submarine"), types_)),
      surface_(new QRadioButton(QStringLiteral("Surface"), types_)),
      yes_(NamedButton("YesBut", "&Yes", this)),
      no_(NamedButton("NoBut", "&No", this)),
      ok_(NamedButton("OKBut", "OK - Done", this)) {
  setObjectName(QStringLiteral("NavalCombatIncludeTypeForm"));
  // Stands only until ShowModel replaces it with the model's Caption.
  setWindowTitle(QStringLiteral("Select Naval Combat Type"));
  winning_->setObjectName(QStringLiteral("WStackViewer"));
  losing_->setObjectName(QStringLiteral("LStackViewer"));
  sections_->setObjectName(QStringLiteral("SecInclude"));
  types_->setObjectName(QStringLiteral("NavCombatType"));
  air_->setObjectName(QStringLiteral("RNavalAir"));
  sub_->setObjectName(QStringLiteral("RSubmarine"));
  surface_->setObjectName(QStringLiteral("RSurface"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt_);
  layout->addWidget(subphase_);
  layout->addWidget(weather_);
  layout->addWidget(wRoll_);
  layout->addWidget(lRoll_);
  layout->addWidget(surprise_);
  auto* viewers = new QHBoxLayout;
  // Builds the two sides alike, each as a heading above its list, with the winner on the left.
  for (auto [label, list] : {std::pair{wUnits_, winning_}, std::pair{lUnits_, losing_}}) {
    auto* side = new QVBoxLayout;
    side->addWidget(label);
    side->addWidget(list);
    viewers->addLayout(side);
  }
  layout->addLayout(viewers);
  auto* boxes = new QHBoxLayout(sections_);
  // The count must match the size of boxes_, and s is also the section number sent to the model:
  // the first box is CSection0 and the last CSection4.
  for (int s = 0; s < 5; ++s) {
    auto* box = new QCheckBox(QStringLiteral("Section %1").arg(s), sections_);
    box->setObjectName(QStringLiteral("CSection%1").arg(s));
    // Uses clicked and not toggled, because clicked is emitted for the player's action only. The
    // setChecked calls in ShowModel therefore do not come back to the model as clicks.
    connect(box, &QCheckBox::clicked, this,
            [this, s](bool on) { Click([this, s, on] { form_->CSectionClick(s, on); }); });
    boxes->addWidget(box);
    boxes_[static_cast<std::size_t>(s)] = box;
  }
  layout->addWidget(sections_);
  auto* radios = new QHBoxLayout(types_);
  // Pairs each button with the combat type it stands for, so that a single loop can place and
  // connect all three.
  const std::array<std::pair<QRadioButton*, TNavalCombatType>, 3> kinds{{
      {air_, TNavalCombatType::ncAir},
      {sub_, TNavalCombatType::ncSub},
      {surface_, TNavalCombatType::ncSurface},
  }};
  for (const auto& entry : kinds) {
    QRadioButton* radio = entry.first;
    const TNavalCombatType kind = entry.second;  // a lambda may capture it, unlike a binding
    radios->addWidget(radio);
    connect(radio, &QRadioButton::clicked, this,
            [this, kind] { Click([this, kind] { form_->CombatTypeClick(kind); }); });
  }
  layout->addWidget(types_);
  layout->addWidget(type_);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {yes_, no_, ok_}) buttons->addWidget(b);
  layout->addLayout(buttons);
  connect(yes_, &QPushButton::clicked, this, [this] { Click([this] { form_->YesButClick(); }); });
  connect(no_, &QPushButton::clicked, this, [this] { Click([this] { form_->NoButClick(); }); });
  connect(ok_, &QPushButton::clicked, this, [this] { Click([this] { form_->OKButClick(); }); });
  // Comes last because ShowModel writes to every widget made above, including boxes_, whose
  // pointers are null until the loop has filled them.
  Refresh();
}

// Copies the whole state of the model each time and remembers nothing from the last showing, so a
// widget hidden or disabled earlier returns as soon as its flag allows.
void NavalTypeChoiceView::ShowModel() {
  const TNavalCombatIncludeTypeForm& f = *form_;
  setWindowTitle(ChoiceText(f.Caption));
  prompt_->setText(ChoiceText(f.PromptLab));
  subphase_->setText(ChoiceText(f.SubphaseLab));
  type_->setText(ChoiceText(f.LType));
  weather_->setText(ChoiceText("Weather: " + f.LWeather));
  wRoll_->setText(ChoiceText(f.LWRollLab + " " + f.LWRoll));
  lRoll_->setText(ChoiceText(f.LLRollLab + " " + f.LLRoll));
  // One flag governs both search rolls: they are shown or hidden together.
  wRoll_->setVisible(f.SearchRollsVisible);
  lRoll_->setVisible(f.SearchRollsVisible);
  surprise_->setText(ChoiceText(f.LSurpriseLab + " " + f.LSurprise));
  wUnits_->setText(ChoiceText(f.LWUnits));
  lUnits_->setText(ChoiceText(f.LLUnits));
  winning_->clear();
  for (const TUnit* u : f.WinningUnits) winning_->addItem(ChoiceText(u->ViewName()));
  losing_->clear();
  for (const TUnit* u : f.LosingUnits) losing_->addItem(ChoiceText(u->ViewName()));
  sections_->setTitle(ChoiceText(f.SecIncludeCaption));
  sections_->setVisible(f.SecIncludeVisible);
  // The model has the last word on the ticks: whatever a click left on a box is overwritten here.
  // Sections needs an entry for each of the five boxes.
  for (std::size_t s = 0; s < boxes_.size(); ++s) {
    boxes_[s]->setChecked(f.Sections[s].Checked);
    boxes_[s]->setEnabled(f.Sections[s].Enabled);
  }
  // The model gives no checked state for the radio buttons here, only which of them may be chosen;
  // the mark itself stays with Qt.
  types_->setVisible(f.NavCombatTypeVisible);
  air_->setEnabled(f.RNavalAirEnabled);
  sub_->setEnabled(f.RSubmarineEnabled);
  surface_->setEnabled(f.RSurfaceEnabled);
  // The captions change with the question, so the Yes and No texts given in the constructor are
  // only starting values. Both buttons share one visibility flag, while OK has its own.
  yes_->setText(ChoiceText(f.YesCaption));
  no_->setText(ChoiceText(f.NoCaption));
  yes_->setVisible(f.YesNoVisible);
  no_->setVisible(f.YesNoVisible);
  ok_->setVisible(f.OKVisible);
}

void NavalTypeChoiceView::CloseBox() { form_->CloseBox(); }

// Holds its own shared_ptr to the model, so that ModResult can be read after exec even if the
// session has dropped the model while the dialog was open.
int ShowNavalTypeChoiceDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  const std::shared_ptr<TNavalCombatIncludeTypeForm> model = session.view.navalCombatChoice;
  if (!model || model->Closed()) return -1;
  auto* view = new NavalTypeChoiceView(model, owner);
  Shown = view;
  view->exec();
  return model->ModResult;
}

}  // namespace veltrana
