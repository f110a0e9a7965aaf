// The flag pictures made from the flag files: six forms per major power and
// for Free France, the masks laid over them, and a missing file.

#include "countries/forms/country_flags.h"

#include <gtest/gtest.h>

#include <QColor>
#include <filesystem>
#include <string>

#include "countries/major_power_names.h"
#include "support/temp_folder.h"

namespace veltrana {
namespace {

// The top byte is the alpha value. QImage gives the pixels of an RGB32 picture as opaque, so the
// constants carry FF there to compare equal.
constexpr QRgb kRed = 0xFFFF0000u;
constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kBlack = 0xFF000000u;

// Writes a complete set of small flag files into a temporary folder before each test, so a test
// can remove one file without touching the others' pictures.
class CountryFlagsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = (temp_.Path() / "BitMaps" / "Flag Bitmaps").string();
    std::filesystem::create_directories(folder_);
    for (int i = 0; i < kMajorCountryCount; ++i) {
      Write(std::string(StandardMajorPowerName(static_cast<TMajorCountries>(i))), 60, 40, kRed);
    }
    // Blue, unlike the red of the major powers, so that Free France cannot be mistaken for France.
    Write("France Free", 60, 40, 0xFF0000FFu);
    Write("CommunistChina", 20, 10, kRed);
    Write("KROV icon", 32, 32, kRed);
    // The localize mask is white in its left half; the disabled one white
    // in its top half.
    QImage localize(4, 4, QImage::Format_RGB32);
    localize.fill(kBlack);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 2; ++x) localize.setPixel(x, y, kWhite);
    }
    localize.save(Path("Localize"), "BMP");
    QImage disabled(4, 4, QImage::Format_RGB32);
    disabled.fill(kBlack);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 4; ++x) disabled.setPixel(x, y, kWhite);
    }
    disabled.save(Path("Disabled"), "BMP");
  }
  QString Path(const std::string& name) const {
    return QString::fromStdString(folder_ + "/" + name + ".BMP");
  }
  void Write(const std::string& name, int width, int height, QRgb colour) const {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    // A fatal assertion leaves only the function it stands in, which must return void. SetUp goes
    // on after a failed Write, though the test is already marked as failed.
    ASSERT_TRUE(picture.save(Path(name), "BMP"));
  }

  testing::TempFolder temp_;
  std::string folder_;
};

TEST_F(CountryFlagsTest, EachFlagComesInSixFormsWithTheMasksOverThem) {
  const TCountryFlags flags(temp_.Str());
  const TFlagForms& germany = flags.Of(TMajorCountries::mcGermany);
  struct Form {
    const char* name;
    const QImage& picture;
    QSize size;
    QRgb topLeft, bottomRight;
  };
  // The sizes are 60 x 40 in full, seven tenths of it (42 x 28) and half of it (30 x 20). Both
  // masks whiten the top left corner and spare the bottom right one, so the corners show that a
  // mask was laid, but not which.
  const Form forms[] = {
      {"flag", germany.Flag, {60, 40}, kRed, kRed},
      {"minor", germany.MinorFlag, {60, 40}, kWhite, kRed},
      {"enabled", germany.EnabledFlag, {42, 28}, kRed, kRed},
      {"disabled", germany.DisabledFlag, {42, 28}, kWhite, kRed},
      {"not mine", germany.NotMineFlag, {30, 20}, kRed, kRed},
      {"disabled, not mine", germany.DisNotMineFlag, {30, 20}, kWhite, kRed},
  };
  for (const Form& form : forms) {
    EXPECT_EQ(form.picture.size(), form.size) << form.name;
    EXPECT_EQ(form.picture.pixel(0, 0), form.topLeft) << form.name;
    EXPECT_EQ(form.picture.pixel(form.size.width() - 1, form.size.height() - 1), form.bottomRight)
        << form.name;
  }
  // The localize mask covers the left half, the disabled one the top half.
  EXPECT_EQ(germany.MinorFlag.pixel(29, 39), kWhite);
  EXPECT_EQ(germany.MinorFlag.pixel(30, 0), kRed);
  EXPECT_EQ(germany.DisabledFlag.pixel(41, 13), kWhite);
  EXPECT_EQ(germany.DisabledFlag.pixel(0, 14), kRed);

  EXPECT_EQ(flags.FreeFranceFlags().EnabledFlag.pixel(41, 27), 0xFF0000FFu);
  EXPECT_EQ(flags.CommunistChinaFlag().size(), QSize(20, 10));
  EXPECT_EQ(flags.KROVIcon().size(), QSize(32, 32));
}

TEST_F(CountryFlagsTest, TheRulesNameThePictureTheViewDraws) {
  const TCountryFlags flags(temp_.Str());
  using O = TFlagOwner;
  using F = TFlagForm;
  const TFlagForms& italy = flags.Of(TMajorCountries::mcItaly);
  // Addresses are compared, not pixels: Picture has to return a reference to the stored image, and
  // a copy would fail even if it looked the same.
  EXPECT_EQ(&flags.Picture({O::foMajorPower, TMajorCountries::mcItaly, F::ffMinorFlag}),
            &italy.MinorFlag);
  EXPECT_EQ(&flags.Picture({O::foMajorPower, TMajorCountries::mcItaly, F::ffDisNotMineFlag}),
            &italy.DisNotMineFlag);
  EXPECT_EQ(&flags.Picture({O::foFreeFrance, TMajorCountries::mcFrance, F::ffFlag}),
            &flags.FreeFranceFlags().Flag);
  EXPECT_EQ(&flags.Picture({O::foCommunistChina}), &flags.CommunistChinaFlag());
  EXPECT_TRUE(flags.Picture({}).isNull());
}

TEST_F(CountryFlagsTest, AMissingFlagFileStopsWithItsName) {
  std::filesystem::remove(Path("USSR").toStdString());
  // Caught by hand because the text is examined: its beginning and its end are fixed, while the
  // folder between them changes with each run.
  try {
    const TCountryFlags flags(temp_.Str());
    FAIL() << "a missing flag was not reported";
  } catch (const EFlagPictureMissing& missing) {
    const std::string text = missing.what();
    EXPECT_EQ(text.rfind("Can't open ", 0), 0u) << text;
    EXPECT_NE(text.find("Flag Bitmaps/USSR.BMP."), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace veltrana
