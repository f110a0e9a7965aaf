#include "world/factory_list.h"

#include <array>
#include <string_view>

namespace veltrana {

namespace {

// The letters of each factory type, in TFactoryTypes order.
constexpr std::array<std::string_view, kFactoryTypeCount> kLetters{
    "",   "R",   "B",   "G",   "RB", "RG",  "BB",  "BG",
    "GG", "RBB", "RBG", "RGG", "RR", "RRB", "RRG", "RRR"};

}  // namespace

TFactoryHex* TFactoryList::Search(std::int32_t FindCol, std::int32_t FindRow) const {
  TSite key(FindCol, FindRow);
  std::int32_t index;
  // The list is kept by location unless a dialog sorted it otherwise.
  if (SortType() == TSiteSortType::ssLocation) {
    if (!TObjectTable::Search(&key, index)) return nullptr;
    return static_cast<TFactoryHex*>(GetItem(index));
  }
  return static_cast<TFactoryHex*>(TSiteList::Search(FindCol, FindRow));
}

bool TFactoryList::Search(std::int32_t FindCol, std::int32_t FindRow, TFactoryHex*& FH) const {
  FH = Search(FindCol, FindRow);
  return FH != nullptr;
}

void TFactoryList::SetFactoryType(std::int32_t Column, std::int32_t Row, TFactoryTypes Value) {
  TFactoryHex* fh = Search(Column, Row);
  if (fh == nullptr || Value == TFactoryTypes::ftN) return;
  fh->RedFact = fh->BlueFact = fh->GreenFact = 0;
  for (const char letter : kLetters[static_cast<std::size_t>(Value)]) {
    if (letter == 'R') ++fh->RedFact;
    if (letter == 'B') ++fh->BlueFact;
    if (letter == 'G') ++fh->GreenFact;
  }
  fh->RedDamaged = fh->BlueDamaged = 0;
  fh->Captured = false;
  fh->UsableCount = 0;
  fh->LendingAvailable = 0;
  fh->ProductionLost.fill(0);
}

std::int32_t TFactoryList::GetFactoryCount(std::int32_t Column, std::int32_t Row) const {
  const TFactoryHex* fh = Search(Column, Row);
  return fh == nullptr ? 0 : fh->RedFact + fh->BlueFact + fh->GreenFact;
}

std::int32_t TFactoryList::GetFactoriesRed(std::int32_t Column, std::int32_t Row) const {
  const TFactoryHex* fh = Search(Column, Row);
  return fh == nullptr ? 0 : fh->RedFact;
}

std::int32_t TFactoryList::GetFactoriesBlue(std::int32_t Column, std::int32_t Row) const {
  const TFactoryHex* fh = Search(Column, Row);
  return fh == nullptr ? 0 : fh->BlueFact;
}

std::int32_t TFactoryList::GetFactoriesGreen(std::int32_t Column, std::int32_t Row) const {
  const TFactoryHex* fh = Search(Column, Row);
  return fh == nullptr ? 0 : fh->GreenFact;
}

TSingleFactoryTypes TFactoryList::GetFactorySingleType(std::int32_t Column, std::int32_t Row,
                                                       std::int32_t F) const {
  using enum TSingleFactoryTypes;
  const TFactoryHex* fh = Search(Column, Row);
  if (fh == nullptr) return ftNone;
  const int r = fh->RedFact;
  const int b = fh->BlueFact;
  switch (F) {
    case 0:
      return r > 0 ? ftRed : b > 0 ? ftBlue : ftGreen;
    case 1:
      return r > 1 ? ftRed : r + b > 1 ? ftBlue : ftGreen;
    case 2:
      return r == 3 ? ftRed : fh->GreenFact > 0 ? ftGreen : ftBlue;
    default:
      return ftNone;
  }
}

bool TFactoryList::GetCaptured(std::int32_t Column, std::int32_t Row) const {
  const TFactoryHex* fh = Search(Column, Row);
  return fh != nullptr && fh->Captured;
}

void TFactoryList::SetCaptured(std::int32_t Column, std::int32_t Row, bool Value) {
  if (TFactoryHex* fh = Search(Column, Row)) fh->Captured = Value;
}

std::int32_t TFactoryList::GetPrintedFactory(std::int32_t Column, std::int32_t Row) const {
  const TFactoryHex* fh = Search(Column, Row);
  return fh == nullptr ? 0 : fh->PrintedFactory;
}

void TFactoryList::SetPrintedFactory(std::int32_t Column, std::int32_t Row, std::int32_t Value) {
  if (TFactoryHex* fh = Search(Column, Row)) fh->PrintedFactory = Value;
}

}  // namespace veltrana
