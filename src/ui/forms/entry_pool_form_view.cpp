/*
 * Shows four entry pools side by side, each with a title, its lines and a total, and below them
 * the buttons that make moves on the pools. A button click goes to the model, and ShowModel then
 * rebuilds the lists and button states. The model also calls ShowModel through its Changed
 * callback when it changes by itself. Closing by any close event first asks the model whether it
 * may.
 */
#include "ui/forms/entry_pool_form_view.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "countries/entry_pool_form.h"
#include "game/session.h"

namespace veltrana {

namespace {

constexpr std::array<const char*, 4> kPoolTitles{"Germany/Italy Entry", "Germany/Italy Tension",
                                                 "Japan Entry", "Japan Tension"};
// Runs parallel to kPoolTitles: entry i is the pool shown under title i in column i.
constexpr std::array<TEntryPoolList, 4> kPools{TEntryPoolList::GE, TEntryPoolList::GT,
                                               TEntryPoolList::JE, TEntryPoolList::JT};
// The column of each move's button: the pool it works on.
constexpr std::array<int, 13> kMoveColumn{0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 1, 3, 1};

}  // namespace

EntryPoolFormView::EntryPoolFormView(std::shared_ptr<TEntryPoolForm> model, QWidget* parent)
    : QDialog(parent), model_(std::move(model)) {
  setObjectName(QString::fromLatin1(kObjectName));
  setWindowTitle(QStringLiteral("US Entry Pools"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowStaysOnTopHint);
  auto* grid = new QGridLayout(this);
  for (int i = 0; i < 4; ++i) {
    grid->addWidget(new QLabel(QString::fromLatin1(kPoolTitles[static_cast<std::size_t>(i)]), this),
                    0, i);
    lists_[static_cast<std::size_t>(i)] = new QListWidget(this);
    grid->addWidget(lists_[static_cast<std::size_t>(i)], 1, i);
    totals_[static_cast<std::size_t>(i)] = new QLabel(this);
    totals_[static_cast<std::size_t>(i)]->setAlignment(Qt::AlignCenter);
    grid->addWidget(totals_[static_cast<std::size_t>(i)], 2, i);
  }
  // The next free row of each column, after title, list and total in rows 0 to 2. Moves 0, 2, 4, 6
  // and 8 fill column 0 from row 3 to 7, so OK in row 8 lies below them.
  std::array<int, 4> rows{3, 3, 3, 3};
  for (int m = 0; m < 13; ++m) {
    auto* button = new QPushButton(this);
    moves_[static_cast<std::size_t>(m)] = button;
    const int column = kMoveColumn[static_cast<std::size_t>(m)];
    grid->addWidget(button, rows[static_cast<std::size_t>(column)]++, column);
    // The loop number becomes the move, so kMoveColumn must follow the order of TEntryMoves.
    connect(button, &QPushButton::clicked, this, [this, m] {
      model_->ButtonClick(static_cast<TEntryMoves>(m));
      ShowModel();
    });
  }
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("OKBut"));
  grid->addWidget(ok_, 8, 3);
  connect(ok_, &QPushButton::clicked, this, [this] {
    model_->OKButClick();
    if (model_->Closed()) close();
  });
  model_->Changed = [this] { ShowModel(); };
  ShowModel();
}

EntryPoolFormView::~EntryPoolFormView() {
  // The model is shared and may outlive the view, while the callback holds a pointer to the view.
  if (model_) model_->Changed = nullptr;
}

void EntryPoolFormView::ShowModel() {
  for (std::size_t i = 0; i < 4; ++i) {
    lists_[i]->clear();
    for (const std::string& line : model_->ListLines(kPools[i])) {
      lists_[i]->addItem(QString::fromStdString(line));
    }
    totals_[i]->setText(QString::fromStdString(model_->TotalText(kPools[i])));
  }
  for (std::size_t m = 0; m < moves_.size(); ++m) {
    const auto move = static_cast<TEntryMoves>(m);
    moves_[m]->setText(QString::fromStdString(model_->Caption(move)));
    // The button for making no move has its own flags and can be shown greyed; the other moves are
    // just shown or hidden.
    if (move == TEntryMoves::leNone) {
      moves_[m]->setVisible(model_->DontMoveVisible);
      moves_[m]->setEnabled(model_->DontMoveEnabled);
    } else {
      moves_[m]->setVisible(model_->ButtonVisible(move));
    }
  }
  ok_->setEnabled(model_->OKEnabled);
}

void EntryPoolFormView::closeEvent(QCloseEvent* event) {
  // The dialog closes once no move is left to make (FormCloseQuery).
  if (!model_->CloseQuery()) {
    event->ignore();
    return;
  }
  // Closing by the title bar counts as OK; after the OK button the model is already closed and is
  // not asked twice.
  if (!model_->Closed()) model_->OKButClick();
  QDialog::closeEvent(event);
}

QDialog* ShowEntryPoolDialog(Session& session, QWidget* parent) {
  std::shared_ptr<TEntryPoolForm> model = session.view.entryPoolForm;
  if (!model) return nullptr;
  auto* view = new EntryPoolFormView(model, parent);
  // The view frees itself on closing; its share of the model goes with it.
  view->setAttribute(Qt::WA_DeleteOnClose);
  view->show();
  return view;
}

}  // namespace veltrana
