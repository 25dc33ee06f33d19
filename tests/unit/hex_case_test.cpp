// A parameter file may hold lower-case hex: it is the same image, for every comparison the program makes.
#include <gtest/gtest.h>

#include "core/data/codecs.h"
#include "core/data/editions.h"
#include "core/data/models.h"
#include "core/files/param_file.h"
#include "core/link/write_operation.h"
#include "core/messages.h"
#include "sim/sim_port.h"
#include "support/temp_dir_test.h"

namespace qtr {
namespace {

// Builds a new image from the lowered hex text, so the same bytes are held as lower-case
// characters.
RadioImage LowerCase(const RadioImage& image) { return RadioImage(ToLower(image.text())); }

class HexCase : public TempDirTest {};

TEST_F(HexCase, BandChecksAcceptEitherCase) {
  std::string band433 = DescriptorForKey("433-447"), band146 = DescriptorForKey("146-174");
  struct Case {
    std::string edition, radioBand, imageBand;
    // 0 is acceptance; 3022 is what the case with a 146-174 radio and a 433-447 image expects, a
    // refusal that must survive lowering the image's band.
    int message;
  } cases[] = {
      {"ord20", band433, ToLower(band433), 0},
      {"ord20", ToLower(band433), band433, 0},
      {"ord20", band146, ToLower(band433), 3022},
      {"qtr20p", ToLower(band146), "", 0},
      {"qtr668", ToLower(DescriptorForKey("350-390")), "", 0},
  };
  // Every case passes model code "FF"; the two empty image bands check that a lowered radio band
  // alone is still accepted.
  for (const auto& c : cases)
    EXPECT_EQ(ReadAcceptanceMessage(c.edition, "FF", c.radioBand, c.imageBand), c.message) << c.edition;
  EXPECT_EQ(BandKeyForDescriptor(ToLower(band433)), "433-447");
  EXPECT_TRUE(SameHex("00ab", "00AB"));
  // Case is ignored, but length is not, so an extra trailing byte still makes the texts differ.
  EXPECT_FALSE(SameHex("00AB", "00AB00"));
}

TEST_F(HexCase, ALowerCaseFileIsTheSameImage) {
  RadioImage image = DefaultImage("FF", "433-447");
  LoadedFile f = LoadParameterFile(Put("lower.dat", ToLower(image.text())), RadioImage());
  ASSERT_EQ(f.message, 0);
  // The loaded text is not upper-cased, yet the next line expects it to compare equal to the
  // upper-case default.
  EXPECT_EQ(f.image.text(), ToLower(image.text()));  // loaded as it is
  EXPECT_EQ(f.image, image);
  // The model row chosen for the image must not depend on the case of its hex.
  EXPECT_EQ(RowForImage("qtr20-all", Generation::Two, "FF", f.image),
            RowForImage("qtr20-all", Generation::Two, "FF", image));
  RadioImage edited = f.image;
  edited.SetByte(0x03C1, 3);
  EXPECT_NE(edited, image);
  // Writing the original byte back must restore equality with the lower-case loaded image, even
  // though SetByte's output case may differ from the stored text.
  edited.SetByte(0x03C1, image.Byte(0x03C1));
  EXPECT_EQ(edited, f.image);  // undoing an edit leaves nothing to save
}

// An FF radio of the image's band takes a lower-case image; another band is still refused.
TEST_F(HexCase, WriteComparesTheRadiosBandInEitherCase) {
  // Only the 146-174 radio matches the image's band, so 350-390 expects kMsgMismatch.
  for (std::string radioKey : {"146-174", "350-390"}) {
    sim::RadioConfig config;
    config.model = "FF";
    config.band = DescriptorForKey(radioKey);
    config.memory = DefaultImage("FF", radioKey);
    auto radio = std::make_shared<sim::SharedRadio>(config);
    sim::SimPort port(radio);
    WriteSnapshot snap;
    snap.edition = "qtr20p";
    snap.image = LowerCase(DefaultImage("FF", "146-174"));
    snap.modelCode = "FF";
    snap.generation = Generation::Two;
    // The band limits come from the lowered image itself, so the write compares them against the
    // radio's upper-case band.
    snap.band = BandLimitsOf(snap.image, "FF");
    WriteResult result = WriteOperation(port, snap, LinkCallbacks{}, MismatchQuestion{}).Run();
    EXPECT_EQ(result.message, radioKey == "146-174" ? 0 : kMsgMismatch) << radioKey;
  }
}

}  // namespace
}  // namespace qtr
