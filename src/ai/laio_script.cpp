/*
 * Keeps the tables of a script tied together by index: atoms name strings in the pool, rules,
 * set-ups and assignments name atoms, and expressions name strings. Lookups give -1 when nothing
 * matches. AddString notes which step made each string, and RemoveMade uses that to take out one
 * step's strings and atoms and rewrite the indexes held elsewhere. A new table that stores a
 * string or atom index has to be added there as well.
 */
#include "ai/laio_script.h"

#include <algorithm>

namespace veltrana {

// The value is used directly as an index, so the name table must follow the order of the
// enumeration.
std::string_view AtomTypeName(TLAIOAtomTypes Type) {
  return kLAIOAtomTypeNames[static_cast<std::size_t>(Type)];
}

std::string_view LineTypeName(TLAIOLineTypes Type) {
  return kLAIOLineTypeNames[static_cast<std::size_t>(Type)];
}

// Compares instead of subtracting, so numbers far apart cannot overflow.
int TLAIOAtomList::Compare(const TLAIOAtom& A, const TLAIOAtom& B) {
  return A.Number < B.Number ? -1 : (A.Number > B.Number ? 1 : 0);
}

// Atom is left as it was when no atom has the number.
bool TLAIOAtomList::Search(std::int32_t AtomNum, std::int32_t& AtomListIndex,
                           TLAIOAtom& Atom) const {
  for (int i = 0; i < Count(); ++i) {
    if (GetItemData(i)->Number == AtomNum) {
      AtomListIndex = i;
      Atom = GetItem(i);
      return true;
    }
  }
  AtomListIndex = -1;
  return false;
}

// Type and name must both match, so a rule and a variable may share a name.
bool TLAIOAtomList::Search(TLAIOAtomTypes AtomType, std::string_view AtomName, TLAIOAtom& Atom,
                           std::int32_t& AtomListIndex) const {
  for (int i = 0; i < Count(); ++i) {
    const TLAIOAtom& each = *GetItemData(i);
    if (each.RType == AtomType && FOwner.AtomName(i) == AtomName) {
      AtomListIndex = i;
      Atom = each;
      return true;
    }
  }
  AtomListIndex = -1;
  return false;
}

// Gives the list's own atom, not a copy. RemoveMade replaces the atoms, so the pointer must not be
// kept across it.
bool TLAIOAtomList::SearchForData(std::int32_t AtomNum, std::int32_t& AtomListIndex,
                                  TLAIOAtom*& AtomPtr) {
  TLAIOAtom found;
  AtomPtr = Search(AtomNum, AtomListIndex, found) ? GetItemData(AtomListIndex) : nullptr;
  return AtomPtr != nullptr;
}

bool TLAIOAtomList::SearchForData(TLAIOAtomTypes AtomType, std::string_view AtomName,
                                  TLAIOAtom*& AtomPtr, std::int32_t& AtomListIndex) {
  TLAIOAtom found;
  AtomPtr = Search(AtomType, AtomName, found, AtomListIndex) ? GetItemData(AtomListIndex) : nullptr;
  return AtomPtr != nullptr;
}

// With the columns 1, 2 and 5, offset 2 gives column 5 and any larger offset gives 6, just past
// the text.
TLAIOSourcePlace TLAIOSourceLine::PlaceOf(std::size_t Offset) const {
  if (Columns.empty()) return {Line, 1};
  if (Offset < Columns.size()) return {Line, Columns[Offset]};
  return {Line, Columns.back() + 1};
}

TLAIOScript::TLAIOScript() {
  LAIOBo.fill(true);
  LAIOIn.fill(0);
  LAIOHe.fill(kNoHex);
  LAIORe.fill(0.0);
  LAIOOp.fill(TLAIOOperators::loAND);
}

const std::string& TLAIOScript::AtomName(int Index) const {
  // Static because a reference is returned and must outlive the call.
  static const std::string kNone;
  if (Index < 0 || Index >= LAIOAt.Count()) return kNone;
  const std::int32_t name = LAIOAt.GetItemData(Index)->Name;
  if (name < 0 || name >= static_cast<std::int32_t>(LAIOSt.size())) return kNone;
  return LAIOSt[static_cast<std::size_t>(name)];
}

std::int32_t TLAIOScript::AddString(std::string Text, TStringMaker Maker) {
  LAIOSt.push_back(std::move(Text));
  StringMakers.push_back(Maker);
  return static_cast<std::int32_t>(LAIOSt.size()) - 1;
}

// Removing the first and third of three strings gives the index map -1, 0, -1.
void TLAIOScript::RemoveMade(TStringMaker Maker, bool (*AtomMadeBy)(TLAIOAtomTypes)) {
  // The strings: the new index of each kept one.
  std::vector<std::int32_t> stringIndex(LAIOSt.size(), -1);
  std::vector<std::string> strings;
  std::vector<TStringMaker> makers;
  for (std::size_t i = 0; i < LAIOSt.size(); ++i) {
    if (StringMakers[i] == Maker) continue;
    stringIndex[i] = static_cast<std::int32_t>(strings.size());
    strings.push_back(std::move(LAIOSt[i]));
    makers.push_back(StringMakers[i]);
  }
  LAIOSt = std::move(strings);
  StringMakers = std::move(makers);
  const auto newString = [&](std::int32_t old) {
    return old >= 0 && old < static_cast<std::int32_t>(stringIndex.size())
               ? stringIndex[static_cast<std::size_t>(old)]
               : -1;
  };
  // The atoms: the new index of each kept one.
  std::vector<TLAIOAtom>& atoms = LAIOAt.Items();
  std::vector<std::int32_t> atomIndex(atoms.size(), -1);
  std::vector<TLAIOAtom> kept;
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    if (AtomMadeBy(atoms[i].RType)) continue;
    atomIndex[i] = static_cast<std::int32_t>(kept.size());
    TLAIOAtom atom = atoms[i];
    atom.Number = static_cast<std::int32_t>(kept.size());
    atom.Name = newString(atom.Name);
    // Only a String atom's ListIndex points into the string pool; the others refer to different
    // tables and stay.
    if (atom.RType == TLAIOAtomTypes::rtStr) atom.ListIndex = newString(atom.ListIndex);
    kept.push_back(atom);
  }
  atoms = std::move(kept);
  const auto newAtom = [&](std::int32_t old) {
    return old >= 0 && old < static_cast<std::int32_t>(atomIndex.size())
               ? atomIndex[static_cast<std::size_t>(old)]
               : -1;
  };
  // A reference to a removed atom becomes -1, as with an assignment whose variable is gone.
  for (TLAIORule& rule : LAIORu.Items()) rule.Atom = newAtom(rule.Atom);
  for (TLAIOSetup& setup : LAIOSp.Items()) setup.Atom = newAtom(setup.Atom);
  for (TLAIOAssignment& assignment : LAIOAs.Items()) assignment.LHSide = newAtom(assignment.LHSide);
  for (TLAIOExpression& expression : LAIOEx.Items()) expression.Raw = newString(expression.Raw);
}

}  // namespace veltrana
