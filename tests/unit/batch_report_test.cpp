// The batch report: the header once, a row per radio with fields quoted as CSV, only regular files.
#include "core/files/batch_report.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_dir_test.h"

namespace qtr {
namespace {

class BatchReport : public TempDirTest {};

// Opening a new report creates an empty file; the header appears only once the first row is
// appended.
TEST_F(BatchReport, HeaderOnceThenARowPerRadio) {
  std::string path = (dir / "report.csv").string();
  ASSERT_TRUE(OpenBatchReport(path));
  EXPECT_EQ(Get("report.csv"), "");
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 mean March 2024, printed back as
  // 2024-03-09 07:05:01.
  t.tm_year = 124, t.tm_mon = 2, t.tm_mday = 9, t.tm_hour = 7, t.tm_min = 5, t.tm_sec = 1, t.tm_isdst = -1;
  std::time_t when = std::mktime(&t);
  ASSERT_TRUE(AppendBatchReport(path, {when, "/dev/ttyUSB0", "F8", Generation::Two, kBatchVerified, ""}));
  // A field with a quote or a comma is wrapped in quotes and each inner quote is doubled. An empty
  // model and a missing generation give empty fields.
  ASSERT_TRUE(AppendBatchReport(path, {when, "com1", "", std::nullopt, kBatchFailed, "[3009] no \"answer\", again"}));
  EXPECT_EQ(Get("report.csv"),
            "time,port,model,generation,result,message\r\n"
            "2024-03-09 07:05:01,/dev/ttyUSB0,F8,2,verified,\r\n"
            "2024-03-09 07:05:01,com1,,,failed,\"[3009] no \"\"answer\"\", again\"\r\n");
  // An existing report is added to, not started again.
  std::string before = Get("report.csv");
  ASSERT_TRUE(OpenBatchReport(path));
  ASSERT_TRUE(AppendBatchReport(path, {when, "sim", "F3", Generation::One, kBatchWritten, ""}));
  EXPECT_EQ(Get("report.csv"), before + "2024-03-09 07:05:01,sim,F3,1,written,\r\n");
}

TEST_F(BatchReport, OnlyARegularFileTakesTheRows) {
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  std::filesystem::create_directory(dir / "folder");
  // A pipe, a folder and a path whose parent folder is missing are each refused both by the open
  // and by the append.
  for (const char* name : {"fifo", "folder", "missing/report.csv"}) {
    std::string path = (dir / name).string();
    EXPECT_FALSE(OpenBatchReport(path)) << name;
    EXPECT_FALSE(AppendBatchReport(path, {0, "sim", "F8", Generation::Two, kBatchWritten, ""})) << name;
  }
}

}  // namespace
}  // namespace qtr
