#pragma once
// The unit data panel on screen: a framed white panel whose title and value
// labels stand where the panel's layout puts them; it shows the page and the
// labels of the panel's content, and the status line below them.

#include <QFrame>
#include <map>
#include <string>
#include <vector>

class QLabel;

namespace veltrana {

class TUnitData;

class UnitDataView : public QFrame {
 public:
  UnitDataView(TUnitData& Model, QWidget* Parent = nullptr);
  ~UnitDataView() override;

  // Shows the model's content.
  void Refresh();
  // The value label of a field (for tests and the docs' pictures).
  QLabel* Value(const std::string& Field) const;

 private:
  struct Pair {
    QLabel* title = nullptr;
    QLabel* value = nullptr;
    int page = 0;
    int titleRight = 0;
    int top = 0;
    int valueLeft = 0;
    // The content's entry of a title the texts set, empty for a fixed one.
    std::string titleField;
  };
  TUnitData& FModel;
  std::map<std::string, Pair> FPairs;
  std::vector<QLabel*> FStatus;
};

}  // namespace veltrana
