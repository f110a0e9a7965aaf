#pragma once
// The flags of the major powers, of Free France and of Communist China: the
// pictures the views draw for the countries, made once from the flag files
// when a game's countries are loaded. The country objects hold no pictures.

#include <QImage>
#include <array>
#include <stdexcept>
#include <string>

#include "countries/country_types.h"
#include "countries/flag_picture.h"

namespace veltrana {

// A flag picture file that cannot be opened; the program cannot go on.
class EFlagPictureMissing : public std::runtime_error {
 public:
  explicit EFlagPictureMissing(const std::string& FileName);
};

// The six forms of one flag.
struct TFlagForms {
  QImage Flag;            // as in the file
  QImage MinorFlag;       // the file under the localize mask
  QImage EnabledFlag;     // 42 x 28
  QImage DisabledFlag;    // 42 x 28 under the disabled mask
  QImage NotMineFlag;     // 30 x 20
  QImage DisNotMineFlag;  // 30 x 20 under the disabled mask
};

class TCountryFlags {
 public:
  // Reads "\BitMaps\Flag Bitmaps\" of the program folder. Throws
  // EFlagPictureMissing.
  explicit TCountryFlags(const std::string& ProgramFolder);

  const TFlagForms& Of(TMajorCountries mc) const {
    return FMajorFlags[static_cast<std::size_t>(mc)];
  }
  const TFlagForms& FreeFranceFlags() const { return FFreeFranceFlags; }
  const QImage& CommunistChinaFlag() const { return FCommunistChinaFlag; }
  const QImage& LocalizeMask() const { return FLocalizeMask; }
  const QImage& DisabledMask() const { return FDisabledMask; }
  const QImage& KROVIcon() const { return FKROVIcon; }
  // The picture the rules name (TSubCountry::Flag and the major powers'
  // flags); a null image for no flag.
  const QImage& Picture(const TFlagPicture& Flag) const;

  // Where the mask is white the picture turns white; where it is black the
  // picture shows. The mask is stretched over the whole picture.
  static QImage Masked(const QImage& Picture, const QImage& Mask);

 private:
  QImage Load(const std::string& Name) const;
  TFlagForms MakeForms(const std::string& Name) const;

  std::string FProgramFolder;
  QImage FLocalizeMask;
  QImage FDisabledMask;
  QImage FKROVIcon;
  std::array<TFlagForms, kMajorCountryCount> FMajorFlags;
  TFlagForms FFreeFranceFlags;
  QImage FCommunistChinaFlag;
};

}  // namespace veltrana
