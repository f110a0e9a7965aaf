/*
 * Shows the content of a unit data model in labels that are created once and afterwards only
 * refilled, moved, shown or hidden. The constructor makes a value label, and where needed a title
 * label, for each place in the layout, keyed by field name, plus a fixed set of status labels.
 * Refresh then matches these against the model's current content and page; it runs once at
 * construction and again whenever the model calls Changed. That callback holds the view's address,
 * so the model must outlive the view.
 */
#include "panels/forms/unit_data_view.h"

#include <QFontMetrics>
#include <QLabel>

#include "panels/unit_data_panel.h"

namespace veltrana {

namespace {

constexpr int kRowHeight = 13;  // a 12-pixel font and a pixel between rows
constexpr int kFontSize = 9;

// Takes red from the lowest byte, so 0x0000FF becomes rgb(255,0,0).
QString ColourText(std::uint32_t c) {
  return QStringLiteral("color: rgb(%1,%2,%3);")
      .arg(c & 0xFF)
      .arg((c >> 8) & 0xFF)
      .arg((c >> 16) & 0xFF);
}

QFont PanelFont(int size, bool bold) {
  QFont f(QStringLiteral("Verdana"));
  f.setPointSize(size);
  f.setBold(bold);
  return f;
}

}  // namespace

UnitDataView::UnitDataView(TUnitData& Model, QWidget* Parent) : QFrame(Parent), FModel(Model) {
  setObjectName(QStringLiteral("UniversalUnitData"));
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  for (const TUnitDataLabelPlace& place : UnitDataLayout()) {
    Pair pair;
    pair.page = static_cast<int>(place.Page);
    // Row 3 stands at 3 * 13 + 2 = 41 pixels.
    pair.top = place.Row * kRowHeight + 2;
    pair.titleRight = place.X;
    pair.value = new QLabel(this);
    pair.value->setObjectName(QString::fromLatin1(place.Field));
    pair.value->setFont(PanelFont(kFontSize, place.Bold));
    pair.value->setStyleSheet(ColourText(place.Colour));
    const bool titled = place.Title[0] != '\0' || place.TitleField != nullptr;
    // A fixed title ends at X and its value starts 4 pixels further on: with X 60 the title's
    // right edge is at 60 and the value at 64. A value without a title starts at X itself.
    pair.valueLeft = titled && place.TitleField == nullptr ? place.X + 4 : place.X;
    if (titled) {
      pair.title = new QLabel(QString::fromLatin1(place.Title), this);
      pair.title->setFont(PanelFont(kFontSize, place.Bold));
      if (place.TitleField != nullptr) {
        // A title the texts set ends where its value, which starts with a
        // blank, begins.
        pair.valueLeft = place.X;
        pair.titleField = place.TitleField;
      }
    }
    FPairs[place.Field] = pair;
  }
  // Refresh fills these eight from the left; status entries beyond the eighth are not shown.
  for (int i = 0; i < 8; ++i) {
    auto* l = new QLabel(this);
    l->setObjectName(QStringLiteral("LStatus%1").arg(i + 1));
    l->setVisible(false);
    FStatus.push_back(l);
  }
  FModel.Changed = [this] { Refresh(); };
  Refresh();
}

UnitDataView::~UnitDataView() {
  FModel.Changed = nullptr;
}

QLabel* UnitDataView::Value(const std::string& Field) const {
  const auto it = FPairs.find(Field);
  return it == FPairs.end() ? nullptr : it->second.value;
}

void UnitDataView::Refresh() {
  const TPanelContent& c = FModel.Content();
  const int page = static_cast<int>(c.Page);
  // The summary of two sides is set small: 7 points, 10 pixels left and 3
  // lower.
  const bool small = c.Small && c.Page == TUnitDataPage::Summary;
  for (auto& [field, pair] : FPairs) {
    const TPanelLabel* l = c.Find(field);
    // A field the content does not hold is hidden, as is one that belongs to another page.
    const bool shown = pair.page == page && l != nullptr && l->Visible;
    // The label's own size wins when it is above 0, then the small summary's 7, then the usual 9.
    const int size = l != nullptr && l->FontSize > 0 ? l->FontSize : small ? 7 : kFontSize;
    const int down = (l != nullptr ? l->MovedDown : 0) + (small ? 3 : 0);
    const int left = small ? -10 : 0;
    if (pair.title != nullptr) {
      QFont tf = pair.title->font();
      tf.setPointSize(small ? 7 : kFontSize);
      pair.title->setFont(tf);
      if (const TPanelLabel* t = pair.titleField.empty() ? nullptr : c.Find(pair.titleField)) {
        pair.title->setText(QString::fromStdString(t->Title));
      }
      pair.title->adjustSize();
      // Titles are right-aligned, so adjustSize must come first to give the width of the new text.
      // With titleRight 60, a small summary and a title 30 pixels wide, x is 60 - 10 - 30 = 20.
      pair.title->move(pair.titleRight + left - pair.title->width(), pair.top + (small ? 3 : 0));
      pair.title->setVisible(shown && !pair.title->text().isEmpty());
    }
    QFont f = pair.value->font();
    f.setPointSize(size);
    pair.value->setFont(f);
    pair.value->setText(l != nullptr ? QString::fromStdString(l->Text) : QString());
    pair.value->adjustSize();
    pair.value->move(pair.valueLeft + left, pair.top + down);
    pair.value->setVisible(shown);
  }
  // Each status label starts where the one before ended, the blank added to its text keeping them
  // apart.
  int x = 4;
  for (std::size_t i = 0; i < FStatus.size(); ++i) {
    QLabel* l = FStatus[i];
    // Page 0 has no status line, and labels left over from a longer status are hidden.
    if (i < c.Status.size() && page != 0) {
      l->setFont(PanelFont(c.StatusFontSize, false));
      l->setStyleSheet(ColourText(c.Status[i].Colour));
      l->setText(QString::fromStdString(c.Status[i].Text + " "));
      l->adjustSize();
      l->move(x, 10 + 6 * kRowHeight);
      x += l->width();
      l->setVisible(true);
    } else {
      l->setVisible(false);
    }
  }
}

}  // namespace veltrana
