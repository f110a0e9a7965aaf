// The records of units, pools and placement: every kind is there with its code
// and field types, and lines written by hand read into the right members.

#include "recordlog/records_units.h"

#include <gtest/gtest.h>

#include "recordlog/grl_kind.h"

namespace veltrana {
namespace {

std::string Letters(const TGRLKind& kind) {
  std::string letters;
  for (const TGRLFieldInfo& f : kind.Fields()) letters += GRLFieldTypeLetters(f.Type);
  return letters;
}

template <class R>
std::unique_ptr<R> ReadLine(std::string_view line) {
  std::string error;
  auto record = GRLKinds().Find(R::Kind)->Read(line, error);
  EXPECT_TRUE(record) << line << ": " << error;
  return std::unique_ptr<R>(static_cast<R*>(record.release()));
}

template <class R>
std::string WriteLine(const R& record) {
  return GRLKinds().Find(R::Kind)->Write(record);
}

TEST(UnitRecords, EveryKindHasItsCodeAndFieldTypes) {
  // The fields after the header (MsgID, EntryNum, TransNum, By).
  const struct {
    TGRLKindId id;
    const char* code;
    const char* fields;
  } kinds[] = {
      {25, "UCre", "bbbBbb"},  {26, "UCrA", "bW"},    {27, "UCrF", "bBBBb"},
      {28, "UCrP", "bbb"},     {29, "LLRq", "BbbW"},  {30, "LLDe", "BbWbW"},
      {31, "LLDd", "bWbW"},    {32, "USel", "bW"},    {33, "PSel", "bW"},
      {34, "CSel", "b"},       {35, "FSel", "bW"},    {36, "OSel", "b"},
      {37, "MSel", "bbb"},     {38, "UPlc", "bWLLB"}, {39, "PPlc", "WB"},
      {40, "Supp", "WBB"},     {41, "UTag", "WW"},    {42, "FyOn", "bWW"},
      {43, "UnAl", "B"},       {44, "FyDo", "bb"},    {45, "FPlc", "Lb"},
      {46, "FDel", "LbB"},     {47, "MPlE", "b"},     {48, "MPlP", "b"},
      {49, "StHC", "Hbb"},     {50, "StHo", "bbb"},   {51, "UAAd", "bWLL"},
      {52, "MAAd", "b"},       {53, "USAd", "bW"},    {54, "Stry", "WB"},
      {55, "OrSt", "WB"},      {56, "UDes", "bWSB"},  {57, "URel", "W"},
      {58, "URbs", "W"},       {59, "URet", "W"},     {60, "URTB", "W"},
      {61, "Scrp", "bWWWLL"},  {62, "UScp", "bWLL"},  {63, "SCMP", ""},
      {64, "SCDo", ""},        {65, "RLDo", ""},      {66, "ORDo", ""},
      {67, "RBDo", ""},        {68, "NIDo", "BBB"},   {69, "NADo", ""},
      {70, "URep", "WB"},      {71, "URei", "bWLL"},  {72, "PRei", "bLL"},
      {73, "CRei", "bLL"},     {74, "FRei", "bWLL"},  {75, "ORei", "bLL"},
      {76, "DRei", "bWWbWb"},  {77, "RRei", "bWLL"},  {78, "HRei", "bWLL"},
      {79, "Trad", "bbbbbbB"}, {80, "StrX", "bbLh"},  {81, "CMap", "b"},
      {82, "Sect", "Wb"},      {83, "DRoS", "WB"},    {84, "ChCo", "WbBB"},
      {85, "ChMo", "WBBbb"},   {86, "ChPt", "BBWLb"}, {87, "UDel", "I"},
  };
  TGRLKindId expected = 25;
  for (const auto& k : kinds) {
    EXPECT_EQ(k.id, expected++) << "the table skips a kind";
    const TGRLKind* kind = GRLKinds().Find(k.id);
    ASSERT_NE(kind, nullptr) << k.id;
    EXPECT_EQ(kind->Code(), k.code) << k.id;
    EXPECT_TRUE(kind->HasLineForm()) << k.id;
    EXPECT_EQ(Letters(*kind), std::string("IIIb") + k.fields) << k.id;
  }
  EXPECT_EQ(expected, 88);
}

TEST(UnitRecords, TableTextsKeepTheirOwnWording) {
  const std::pair<TGRLKindId, const char*> texts[] = {
      {25, "UCre: Create a new unit: divisions & special."},
      {38, "UPlc: Place unit; can be into an off map pool, etc."},
      {66, "ORDo: All major powers have finished overrunnig units."},
      {77, "RRei: Remove air unit from map to reserve pool"},
      {84, "ChCo: Change which county owns a unit."},
  };
  for (auto [id, text] : texts) EXPECT_EQ(GRLKinds().Find(id)->CodeText(), text);
}

TEST(UnitRecords, HandWrittenLinesFillTheirMembers) {
  // Straits crossed by a rail move, each hexside from both of its hexes.
  const std::string straits = "80,311,95,2,1,2,|2,41,17,3,42,17,0|";
  auto crossed = ReadLine<TRL_StrX>(straits);
  ASSERT_TRUE(crossed);
  EXPECT_EQ(crossed->By, 2);
  EXPECT_EQ(crossed->Side, 1);
  ASSERT_EQ(crossed->Count, 2);
  EXPECT_EQ(crossed->Crossings[0], (TGRLHexsideItem{41, 17, 3}));
  EXPECT_EQ(crossed->Crossings[1], (TGRLHexsideItem{42, 17, 0}));
  EXPECT_EQ(WriteLine(*crossed), straits);

  // Oil points changed in place: a location between a word and a byte.
  TRL_ChPt points;
  points.EntryNum = 12;
  points.TransNum = 5;
  points.By = 4;
  points.Oil = true;
  points.UNum = 1893;
  points.Loc = {TUnitPlacement::upOnMap, 120, 35, TTurn::tMayJun};
  points.Points = 7;
  EXPECT_EQ(WriteLine(points), "86,12,5,4,-1,0,1893,0,35,120,2,7");

  // Hex control at the start: the row comes before the column.
  auto control = ReadLine<TRL_StHC>("49,3,1,0,35,120,6,9");
  ASSERT_TRUE(control);
  EXPECT_EQ(control->Hex, (TSmallPoint{120, 35}));
  EXPECT_EQ(control->CNum2, 9);

  // A reason with a comma in it stays whole.
  auto destroyed = ReadLine<TRL_UDes>("56,2051,733,0,6,1893,| (sunk, Taranto)|,-1");
  ASSERT_TRUE(destroyed);
  EXPECT_EQ(destroyed->Reason, " (sunk, Taranto)");
  EXPECT_TRUE(destroyed->ShowMess);

  // The marker's kind field is read into its own member.
  auto marker = ReadLine<TRL_MSel>("37,9,9,5,4,2,17");
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker->MarkerKind, 4);
  EXPECT_EQ(marker->Marker, 2);
  EXPECT_EQ(marker->MarkerValue, 17);
}

}  // namespace
}  // namespace veltrana
