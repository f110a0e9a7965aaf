/*
 * Runs the dialog for scrapping units, with seven unit lists, filter buttons, year boxes, counts
 * and commands. Each list joins three objects by one index: a stack viewer owned by the view, a
 * widget that draws it, and a game stack viewer entry borrowed from the session's unit panels.
 * Clicks go to the model, and its Changed callback runs ShowModel, which refills all seven lists
 * and updates the texts, boxes and buttons. The destructor has to take this apart in order, since
 * widgets and entries refer to viewers that the view owns.
 */
#include "economy/forms/scrap_form_view.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "economy/scrap_form.h"
#include "game/session.h"
#include "standins/help.h"
#include "panels/forms/stack_viewer_widget.h"
#include "panels/game_stack_viewer.h"
#include "units/unit.h"
#include "units/unit_stack.h"
#include "units/unit_table.h"

namespace veltrana {

namespace {

QLabel* ScrapLabel(const char* name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromUtf8(name));
  return label;
}

QPushButton* ScrapButton(const char* name, const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromUtf8(name));
  return button;
}

// The game stack viewers of the seven lists, in the view's order, and
// their controls' names.
constexpr std::array<const char*, 7> kEntries = {"ScrapList",         "Scrapped",        "ScrapOnMap",
                                                 "ScrapInProduction", "ScrapInForcePool", "ScrapEntering",
                                                 "ScrapAirReservesToRepair"};
// One index means the same list in kEntries, kViewerNames, viewers_, entries_, widgets_ and the
// array in ShowModel, so a change of order has to be made in all of them. Indexes 0 and 1, the
// units that can be scrapped and those just scrapped, get special treatment below.
constexpr std::array<const char*, 7> kViewerNames = {
    "ScrapViewer",       "ScrappedViewer", "OnMapViewer",           "InProductionViewer",
    "InForcePoolViewer", "EnteringViewer", "AirReservesRepairViewer"};
constexpr int kViewerZoom = 6;

// Searches the game stack viewers by name. An unknown name gives item 0 and no error, so the names
// in kEntries have to match GameStackViewerName exactly.
TGameStackViewer& EntryNamed(Session& session, std::string_view Name) {
  TUnitPanels& panels = UnitPanelsOf(session);
  for (int i = 0; i < kGameStackViewerCount; ++i) {
    if (GameStackViewerName(i) == Name) return panels.GetItem(i);
  }
  return panels.GetItem(0);
}

}  // namespace

