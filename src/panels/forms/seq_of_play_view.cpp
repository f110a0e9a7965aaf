/*
 * Draws a cascade of text panels with an optional flag, and turns presses into row clicks on the
 * model. Redetermine is the refresh path: the model works out which panels are shown, Layout turns
 * them into rectangles, and a repaint is requested. Painting and hit testing both use those stored
 * rectangles, so Layout has to run whenever the shown panels change.
 */
#include "panels/forms/seq_of_play_view.h"

#include <algorithm>

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "game/session.h"

namespace veltrana {

namespace {

constexpr int kSopMargin = 8;
constexpr int kSopFlagWidth = 42;
constexpr int kSopFlagHeight = 28;
constexpr int kSopRow = TSeqOfPlayForm::kRowHeight;
// Letters and colours are both indexed by the flag's Power value, so the two tables must keep the
// same order.
constexpr const char* kSopFlagLetters[9] = {"GE", "IT", "JA", "VF", "CH", "CW", "FR", "US", "SU"};
constexpr QRgb kSopFlagColours[9] = {0xff5a5a5a, 0xff2e7d32, 0xffd8d8d8, 0xff6d8fbf, 0xffc0392b,
                                  0xffc9a227, 0xff2c5aa0, 0xff3b6e3b, 0xffa31515};

}  // namespace

SeqOfPlayView::SeqOfPlayView(Session& session, QWidget* parent)
    : QDialog(parent), model_(std::make_unique<TSeqOfPlayForm>(session)), rects_(kSOPPanelCount) {
  setObjectName(QStringLiteral("SeqOfPlayForm"));
  setWindowTitle(QString::fromLatin1(TSeqOfPlayForm::kCaption));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setModal(false);
  close_ = new QPushButton(QStringLiteral("&Close"), this);
  close_->setObjectName(QStringLiteral("CloseBut"));
  help_ = new QPushButton(QStringLiteral("&Help"), this);
  help_->setObjectName(QStringLiteral("HelpBut"));
  connect(close_, &QPushButton::clicked, this, &QDialog::close);
  connect(help_, &QPushButton::clicked, this, [this] { model_->HelpButClick(); });
  // Starts at the lower left corner of the parent.
  if (parent != nullptr) move(parent->geometry().left(), parent->geometry().bottom());
  Redetermine();
}

SeqOfPlayView::~SeqOfPlayView() = default;

void SeqOfPlayView::Redetermine() {
  model_->RedetermineDisplay();
  Layout();
  update();
}

QRect SeqOfPlayView::PanelRect(TSOPPanel Panel) const { return rects_[static_cast<std::size_t>(Panel)]; }

// Computes the rectangles of panels and flag, then the buttons and window size. Old rectangles are
// wiped first, so a panel not shown stays null. A child is placed from its parent's rectangle, so
// the parent must come earlier in Shown.
void SeqOfPlayView::Layout() {
  const QFontMetrics metrics(font());
  for (QRect& r : rects_) r = QRect();
  const auto widthOf = [&](TSOPPanel panel) {
    // At least 60 pixels, else the longest text plus 12: a 90-pixel text gives 102.
    int w = 60;
    for (const std::string& item : model_->Items(panel)) {
      w = std::max(w, metrics.horizontalAdvance(QString::fromStdString(item)) + 12);
    }
    return w;
  };
  int right = 0;
  int bottom = 0;
  for (const TSOPShown& s : model_->Shown) {
    const int rows = static_cast<int>(model_->Items(s.Panel).size());
    QRect r;
    if (s.Panel == TSOPPanel::Main) {
      r = QRect(kSopMargin, kSopMargin, widthOf(s.Panel), rows * kSopRow);
    } else {
      const QRect parent = PanelRect(s.Parent);
      // QRect's right() is the last pixel inside, so + 1 steps outside and 4 is the gap. A parent
      // at x = 8 and 102 wide has right() 109, so the child starts at 114, level with the row that
      // opened it.
      r = QRect(parent.right() + 1 + 4, parent.top() + s.ParentRow * kSopRow, widthOf(s.Panel), rows * kSopRow);
    }
    rects_[static_cast<std::size_t>(s.Panel)] = r;
    right = std::max(right, r.right());
    bottom = std::max(bottom, r.bottom());
  }
  const QRect flagPanel = PanelRect(model_->FlagPanel);
  // No flag is placed when its panel is not on screen; paintEvent tests for the same null
  // rectangle.
  flagRect_ = flagPanel.isNull() ? QRect()
                                 : QRect(flagPanel.right() + 1 + 4, flagPanel.top() + model_->FlagRow * kSopRow - 6,
                                         kSopFlagWidth, kSopFlagHeight);
  if (!flagRect_.isNull()) right = std::max(right, flagRect_.right());
  const QRect main = PanelRect(TSOPPanel::Main);
  close_->move(main.left(), main.bottom() + 8);
  help_->move(main.left(), close_->geometry().bottom() + 4);
  // A short main panel can leave the buttons lower than any panel, so they count towards the
  // height too.
  bottom = std::max(bottom, help_->geometry().bottom());
  setFixedSize(right + 48, bottom + 12);
}

void SeqOfPlayView::paintEvent(QPaintEvent* /*event*/) {
  QPainter p(this);
  const QFontMetrics metrics(font());
  for (const TSOPShown& s : model_->Shown) {
    const QRect r = PanelRect(s.Panel);
    p.fillRect(r, QColor(0xe8, 0xe4, 0xd8));
    p.setPen(Qt::black);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const auto& items = model_->Items(s.Panel);
    for (std::size_t i = 0; i < items.size(); ++i) {
      const QRect row(r.left() + 4, r.top() + static_cast<int>(i) * kSopRow, r.width() - 8, kSopRow);
      p.drawText(row, Qt::AlignVCenter | Qt::AlignLeft, QString::fromStdString(items[i]));
    }
  }
  if (flagRect_.isNull()) return;
  const TFlagPicture& flag = model_->Flag;
  const int i = static_cast<int>(flag.Power);
  QRgb colour = kSopFlagColours[i];
  QString letters = QString::fromLatin1(kSopFlagLetters[i]);
  // These two owners have their own colour and letters, replacing those of the power.
  if (flag.Owner == TFlagOwner::foFreeFrance) {
    colour = 0xff1f3f8f;
    letters = QStringLiteral("FF");
  } else if (flag.Owner == TFlagOwner::foCommunistChina) {
    colour = 0xffe03020;
    letters = QStringLiteral("CC");
  }
  p.fillRect(flagRect_, QColor::fromRgb(colour));
  // Dark text on light flags and white on the rest: 0xd8d8d8 has grey 216 and gets black, 0x5a5a5a
  // has 90 and gets white.
  p.setPen(qGray(colour) > 160 ? Qt::black : Qt::white);
  p.drawText(flagRect_, Qt::AlignCenter, letters);
}

// The first panel in Shown order that contains the point takes the press; anywhere else, the flag
// included, counts as background.
void SeqOfPlayView::PressAt(QPoint At) {
  for (const TSOPShown& s : model_->Shown) {
    const QRect r = PanelRect(s.Panel);
    if (r.contains(At)) {
      // As contains has passed and the panel is exactly its rows high, the result lies between 0
      // and the last row.
      model_->RowClick(s.Panel, (At.y() - r.top()) / kSopRow);
      return;
    }
  }
  model_->BackgroundClick();
}

void SeqOfPlayView::mousePressEvent(QMouseEvent* event) {
  PressAt(event->position().toPoint());
}

}  // namespace veltrana
