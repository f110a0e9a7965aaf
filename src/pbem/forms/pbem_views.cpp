/*
 * Builds the Qt windows for play by e-mail: a control panel listing received and sent turn files,
 * and the review forms for the standing orders. Each window owns a model that holds its state;
 * handlers pass user actions to the model, and Refresh copies the model's fields back into the
 * widgets. The panel opens review forms on demand and finds them again by object name under the
 * owning window, so a closed form is reused. A review form runs the model's FormShow before
 * Refresh whenever it is shown. Handlers and windows keep using the session they were given, so it
 * must outlive them.
 */
#include "pbem/forms/pbem_views.h"

#include <QCheckBox>
#include <QFrame>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "game/major_power_colours.h"
#include "game/session.h"
#include "qt/window_helpers.h"
#include "standins/help.h"
#include "units/unit.h"
#include "units/unit_table.h"

namespace veltrana::pbem {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The button has no parent when it is made; it gets one when the layout it joins is installed in a
// window, which then owns it. The caption is taken as a Qt caption, so a single & marks the
// shortcut letter and && shows as one &.
QPushButton* Button(QBoxLayout* layout, const char* caption, const char* name) {
  auto* button = new QPushButton(QString::fromUtf8(caption).replace(QStringLiteral("&&"), QStringLiteral("&&")));
  button->setObjectName(QString::fromUtf8(name));
  layout->addWidget(button);
  return button;
}

// Makes a read-only grid with a fixed kEmailRows rows, whatever the number of turn files. Headings
// and widths come from kEmailColumns, while FillEmails puts in the cells, so the column order
// there must match the order of its cells array.
QTableWidget* EmailGrid(const char* name) {
  auto* grid = new QTableWidget(kEmailRows, static_cast<int>(kEmailColumns.size()));
  grid->setObjectName(QString::fromUtf8(name));
  grid->verticalHeader()->setVisible(false);
  grid->verticalHeader()->setDefaultSectionSize(20);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  for (std::size_t c = 0; c < kEmailColumns.size(); ++c) {
    grid->setHorizontalHeaderItem(static_cast<int>(c),
                                  new QTableWidgetItem(QString::fromUtf8(kEmailColumns[c].Heading)));
    grid->setColumnWidth(static_cast<int>(c), kEmailColumns[c].Width);
  }
  grid->selectRow(0);
  return grid;
}

// Clears the cells first, because the grid keeps its fixed row count: going from five files to
// three must leave the last two rows blank, not showing old entries. The headings survive
// clearContents.
void FillEmails(QTableWidget* grid, const std::vector<TTurnFileRow>& rows) {
  grid->clearContents();
  // Stops at whichever ends first, the grid or the list; files beyond kEmailRows are not shown.
  for (int r = 0; r < kEmailRows && r < static_cast<int>(rows.size()); ++r) {
    const TTurnFileRow& row = rows[static_cast<std::size_t>(r)];
    const std::string cells[] = {row.Date,  row.Time,     row.Turn, row.Impulse,
                                 row.Phase, row.Subphase, row.Type, row.Number};
    for (int c = 0; c < 8; ++c) grid->setItem(r, c, new QTableWidgetItem(Text(cells[c])));
  }
}

// Starts with one blank row; FillRows later sets the real row count. One whole row at a time can
// be selected, which matches the single selected index the models keep.
QTableWidget* CountryGrid(const char* name, const char* first, int firstWidth, const char* second,
                          int secondWidth) {
  auto* grid = new QTableWidget(1, 2);
  grid->setObjectName(QString::fromUtf8(name));
  grid->verticalHeader()->setVisible(false);
  grid->verticalHeader()->setDefaultSectionSize(20);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setHorizontalHeaderLabels({QString::fromUtf8(first), QString::fromUtf8(second)});
  grid->setColumnWidth(0, firstWidth);
  grid->setColumnWidth(1, secondWidth);
  return grid;
}

// Replaces the whole content of a CountryGrid. The grid owns its items, so setItem deletes the one
// it replaces, and shrinking the row count deletes the items of the rows that go.
void FillRows(QTableWidget* grid, const std::vector<std::array<std::string, 2>>& rows, int selected) {
  grid->setRowCount(static_cast<int>(rows.size()));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (int c = 0; c < 2; ++c) {
      grid->setItem(static_cast<int>(r), c, new QTableWidgetItem(Text(rows[r][static_cast<std::size_t>(c)])));
    }
  }
  // The models count rows from 1 and Qt from 0: selected 3 of five rows selects grid row 2. A
  // value of 0, or one beyond the list, makes no selection here.
  if (selected >= 1 && selected <= static_cast<int>(rows.size())) grid->selectRow(selected - 1);
}

