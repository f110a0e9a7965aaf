/*
 * Turns the flag bitmaps into ready-made pictures at construction, so that drawing later is only a
 * lookup. The constructor loads the two masks first, because MakeForms paints the masked forms of
 * each flag through them. Picture then chooses one of the stored images by owner, power and form,
 * and a file that can't be read ends construction with an exception.
 */
#include "countries/forms/country_flags.h"

#include <QColor>

#include "countries/major_power_names.h"
#include "platform/files.h"

namespace veltrana {

namespace {

constexpr const char* kFlagFolder = "\\BitMaps\\Flag Bitmaps\\";

// Fast transformation picks existing pixels without blending, so a black and white mask stays
// black and white at any size.
QImage Stretched(const QImage& Picture, int Width, int Height) {
  return Picture.scaled(Width, Height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}  // namespace

EFlagPictureMissing::EFlagPictureMissing(const std::string& FileName)
    : std::runtime_error("Can't open " + FileName + ".") {}

TCountryFlags::TCountryFlags(const std::string& ProgramFolder) : FProgramFolder(ProgramFolder) {
  FLocalizeMask = Load("Localize");
  FDisabledMask = Load("Disabled");
  FKROVIcon = Load("KROV icon");
  for (int i = 0; i < kMajorCountryCount; ++i) {
    FMajorFlags[static_cast<std::size_t>(i)] =
        MakeForms(std::string(StandardMajorPowerName(static_cast<TMajorCountries>(i))));
  }
  FFreeFranceFlags = MakeForms("France Free");
  FCommunistChinaFlag = Load("CommunistChina");
}

// The reference points into this object, or to a shared null image, so it must not outlive the
// flags. Communist China has a single picture, so its Form is ignored. The Power test comes before
// Of, which indexes the array unchecked.
const QImage& TCountryFlags::Picture(const TFlagPicture& Flag) const {
  static const QImage kNone;
  const TFlagForms* forms = nullptr;
  switch (Flag.Owner) {
    case TFlagOwner::foNone:
      return kNone;
    case TFlagOwner::foCommunistChina:
      return FCommunistChinaFlag;
    case TFlagOwner::foFreeFrance:
      forms = &FFreeFranceFlags;
      break;
    case TFlagOwner::foMajorPower:
      if (static_cast<int>(Flag.Power) >= kMajorCountryCount) return kNone;
      forms = &Of(Flag.Power);
      break;
  }
  if (forms == nullptr) return kNone;
  switch (Flag.Form) {
    case TFlagForm::ffFlag:
      return forms->Flag;
    case TFlagForm::ffMinorFlag:
      return forms->MinorFlag;
    case TFlagForm::ffEnabledFlag:
      return forms->EnabledFlag;
    case TFlagForm::ffDisabledFlag:
      return forms->DisabledFlag;
    case TFlagForm::ffNotMineFlag:
      return forms->NotMineFlag;
    case TFlagForm::ffDisNotMineFlag:
      return forms->DisNotMineFlag;
  }
  return kNone;
}

QImage TCountryFlags::Load(const std::string& Name) const {
  const std::string file = platform::NativePath(FProgramFolder + kFlagFolder + Name + ".BMP");
  QImage picture(QString::fromStdString(file));
  // Qt reports a missing or unreadable file only as a null image.
  if (picture.isNull()) throw EFlagPictureMissing(file);
  return picture.convertToFormat(QImage::Format_RGB32);
}

TFlagForms TCountryFlags::MakeForms(const std::string& Name) const {
  TFlagForms forms;
  forms.Flag = Load(Name);
  forms.MinorFlag = Masked(forms.Flag, FLocalizeMask);
  forms.EnabledFlag = Stretched(forms.Flag, 42, 28);
  // The flag is scaled first and masked afterwards, so the mask is fitted to the small size
  // instead of being shrunk along with the flag.
  forms.DisabledFlag = Masked(forms.EnabledFlag, FDisabledMask);
  forms.NotMineFlag = Stretched(forms.Flag, 30, 20);
  forms.DisNotMineFlag = Masked(forms.NotMineFlag, FDisabledMask);
  return forms;
}

// Works on a copy and leaves Picture unchanged. Both images are made RGB32 of equal size, so their
// lines can be walked together as QRgb. A pixel 0x204080 under mask 0x00FF00 becomes 0x20FF80;
// under 0xFFFFFF it becomes white.
QImage TCountryFlags::Masked(const QImage& Picture, const QImage& Mask) {
  QImage result = Picture.convertToFormat(QImage::Format_RGB32);
  const QImage mask =
      Stretched(Mask, result.width(), result.height()).convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < result.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
    const auto* over = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
    // The white brush through the mask: each colour bit the mask sets is set.
    for (int x = 0; x < result.width(); ++x) line[x] = (line[x] | over[x]) | 0xFF000000u;
  }
  return result;
}

}  // namespace veltrana
