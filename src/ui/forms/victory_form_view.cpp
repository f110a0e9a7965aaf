/*
 * Shows the victory model in a modal dialog with a player table, three objective grids and a
 * choice of sort order. Clicks on grids, sort buttons and Close go to the model, which answers
 * through Changed. ShowModel then redraws everything from the model, including the colours of the
 * owner cells. Grid and row positions link the two sides, so both must number them alike.
 */
#include "ui/forms/victory_form_view.h"

#include <QButtonGroup>
#include <QColor>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "countries/victory_form.h"
#include "game/session.h"
#include "ui/forms/row_grid.h"

namespace veltrana {

namespace {

QLabel* VictoryNamedLabel(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

// The platform's colours are blue-green-red.
QColor FromBGR(TColor c) {
  // The lowest byte is red: 0x0000FF gives pure red and 0xFF0000 pure blue.
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Returns the item of a cell and creates it on first use. The grid owns the item, so callers must
// not delete it.
QTableWidgetItem* Cell(QTableWidget* grid, int row, int column) {
  auto* item = grid->item(row, column);
  if (item == nullptr) {
    item = new QTableWidgetItem;
    grid->setItem(row, column, item);
  }
  return item;
}

}  // namespace

VictoryFormView::VictoryFormView(std::shared_ptr<TVictoryForm> model, QWidget* parent)
    : QDialog(parent), model_(std::move(model)) {
  setObjectName(QStringLiteral("VictoryForm"));
  setWindowTitle(QString::fromLatin1(TVictoryForm::kCaption));
  auto* layout = new QGridLayout(this);
  turns_ = VictoryNamedLabel("TurnsLeftLab", this);
  scenario_ = VictoryNamedLabel("ScenarioLab", this);
  turn_ = VictoryNamedLabel("TurnLab", this);
  victory_ = VictoryNamedLabel("VictoryLab", this);
  winner_ = VictoryNamedLabel("WinnerLab", this);
  note_ = VictoryNamedLabel("NoteLab", this);
  note_->setText(QStringLiteral("* based on closest capital"));
  layout->addWidget(scenario_, 0, 0);
  layout->addWidget(turn_, 0, 1);
  layout->addWidget(turns_, 0, 2);
  layout->addWidget(victory_, 1, 0);
  layout->addWidget(winner_, 1, 1, 1, 2);
  // The table starts without rows because ShowModel sets their number on each run.
  players_ = NewRowGrid(this, "LPlayers", 0, {130, 130, 390});
  players_->setHorizontalHeaderLabels({QStringLiteral("Player Name"), QStringLiteral("Major Power"),
                                       QStringLiteral("Victory Points")});
  players_->setSelectionMode(QAbstractItemView::NoSelection);
  layout->addWidget(players_, 2, 0, 1, 3);
  const char* gridNames[3] = {"LeftGrid", "CenterGrid", "RightGrid"};
  // Each objective grid gets a fixed number of lines here; ShowModel blanks those the model does
  // not fill.
  for (int g = 0; g < 3; ++g) {
    grids_[g] = NewRowGrid(this, gridNames[g], TVictoryForm::kGridLines[static_cast<std::size_t>(g)],
                           {198, 130});
    grids_[g]->setHorizontalHeaderLabels({QStringLiteral("Objective"), QStringLiteral("Owner")});
    layout->addWidget(grids_[g], 3, g);
    // The grid number is captured by value, as g changes with the loop. Lines count from 1 in the
    // model, so a click on the top row of the centre grid calls GridClick(1, 1).
    connect(grids_[g], &QTableWidget::cellClicked, this,
            [this, g](int row, int /*column*/) { model_->GridClick(g, row + 1); });
  }
  layout->addWidget(note_, 4, 0);
  auto* group = new QGroupBox(QStringLiteral("Objective List Sort"), this);
  group->setObjectName(QStringLiteral("SortGroup"));
  auto* groupLayout = new QVBoxLayout(group);
  sort_ = new QButtonGroup(this);
  const char* sorts[3] = {"Alphabetically by name", "By major power", "By latitude"};
  for (int i = 0; i < 3; ++i) {
    auto* button = new QRadioButton(QString::fromLatin1(sorts[i]), group);
    // The id given here is the sort index that the model receives on a click and hands back as
    // SortIndex, so the order of the captions matters.
    sort_->addButton(button, i);
    groupLayout->addWidget(button);
  }
  layout->addWidget(group, 4, 1);
  connect(sort_, &QButtonGroup::idClicked, this, [this](int id) { model_->SortGroupClick(id); });
  auto* close = new QPushButton(QStringLiteral("&Close"), this);
  close->setObjectName(QStringLiteral("CloseBut"));
  layout->addWidget(close, 4, 2);
  connect(close, &QPushButton::clicked, this, [this] {
    model_->CloseButClick();
    accept();
  });
  model_->Changed = [this] { ShowModel(); };
  ShowModel();
}

VictoryFormView::~VictoryFormView() {
  // Clearing the callback keeps a model that outlives the view from calling into it.
  if (model_) model_->Changed = nullptr;
}

void VictoryFormView::ShowModel() {
  const TVictoryForm& m = *model_;
  turns_->setText(QString::fromStdString(m.TurnsText));
  turns_->setVisible(m.TurnsVisible);
  scenario_->setText(QString::fromStdString(m.ScenarioText));
  turn_->setText(QString::fromStdString(m.TurnText));
  note_->setVisible(m.NoteVisible);
  victory_->setText(QString::fromStdString(m.VictoryLabel));
  victory_->setVisible(m.VictoryLabelVisible);
  winner_->setText(QString::fromStdString(m.WinnerText));
  // Shrinking the table deletes the surplus rows with their items; rows that are added start
  // empty, and Cell creates their items below.
  players_->setRowCount(static_cast<int>(m.PlayerRows.size()));
  for (int r = 0; r < players_->rowCount(); ++r) {
    for (int c = 0; c < 3; ++c) {
      Cell(players_, r, c)->setText(
          QString::fromStdString(m.PlayerRows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
    }
  }
  // Checking a button from code does not emit idClicked, so this cannot go back to SortGroupClick.
  // An index without a button leaves the choice as it was.
  if (QAbstractButton* button = sort_->button(m.SortIndex)) button->setChecked(true);
  for (int g = 0; g < 3; ++g) {
    for (int row = 1; row <= grids_[g]->rowCount(); ++row) {
      // The model looks a line up from 1 while the grid stores it from 0, hence row - 1 for both
      // cells. A null result means there is no objective on that line.
      const TVictoryHex* line = m.Line(g, row);
      QTableWidgetItem* name = Cell(grids_[g], row - 1, 0);
      QTableWidgetItem* owner = Cell(grids_[g], row - 1, 1);
      name->setText(line != nullptr ? QString::fromStdString(line->Name) : QString());
      if (line == nullptr) {
        owner->setText(QString());
        // Items are reused, so the colour of an objective shown here earlier has to be removed.
        owner->setBackground(QBrush());
        continue;
      }
      const TVictoryOwnerText d = DescribeVictoryHex(m.Guadalcanal, *line);
      owner->setText(QString::fromStdString(d.Text));
      QFont font = owner->font();
      // Bold is set both ways, since after a new sort the cell may hold a different objective.
      font.setBold(d.OnlyOne);
      owner->setFont(font);
      // An objective flagged OnlyOne takes its cell and text colours from its description. Any
      // other is put back to black on white explicitly, so no earlier colour remains.
      if (d.OnlyOne) {
        owner->setBackground(FromBGR(d.Cell));
        owner->setForeground(FromBGR(d.Font));
      } else {
        owner->setBackground(Qt::white);
        owner->setForeground(Qt::black);
      }
    }
  }
  // Before exec the dialog is not visible, so the constructor's run never accepts it.
  if (m.Closed() && isVisible()) accept();
}

int ShowVictoryDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  const std::shared_ptr<TVictoryForm> model = session.view.victoryForm;
  // Without a model nothing is shown and the caller gets -1, which exec does not return for accept
  // or reject.
  if (!model) return -1;
  auto* view = new VictoryFormView(model, owner);
  view->setAttribute(Qt::WA_DeleteOnClose);
  // exec returns only after the dialog ends, so the pointer must be handed out before it.
  Shown = view;
  return view->exec();
}

}  // namespace veltrana
