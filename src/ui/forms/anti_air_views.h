#pragma once
// The Qt views of anti-aircraft fire: the plot of a land anti-aircraft
// unit's fire (game dialog 21), the window in which the bombing power
// spends the damage points, and the three charts of the naval and
// anti-aircraft results table, whose cells are read from the table as they
// are drawn.

#include <QAbstractTableModel>
#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace veltrana {

class AntiAirCombatModel;
class AntiAirPlotModel;
class Session;
enum class TDiceChartKind : std::uint8_t;

// A read-only grid whose texts and colours come from functions.
class ChartGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum class CellKind { RowHeader, ColumnHeader, Plain, Highlighted };
  ChartGridModel(int Columns, int Rows, std::function<std::string(int, int)> Text,
                 std::function<CellKind(int, int)> Kind, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  int columns_;
  int rows_;
  std::function<std::string(int, int)> text_;
  std::function<CellKind(int, int)> kind_;
};

// "Anti-aircraft Combat Results Table" and its ASW twin; any key closes.
class DiceChartView : public QDialog {
  Q_OBJECT
 public:
  explicit DiceChartView(TDiceChartKind Kind, QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// "Naval Combat Results Table"; any key closes.
class NavalChartView : public QDialog {
  Q_OBJECT
 public:
  explicit NavalChartView(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// "Assign Losses due to Anti-Aircraft Fire".
class AntiAirCombatFormView : public QDialog {
  Q_OBJECT
 public:
  AntiAirCombatFormView(Session& session, std::shared_ptr<AntiAirCombatModel> model,
                        QWidget* parent = nullptr);
  ~AntiAirCombatFormView() override;
  void Refresh();
  const AntiAirCombatModel* Model() const { return keep_.get(); }

 private:
  std::shared_ptr<AntiAirCombatModel> keep_;
  AntiAirCombatModel& model_;
  QLabel* location_ = nullptr;
  QLabel* damage_ = nullptr;
  QListWidget* units_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
  QRadioButton* showSection_ = nullptr;
  QRadioButton* showDamage_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* destroy_ = nullptr;
  QPushButton* abort_ = nullptr;
  QPushButton* reduce_ = nullptr;
};

// "Plot Fire of a Land Based Anti-Aircraft Unit".
class AntiAirPlotFormView : public QDialog {
  Q_OBJECT
 public:
  AntiAirPlotFormView(std::shared_ptr<AntiAirPlotModel> model, QWidget* parent = nullptr);
  ~AntiAirPlotFormView() override;
  void Refresh();

 protected:
  void reject() override;

 private:
  std::shared_ptr<AntiAirPlotModel> keep_;
  AntiAirPlotModel& model_;
  QTableWidget* grid_ = nullptr;
  QLabel* location_ = nullptr;
  QLabel* shots_ = nullptr;
  QLabel* dice_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* useOne_ = nullptr;
  QPushButton* useAll_ = nullptr;
  QPushButton* undo_ = nullptr;
};

// The dialog manager's windows: the losses window, made when missing and
// refreshed when shown (null without its model); the plot, shown until it
// closes.
QDialog* ShowAntiAirCombatDialog(Session& session, QWidget* parent, QDialog* Shown);
void ShowAntiAirPlotDialog(Session& session, QWidget* parent);

}  // namespace veltrana
