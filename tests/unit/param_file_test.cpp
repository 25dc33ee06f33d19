/*
 * Exercises saving and loading parameter files in a temporary directory. A saved image reads back
 * equal, and whole hex images load as they stand, case and trailing blank lines included. Broken,
 * missing or oversized files are refused with an empty image. Record logs are applied block by
 * block onto the base image, and a failed save leaves the earlier file and no temporary file
 * behind.
 */
#include "core/files/param_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "core/data/codecs.h"
#include "core/data/models.h"
#include "core/messages.h"
#include "support/temp_dir_test.h"

using namespace qtr;
namespace fs = std::filesystem;

namespace {

class ParamFile : public TempDirTest {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) { return Put(name, bytes); }
  // Turns a hex string into raw bytes two characters at a time; an odd last character is dropped.
  static std::string Bytes(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(HexToInt(hex.substr(i, 2)));
    return out;
  }
  // Record files are applied onto this F8 default, so any record not applied leaves base's bytes
  // in place.
  RadioImage base = DefaultImage("F8");
};

}  // namespace

TEST_F(ParamFile, SaveThenOpenGivesTheSameImage) {
  std::string path = (dir / "a.dat").string();
  RadioImage image = DefaultImage("FF", "433-447");
  ASSERT_EQ(SaveParameterFile(path, image), 0);
  // A saved file holds exactly the image text, kImageChars characters, with no line end added.
  EXPECT_EQ(fs::file_size(path), static_cast<uintmax_t>(kImageChars));
  LoadedFile f = LoadParameterFile(path, base);
  EXPECT_EQ(f.message, 0);
  EXPECT_EQ(f.image, image);
  EXPECT_EQ(f.generation, Generation::Two);
}

TEST_F(ParamFile, WholeImagesLoadAsTheyStand) {
  std::string lower = ToLower(DefaultImage("F4", "", Generation::One).text());
  LoadedFile f = LoadParameterFile(Write("lower.dat", lower), base);
  EXPECT_EQ(f.message, 0);
  EXPECT_EQ(f.image.text(), lower);          // no case conversion on load
  EXPECT_EQ(f.generation, Generation::One);  // 03C8-03C9 read FFFF
  // Line ends and spaces after a whole image are accepted, and the image equals the one written.
  f = LoadParameterFile(Write("crlf.dat", DefaultImage("F4").text() + "\r\n  \n"), base);
  EXPECT_EQ(f.message, 0);
  EXPECT_EQ(f.image, DefaultImage("F4"));
}

TEST_F(ParamFile, BrokenFilesAreRefused) {
  std::string whole = DefaultImage("F8").text();
  std::string notHex = whole;
  notHex[100] = 'G';
  struct Case {
    std::string name, content;
  } cases[] = {{"empty", ""},
               {"truncated", whole.substr(0, 2046)},
               {"not hex", notHex},
               {"trailing junk", whole + "00"},
               {"binary", std::string(2048, '\x01')}};
  for (const auto& c : cases) {
    LoadedFile f = LoadParameterFile(Write("bad.dat", c.content), base);
    EXPECT_EQ(f.message, kMsgFileInvalid) << c.name;
    EXPECT_TRUE(f.image.empty()) << c.name;
  }
  EXPECT_EQ(LoadParameterFile((dir / "missing.dat").string(), base).message, kMsgFileInvalid);
  std::string huge = (dir / "huge.dat").string();
  // Seeking 64 times past kMaxParameterFileBytes and writing one byte makes a file over the limit
  // without writing its content.
  std::ofstream(huge, std::ios::binary).seekp(kMaxParameterFileBytes * 64) << 'x';
  EXPECT_EQ(LoadParameterFile(huge, base).message, kMsgFileInvalid);
}

TEST_F(ParamFile, RecordFilesApplyTheirBlocks) {
  // A record file starts with this fixed word; each record is 57, a two-byte address, the length
  // 08, then 8 data bytes.
  std::string word = "566F6963656D65746572";
  std::string records =
      "57001008"
      "1111111111111111"  // channel 1
      "5703C008"
      "2222222222222222"
      "99"  // 03C0 record: one extra byte follows
      "57002008"
      "3333333333333333"  // stays aligned after it
      "57025808"
      "4444444444444444"  // 0258 ends the file
      "57003008"
      "5555555555555555";
  // As the string's own comments show, the 03C0 record is followed by one extra byte that the
  // loader steps over, and the 0258 record ends the file, so neither it nor the 0030 record after
  // it is applied.
  LoadedFile f = LoadParameterFile(Write("log.dat", Bytes(word + records)), base);
  ASSERT_EQ(f.message, 0);
  EXPECT_EQ(f.image.Span(0x0010, 8), "1111111111111111");
  EXPECT_EQ(f.image.Span(0x03C0, 8), "2222222222222222");
  EXPECT_EQ(f.image.Span(0x0020, 8), "3333333333333333");
  EXPECT_EQ(f.image.Span(0x0258, 8), base.Span(0x0258, 8));
  EXPECT_EQ(f.image.Span(0x0030, 8), base.Span(0x0030, 8));

  // Records that stop early (a partial record at the end) apply all complete ones.
  f = LoadParameterFile(Write("short.dat", Bytes(word + "57001008"
                                                        "1111111111111111"
                                                        "570020")),
                        base);
  EXPECT_EQ(f.message, 0);
  EXPECT_EQ(f.image.Span(0x0010, 8), "1111111111111111");

  // A record not starting with 57, or one whose 8 bytes would run on from 03FC past the memory,
  // refuses the whole file with kMsgRecordOutside.
  for (const std::string& bad : {std::string("58001008"
                                             "1111111111111111"),  // not a write record
                                 std::string("5703FC08"
                                             "1111111111111111")}) {  // runs past the memory
    f = LoadParameterFile(Write("bad.dat", Bytes(word + bad)), base);
    EXPECT_EQ(f.message, kMsgRecordOutside) << bad;
    EXPECT_TRUE(f.image.empty());
  }
}

TEST_F(ParamFile, FailedSaveKeepsThePreviousFile) {
  std::string path = (dir / "keep.dat").string();
  ASSERT_EQ(SaveParameterFile(path, DefaultImage("F8")), 0);
  // A file-size limit below the image size makes the write fail half-way, even for root.
  struct rlimit old {};
  ::getrlimit(RLIMIT_FSIZE, &old);
  // SIGXFSZ is ignored so that a write past the limit fails with an error instead of ending the
  // test process; limit and handler are put back right after the save.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // 1000 bytes is below the image size, so the save stops partway and must report kMsgCannotSave.
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  int message = SaveParameterFile(path, DefaultImage("F4"));
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(message, kMsgCannotSave);
  EXPECT_EQ(LoadParameterFile(path, base).image, DefaultImage("F8"));
  // A save into a directory that does not exist returns message 2014.
  EXPECT_EQ(SaveParameterFile((dir / "no_such_dir" / "x.dat").string(), DefaultImage("F8")), 2014);
  // Only keep.dat may remain, so the failed save removed whatever it wrote.
  for (const auto& entry : fs::directory_iterator(dir))  // no temporary file is left behind
    EXPECT_EQ(entry.path().filename().string(), "keep.dat");
}