// Adds the closing row shared by the review forms. The form is the context object of both
// connections, so they end when it is destroyed.
void OkAndHelp(QDialog* form, QVBoxLayout* layout, Session& session, int help) {
  auto* buttons = new QHBoxLayout;
  QPushButton* ok = Button(buttons, "OK - Done", "YesBut");
  QPushButton* helpButton = Button(buttons, "&Help", "HelpBut");
  layout->addLayout(buttons);
  QObject::connect(ok, &QPushButton::clicked, form, &QDialog::close);
  // The handler runs long after this function has returned. The help number is therefore copied,
  // while the session is held by reference and must still exist at the click. A number of 0 or
  // less shows no help.
  QObject::connect(helpButton, &QPushButton::clicked, form, [&session, help] {
    if (help > 0) ShowHelpMessage(session, "DialogHelpTexts", help);
  });
}

}  // namespace

// --- The control panel ---------------------------------------------------------------

PBEMView::PBEMView(Session& session, QWidget* owner, bool test)
    : QDialog(owner), session_(session), model_(session) {
  // The test variant has its own object name and leaves out the standing orders half, the turn
  // buttons and the folder label; both variants have the two e-mail grids.
  setObjectName(test ? QStringLiteral("TestPBEMForm") : QStringLiteral("PBEMForm"));
  setWindowTitle(QString::fromUtf8(test ? TPBEMForm::kTestCaption : TPBEMForm::kCaption));
  setModal(false);
  auto* top = new QHBoxLayout(this);
  if (!test) {
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Standing Orders Control Panel")));
    auto* columns = new QHBoxLayout;
    // Maps a group's title to the layout inside its box, so that buttons of the same group share
    // one box even when they do not follow each other in the list.
    std::map<std::string, QVBoxLayout*> groups;
    QVBoxLayout* column[2] = {new QVBoxLayout, new QVBoxLayout};
    for (const TStandingOrderButton& b : StandingOrderButtons()) {
      const std::string group = b.Group;
      if (groups.count(group) == 0) {
        auto* box = new QGroupBox(Text(group));
        groups[group] = new QVBoxLayout(box);
        // The column is chosen once, by the first button met of a group: a group that begins with
        // SO 11 goes left, one that begins with SO 12 goes right. Later buttons join that box
        // whatever their number.
        column[b.SO >= 12 ? 1 : 0]->addWidget(box);
      }
      auto* row = new QHBoxLayout;
      auto* button = new QPushButton(QString::fromUtf8(b.Caption).replace(QStringLiteral("&&"), QStringLiteral("&&")));
      button->setObjectName(QString::fromUtf8(b.Name));
      button->setFixedSize(130, 30);
      row->addWidget(button);
      row->addWidget(new QLabel(QStringLiteral("SO %1").arg(b.SO)));
      groups[group]->addLayout(row);
      // A copy for the handler, so that each button opens the form of its own order.
      const int so = b.SO;
      connect(button, &QPushButton::clicked, this, [this, so] { OpenReviewForm(so); });
    }
    for (QVBoxLayout* c : column) {
      c->addStretch();
      columns->addLayout(c);
    }
    left->addLayout(columns);
    auto* buttons = new QHBoxLayout;
    QPushButton* ok = Button(buttons, "OK - Done", "YesBut");
    QPushButton* restore = Button(buttons, "Restore All Standing Orders", "RestoreAllSOs");
    QPushButton* save = Button(buttons, "Save All Standing Orders", "SaveAllSOs");
    connect(ok, &QPushButton::clicked, this, &QDialog::close);
    connect(restore, &QPushButton::clicked, this, [this] { model_.RestoreAllSOs(); });
    connect(save, &QPushButton::clicked, this, [this] { model_.SaveAllSOs(); });
    left->addLayout(buttons);
    top->addLayout(left);
  }
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral("Emails")));
  right->addWidget(new QLabel(QStringLiteral("Received")));
  received_ = EmailGrid("ReceivedGrid");
  right->addWidget(received_);
  right->addWidget(new QLabel(QStringLiteral("Sent")));
  sent_ = EmailGrid("SentGrid");
  right->addWidget(sent_);
  auto* buttons = new QHBoxLayout;
  if (test) {
    QPushButton* ok = Button(buttons, "OK - Done", "Yes");
    connect(ok, &QPushButton::clicked, this, &QDialog::close);
    Button(buttons, "&Help", "HelpBut");
  } else {
    QPushButton* send = Button(buttons, "Send Turn", "SendTurnBut");
    QPushButton* open = Button(buttons, "Open Turn", "OpenTurnBut");
    QPushButton* folder = Button(buttons, "Turn File Folder...", "FolderBut");
    QPushButton* help = Button(buttons, "&Help", "PBEMHelpBut");
    // The turn and folder handlers refresh after the model call, since the model does not touch
    // the widgets: without it the grids and the folder label would keep their old content until
    // the panel is next shown.
    connect(send, &QPushButton::clicked, this, [this] {
      model_.SendTurn();
      Refresh();
    });
    connect(open, &QPushButton::clicked, this, [this] {
      // The filter pattern is * followed directly by kTurnFileExtension, so the constant has to
      // bring its own dot. It is passed with its length and needs no terminating zero.
      const QString path = QFileDialog::getOpenFileName(
          this, QStringLiteral("Open a Play-by-E-mail Turn"), Text(model_.Folder()),
          QStringLiteral("Turn files (*%1);;All files (*)").arg(QString::fromUtf8(kTurnFileExtension.data(), static_cast<int>(kTurnFileExtension.size()))));
      // A cancelled dialog returns an empty path; the model is then left alone. The folder handler
      // below keeps to the same rule.
      if (path.isEmpty()) return;
      model_.OpenTurn(path.toStdString());
      Refresh();
    });
    connect(folder, &QPushButton::clicked, this, [this] {
      const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Turn File Folder"),
                                                               Text(model_.Folder()));
      if (chosen.isEmpty()) return;
      model_.SetFolder(chosen.toStdString());
      Refresh();
    });
    connect(help, &QPushButton::clicked, this,
            [this] { ShowHelpMessage(session_, "DialogHelpTexts", TPBEMForm::kHelpText); });
    // Made only outside the test variant, which is why Refresh checks folder_ for null.
    folder_ = new QLabel;
    folder_->setObjectName(QStringLiteral("FolderLabel"));
    right->addWidget(folder_);
  }
  right->addLayout(buttons);
  top->addLayout(right);
  resize(test ? 578 : 971, test ? 587 : 596);
}

