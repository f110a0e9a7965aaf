#pragma once
// An AI script ("LAIO Script"): a text file in a small language of typed
// variables, rules and set-ups that tells a computer opponent how to decide.
// TLAIOScript holds one script in every stage of its reading, which the
// parser (ai/laio_parser.h) fills step by step and the script test form
// lists: the text as read, without comments, without declarations, the
// variables with their values, the rules and set-ups with their line ranges
// and the logical lines with their expressions, conditions, assignments and
// returns. Nothing evaluates a script yet: the lists an evaluator would fill
// are declared and stay empty.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tables/small_point.h"

namespace veltrana {

class TUnit;
class TLAIOScript;

enum class TLAIOOperators : std::uint8_t {
  loAND,
  loOR,
  loNOT,
  loOpenPar,
  loClosePar,
  loOpenSet,
  loCloseSet,
  loEqual,
  loNotEqual,
  loGreater,
  loLess,
  loGreaterEq,
  loLessEq,
  loPlus,
  loMinus,
  loTimes,
  loDivide
};
enum class TLAIOAtomTypes : std::uint8_t {
  rtBool,
  rtInt,
  rtHex,
  rtReal,
  rtStr,
  rtEnum,
  rtSet,
  rtUnit,
  rtUnits,
  rtRegion,
  rtRegions,
  rtLocation,
  rtLocations,
  rtConditional,
  rtAction,
  rtOperator,
  rtRule,
  rtFunc,
  rtProc,
  rtSetup
};
enum class TLAIOLineTypes : std::uint8_t {
  llinAssignment,
  llinReturn,
  llinConditional,
  llinThen,
  llinElse,
  llinElseConditional,
  llinRule,
  llinProcedure,
  llinFunction,
  llinNone
};
enum class TLAIOReturnTypes : std::uint8_t { lretExpression, lretRule, lretFunction, lretNone };
enum class TThreatLevel : std::uint8_t { None, Small, Medium, Large };
enum class TEnumTypes : std::uint8_t {
  etTerrainTypes,
  etHexsideTerrainTypes,
  etCityTypes,
  etPortTypes,
  etSingleFactoryTypes,
  etFactoryTypes,
  etWeatherZones,
  etWeatherTypes,
  etSeaWeatherTypes,
  etSides,
  etUnitType,
  etSetupAirUnitType,
  etForcePool,
  etGearingType,
  etSupplyTypes,
  etTurn,
  etPhase,
  etReinforceSubPhase,
  etDigression,
  etAirSubPhase,
  etDOWSubPhase,
  etNavalCombatSubPhase,
  etLandCombatResSubPhase,
  etVichySubPhase,
  etQuality,
  etInitBonus
};

// The texts of the language.
inline constexpr std::array<std::string_view, 17> kLAIOOperatorTexts{
    "AND", "OR", "NOT", "(", ")", "[", "]", "=", "<>", ">", "<", ">=", "<=", "+", "-", "*", "/"};
inline constexpr std::array<std::string_view, 6> kLAIOKeywords{"IF",      "THEN",   "ELSE",
                                                               "ELSE IF", "Return", "Setup"};
inline constexpr std::array<std::string_view, 26> kLAIOEnumTypeNames{"TTerrainTypes",
                                                                     "THexsideTerrainTypes",
                                                                     "TCityTypes",
                                                                     "TPortTypes",
                                                                     "TSingleFactoryTypes",
                                                                     "TFactoryTypes",
                                                                     "TWeatherZones",
                                                                     "TWeatherTypes",
                                                                     "TSeaWeatherTypes",
                                                                     "TSides",
                                                                     "TUnitType",
                                                                     "TSetupAirUnitType",
                                                                     "TForcePool",
                                                                     "TGearingType",
                                                                     "TSupplyTypes",
                                                                     "TTurn",
                                                                     "TPhase",
                                                                     "TReinforceSubPhase",
                                                                     "TDigression",
                                                                     "TAirSubPhase",
                                                                     "TDOWSubPhase",
                                                                     "TNavalCombatSubPhase",
                                                                     "TLandCombatResSubPhase",
                                                                     "TVichySubPhase",
                                                                     "TQuality",
                                                                     "TInitiativeBonus"};
inline constexpr std::array<std::string_view, 20> kLAIOAtomTypeNames{
    "Boolean", "Integer",   "Hex",     "Real",        "String",    "Enumerated",    "Set",
    "TUnit",   "TUnitList", "TRegion", "TRegionList", "TLocation", "TLocationList", "Condition",
    "Action",  "Operator",  "Rule",    "Function",    "Procedure", "Setup"};
inline constexpr std::array<std::string_view, 4> kLAIOReturnTypeNames{"Expression", "Rule",
                                                                      "Function", "None"};
inline constexpr std::array<std::string_view, 10> kLAIOLineTypeNames{
    "Assignment", "Return", "If",        "Then",     "Else",
    "Else if",    "Rule",   "Procedure", "Function", "None"};

std::string_view AtomTypeName(TLAIOAtomTypes Type);
std::string_view LineTypeName(TLAIOLineTypes Type);

// Each constant pool holds this many values, at positions 1 to 2000.
inline constexpr int kLAIOPoolSize = 2000;

struct TLAIOAtom {
  std::int32_t Number = 0;  // the atom's own position in the atom list
  std::int32_t Name = 0;    // index of its name in the string pool
  TLAIOAtomTypes RType = TLAIOAtomTypes::rtBool;
  // Where its value lives: a position from 1 in the constant pool of a
  // Boolean, integer, hex or real; else an index in the list of its kind.
  std::int32_t ListIndex = 0;
};

struct TLAIOEnum {
  TEnumTypes EnumType = TEnumTypes::etTerrainTypes;
  std::uint8_t Value = 0;
};

// A set of the numbers 0 to 255.
struct TLAIOSet {
  std::array<bool, 256> Members{};
};

struct TLAIOExpression {
  std::int32_t Raw = 0;  // index of the expression's text in the string pool
  std::int32_t Evaluate = -2;
  TLAIOAtomTypes Typ = TLAIOAtomTypes::rtBool;
  std::int32_t Value = -1;
};

struct TLAIOEvaluation {
  TLAIOOperators Oper = TLAIOOperators::loAND;
  std::int32_t FirstEx = 0;
  std::int32_t SecondEx = 0;
};

struct TLAIORegionSpec {
  std::int32_t NumCorp = 0;
  std::int32_t NumHQ = 0;
  std::int32_t NumDiv = 0;
  std::int32_t NumGun = 0;
};

// References to units: the script holds them, never owns them.
using TUnitList = std::vector<TUnit*>;

// A list of records held by value, with the access the scripts' lists share.
template <class T>
class TLAIOList {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  // A copy of item Index.
  T GetItem(int Index) const { return FItems.at(static_cast<std::size_t>(Index)); }
  // The item itself.
  T* GetItemData(int Index) { return &FItems.at(static_cast<std::size_t>(Index)); }
  const T* GetItemData(int Index) const { return &FItems.at(static_cast<std::size_t>(Index)); }
  // The index the item got.
  int Add(T Item) {
    FItems.push_back(std::move(Item));
    return Count() - 1;
  }
  void Clear() { FItems.clear(); }
  bool Empty() const { return FItems.empty(); }
  std::vector<T>& Items() { return FItems; }
  const std::vector<T>& Items() const { return FItems; }
  T& back() { return FItems.back(); }

