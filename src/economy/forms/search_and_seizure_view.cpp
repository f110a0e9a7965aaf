/*
 * Shows search and seizure records in a table above a small map, while the model keeps the state
 * and makes the decisions. Clicks go to the model, and its Changed callback runs ShowModel, which
 * copies rows, button visibility and the map hex back into the widgets. Closing takes the same
 * path: ShowModel accepts the dialog once the model reports itself closed. The model is shared
 * with the session and can outlive the view, so the constructor sets the callback and the
 * destructor clears it.
 */
#include "economy/forms/search_and_seizure_view.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "economy/search_and_seizure.h"
#include "game/session.h"
#include "ui/forms/map_insert.h"

namespace veltrana {

namespace sast = search_and_seizure_texts;

SearchAndSeizureView::SearchAndSeizureView(Session& session, std::shared_ptr<TSearchAndSeizureForm> model,
                                           QWidget* parent)
    : QDialog(parent), model_(std::move(model)) {
  setObjectName(QStringLiteral("SearchAndSeizureForm"));
  setWindowTitle(QString::fromLatin1(sast::kCaption));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(QString::fromLatin1(sast::kSeaAreasLab), this);
  label->setObjectName(QStringLiteral("SeaAreasLab"));
  layout->addWidget(label);
  grid_ = new QTableWidget(this);
  grid_->setObjectName(QStringLiteral("SearchAndSeizureGrid"));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->verticalHeader()->hide();
  // Row height follows the screen: 20 pixels at 96 dpi, 30 at 144.
  grid_->verticalHeader()->setDefaultSectionSize(20 * logicalDpiY() / 96);
  grid_->setColumnCount(5);
  QStringList headers;
  for (const char* h : sast::kHeaders) headers << QString::fromLatin1(h);
  grid_->setHorizontalHeaderLabels(headers);
  for (int c = 0; c < 5; ++c) grid_->setColumnWidth(c, sast::kColumnWidths[c]);
  grid_->setMinimumWidth(710);
  layout->addWidget(grid_);
  map_ = new TMapInsert(session, this);
  map_->setObjectName(QStringLiteral("MapAreaSearchAndSeizure"));
  map_->setMinimumSize(710, 260);
  layout->addWidget(map_, 1);
  center_ = new QCheckBox(QString::fromLatin1(sast::kCenter), this);
  center_->setObjectName(QStringLiteral("Center"));
  center_->setLayoutDirection(Qt::RightToLeft);
  // Set before the toggled signal is connected, so taking over the model's value does not write it
  // back.
  center_->setChecked(model_->CenterLinkedMap);
  layout->addWidget(center_);
  auto* buttons = new QHBoxLayout;
  execute_ = new QPushButton(QString::fromLatin1(sast::kExecute), this);
  execute_->setObjectName(QStringLiteral("ExecuteSSBut"));
  nextMP_ = new QPushButton(QString::fromLatin1(sast::kNextMP), this);
  nextMP_->setObjectName(QStringLiteral("NextMPBut"));
  auto* ok = new QPushButton(QString::fromLatin1(sast::kOK), this);
  ok->setObjectName(QStringLiteral("OK"));
  auto* help = new QPushButton(QString::fromLatin1(sast::kHelp), this);
  help->setObjectName(QStringLiteral("SearchAndSeizureHelpBut"));
  buttons->addWidget(execute_);
  buttons->addWidget(nextMP_);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(help);
  layout->addLayout(buttons);
  // The table's own header is the grid's row 0: a click on it does nothing.
  connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int) { model_->GridClick(row + 1); });
  // The tick is only stored here; ShowModel passes it on the next time it centres the map.
  connect(center_, &QCheckBox::toggled, this, [this](bool on) { model_->CenterLinkedMap = on; });
  connect(execute_, &QPushButton::clicked, this, [this] { model_->ExecuteSSButClick(); });
  connect(ok, &QPushButton::clicked, this, [this] { model_->OKClick(); });
  connect(help, &QPushButton::clicked, this, [this] { model_->HelpButClick(); });
  model_->Changed = [this] { ShowModel(); };
  ShowModel();
}

SearchAndSeizureView::~SearchAndSeizureView() {
  // The callback captures this view, so a model still held elsewhere must not keep it.
  if (model_) model_->Changed = nullptr;
}

void SearchAndSeizureView::ShowModel() {
  const auto& rows = model_->Rows;
  // The model's row 0 stands for the table's own header, so 4 model rows give 3 table rows and
  // table row 0 reads model row 1. An empty model gives 0, not -1.
  const int count = rows.empty() ? 0 : static_cast<int>(rows.size()) - 1;
  if (grid_->rowCount() != count) grid_->setRowCount(count);
  for (int r = 0; r < count; ++r) {
    const auto& row = rows[static_cast<std::size_t>(r + 1)];
    for (int c = 0; c < 5 && c < static_cast<int>(row.size()); ++c) {
      const QString text = QString::fromStdString(row[static_cast<std::size_t>(c)]);
      // Items already in the table are reused and touched only when their text differs; the table
      // owns the new ones.
      if (QTableWidgetItem* item = grid_->item(r, c)) {
        if (item->text() != text) item->setText(text);
      } else {
        grid_->setItem(r, c, new QTableWidgetItem(text));
      }
    }
  }
  execute_->setVisible(model_->ExecuteVisible);
  nextMP_->setVisible(model_->NextMPVisible);
  // The map moves only when its centre differs from the model's hex, and stays put while the model
  // has none.
  if (model_->CenterHex != kNoHex && map_->CenterHex() != model_->CenterHex) {
    map_->CenterOnHex(model_->CenterHex, model_->CenterLinkedMap);
  }
  // The constructor also comes through here before the dialog is on screen, when there is nothing
  // to accept yet.
  if (model_->Closed() && isVisible()) accept();
}

int ShowSearchAndSeizureDialog(Session& session, QWidget* owner, QPointer<QDialog>& Shown) {
  const std::shared_ptr<TSearchAndSeizureForm> model = session.view.searchAndSeizureForm;
  if (!model) return -1;
  auto* view = new SearchAndSeizureView(session, model, owner);
  view->setAttribute(Qt::WA_DeleteOnClose);
  Shown = view;
  // With WA_DeleteOnClose set, exec deletes the view before it returns, so only the model may be
  // used afterwards.
  const int result = view->exec();
  // The close box closes it as "OK - Done" does.
  model->Close();
  return result;
}

}  // namespace veltrana