// Reads the model before the window appears, so a reopened panel shows the current files and
// folder and not those of its last showing.
void PBEMView::showEvent(QShowEvent* event) {
  Refresh();
  QDialog::showEvent(event);
}

void PBEMView::Refresh() {
  FillEmails(received_, model_.Received());
  FillEmails(sent_, model_.Sent());
  if (folder_ != nullptr) folder_->setText(QStringLiteral("Folder: ") + Text(model_.Folder()));
}

// Returns the review form for a standing order, making it at its first use. Closing such a form
// only hides it, so its widgets and model are still there when it is opened again.
QDialog* PBEMView::OpenReviewForm(int SO) {
  // The forms belong to the main window, as the panel does.
  QWidget* owner = parentWidget() != nullptr ? parentWidget() : this;
  // Several orders can share a form; from here on the form's number counts, not the order's.
  const int form = ReviewFormOf(SO);
  // Form 1 gives SOReviewControl01to03Form; the others use two digits, so 4 gives
  // SOReviewControl04Form and 12 gives SOReviewControl12Form. The search below depends on this
  // name, so it must be different for each form.
  const QString name = QStringLiteral("SOReviewControl%1Form").arg(form == 1 ? QStringLiteral("01to03") : QStringLiteral("%1").arg(form, 2, 10, QLatin1Char('0')));
  // Looks at direct children only, which is enough because new forms are made with this same
  // owner.
  auto* view = owner->findChild<QDialog*>(name, Qt::FindDirectChildrenOnly);
  if (view == nullptr) {
    if (form == 1) {
      view = new Review01to03View(session_, owner);
    } else if (form == 4) {
      view = new Review04View(session_, owner);
    } else {
      view = new ReviewLayoutView(session_, owner, form);
    }
    // Without the name the next click would not find this form and would make a second one with a
    // model of its own.
    view->setObjectName(name);
  }
  // Showing a hidden form runs its showEvent and so reloads it from the model. For a form already
  // on screen show does nothing, and the next two calls just bring it to the front.
  view->show();
  view->raise();
  view->activateWindow();
  return view;
}