 private:
  std::vector<T> FItems;
};

class TLAIOAtomList : public TLAIOList<TLAIOAtom> {
 public:
  explicit TLAIOAtomList(const TLAIOScript& Owner) : FOwner(Owner) {}
  // Orders two atoms by Number.
  static int Compare(const TLAIOAtom& A, const TLAIOAtom& B);
  // The atom whose Number is AtomNum.
  bool Search(std::int32_t AtomNum, std::int32_t& AtomListIndex, TLAIOAtom& Atom) const;
  // The first atom of that type whose name is AtomName (exactly).
  bool Search(TLAIOAtomTypes AtomType, std::string_view AtomName, TLAIOAtom& Atom,
              std::int32_t& AtomListIndex) const;
  bool SearchForData(std::int32_t AtomNum, std::int32_t& AtomListIndex, TLAIOAtom*& AtomPtr);
  bool SearchForData(TLAIOAtomTypes AtomType, std::string_view AtomName, TLAIOAtom*& AtomPtr,
                     std::int32_t& AtomListIndex);

 private:
  const TLAIOScript& FOwner;
};

struct TLAIORegion {
  std::shared_ptr<TLAIOAtomList> Hexes;
  std::int32_t Priority = 0;
  std::int32_t CurrentPriority = 0;
  std::int32_t PriorityInc = 0;
  TThreatLevel ThreatLevel = TThreatLevel::None;
  std::int32_t UnitsNeededNoThreat = 0;
  std::int32_t UnitsNeededSmallThreat = 0;
  std::int32_t UnitsNeededMediumThreat = 0;
  std::int32_t UnitsNeededLargeThreat = 0;
  std::shared_ptr<TLAIORegionSpec> MinSetUps;
  std::shared_ptr<TLAIORegionSpec> MaxSetUps;
  std::shared_ptr<TLAIOSet> LocationList;
  TUnitList AllocatedUnits;
  std::int32_t AllocationCount = 0;
  std::int32_t CVRule = 0;
};

struct TLAIOLocation {
  std::int32_t GroupsIndex = 0;
  TUnitList FullUnitList;
  TUnitList NotAllocatedList;
};

struct TLAIORule {
  std::int32_t Atom = 0;       // atom index of the rule's name
  std::int32_t BeginLine = 0;  // lines of the declaration-free text
  std::int32_t EndLine = 0;
  std::int32_t BeginLg = 0;  // range in the logic-line list
  std::int32_t EndLg = 0;
  std::int32_t ArgCount = 0;
  std::vector<TLAIOAtom> ArgList;
  std::int32_t Return = 0;
};

struct TLAIOReturn {
  TLAIOReturnTypes RetType = TLAIOReturnTypes::lretNone;
  std::int32_t ListIndex = -1;
};

struct TLAIOAssignment {
  std::int32_t LHSide = 0;  // atom index of the variable
  std::int32_t RHSide = 0;  // expression index
};

struct TLAIOConditional {
  TLAIOLineTypes CondT = TLAIOLineTypes::llinConditional;
  std::int32_t Cond = -1;
  std::int32_t CThen = -1;
  std::int32_t CElse = -1;
};

struct TLAIOAction {
  TLAIOLineTypes ActT = TLAIOLineTypes::llinNone;
  std::int32_t Act = 0;
};

struct TLAIOFunction {
  std::int32_t Atom = 0;
  std::int32_t ArgCount = 0;
  std::vector<TLAIOAtom> ArgList;
  TLAIOAtomTypes ReturnType = TLAIOAtomTypes::rtBool;
};

struct TLAIOProcedure {
  std::int32_t Atom = 0;
  std::int32_t ArgCount = 0;
  std::vector<TLAIOAtom> ArgList;
};

struct TLAIOSetup {
  std::int32_t Atom = 0;
  std::int32_t BeginLine = 0;
  std::int32_t EndLine = 0;
  bool Saved = false;
  std::string SavedFileName;
};

struct TLAIOScriptLine {
  TLAIOLineTypes LineType = TLAIOLineTypes::llinNone;
};

struct TLAIOLogicLine {
  TLAIOLineTypes Typ = TLAIOLineTypes::llinNone;
  // The index in the list of the line's kind; for a THEN or ELSE part the
  // number of conditions recorded when the line was made.
  std::int32_t Value = 0;
};

struct TLAIORuleCall {
  std::int32_t RuleIndex = 0;
  std::int32_t ArgCount = 0;
  std::int32_t FirstArg = 0;
};
struct TLAIOFuncCall {
  std::int32_t FuncIndex = 0;
  std::int32_t ArgCount = 0;
  std::int32_t FirstArg = 0;
};
struct TLAIOProcCall {
  std::int32_t ProcIndex = 0;
  std::int32_t ArgCount = 0;
  std::int32_t FirstArg = 0;
};

// A list of named things (rules, functions, procedures), each naming its
// atom: searched by name, exactly and case-sensitively.
template <class T>
class TLAIONamedList : public TLAIOList<T> {
 public:
  explicit TLAIONamedList(const TLAIOScript& Owner) : FOwner(Owner) {}
  // The text of item Index's name.
  std::string GetName(int Index) const;
  // The first item in list order whose name is NameIn; ListIndex -1 when
  // there is none.
  bool Search(std::string_view NameIn, std::int32_t& ListIndex) const;

