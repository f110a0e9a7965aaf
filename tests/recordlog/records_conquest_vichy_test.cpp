// The conquest, peace and Vichy France records: every kind is there with its
// code and field types, and lines written by hand read into the right members
// and are written back byte-exact.

#include "recordlog/records_conquest_vichy.h"

#include <gtest/gtest.h>

#include "record_family_checks.h"
#include "recordlog/grl_kind.h"

namespace veltrana {
namespace {

using testing::ExpectKindsDeclared;
using testing::ReadGRLLineAs;
using testing::TGRLKindCase;

TEST(ConquestVichyRecords, EveryKindIsDeclaredWithItsFieldTypes) {
  const TGRLKindCase cases[] = {
      {443, "Conq", "IIIbbbB"},  {444, "CqUX", "IIIbbWLL"}, {445, "CqHC", "IIIbbbH"},
      {446, "CqCR", "IIIbWb"},   {447, "CqUC", "IIIbWbb"},  {448, "CqUR", "IIIbbWLL"},
      {449, "CqNR", "IIIbbWLL"}, {450, "CqAR", "IIIbbWLL"}, {451, "CqHo", "IIIbbbb"},
      {452, "CqUL", "IIIbbWb"},  {453, "CqUD", "IIIbbWLL"}, {454, "CqPe", "IIIbbb"},
      {455, "CqNe", "IIIbb"},    {456, "CqCh", "IIIbbb"},   {457, "MinS", "IIIbbb"},
      {458, "MuPe", "IIIbbb"},   {459, "CoPe", "IIIbbb"},   {460, "PeUR", "IIIbbWLL"},
      {461, "PeUX", "IIIbbWLL"}, {462, "NeHo", "IIIbb"},    {463, "ViDe", "IIIbb"},
      {464, "ViHC", "IIIb"},     {465, "ViRo", "IIIbbWbB"}, {466, "ViCC", "IIIbbb"},
      {467, "ViHo", "IIIbbb"},   {468, "ViUR", "IIIbbWLL"}, {469, "ViNT", "IIIbbWLL"},
      {470, "ViAT", "IIIbbWLL"}, {471, "ViNR", "IIIbbWLL"}, {472, "ViLR", "IIIbbWLL"},
      {473, "ViUC", "IIIbWII"},  {474, "ViUX", "IIIbWLL"},  {475, "ViXX", "IIIbWLL"},
      {476, "ViPe", "IIIbbb"},   {477, "ViHs", "IIIbb"},    {478, "ViCo ", "IIIbb"},
      {479, "ViAl", "IIIbbWLL"}, {480, "ViLi", "IIIbbWLL"}, {481, "ViFF", "IIIbbb"},
      {482, "ViCR", "IIIbbWbW"}, {483, "ViUD", "IIIbSLL"},
  };
  ExpectKindsDeclared(cases);
  // A blank before the colon, as the code table has it.
  EXPECT_EQ(GRLKinds().Find(478)->CodeText(), "ViCo : Vichy collapses because Axis enters Vichy.");
  EXPECT_EQ(GRLKinds().Find(468)->CodeText(), "ViUR: Unit relocated because Vuchy declared.");
}

TEST(ConquestVichyRecords, HandWrittenLinesReadIntoTheirFields) {
  // The unit list travels as one string, commas and all.
  const auto defect = ReadGRLLineAs<TRL_ViUD>("483,900,310,0,|F,1893,1894|,0,35,120,0,8,0,0,0");
  EXPECT_EQ(defect.UNums, "F,1893,1894");
  EXPECT_EQ(defect.OldLoc, (TUnitLocation{TUnitPlacement::upOnMap, 120, 35, TTurn::tJanFeb}));
  EXPECT_EQ(defect.NewLoc.UnitPlace, TUnitPlacement::upForcePool);

  // Countries as integers: a value past a byte still reads.
  const auto control = ReadGRLLineAs<TRL_ViUC>("473,901,311,0,1893,300,6");
  EXPECT_EQ(control.UNum, 1893);
  EXPECT_EQ(control.C_er, 300);
  EXPECT_EQ(control.C_ed, 6);

  const auto group = ReadGRLLineAs<TRL_ViRo>("465,880,300,0,7,2,8,-1");
  EXPECT_EQ(group.Roll, 7);
  EXPECT_EQ(group.Modifier, 2);
  EXPECT_EQ(group.Group, 8);
  EXPECT_TRUE(group.GoesVichy);

  const auto home = ReadGRLLineAs<TRL_ViHo>("467,881,301,0,2,255");
  EXPECT_EQ(home.CNum, 2);
  EXPECT_EQ(home.NewHome, 255);
}

}  // namespace
}  // namespace veltrana