// --- Standing orders 1 to 3 ----------------------------------------------------------

Review01to03View::Review01to03View(Session& session, QWidget* owner)
    : QDialog(owner), model_(session) {
  setWindowTitle(QString::fromUtf8(TSOReviewControl01to03Form::kCaption));
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  auto* so1 = new QGroupBox(QStringLiteral("Standing Orders 1"));
  so1->setObjectName(QStringLiteral("SO1Group"));
  auto* so1Layout = new QVBoxLayout(so1);
  so1Layout->addWidget(new QLabel(QStringLiteral("Initative && Moving First")));
  reroll_ = new QCheckBox(QStringLiteral("Reroll for Initative"));
  reroll_->setObjectName(QStringLiteral("RerollCBox"));
  goFirst_ = new QCheckBox(QStringLiteral("Move First"));
  goFirst_->setObjectName(QStringLiteral("GoFirstCBox"));
  so1Layout->addWidget(reroll_);
  so1Layout->addWidget(goFirst_);
  layout->addWidget(so1);

  auto* so2 = new QGroupBox(QStringLiteral("Standing Orders 2"));
  so2->setObjectName(QStringLiteral("SO2Group"));
  auto* so2Layout = new QGridLayout(so2);
  so2Layout->addWidget(new QLabel(QStringLiteral("Aligning Minor Countries")), 0, 0);
  grid_ = CountryGrid("MinorCountriesGrid", "Minor Country to Align", 180, "Aligning Major Power", 170);
  so2Layout->addWidget(grid_, 1, 0);
  // Builds one box of major powers and collects its buttons in item order. A button's place in the
  // list is the index handed to the model, so the order of the names below must match the model's
  // numbering. Radio buttons exclude each other within their own box, so the two boxes keep
  // separate selections.
  const auto radios = [this](const char* name, std::initializer_list<const char*> items,
                             std::vector<QRadioButton*>& buttons, bool allies) {
    auto* box = new QGroupBox(QStringLiteral("Major Powers"));
    box->setObjectName(QString::fromUtf8(name));
    box->setToolTip(QStringLiteral("Select a major power for which to set CAP"));
    auto* boxLayout = new QVBoxLayout(box);
    int index = 0;
    for (const char* item : items) {
      auto* radio = new QRadioButton(QString::fromUtf8(item));
      boxLayout->addWidget(radio);
      buttons.push_back(radio);
      connect(radio, &QRadioButton::toggled, this, [this, index, allies](bool on) {
        // A change of choice fires toggled twice, once for the button going off and once for the
        // one coming on; only the second counts. Going from China to France, index 0 reports false
        // and is dropped, then index 2 reports true and reaches MajorPowersAlliesClick(2). While
        // Refresh is setting buttons, filling_ drops both.
        if (!on || filling_) return;
        if (allies) {
          model_.MajorPowersAlliesClick(index);
        } else {
          model_.MajorPowersAxisClick(index);
        }
        Refresh();
      });
      ++index;
    }
    return box;
  };
  allies_ = radios("MajorPowersAllies", {"China", "Commonwealth", "France", "United States", "USSR"},
                   alliesItems_, true);
  axis_ = radios("MajorPowersAxis", {"Germany", "Italy", "Japan"}, axisItems_, false);
  so2Layout->addWidget(allies_, 1, 1);
  so2Layout->addWidget(axis_, 1, 2);
  layout->addWidget(so2);

  auto* so3 = new QGroupBox(QStringLiteral("Standing Orders 3"));
  so3->setObjectName(QStringLiteral("SO3Group"));
  auto* so3Layout = new QVBoxLayout(so3);
  so3Layout->addWidget(new QLabel(QStringLiteral("USSR Claims")));
  bessarabia_ = new QCheckBox(QStringLiteral("Deny Bessarbia claim"));
  bessarabia_->setObjectName(QStringLiteral("BessArabiaCBox"));
  finland_ = new QCheckBox(QStringLiteral("Deny Finnish Borderlands claim"));
  finland_->setObjectName(QStringLiteral("FinlandCBox"));
  so3Layout->addWidget(bessarabia_);
  so3Layout->addWidget(finland_);
  layout->addWidget(so3);
  auto* setup = new QHBoxLayout;
  Button(setup, "Save SO 1, 2, && 3", "SaveSetupBut");
  Button(setup, "Restore SO 1, 2, && 3", "RestoreSetupBut");
  layout->addLayout(setup);
  OkAndHelp(this, layout, session, TSOReviewControl01to03Form::kHelpText);

  // The check boxes use clicked, which only a user's action fires, and not toggled. The setChecked
  // calls in Refresh therefore never come back to the model as if the user had made them.
  connect(reroll_, &QCheckBox::clicked, this, [this](bool on) { model_.RerollCBoxClick(on); });
  connect(goFirst_, &QCheckBox::clicked, this, [this](bool on) { model_.GoFirstCBoxClick(on); });
  connect(bessarabia_, &QCheckBox::clicked, this, [this](bool on) { model_.BessArabiaCBoxClick(on); });
  connect(finland_, &QCheckBox::clicked, this, [this](bool on) { model_.FinlandCBoxClick(on); });
  // Qt's row 0 is the model's row 1. Only a mouse press fires cellPressed, so the selectRow call
  // in FillRows does not lead back here.
  connect(grid_, &QTableWidget::cellPressed, this, [this](int row, int) {
    model_.MinorCountriesGridMouseDown(row + 1);
    Refresh();
  });
}