 private:
  const TLAIOScript& FOwner;
};

using TLAIOListEnum = TLAIOList<TLAIOEnum>;
using TLAIOListSet = TLAIOList<TLAIOSet>;
using TLAIOListExpression = TLAIOList<TLAIOExpression>;
using TLAIOListEvaluation = TLAIOList<TLAIOEvaluation>;
using TLAIOListUnits = TLAIOList<std::shared_ptr<TUnitList>>;
using TLAIOListRegion = TLAIOList<TLAIORegion>;
using TLAIOListRegionList = TLAIOList<std::shared_ptr<TLAIOListRegion>>;
using TLAIOListLocation = TLAIOList<TLAIOLocation>;
using TLAIOListLocationList = TLAIOList<std::shared_ptr<TLAIOListLocation>>;
using TLAIOListRule = TLAIONamedList<TLAIORule>;
using TLAIOListReturn = TLAIOList<TLAIOReturn>;
using TLAIOListAssignment = TLAIOList<TLAIOAssignment>;
using TLAIOListConditional = TLAIOList<TLAIOConditional>;
using TLAIOListAction = TLAIOList<TLAIOAction>;
using TLAIOListFunc = TLAIONamedList<TLAIOFunction>;
using TLAIOListProc = TLAIONamedList<TLAIOProcedure>;
using TLAIOListSetup = TLAIOList<TLAIOSetup>;
using TLAIOScriptLineList = TLAIOList<TLAIOScriptLine>;
using TLAIOLogicLineList = TLAIOList<TLAIOLogicLine>;
using TLAIORuleCallList = TLAIOList<TLAIORuleCall>;
using TLAIOFuncCallList = TLAIOList<TLAIOFuncCall>;
using TLAIOProcCallList = TLAIOList<TLAIOProcCall>;

// Where a character of a reduced line stood in the file: its line and
// column, both from 1.
struct TLAIOSourcePlace {
  std::int32_t Line = 0;
  std::int32_t Column = 0;
};
// A line of the script after the comments are taken out, with the place in
// the file of each of its characters (and of the place just after it).
struct TLAIOSourceLine {
  std::int32_t Line = 0;
  std::vector<std::int32_t> Columns;
  TLAIOSourcePlace PlaceOf(std::size_t Offset) const;
};

class TLAIOScript {
 public:
  // The five constant pools at their first values and counts 0; every list
  // empty.
  TLAIOScript();
  TLAIOScript(const TLAIOScript&) = delete;
  TLAIOScript& operator=(const TLAIOScript&) = delete;