ScrapFormView::ScrapFormView(Session& session, std::shared_ptr<TScrapForm> model, QWidget* parent)
    : QDialog(parent), session_(session), model_(std::move(model)) {
  setObjectName(QStringLiteral("ScrapForm"));
  setToolTip(QStringLiteral("This form is for scrapping obsolete units"));
  auto* layout = new QVBoxLayout(this);
  auto* header = new QHBoxLayout;
  units_ = ScrapLabel("UnitsLab", QString(), this);
  header->addWidget(units_);
  header->addWidget(ScrapLabel("CurrentFilterLab", QStringLiteral("Current Filter:"), this));
  filter_ = ScrapLabel("CurrentFilterName", QString(), this);
  header->addWidget(filter_);
  layout->addLayout(header);

  auto* kinds = new QGridLayout;
  // The order sets the place in a grid six wide, which puts air, land and naval kinds on a row
  // each. Infantry is at index 7, so it lands in row 7 / 6 = 1, column 7 % 6 = 1.
  const std::array<std::pair<TScrapKindButton, const char*>, 18> buttons = {{
      {TScrapKindButton::AllAir, "AirButton"},        {TScrapKindButton::Fighters, "FighterButton"},
      {TScrapKindButton::Bombers, "BomberButton"},    {TScrapKindButton::NavalAir, "NavalAirButton"},
      {TScrapKindButton::CarrierAir, "CarrierAirButton"}, {TScrapKindButton::AirTrans, "AirTransButton"},
      {TScrapKindButton::AllLand, "LandButton"},      {TScrapKindButton::Infantry, "InfantryButton"},
      {TScrapKindButton::ArmorMech, "ArmorButton"},   {TScrapKindButton::HQs, "HQButton"},
      {TScrapKindButton::Artillery, "ArtilleryButton"}, {TScrapKindButton::Special, "SpecialButton"},
      {TScrapKindButton::AllNaval, "NavalButton"},    {TScrapKindButton::Battleships, "BattleshipButton"},
      {TScrapKindButton::Cruisers, "CruiserButton"},  {TScrapKindButton::Submarines, "SubmarineButton"},
      {TScrapKindButton::Carriers, "CarrierButton"},  {TScrapKindButton::NavalTrans, "NavalTransButton"},
  }};
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const TScrapKindButton kind = buttons[i].first;
    auto* b = ScrapButton(buttons[i].second, QString::fromLatin1(ScrapKindCaption(kind)), this);
    kinds->addWidget(b, static_cast<int>(i / 6), static_cast<int>(i % 6));
    // kind is captured by value, since the loop variable is gone when the click comes.
    connect(b, &QPushButton::clicked, this, [this, kind] { model_->KindButtonClick(kind); });
  }
  layout->addLayout(kinds);

  auto* lists = new QGridLayout;
  std::array<StackViewerWidget*, 7> widgets{};
  // Builds each list from the inside out: the viewer, the entry that is bound to it, then the
  // widget, which takes a reference to the viewer. The entries belong to the session's panels, so
  // they are not deleted here but cleared and unbound in the destructor.
  for (std::size_t i = 0; i < viewers_.size(); ++i) {
    viewers_[i] = std::make_unique<TStackViewer>(TStackViewerKind::Sts6);
    viewers_[i]->SVZoomLevel = kViewerZoom;
    entries_[i] = &EntryNamed(session_, kEntries[i]);
    entries_[i]->AssignServerAndUnitData(viewers_[i].get(), nullptr);
    entries_[i]->OwnStack().SetSortType(TUnitSortTypes::usSetup);
    widgets[i] = new StackViewerWidget(session_, *viewers_[i], this);
    widgets[i]->setObjectName(QString::fromUtf8(kViewerNames[i]));
    widgets[i]->setMinimumHeight(viewers_[i]->EffectiveHeight + 8);
    widgets_[i] = widgets[i];
  }
  // The two string viewers carry each unit's mark.
  for (std::size_t i = 0; i < 2; ++i) viewers_[i]->SetShowStrings(true);
  widgets[0]->setToolTip(QStringLiteral("Units that can be scrapped"));
  widgets[1]->setToolTip(QStringLiteral("Units that have just been scrapped"));
  lists->addWidget(ScrapLabel("ScrapLab", QStringLiteral("Can Be Scrapped"), this), 0, 0);
  lists->addWidget(widgets[0], 1, 0);
  lists->addWidget(ScrapLabel("ScrappedLab", QStringLiteral("Scrapped"), this), 0, 1);
  lists->addWidget(widgets[1], 1, 1);
  onMapLab_ = ScrapLabel("OnMapLab", QString(), this);
  reservesLab_ = ScrapLabel("AirReservesRepairLab", QString(), this);
  const std::array<QWidget*, 5> labels = {
      onMapLab_, ScrapLabel("InProductionLab", QStringLiteral("In Production"), this),
      ScrapLabel("InForcePoolLab", QStringLiteral("In Force Pool (not scrappable)"), this),
      ScrapLabel("EnteringLab", QStringLiteral("Entering Force Pool"), this), reservesLab_};
  // Places the other five lists three to a row, each label above its viewer, below rows 0 and 1
  // that the first two lists use. Label i belongs to list i + 2: for i = 4 the column is 1, the
  // label row 2 + 1 * 2 = 4, and list 6 goes into row 5.
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const int column = static_cast<int>(i % 3);
    const int row = 2 + static_cast<int>(i / 3) * 2;
    lists->addWidget(labels[i], row, column);
    lists->addWidget(widgets[i + 2], row + 1, column);
  }
  layout->addLayout(lists);

  auto* yearRow = new QHBoxLayout;
  // k is the number of years the model works with, while the array counts from 0: the box for Year
  // + 3 is years_[2].
  for (int k = 1; k <= 4; ++k) {
    auto* box = new QCheckBox(QStringLiteral("Year + %1").arg(k), this);
    box->setObjectName(QStringLiteral("Plus%1CheckBox").arg(k));
    years_[static_cast<std::size_t>(k - 1)] = box;
    yearRow->addWidget(box);
    connect(box, &QCheckBox::clicked, this, [this, k](bool on) { model_->YearPlusClick(k, on); });
  }
  layout->addLayout(yearRow);

  auto* counts = new QHBoxLayout;
  // Makes a caption and a value label side by side. value is a reference to the member pointer, so
  // the call also sets the member that ShowModel writes to later. Both labels join listButtons_
  // and are shown or hidden together.
  const auto add = [&](const char* name, const char* caption, QLabel*& value, const char* valueName) {
    auto* label = ScrapLabel(name, QString::fromLatin1(caption), this);
    value = ScrapLabel(valueName, QString(), this);
    counts->addWidget(label);
    counts->addWidget(value);
    listButtons_.push_back(label);
    listButtons_.push_back(value);
  };
  add("UnitTypeLab", "Unit type:", unitType_, "CurrentUnitType");
  add("NeededLab", "Needed:", needed_, "Needed");
  add("InForcePoolCntLab", "In force pool:", available_, "AvailableCnt");
  scrappedCnt_ = ScrapLabel("ScrappedCnt", QString(), this);
  counts->addWidget(scrappedCnt_);
  listButtons_.push_back(scrappedCnt_);
  layout->addLayout(counts);

  auto* row = new QHBoxLayout;
  scrapBut_ = ScrapButton("Scrap", QStringLiteral("Scrap Selected"), this);
  undo_ = ScrapButton("Undo", QStringLiteral("Undo Selected"), this);
  undoAll_ = ScrapButton("UndoAll", QStringLiteral("Undo All"), this);
  auto* defaultList = ScrapButton("DefaultListButton", QStringLiteral("Restore Default List"), this);
  auto* savedList = ScrapButton("SavedListButton", QStringLiteral("Restore Saved List"), this);
  auto* currentList = ScrapButton("CurrentListButton", QStringLiteral("Save Current List"), this);
  auto* ok = ScrapButton("OK", QStringLiteral("OK - Done"), this);
  auto* help = ScrapButton("ScrapHelpBut", QStringLiteral("&Help"), this);
  for (QWidget* w : {static_cast<QWidget*>(scrapBut_), static_cast<QWidget*>(undo_),
                     static_cast<QWidget*>(undoAll_), static_cast<QWidget*>(defaultList),
                     static_cast<QWidget*>(savedList), static_cast<QWidget*>(currentList),
                     static_cast<QWidget*>(ok), static_cast<QWidget*>(help)}) {
    row->addWidget(w);
  }
  // These three buttons share the visibility of the count labels, although they sit in another
  // row; the remaining buttons of the row are always shown.
  listButtons_.push_back(defaultList);
  listButtons_.push_back(savedList);
  listButtons_.push_back(currentList);
  layout->addLayout(row);

  // A click on one of the two string viewers toggles the unit's mark; the
  // scrap list shows the unit under the pointer with its set-up counts.
  viewers_[0]->OnClick = [this](TStackViewer& v) {
    // The viewer knows only an item index, so the entry turns it into a unit. When it gives none,
    // the click is dropped.
    if (TUnit* u = entries_[0]->ItemUnit(v.ItemIndex)) model_->ScrapViewerClick(*u);
  };
  viewers_[1]->OnClick = [this](TStackViewer& v) {
    if (TUnit* u = entries_[1]->ItemUnit(v.ItemIndex)) model_->ScrappedViewerClick(*u);
  };
  // The index counts within the entry's stack. With no stack or an index outside 0 to Count() - 1
  // the model gets a null pointer, so it also hears when the pointer is over no unit.
  viewers_[0]->OnMoveOverUnit = [this](TStackViewer&, std::int32_t StackIndex) {
    const TUnitStack* stack = entries_[0]->SVStack();
    model_->ScrapViewerMoveOverUnit(stack != nullptr && StackIndex >= 0 && StackIndex < stack->Count()
                                        ? stack->GetItem(StackIndex)
                                        : nullptr);
  };
  connect(scrapBut_, &QPushButton::clicked, this, [this] { model_->ProcessScrapCommand(); });
  connect(undo_, &QPushButton::clicked, this, [this] { model_->UndoClick(); });
  connect(undoAll_, &QPushButton::clicked, this, [this] { model_->UndoAllClick(); });
  connect(defaultList, &QPushButton::clicked, this, [this] { model_->DefaultListButtonClick(); });
  connect(savedList, &QPushButton::clicked, this, [this] { model_->SavedListButtonClick(); });
  connect(currentList, &QPushButton::clicked, this, [this] { model_->CurrentListButtonClick(); });
  // ShowModel does not close this dialog, so OK does it here, after OKClick so that ModResult is
  // read once the model has dealt with the click.
  connect(ok, &QPushButton::clicked, this, [this] {
    model_->OKClick();
    done(model_->ModResult);
  });
  connect(help, &QPushButton::clicked, this,
          [this] { ShowHelpMessage(session_, "DialogHelpTexts", TScrapForm::kDialogNumber); });
  // Set last, when every widget that ShowModel writes to exists. The call that follows gives the
  // lists and labels their first contents.
  model_->Changed = [this] { ShowModel(); };
  ShowModel();
}