void Review01to03View::showEvent(QShowEvent* event) {
  // FormShow has to come first: Refresh only copies the model's fields and would otherwise display
  // those of the last showing.
  model_.FormShow();
  Refresh();
  QDialog::showEvent(event);
}

void Review01to03View::Refresh() {
  // Setting a radio button from code fires toggled just as a click does. Without this flag the
  // handler would report the model's own value back to it as a new choice and start another
  // Refresh inside this one.
  filling_ = true;
  reroll_->setChecked(model_.Reroll);
  goFirst_->setChecked(model_.GoFirst);
  allies_->setVisible(model_.AlliesVisible);
  axis_->setVisible(model_.AxisVisible);
  // MajorPowerItem is an index into whichever box is in use: 2 means France among the Allies but
  // Japan among the Axis. An index outside that list leaves the buttons as they are.
  std::vector<QRadioButton*>& items = model_.AlliesVisible ? alliesItems_ : axisItems_;
  if (model_.MajorPowerItem >= 0 && model_.MajorPowerItem < static_cast<int>(items.size())) {
    items[static_cast<std::size_t>(model_.MajorPowerItem)]->setChecked(true);
  }
  bessarabia_->setEnabled(model_.BessarabiaEnabled);
  finland_->setEnabled(model_.FinlandEnabled);
  bessarabia_->setChecked(model_.BessarabiaChecked);
  finland_->setChecked(model_.FinlandChecked);
  FillRows(grid_, model_.Rows, model_.SelectedCountryIndex);
  filling_ = false;
}