  std::vector<std::string> OriginalScript;
  std::vector<std::string> ScriptStrings;
  std::vector<std::string> ReducedScriptStrings;
  TLAIOScriptLineList ScriptLines;
  TLAIOLogicLineList LAIOLg;
  TLAIORuleCallList LAIORuCall;
  TLAIOFuncCallList LAIOFuCall;
  TLAIOProcCallList LAIOPrCall;
  TLAIOAtomList LAIOAt{*this};
  // The constant pools: position p (1 to 2000) is element p - 1.
  std::array<bool, kLAIOPoolSize> LAIOBo{};
  std::int32_t BoolCount = 0;
  std::array<std::int32_t, kLAIOPoolSize> LAIOIn{};
  std::int32_t IntCount = 0;
  std::array<TSmallPoint, kLAIOPoolSize> LAIOHe{};
  std::int32_t HexCount = 0;
  // A real is a double: an evaluator's arithmetic must be alike on every
  // processor.
  std::array<double, kLAIOPoolSize> LAIORe{};
  std::int32_t RealCount = 0;
  // The string pool: names, string values and expression texts.
  std::vector<std::string> LAIOSt;
  TLAIOListEnum LAIOEn;
  TLAIOListSet LAIOSe;
  TLAIOListExpression LAIOEx;
  TLAIOListEvaluation LAIOEv;
  TUnitList LAIOUn;
  TLAIOListUnits LAIOUns;
  TLAIOListRegion LAIORg;
  TLAIOListRegionList LAIORgs;
  TLAIOListLocation LAIOLo;
  TLAIOListLocationList LAIOLos;
  TLAIOListRule LAIORu{*this};
  TLAIOListSetup LAIOSp;
  TLAIOListAssignment LAIOAs;
  TLAIOListReturn LAIORt;
  TLAIOListConditional LAIOCo;
  TLAIOListAction LAIOAc;
  TLAIOListProc LAIOPr{*this};
  TLAIOListFunc LAIOFu{*this};
  std::array<TLAIOOperators, kLAIOPoolSize> LAIOOp{};
  std::int32_t OperCount = 0;

  // The name of atom Index from the string pool.
  const std::string& AtomName(int Index) const;

  // What the parser keeps beside the script's lists: the place in the file of
  // each line of ScriptStrings and ReducedScriptStrings, and which step
  // made each string of the pool (so that a step run again replaces what
  // it made before rather than adding it once more).
  enum class TStringMaker : std::uint8_t { Variables, Labels, Expressions };
  std::vector<TLAIOSourceLine> ScriptPlaces;
  std::vector<TLAIOSourceLine> ReducedPlaces;
  std::vector<TStringMaker> StringMakers;
  // Appends a string to the pool and answers its index.
  std::int32_t AddString(std::string Text, TStringMaker Maker);
  // Takes out every string made by Maker and every atom the predicate
  // names, and renumbers what refers to the others.
  void RemoveMade(TStringMaker Maker, bool (*AtomMadeBy)(TLAIOAtomTypes));
};

template <class T>
std::string TLAIONamedList<T>::GetName(int Index) const {
  return FOwner.AtomName(this->GetItem(Index).Atom);
}

template <class T>
bool TLAIONamedList<T>::Search(std::string_view NameIn, std::int32_t& ListIndex) const {
  for (int i = 0; i < this->Count(); ++i) {
    if (FOwner.AtomName(this->GetItemData(i)->Atom) == NameIn) {
      ListIndex = i;
      return true;
    }
  }
  ListIndex = -1;
  return false;
}

}  // namespace veltrana