// The callback goes first, as the session's model can outlive the view. The widgets are deleted by
// hand because Qt would delete them as children only in the base destructor, after viewers_ is
// gone, while they still refer to it. The entries are emptied and unbound last, when the viewers
// still exist.
ScrapFormView::~ScrapFormView() {
  if (model_) model_->Changed = nullptr;
  for (QWidget*& widget : widgets_) {
    delete widget;
    widget = nullptr;
  }
  for (TGameStackViewer* entry : entries_) {
    if (entry == nullptr) continue;
    entry->OwnStack().Clear();
    entry->Unbind();
  }
}

void ScrapFormView::ShowModel() {
  const TScrapForm& m = *model_;
  setWindowTitle(QString::fromStdString(m.Caption));
  units_->setText(QString::fromStdString(m.UnitsLab));
  filter_->setText(QString::fromStdString(m.CurrentFilterName));
  onMapLab_->setText(QString::fromStdString(m.OnMapLab));
  reservesLab_->setText(QString::fromStdString(m.AirReservesRepairLab));
  unitType_->setText(QString::fromStdString(m.CurrentUnitType));
  needed_->setText(QString::fromStdString(m.Needed));
  available_->setText(QString::fromStdString(m.AvailableCnt));
  scrappedCnt_->setText(QString::fromStdString(m.ScrappedCnt));
  // Has to keep the order of kEntries, as list i is poured into entries_[i].
  const std::array<const std::vector<TUnit*>*, 7> lists = {
      &m.ScrapList(),       &m.ScrappedList(), &m.OnMapList(),           &m.InProductionList(),
      &m.InForcePoolList(), &m.EnteringList(), &m.AirReservesRepairList()};
  for (std::size_t i = 0; i < lists.size(); ++i) {
    // A temporary stack carries the model's unit pointers into the entry. It is emptied before it
    // goes out of scope, as the units belong elsewhere.
    TUnitStack units;
    for (TUnit* u : *lists[i]) units.Add(u);
    entries_[i]->FillStack(units, nullptr);
    units.Clear();
    TStackViewer& viewer = *viewers_[i];
    // The marks are rebuilt after FillStack because there is one string for each item the viewer
    // now has, in the same order: Strings[0] belongs to item 0.
    if (i < 2) {
      viewer.Strings.clear();
      for (std::int32_t item = 0; item < viewer.Count(); ++item) {
        viewer.Strings.push_back(m.ScrapLine(entries_[i]->ItemUnit(item)));
      }
    }
    // Refilling can move the selected unit, so its index is looked up again. Only the first list
    // takes its selection from the model.
    if (i == 0) viewer.ItemIndex = entries_[i]->SVStackIndexOf(m.Selected());
    viewer.Invalidate();
  }
  for (int k = 1; k <= 4; ++k) {
    // setChecked emits toggled, which the blocker holds back. The connected clicked signal comes
    // from the user only, so YearPlusClick is not called from here.
    const QSignalBlocker quiet(years_[static_cast<std::size_t>(k - 1)]);
    years_[static_cast<std::size_t>(k - 1)]->setChecked(m.YearPlus(k));
  }
  scrapBut_->setEnabled(m.ScrapEnabled());
  undo_->setEnabled(m.UndoEnabled());
  undoAll_->setEnabled(m.UndoAllEnabled());
  for (QWidget* w : listButtons_) w->setVisible(m.ListButtonsVisible);
}

// Returns -1 without a model, 1 when the dialog ended with 1, and 2 for any other end. Closing the
// window directly makes exec() give 0, which callers therefore see as 2.
int ShowScrapDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  std::shared_ptr<TScrapForm> model = session.view.scrapForm;
  if (!model) return -1;
  auto* view = new ScrapFormView(session, model, owner);
  view->setAttribute(Qt::WA_DeleteOnClose);
  Shown = view;
  const int result = view->exec();
  return result == 1 ? 1 : 2;
}

}  // namespace veltrana