// --- Standing order 4 ----------------------------------------------------------------

Review04View::Review04View(Session& session, QWidget* owner)
    : QDialog(owner), session_(session), model_(session) {
  setWindowTitle(QString::fromUtf8(TSOReviewControl04Form::kCaption));
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("Standing Orders 4"));
  group->setObjectName(QStringLiteral("SO4Group"));
  auto* groupLayout = new QGridLayout(group);
  groupLayout->addWidget(new QLabel(QStringLiteral("Setup Reserves && Minor Countries")), 0, 0);
  grid_ = CountryGrid("UnitSetupGrid", "Country to Setup", 180, "Decision", 100);
  groupLayout->addWidget(grid_, 1, 0);
  groupLayout->addWidget(new QLabel(QStringLiteral("Units to be Set Up")), 0, 1);
  units_ = new QListWidget;
  units_->setObjectName(QStringLiteral("StackViewerSO4"));
  groupLayout->addWidget(units_, 1, 1);
  layout->addWidget(group);
  auto* center = new QCheckBox(QStringLiteral("Center linked map on selected combat hex"));
  center->setObjectName(QStringLiteral("CenterCheckBox"));
  layout->addWidget(center);
  auto* buttons = new QHBoxLayout;
  Button(buttons, "Show Unit Locations", "SetupUnitsBut");
  Button(buttons, "Save SO 4", "SaveSetupBut");
  Button(buttons, "Restore SO 4", "RestoreSetupBut");
  layout->addLayout(buttons);
  OkAndHelp(this, layout, session, TSOReviewControl04Form::kHelpText);
  // Picking a country changes which units the model lists, so the whole form is filled again. The
  // row is passed counting from 1, as the model expects.
  connect(grid_, &QTableWidget::cellPressed, this, [this](int row, int) {
    model_.UnitSetupGridMouseDown(row + 1);
    Refresh();
  });
}

void Review04View::showEvent(QShowEvent* event) {
  // Brings the model's rows and units up to date before they are copied into the widgets.
  model_.FormShow();
  Refresh();
  QDialog::showEvent(event);
}

void Review04View::Refresh() {
  FillRows(grid_, model_.Rows, model_.SelectedCountryIndex);
  units_->clear();
  for (const int id : model_.Units) {
    // Without a unit table, or for an id that yields no unit, the entry is skipped. The list can
    // thus be shorter than model_.Units, and a list row must not be used as an index into it.
    const TUnit* unit = session_.gameUnits != nullptr ? session_.gameUnits->GetItem(id) : nullptr;
    if (unit != nullptr) units_->addItem(Text(unit->DisplayName()));
  }
}

// --- Standing orders 5 to 22 ---------------------------------------------------------

