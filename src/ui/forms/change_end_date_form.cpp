/*
 * Lets the player pick a year and a bimonth as the new end date and passes the clicks to a
 * TChangeEndDateForm. The constructor prepares the model with FormShow, copies its three date
 * texts into labels and builds the radio buttons, whose group ids are the tags the model receives.
 * OK and Cancel let the model act and then close the dialog with its ModResult. Execute runs the
 * dialog and finishes with FormClose, so a caller needs the constructor and then Execute.
 */
#include "ui/forms/change_end_date_form.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/change_end_date.h"

namespace veltrana {

namespace {

// The labels are made without a parent; the dialog takes them over when the grid joins its main
// layout at the end of the constructor.
QLabel* AddLabelRow(QGridLayout* grid, int row, const char* name, const char* caption,
                    const char* valueName, const std::string& value) {
  auto* label = new QLabel(QString::fromUtf8(caption));
  label->setObjectName(QString::fromUtf8(name));
  auto* text = new QLabel(QString::fromStdString(value));
  text->setObjectName(QString::fromUtf8(valueName));
  grid->addWidget(label, row, 0);
  grid->addWidget(text, row, 1);
  return text;
}

}  // namespace

ChangeEndDateView::ChangeEndDateView(TChangeEndDateForm& model, QWidget* parent)
    : QDialog(parent), model_(model) {
  setWindowTitle(QString::fromUtf8(TChangeEndDateForm::kCaption));
  // This must come before the labels are made: they copy the model's date texts once and are not
  // refreshed later.
  model_.FormShow();

  auto* labels = new QGridLayout;
  AddLabelRow(labels, 0, "CurrentDateLab", "Current Date:", "CurrDate", model_.CurrDate);
  AddLabelRow(labels, 1, "DefaultEndDateLab", "Default End Date:", "DefaultEndDate",
              model_.DefaultEndDate);
  AddLabelRow(labels, 2, "CurrentEndDateLab", "Current End Date:", "CurrEndDate",
              model_.CurrEndDate);

  // No radio button is checked at first.
  auto* years = new QGroupBox(QStringLiteral("Year"));
  years->setObjectName(QStringLiteral("YearChoices"));
  auto* yearGrid = new QGridLayout(years);
  auto* yearGroup = new QButtonGroup(this);
  for (int tag = TChangeEndDateForm::kFirstYearTag; tag <= TChangeEndDateForm::kLastYearTag;
       ++tag) {
    // Tag 1 stands for 1939 and tag 7 for 1945.
    const QString year = QString::number(1938 + tag);
    auto* button = new QRadioButton(year);
    button->setObjectName(QStringLiteral("But") + year);
    yearGroup->addButton(button, tag);
    // Seven years fill a column from the top: tag 7 goes to row 6 of column 0, and a tag 8 would
    // start column 1 at row 0.
    yearGrid->addWidget(button, (tag - 1) % 7, (tag - 1) / 7);
  }
  connect(yearGroup, &QButtonGroup::idClicked, this, [this](int tag) { model_.YearClick(tag); });

  // The order matters, since the index in this table is the tag given to BimonthClick: 0 is
  // Jan/Feb and 5 is Nov/Dec.
  static constexpr const char* kBimonths[][2] = {
      {"JanFebBut", "Jan/Feb"}, {"MarAprBut", "Mar/Apr"},   {"MayJunBut", "May/Jun"},
      {"JulAugBut", "Jul/Aug"}, {"SeptOctBut", "Sept/Oct"}, {"NovDecBut", "Nov/Dec"}};
  auto* bimonths = new QGroupBox(QStringLiteral("Bimonth"));
  bimonths->setObjectName(QStringLiteral("BiminothChoices"));
  auto* bimonthBox = new QVBoxLayout(bimonths);
  auto* bimonthGroup = new QButtonGroup(this);
  for (int tag = 0; tag < 6; ++tag) {
    auto* button = new QRadioButton(QString::fromUtf8(kBimonths[tag][1]));
    button->setObjectName(QString::fromUtf8(kBimonths[tag][0]));
    bimonthGroup->addButton(button, tag);
    bimonthBox->addWidget(button);
  }
  connect(bimonthGroup, &QButtonGroup::idClicked, this,
          [this](int tag) { model_.BimonthClick(tag); });

  auto* ok = new QPushButton(QStringLiteral("Change End Date"));
  ok->setObjectName(QStringLiteral("OKBut"));
  auto* cancel = new QPushButton(QStringLiteral("Cancel"));
  cancel->setObjectName(QStringLiteral("CancelBut"));
  // The model handles the click first, so that done takes the ModResult as it stands afterwards.
  connect(ok, &QPushButton::clicked, this, [this] {
    model_.OKButClick();
    done(model_.ModResult);
  });
  connect(cancel, &QPushButton::clicked, this, [this] {
    model_.CancelButClick();
    done(model_.ModResult);
  });

  auto* choices = new QHBoxLayout;
  choices->addWidget(years);
  choices->addWidget(bimonths);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(labels);
  layout->addLayout(choices);
  layout->addLayout(buttons);
}

// The return value of exec is dropped. FormClose runs however the dialog was closed, and ModResult
// is read after it, so a change made there still reaches the caller.
int ChangeEndDateView::Execute() {
  exec();
  model_.FormClose();
  return model_.ModResult;
}

}  // namespace veltrana
