// The classes of a carrier air unit: the grid of its periods and classes
// for none, one and two class changes, how each cell is drawn, and the form
// opened from the unit menu through the dialog manager.

#include <gtest/gtest.h>

#include <string>

#include "../units/unit_fixture.h"
#include "panels/cvp_classes_form.h"
#include "ui/unit_menu.h"
#include "units/air_unit.h"

namespace veltrana {
namespace cvp_classes_form_test {

using namespace testing;

// Builds carrier air units with a chosen number of class changes and compares the form's cell
// texts and colours with tables of expected values. CarrierAir makes the unit, and Row collects
// one grid row across all columns for comparison. These two tests construct the form directly,
// while the last goes through ShowCVPClasses, where a fake dialog stands in for the user and
// presses OK.
class CVPClasses : public UnitTest {
 protected:
  TAirUnit* CarrierAir(std::uint16_t Year, std::uint8_t Changes, std::uint16_t Year2 = 0,
                       std::uint16_t Year3 = 0) {
    auto* plane = new TAirUnit("Akagi Air", Year, TUnitType::utCarrierAir, fixture::Japan);
    // The classes 2, 5 and 7 differ from period to period, so a class shown under the wrong years
    // would be noticed.
    plane->SetClass1(2);
    plane->SetClassChanges(Changes);
    // A year of 0 means there is no such change, and the unit's setters for it are then left
    // uncalled.
    if (Year2 != 0) {
      plane->SetClassYear2(Year2);
      plane->SetClassClass2(5);
    }
    if (Year3 != 0) {
      plane->SetClassYear3(Year3);
      plane->SetClassClass3(7);
    }
    return plane;
  }
  static std::vector<std::string> Row(const TCVPClassesForm& form, int row) {
    std::vector<std::string> cells;
    for (int c = 0; c < TCVPClassesForm::kColumns; ++c) {
      // Cells is indexed by column first and row second.
      cells.push_back(form.Cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(row)]);
    }
    return cells;
  }
};

TEST_F(CVPClasses, ThePeriodsAndClassesFollowTheClassChanges) {
  struct Case {
    const char* name;
    std::uint16_t year;
    std::uint8_t changes;
    std::uint16_t year2, year3;
    std::vector<std::string> years, classes;
  };
  // The first period starts in 1936, or in the unit's own year if that is earlier, as 1934 shows.
  // Each period ends the year before the next begins: a change in 1942 gives "1936-1941" and
  // "1942+". A period of a single year is written without a range, so a change in 1937 leaves just
  // "1936".
  for (const Case& c :
       {Case{"no change", 1940, 0, 0, 0, {"Year", "1936+", "", ""}, {"Class", "2", "", ""}},
        Case{"no change, older unit", 1934, 0, 0, 0, {"Year", "1934+", "", ""}, {"Class", "2", "", ""}},
        Case{"once, in 1942", 1940, 1, 1942, 0, {"Year", "1936-1941", "1942+", ""},
             {"Class", "2", "5", ""}},
        Case{"once, the year after", 1936, 1, 1937, 0, {"Year", "1936", "1937+", ""},
             {"Class", "2", "5", ""}},
        Case{"twice", 1938, 2, 1940, 1941, {"Year", "1936-1939", "1940", "1941+"},
             {"Class", "2", "5", "7"}}}) {
    SCOPED_TRACE(c.name);
    const TCVPClassesForm form(*CarrierAir(c.year, c.changes, c.year2, c.year3));
    EXPECT_EQ(form.UnitName, "Akagi Air");
    EXPECT_EQ(Row(form, 0), c.years);
    EXPECT_EQ(Row(form, 1), c.classes);
  }
}

TEST_F(CVPClasses, ClassCellsTakeTheirClassColourAndCellsBeyondThePeriodsStayBlank) {
  const TCVPClassesForm form(*CarrierAir(1940, 1, 1942));
  struct Case {
    int column, row;
    std::uint32_t fill, text;
    std::string caption;
  };
  // One change fills columns 1 and 2, so column 3 lies beyond the periods. Its heading keeps the
  // button face like the other headings, while its class cell is plain white.
  for (const Case& c : {Case{0, 0, TCVPClassesForm::kButtonFace, 0x000000, "Year"},
                        Case{2, 0, TCVPClassesForm::kButtonFace, 0x000000, "1942+"},
                        Case{3, 0, TCVPClassesForm::kButtonFace, 0x000000, ""},
                        Case{1, 1, 0xFF8000, 0xFFFFFF, "2"},
                        Case{2, 1, 0xFF0000, 0xFFFFFF, "5"},
                        Case{3, 1, 0xFFFFFF, 0xFFFFFF, ""}}) {
    SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
    const TCVPClassesForm::TCellLook look = form.CellLook(c.column, c.row);
    EXPECT_EQ(look.Fill, c.fill);
    EXPECT_EQ(look.Text, c.text);
    EXPECT_EQ(look.Caption, c.caption);
  }
}

// It opens for a carrier air unit through the dialog manager
// and frees it after; for another air unit nothing opens.
TEST_F(CVPClasses, TheFormOpensForACarrierAirUnitOnlyAndGoesAfter) {
  TAirUnit* plane = CarrierAir(1940, 0);
  int shown = 0;
  // The fake runs in place of the dialog with this number. The form can be reached through the
  // session's view only during that time, so it is checked in here.
  shell().dialogFakes[TCVPClassesForm::kDialogNumber] = [&] {
    ++shown;
    TCVPClassesForm& form = *session().view.cvpClassesForm;
    // Comparing addresses shows that the form refers to the unit itself and not to a copy.
    EXPECT_EQ(&form.Unit, plane);
    form.OKButClick();
    return 1;
  };
  ShowCVPClasses(session(), *plane);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(session().view.cvpClassesForm, nullptr);
  auto* fighter = new TAirUnit("Zero", 1940, TUnitType::utFighter, fixture::Japan);
  ShowCVPClasses(session(), *fighter);
  // The count stays at 1, so the fighter never reached the dialog.
  EXPECT_EQ(shown, 1);
}

}  // namespace cvp_classes_form_test
}  // namespace veltrana