ReviewLayoutView::ReviewLayoutView(Session& session, QWidget* owner, int SO)
    : QDialog(owner), session_(session), so_(SO), model_(session, SO) {
  // A reference into the model, which lives as long as the form. The layout decides which of the
  // controls below are made, so one class serves many forms.
  const TReviewFormLayout& l = model_.Layout;
  setWindowTitle(Text(l.Caption));
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  // Returning here leaves the grid, the Center box and the radio and enemy lists unmade, so
  // showEvent and Refresh must check for each before using it.
  if (l.Group.empty()) {
    // Forms 11 to 22 have no controls.
    resize(300, 120);
    return;
  }
  auto* group = new QGroupBox(Text(l.Group));
  group->setObjectName(QStringLiteral("SO%1Group").arg(SO));
  auto* groupLayout = new QGridLayout(group);
  groupLayout->addWidget(new QLabel(Text(l.Label)), 0, 0, 1, 3);
  int row = 1;
  // Builds a titled box of radio buttons; the pointers are stored only when a list is passed in.
  const auto radios = [&](const char* title, const char* name, const std::vector<std::string>& items,
                          std::vector<QRadioButton*>* buttons) {
    auto* box = new QGroupBox(QString::fromUtf8(title));
    box->setObjectName(QString::fromUtf8(name));
    auto* boxLayout = new QVBoxLayout(box);
    for (const std::string& item : items) {
      auto* radio = new QRadioButton(Text(item));
      boxLayout->addWidget(radio);
      if (buttons != nullptr) buttons->push_back(radio);
    }
    return box;
  };
  if (!l.MajorPowers.empty()) {
    groupLayout->addWidget(radios("Major Powers", "MajorPowers", l.MajorPowers, nullptr), row, 0);
  }
  if (!l.AirMissions.empty()) {
    groupLayout->addWidget(radios("Air Missions", "AirMissions", l.AirMissions, &missions_), row, 1);
    // The handlers are connected after all the buttons exist, and each keeps its index i as the
    // mission number for the model. As in the form for orders 1 to 3, only the button coming on
    // counts, and not while Refresh is filling.
    for (std::size_t i = 0; i < missions_.size(); ++i) {
      connect(missions_[i], &QRadioButton::toggled, this, [this, i](bool on) {
        if (!on || filling_) return;
        model_.AirMissionsClick(static_cast<int>(i));
        Refresh();
      });
    }
  }
  if (l.NoCAPBox) {
    auto* noCAP = new QCheckBox(QStringLiteral("No CAP assignments for this major power"));
    noCAP->setObjectName(QStringLiteral("NoCAPCheckBox"));
    groupLayout->addWidget(noCAP, row + 1, 0, 1, 2);
  }
  // The radio boxes take row 1 and the No CAP box row 2, so with radio boxes the labels and the
  // grid start at row 3. Without them they start at row 1.
  if (!l.MajorPowers.empty() || !l.AirMissions.empty()) row += 2;
  // The labels stand over the areas they name, in order; the enemy's two
  // (forms 5 and 6) over their stack viewers.
  auto* labels = new QVBoxLayout;
  // Counts the stack viewers used so far, apart from the label index, because the second label has
  // no viewer. With four labels and three viewers, label 0 takes viewer 0, label 2 takes viewer 1
  // and label 3 takes viewer 2.
  std::size_t viewer = 0;
  for (std::size_t i = 0; i < l.Labels.size(); ++i) {
    auto* label = new QLabel(Text(l.Labels[i]));
    label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    labels->addWidget(label);
    // From the third label on, a layout with stack viewers is describing the enemy. Those labels
    // and their frames go into enemy_, to be shown and hidden together; enemyLabels_ holds the
    // labels alone, for changing their texts.
    const bool enemy = !l.StackViewers.empty() && i >= 2;
    if (enemy) {
      enemy_.push_back(label);
      enemyLabels_.push_back(label);
    }
    if (!l.StackViewers.empty() && (i == 0 || enemy) && viewer < l.StackViewers.size()) {
      auto* frame = new QFrame;
      frame->setObjectName(Text(l.StackViewers[viewer++]));
      frame->setFrameShape(QFrame::StyledPanel);
      frame->setMinimumSize(300, 60);
      labels->addWidget(frame);
      if (enemy) enemy_.push_back(frame);
    }
  }
  groupLayout->addLayout(labels, row, 2);
  if (!l.Grid.empty()) {
    // At least one column is made, even for a layout without headings; the heading row is then
    // hidden.
    auto* grid = new QTableWidget(1, static_cast<int>(std::max<std::size_t>(l.GridHeadings.size(), 1)));
    grid->setObjectName(Text(l.Grid));
    grid->verticalHeader()->setVisible(false);
    // Scales the 20-pixel row height, meant for 96 dpi, to the screen: 120 dpi gives 25 and 144
    // dpi gives 30.
    grid->verticalHeader()->setDefaultSectionSize(20 * logicalDpiY() / 96);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (l.GridHeadings.empty()) {
      grid->horizontalHeader()->setVisible(false);
    } else {
      QStringList headings;
      for (const std::string& heading : l.GridHeadings) headings << Text(heading);
      grid->setHorizontalHeaderLabels(headings);
      for (std::size_t c = 0; c < l.GridWidths.size(); ++c) {
        grid->setColumnWidth(static_cast<int>(c), l.GridWidths[c]);
      }
    }
    // On creation the grid's data cells are cleared.
    grid->clearContents();
    grid_ = grid;
    groupLayout->addWidget(grid, row, 0, 1, 2);
  }
  if (!l.Map.empty()) {
    auto* map = new QFrame;
    map->setObjectName(Text(l.Map));
    map->setFrameShape(QFrame::StyledPanel);
    map->setMinimumSize(300, 160);
    groupLayout->addWidget(map, row + 1, 0, 1, 3);
  }
  layout->addWidget(group);
  center_ = new QCheckBox(QStringLiteral("Center linked map on selected combat hex"));
  center_->setObjectName(QStringLiteral("Center"));
  layout->addWidget(center_);
  connect(center_, &QCheckBox::clicked, this, [this](bool on) { model_.CenterClick(on); });
  auto* buttons = new QHBoxLayout;
  for (const std::string& caption : l.Buttons) {
    auto* button = new QPushButton(Text(caption));
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);
  OkAndHelp(this, layout, session, l.HelpText);
  // Checking the first mission can fire its handler, which calls the model and then Refresh. It
  // therefore comes last, when the grid, the labels and the Center box that Refresh uses have been
  // made.
  if (!missions_.empty()) missions_[0]->setChecked(true);
}

