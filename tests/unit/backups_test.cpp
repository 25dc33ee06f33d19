// Automatic backups: names, contents, the listing, pruning to the newest ones, and a folder that cannot
// take them.
#include "core/files/backups.h"

#include <gtest/gtest.h>

#include <set>

#include "core/data/models.h"
#include "support/temp_dir_test.h"

namespace qtr {
namespace {

namespace fs = std::filesystem;

// Runs each test in its own temporary folder, with the backups made in its backups subfolder.
class Backups : public TempDirTest {
 protected:
  // A local time, so that the names do not depend on the machine's time zone.
  static std::time_t At(int year, int month, int day, int hour, int minute, int second) {
    // tm_isdst = -1 lets mktime decide whether daylight saving applies, so the local fields come
    // back unchanged in the name: 2024-03-09 07:05:01 becomes 20240309-070501.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return std::mktime(&t);
  }
  // Lists every entry in the backups subfolder, folders and foreign files included, unlike
  // ListBackups; directory_iterator throws if the subfolder is missing.
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir / "backups")) names.insert(e.path().filename().string());
    return names;
  }
};

// The third case has the same time, kind and model as the second, so it gets a -2 suffix rather
// than replacing it. An empty model is named unknown.
TEST_F(Backups, NamedByTimeKindAndModelAndListedNewestFirst) {
  RadioImage read = DefaultImage("F8"), written = DefaultImage("F3");
  struct Case {
    BackupKind kind;
    std::string model;
    const RadioImage* image;
    std::time_t when;
    std::string name;
  } cases[] = {
      {BackupKind::Read, "F8", &read, At(2024, 3, 9, 7, 5, 1), "20240309-070501-read-F8.dat"},
      {BackupKind::Write, "F3", &written, At(2024, 3, 9, 7, 5, 1), "20240309-070501-write-F3.dat"},
      {BackupKind::Write, "F3", &written, At(2024, 3, 9, 7, 5, 1), "20240309-070501-write-F3-2.dat"},
      {BackupKind::Write, "", &written, At(2024, 11, 30, 23, 59, 59), "20241130-235959-write-unknown.dat"},
  };
  for (const auto& c : cases) {
    BackupOutcome o = KeepBackup(dir.string(), c.kind, c.model, *c.image, c.when);
    ASSERT_EQ(o.message, 0) << c.name;
    EXPECT_EQ(o.path, (dir / "backups" / c.name).string());
    EXPECT_EQ(Get("backups/" + c.name), c.image->text()) << c.name;
  }
  // The four backups come newest first: the November one at index 0, and the read backup last
  // because, at the same second, it was kept first.
  std::vector<BackupEntry> list = ListBackups(dir.string());
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].time, "2024-11-30 23:59:59");
  EXPECT_EQ(list[0].model, "unknown");
  // Within one second the later backup (its "-2") comes first.
  EXPECT_EQ(fs::path(list[1].path).filename(), "20240309-070501-write-F3-2.dat");
  EXPECT_EQ(list[3].time, "2024-03-09 07:05:01");
  EXPECT_EQ(list[3].kind, BackupKind::Read);
  EXPECT_EQ(list[3].model, "F8");
  EXPECT_EQ(list[3].path, (dir / "backups" / "20240309-070501-read-F8.dat").string());
}

TEST_F(Backups, OnlyTheNewestAreKeptAndOtherFilesAreLeftAlone) {
  fs::create_directories(dir / "backups");
  // 200 older backups, and files that only look like backups.
  for (int i = 0; i < kBackupsKept; ++i) {
    char name[64];
    // With 28 days a month, i = 0 gives 20230101 and i = 29 gives 20230202, so the names sort by
    // age and the first file is the oldest.
    std::snprintf(name, sizeof name, "backups/2023%02d%02d-120000-read-F8.dat", 1 + i / 28, 1 + i % 28);
    Put(name, "old");
  }
  const std::vector<std::string> foreign = {"notes.txt", "20230101-120000-read-F8.dat.bak", "2023-read-F8.dat",
                                            "20230101-120000-erase-F8.dat"};
  for (const auto& f : foreign) Put("backups/" + f, "mine");
  fs::create_directory(dir / "backups" / "20220101-120000-read-F8.dat");  // a folder is no backup

  // The new write backup makes one too many, so pruning removes exactly one: 20230101, the oldest
  // name. The foreign names and the folder do not count and stay.
  ASSERT_EQ(KeepBackup(dir.string(), BackupKind::Write, "F8", DefaultImage("F8"), At(2024, 1, 1, 0, 0, 0)).message, 0);
  std::set<std::string> files = Files();
  EXPECT_EQ(ListBackups(dir.string()).size(), static_cast<size_t>(kBackupsKept));
  EXPECT_TRUE(files.count("20240101-000000-write-F8.dat"));
  EXPECT_FALSE(files.count("20230101-120000-read-F8.dat"));  // the oldest went
  EXPECT_TRUE(files.count("20230102-120000-read-F8.dat"));
  for (const auto& f : foreign) EXPECT_TRUE(files.count(f)) << f;
  EXPECT_TRUE(files.count("20220101-120000-read-F8.dat"));

  // With the clock set back, the new backup looks oldest; it stays and the oldest of the others goes.
  ASSERT_EQ(KeepBackup(dir.string(), BackupKind::Read, "F8", DefaultImage("F8"), At(2020, 1, 1, 0, 0, 0)).message, 0);
  files = Files();
  // The 2020 backup survives although its name sorts first, so pruning spares the backup just made
  // and removes 20230102, now the oldest of the others.
  EXPECT_TRUE(files.count("20200101-000000-read-F8.dat"));
  EXPECT_FALSE(files.count("20230102-120000-read-F8.dat"));
  EXPECT_EQ(ListBackups(dir.string()).size(), static_cast<size_t>(kBackupsKept));
}

TEST_F(Backups, AFolderThatCannotTakeThemIsReported) {
  // A plain file stands where the backups folder belongs, so no backup can be made; the outcome's
  // path names that blocking file.
  Put("backups", "a file where the folder belongs");
  BackupOutcome o = KeepBackup(dir.string(), BackupKind::Read, "F8", DefaultImage("F8"));
  EXPECT_EQ(o.message, kMsgBackupFailed);
  EXPECT_EQ(o.path, (dir / "backups").string());
  EXPECT_TRUE(ListBackups(dir.string()).empty());
  // A base folder that does not exist lists nothing rather than failing.
  EXPECT_TRUE(ListBackups((dir / "nowhere").string()).empty());
}

}  // namespace
}  // namespace qtr
