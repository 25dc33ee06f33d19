/*
 * Tests for the INI-style profile reader and writer, language-text lookup, start-up state, menu
 * trimming and the AppState file commands. The Settings fixture gives each test a fresh folder
 * through TempDirTest and points ini at its system.ini. Put and Get write and read files in that
 * folder. ReadProfileString and WriteProfileString work on one path. Profile works on a working
 * folder with an optional program folder for language.sys, and StartUp builds an AppState from an
 * edition name and a folder. So each test writes its files first, then calls these.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/app/app_state.h"
#include "core/messages.h"
#include "core/settings/ini_file.h"
#include "support/child_process.h"
#include "support/temp_dir_test.h"

using namespace qtr;
namespace fs = std::filesystem;

namespace {

class Settings : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    // ini is built from dir only after the base SetUp has run.
    ini = (dir / "system.ini").string();
  }
  // True when x occurs anywhere in v; used to check MenuTrim's command lists.
  static bool Has(const std::vector<Command>& v, Command x) { return std::find(v.begin(), v.end(), x) != v.end(); }
  std::string ini;
};

}  // namespace

// Section and key names match whatever their case, CRLF and LF lines both read, and spaces around
// a value are trimmed. A missing key, an empty value and a missing file all give "".
TEST_F(Settings, PrivateProfileReads) {
  Put("system.ini", "; comment\r\n[Computer]\r\nCOM=com3\r\n[option]\nlock_interface= yes \nempty=\n[other]\ncom=x\n");
  EXPECT_EQ(ReadProfileString(ini, "computer", "com"), "com3");
  EXPECT_EQ(ReadProfileString(ini, "OPTION", "lock_interface"), "yes");
  EXPECT_EQ(ReadProfileString(ini, "option", "empty"), "");
  EXPECT_EQ(ReadProfileString(ini, "option", "missing"), "");
  EXPECT_EQ(ReadProfileString((dir / "none.ini").string(), "a", "b"), "");
  Put("system.ini", "[a]\nlong=" + std::string(600, 'x') + "\n");
  // A 600-byte value comes back cut to 511 bytes.
  EXPECT_EQ(ReadProfileString(ini, "a", "long").size(), 511u);
}

// A system.ini written by hand or by an older program may spell the port's section [Computer]: the
// catalogue's keys read it, and a write rewrites that line (as the catalogue spells the key) instead of
// adding a second section.
TEST_F(Settings, CatalogueKeysMatchAnySpellingOfTheirSection) {
  // The catalogue settings find the [Computer] spelling. The write keeps that header and replaces
  // the COM line with the lower-case key, leaving the other line and the CRLF endings alone.
  Put("system.ini", "[Computer]\r\nCOM=com3\r\nlast_worked=sim\r\n");
  Profile p(dir.string());
  EXPECT_EQ(p.ReadSetting(kSettingPort), "com3");
  EXPECT_EQ(p.ReadSetting(kSettingLastWorkedPort), "sim");
  ASSERT_TRUE(p.WriteSetting(kSettingPort, "com4"));
  EXPECT_EQ(Get("system.ini"), "[Computer]\r\ncom=com4\r\nlast_worked=sim\r\n");
}

// A leading byte order mark is skipped on reading and kept on writing. The section behind it is
// still found, so the key's line is replaced rather than a new section added.
TEST_F(Settings, ByteOrderMarkBlanksAndLongTexts) {
  const std::string bom = "\xEF\xBB\xBF";
  Put("system.ini", bom + "[computer]\r\n com = com3 \r\n");
  EXPECT_EQ(ReadProfileString(ini, "computer", "com"), "com3");
  ASSERT_TRUE(WriteProfileString(ini, "computer", "com", "com4"));
  EXPECT_EQ(Get("system.ini"), bom + "[computer]\r\ncom=com4\r\n");  // no second section

  // 510 ASCII bytes and a 3-byte character: a cut at 511 bytes would split the character.
  std::string text = std::string(510, 'a') + "中文";
  // The tab after the value is trimmed like the spaces.
  Put("language.sys", bom + "[language]\n200001= " + text + "\t\n100001=" + text + "\n");
  Put("system.ini", "[file]\nfile_path=" + text + "\n");
  Profile p(dir.string());
  // Key 200001 (base plus 1) comes back cut to 510 bytes, because 511 would end inside the 3-byte
  // character.
  EXPECT_EQ(p.LoadText(1, kEnglishBase), std::string(510, 'a'));
  EXPECT_EQ(p.LoadText(1, kChineseBase), std::string(510, 'a'));
  EXPECT_EQ(p.ReadSetting("file", "file_path"), std::string(510, 'a'));
  // With a 513-byte limit the character fits, ending exactly at 510 + 3.
  EXPECT_EQ(Utf8Prefix(text, 513), std::string(510, 'a') + "中");
}

// An existing key keeps its place but takes the caller's spelling (COM=com10). A new key goes at
// the end of its section, a new section at the end of the file, and the comment and blank line
// stay.
TEST_F(Settings, WritesTouchOnlyTheirLine) {
  Put("system.ini", "; keep me\r\n[computer]\r\ncom=com1\r\n\r\n[option]\r\nx=1\r\n");
  ASSERT_TRUE(WriteProfileString(ini, "Computer", "COM", "com10"));
  ASSERT_TRUE(WriteProfileString(ini, "option", "lock_interface", "no"));
  ASSERT_TRUE(WriteProfileString(ini, "language", "language", "200000"));
  EXPECT_EQ(
      Get("system.ini"),
      "; keep "
      "me\r\n[computer]\r\nCOM=com10\r\n\r\n[option]\r\nx=1\r\nlock_interface=no\r\n[language]\r\nlanguage=200000\r\n");
  // A value holding a line break is refused.
  EXPECT_FALSE(WriteProfileString(ini, "a", "b", "two\nlines"));
  // Names whose line would not read back as them, or would break the file's other lines, are refused
  // and the file stays as it was.
  std::string before = Get("system.ini");
  // Each pair would give a line that reads back as another section or key, or as a comment or
  // header: empty names, a bracket, leading or trailing spaces, '=', ';' or a line break.
  const std::pair<std::string, std::string> unreadable[] = {
      {"\n", "k"},     {"", "k"},    {"a]b", "k"}, {" a", "k"},  {"a", ""},
      {"a", "k\n[x]"}, {"a", "k=v"}, {"a", ";k"},  {"a", "[k]"}, {"a", "k "},
  };
  for (const auto& [section, key] : unreadable) {
    EXPECT_FALSE(WriteProfileString(ini, section, key, "v")) << "[" << section << "] " << key;
    EXPECT_EQ(Get("system.ini"), before);
  }
  // A missing file is created, and a value with a space reads back whole.
  ASSERT_TRUE(WriteProfileString((dir / "new.ini").string(), "file", "file_path", "/tmp/a b.dat"));
  EXPECT_EQ(ReadProfileString((dir / "new.ini").string(), "file", "file_path"), "/tmp/a b.dat");
}

// For qtr20p the setting picks base 200000 only when it reads as that number. Leading zeros, a
// plus sign and spaces around it are accepted. Trailing text, a minus sign, another number or no
// setting fall back to 100000. In the cases shown, qtr20s and qtr23k get 200000 even with 100000
// written.
TEST_F(Settings, LanguageChoice) {
  Put("language.sys", "[language]\n100018=关于\n200018=About\n");
  struct Case {
    std::string edition, setting;
    int base;
  } cases[] = {
      {"qtr20p", "200000", 200000},  {"qtr20p", "2000000", 100000}, {"qtr20p", "abc", 100000},
      {"qtr20p", "", 100000},        {"qtr668", "200000", 200000},  {"qtr20s", "100000", 200000},
      {"qtr23k", "100000", 200000},  {"qtr20p", "0200000", 200000}, {"qtr20p", " +200000 ", 200000},
      {"qtr20p", "-200000", 100000}, {"qtr20p", "200000x", 100000}, {"qtr20p", "00000000000000000000200000", 200000}};
  for (const auto& c : cases) {
    // Each case starts without system.ini, and an empty setting writes no line at all.
    fs::remove(ini);
    if (!c.setting.empty()) WriteProfileString(ini, "language", "language", c.setting);
    AppState s = StartUp(c.edition, dir.string());
    EXPECT_EQ(s.textBase, c.base) << c.edition << " " << c.setting;
    // LoadText(18) reads base + 18, so 100018 gives the first text and 200018 "About".
    EXPECT_EQ(s.LoadText(18), c.base == 100000 ? "关于" : "About");
  }
}

// The port is kept as written (COM4) and "  yes\t" is trimmed to turn the lock on. With no other
// files the state is model F8, Generation Two, band low 400 MHz, unmodified.
TEST_F(Settings, StartUpReadsMarkersAndSettings) {
  Put("system.ini", "[computer]\ncom=COM4\n[option]\nlock_interface=  yes\t\n");
  AppState s = StartUp("qtr20p", dir.string());
  EXPECT_EQ(s.edition, "qtr20p");
  EXPECT_EQ(s.port, "COM4");
  EXPECT_TRUE(s.lockInterface);
  EXPECT_FALSE(s.serviceMarker);
  EXPECT_EQ(s.modelCode, "F8");
  EXPECT_EQ(s.generation, Generation::Two);
  EXPECT_FALSE(s.IsModified());
  EXPECT_EQ(s.band.low, Frequency::MHz(400));

  // Put replaces the whole file, so the port line is gone, and the value is now upper-case.
  Put("system.ini", "[option]\nlock_interface=YES\n");
  Put("wqpmrtkb.txt", "");
  Put("qmwrtplk57.txt", "");
  Put("tkqwzmv519.txt", "");
  // With the three marker files present the edition becomes qtr20-all and all three marker flags
  // are set; lockInterface comes out false here.
  s = StartUp("qtr20p", dir.string());
  EXPECT_EQ(s.edition, "qtr20-all");
  EXPECT_FALSE(s.lockInterface);
  EXPECT_TRUE(s.serviceMarker && s.serviceUnlocked && s.secondMarker);
}

// The program folder's language.sys is used only when the working folder has none, and its own
// file wins once written. With no file anywhere, LoadText gives "".
TEST_F(Settings, LanguageFileFallsBackToTheProgramFolder) {
  fs::create_directories(dir / "bin");
  Put("bin/language.sys", "[language]\n200001=&File\n");
  Profile p(dir.string(), (dir / "bin").string());
  EXPECT_EQ(p.LoadText(1, kEnglishBase), "&File");
  Put("language.sys", "[language]\n200001=Own\n");
  EXPECT_EQ(Profile(dir.string(), (dir / "bin").string()).LoadText(1, kEnglishBase), "Own");
  EXPECT_EQ(Profile((dir / "nowhere").string()).LoadText(1), "");
}

TEST_F(Settings, MissingTextsComeFromTheInstalledFile) {
  fs::create_directories(dir / "bin");
  Put("bin/language.sys", "[language]\n200001=&File\n202011=Cannot open\n202023=%1 and %1\n");
  std::string random;
  // 4096 fixed bytes, each (i × 7919) mod 251, so the garbage is the same on every run.
  for (int i = 0; i < 4096; ++i) random += static_cast<char>((i * 7919) % 251);
  // A working folder's file that lacks a number, holds garbage, is a folder or is huge.
  auto own = [&](int kind) {
    fs::remove_all(dir / "language.sys");
    if (kind == 0) Put("language.sys", "[language]\n200001=Own\n");
    if (kind == 1) Put("language.sys", random);
    if (kind == 2) fs::create_directory(dir / "language.sys");
    // 2 << 20 is 2,097,152 bytes of padding, so the file counts as huge and its Huge text must not
    // appear.
    if (kind == 3) std::ofstream(dir / "language.sys") << "[language]\n202011=Huge\n" << std::string(2 << 20, ' ');
  };
  // In every kind, numbers missing from the working file come from the program folder. A number
  // missing everywhere gives "message N", with ": arg" when an argument is passed. %1 is replaced
  // at each place, and an argument that holds %1 is not expanded again.
  for (int kind = 0; kind < 4; ++kind) {
    own(kind);
    Profile p(dir.string(), (dir / "bin").string());
    p.setTextBase(kEnglishBase);
    EXPECT_EQ(p.LoadText(1), kind == 0 ? "Own" : "&File") << kind;
    EXPECT_EQ(p.MessageText(2011), "Cannot open") << kind;
    EXPECT_EQ(p.MessageText(2012), "message 2012") << kind;
    EXPECT_EQ(p.MessageText(2012, "a.dat"), "message 2012: a.dat") << kind;
    EXPECT_EQ(p.MessageText(2023, "%1/x"), "%1/x and %1/x") << kind;
  }
  Profile chinese(dir.string(), (dir / "bin").string());
  EXPECT_EQ(chinese.MessageText(2011), "Cannot open");  // English when the language has no text
}

// Placeholders are filled in one pass over the template. An argument's own text is never
// rescanned, so "%2" passed as %1 stays "%2". A placeholder without an argument (%3) is left as it
// is. A missing text lists the arguments joined by ", ".
TEST_F(Settings, MessagesTakeSeveralArgumentsInOnePass) {
  Put("language.sys", "[language]\n203051=%2 bytes from %1 (%3)\n");
  Profile p(dir.string());
  p.setTextBase(kEnglishBase);
  EXPECT_EQ(p.MessageText(3051, std::vector<std::string>{"0138", "5"}), "5 bytes from 0138 (%3)");
  EXPECT_EQ(p.MessageText(3051, std::vector<std::string>{"%2", "x"}), "x bytes from %2 (%3)");
  EXPECT_EQ(p.MessageText(3052, std::vector<std::string>{"a", "b"}), "message 3052: a, b");
}

TEST_F(Settings, OnlySmallRegularFilesAreRead) {
  // Each case in a child: the old reader hung on a FIFO and read /dev/zero until memory ran out.
  struct Case {
    std::string name;
    std::function<void()> make;
  } cases[] = {
      {"fifo", [&] { ::mkfifo(ini.c_str(), 0644); }},
      {"endless", [&] { fs::create_symlink("/dev/zero", ini); }},
      {"folder", [&] { fs::create_directory(ini); }},
      {"huge", [&] { std::ofstream(ini) << "[computer]\ncom=com5\n"
                                        << std::string(2 << 20, ';'); }},
  };
  for (const auto& c : cases) {
    fs::remove_all(ini);
    c.make();
    // The child must finish within alarmSeconds = 5. It returns 2 when its FIFO cannot be made, 0
    // when start-up read no port and kept the edition, 1 otherwise.
    int result = test::RunInChild(
        [&] {
          // The first marker file is made a FIFO too, so start-up must get past it without the
          // edition changing.
          if (::mkfifo((dir / "wqpmrtkb.txt").c_str(), 0644) != 0 && errno != EEXIST) return 2;
          AppState s = StartUp("qtr20p", dir.string());
          return s.port.empty() && s.edition == "qtr20p" ? 0 : 1;
        },
        {.alarmSeconds = 5});
    EXPECT_EQ(result, 0) << c.name;
  }
}

// For qtr20p, F8, the Chinese base and false, the Chinese item is removed but English kept, and
// the test menu is removed with its three commands greyed.
TEST_F(Settings, MenuTrimming) {
  using C = Command;
  MenuTrim t = MenuTrimFor("qtr20p", "F8", kChineseBase, false);
  EXPECT_TRUE(Has(t.removeCommands, C::OptionalFeatures) && Has(t.removeCommands, C::KeySet));
  EXPECT_TRUE(Has(t.removeCommands, C::Chinese));
  EXPECT_FALSE(Has(t.removeCommands, C::English));
  EXPECT_TRUE(t.removeTestMenu);
  EXPECT_TRUE(Has(t.greyCommands, C::TestMode) && Has(t.greyCommands, C::BatchWrite) &&
              Has(t.greyCommands, C::TestFrequency));

  // With F9, the English base and true, both language items and their separator go, the test menu
  // stays and nothing is greyed.
  t = MenuTrimFor("qtr20p", "F9", kEnglishBase, true);  // an F9 image drops both language items
  EXPECT_TRUE(Has(t.removeCommands, C::English) && Has(t.removeCommands, C::Chinese) && t.removeLanguageSeparator);
  EXPECT_FALSE(t.removeTestMenu);
  EXPECT_TRUE(t.greyCommands.empty());

  // The qtr20repair edition removes these commands and the separator of the options menu.
  t = MenuTrimFor("qtr20repair", "F8", kEnglishBase, true);
  for (C id : {C::Options, C::TestMode, C::BatchWrite, C::TestPassword, C::English})
    EXPECT_TRUE(Has(t.removeCommands, id)) << int(id);
  EXPECT_TRUE(t.removeOptionsSeparator);

  t = MenuTrimFor("wnb23", "F6", kEnglishBase, true);
  EXPECT_TRUE(Has(t.removeCommands, C::English) && Has(t.removeCommands, C::Chinese));
}

// No language setting means base 100000, so the changed text is key 102004 (100000 + 2004). The
// file name part is the 190026 text while filePath is empty, otherwise the path. A state read from
// the radio asks with the 102002 text instead.
TEST_F(Settings, UnsavedQuestion) {
  Put("language.sys", "[language]\n102002=radio\n102004=changed\n190026=untitled\n");
  AppState s = StartUp("qtr20p", dir.string());
  EXPECT_EQ(UnsavedQuestionFor(s), UnsavedQuestion::None);
  // Changing any image byte makes IsModified true.
  s.image.SetByte(0x03C1, 3);
  EXPECT_EQ(UnsavedQuestionText(s), "untitled changed");
  s.filePath = "/x/a.dat";
  EXPECT_EQ(UnsavedQuestionText(s), "/x/a.dat changed");
  s.fromRadio = true;
  EXPECT_EQ(UnsavedQuestionText(s), "radio");
}

// Saving under a new name records the path and clears the modified mark. NewConfiguration(s, 1)
// gives model F4 with no path. Reopening the file brings back model F8 and the changed byte
// without a modified mark.
TEST_F(Settings, FileCommandsKeepTheStateConsistent) {
  AppState s = StartUp("qtr20p", dir.string());
  s.image.SetByte(0x03C1, 3);
  std::string path = (dir / "a.dat").string();
  ASSERT_EQ(SaveParameterFileAs(s, path), 0);
  EXPECT_EQ(s.filePath, path);
  EXPECT_FALSE(s.IsModified());
  EXPECT_TRUE(RecordsFilePathOnClose(s));

  ASSERT_TRUE(NewConfiguration(s, 1));  // RQ710-02, F4
  EXPECT_EQ(s.modelCode, "F4");
  EXPECT_EQ(s.filePath, "");
  EXPECT_FALSE(RecordsFilePathOnClose(s));

  ASSERT_EQ(OpenParameterFile(s, path), 0);
  EXPECT_EQ(s.modelCode, "F8");
  EXPECT_EQ(s.image.Byte(0x03C1), 3);
  EXPECT_FALSE(s.IsModified());

  // A refused file leaves image, path and generation as they were.
  AppState before = s;
  EXPECT_EQ(OpenParameterFile(s, Put("bad.dat", "xyz")), kMsgFileInvalid);
  EXPECT_EQ(s.image, before.image);
  EXPECT_EQ(s.filePath, before.filePath);
  // The folder none does not exist, so the save fails with kMsgCannotSave and filePath keeps the
  // last good path.
  EXPECT_EQ(SaveParameterFileAs(s, (dir / "none" / "b.dat").string()), kMsgCannotSave);
  EXPECT_EQ(s.filePath, path);
}