void ReviewLayoutView::showEvent(QShowEvent* event) {
  // The model is reloaded, then copied to the widgets. The colours below are fetched again at each
  // showing, so a changed theme is picked up when the form is next opened.
  model_.FormShow();
  Refresh();
  // The theme's colours: the group boxes, the grid's headings and the
  // Center box; the labels outside the group too unless the local major
  // power is the United States (or there is no game).
  const TThemedFormColours themed = ThemedFormColours(session_);
  const QString style = QStringLiteral("background-color: %1; color: %2")
                            .arg(qt::CssColour(static_cast<std::int32_t>(themed.Colours.Panel)),
                                 qt::CssColour(static_cast<std::int32_t>(themed.Colours.Font)));
  // The search goes through all levels, so the radio boxes nested in the main group are coloured
  // too. A style without a selector also applies to the widgets inside the box.
  for (QGroupBox* box : findChildren<QGroupBox*>()) box->setStyleSheet(style);
  if (center_ != nullptr) center_->setStyleSheet(style);
  // The cast gives null when the layout has no grid. The heading cells are reached through the
  // section selector, since they are parts of the header and not widgets of their own.
  if (auto* grid = qobject_cast<QTableWidget*>(grid_)) {
    grid->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { %1 }").arg(style));
  }
  QDialog::showEvent(event);
}

void ReviewLayoutView::Refresh() {
  // Keeps the mission button's toggled signal from calling AirMissionsClick and Refresh again
  // while the model's value is being shown.
  filling_ = true;
  if (model_.AirMission >= 0 && model_.AirMission < static_cast<int>(missions_.size())) {
    missions_[static_cast<std::size_t>(model_.AirMission)]->setChecked(true);
  }
  if (center_ != nullptr) center_->setChecked(model_.Center);
  // Only layouts with enemy areas let the model switch the grid on and off; in the others the grid
  // is left as it was made.
  if (!enemy_.empty()) {
    if (grid_ != nullptr) grid_->setVisible(model_.GridVisible);
    for (QWidget* widget : enemy_) widget->setVisible(model_.EnemyVisible);
    // Entries 0 and 1 are the layout's third and fourth labels, in that order; their texts come
    // from the model and replace the ones given by the layout.
    enemyLabels_[0]->setText(Text(model_.EnemyBombersLabel));
    enemyLabels_[1]->setText(Text(model_.EnemyEscortsLabel));
  }
  filling_ = false;
}

}  // namespace veltrana::pbem
