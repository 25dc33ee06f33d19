// The Windows code paths, run under Wine: saves through a flushed temporary file and a move, UTF-16
// (Chinese) file names, read-only targets, stale temporaries of killed saves, the settings folder,
// and the Win32 serial port's open failures.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "core/data/models.h"
#include "core/files/backups.h"
#include "core/files/param_file.h"
#include "core/files/paths.h"
#include "core/link/port_factory.h"
#include "core/link/win_serial_port.h"
#include "core/messages.h"
#include "core/settings/settings_folder.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using qtr::FsPath;
using qtr::PathText;

namespace {

// Collects the file names of one folder as PathText strings, so tests can compare them with narrow
// literals; subfolders are not entered.
std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(PathText(e.path().filename()));
  return names;
}

class WindowsFiles : public ::testing::Test {
 protected:
  // A temporary folder with the "qtr_win" prefix, kept for the fixture's lifetime.
  qtr::test::TempDir temp{"qtr_win"};
  // Builds a path in the temp folder from a narrow name through FsPath and returns it as text, the
  // form the qtr file functions take.
  std::string Utf8(const std::string& name) const { return PathText(temp.path() / FsPath(name)); }
};

TEST_F(WindowsFiles, ChineseNamesServeOpenSaveExportAndBackups) {
  const std::string folder = Utf8("对讲机资料");
  fs::create_directory(FsPath(folder));
  qtr::RadioImage image = qtr::DefaultImage("F8");
  ASSERT_TRUE(image.SetByte(0x138, 0xA5));  // a byte no default holds
  const std::string file = qtr::JoinPath(folder, "频道表.dat");
  ASSERT_EQ(qtr::SaveParameterFile(file, image), 0);
  // The file carries the UTF-16 name, not a code-page mangling of it.
  EXPECT_NE(::GetFileAttributesW((temp.path() / L"对讲机资料" / L"频道表.dat").c_str()), INVALID_FILE_ATTRIBUTES);
  qtr::LoadedFile loaded = qtr::LoadParameterFile(file, qtr::DefaultImage("F8"));
  EXPECT_EQ(loaded.image, image);
  // Export goes through the same save; a second save replaces the first whole.
  ASSERT_EQ(qtr::SaveTextFile(qtr::JoinPath(folder, "导出.csv"), "a,b\r\n"), 0);
  ASSERT_EQ(qtr::SaveTextFile(qtr::JoinPath(folder, "导出.csv"), "c\r\n"), 0);
  EXPECT_EQ(qtr::test::Slurp(temp.path() / L"对讲机资料" / L"导出.csv"), "c\r\n");
  // Backups go into a "backups" subfolder of the given folder, as the name set below expects.
  qtr::BackupOutcome kept = qtr::KeepBackup(folder, qtr::BackupKind::Read, "F8", image);
  ASSERT_EQ(kept.message, 0) << kept.path;
  auto list = qtr::ListBackups(folder);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].path, kept.path);
  EXPECT_EQ(qtr::LoadParameterFile(kept.path, qtr::DefaultImage("F8")).image, image);
  // No temporary file is left behind.
  EXPECT_EQ(Names(FsPath(folder)), (std::set<std::string>{"backups", "导出.csv", "频道表.dat"}));
}

TEST_F(WindowsFiles, ReadOnlyTargetIsRefusedAndKeepsItsMark) {
  const std::string file = Utf8("只读.dat");
  ASSERT_EQ(qtr::SaveParameterFile(file, qtr::DefaultImage("F8")), 0);
  const std::wstring wide = FsPath(file).wstring();
  ASSERT_TRUE(::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));
  // The second save must be refused, keep the read-only mark, leave the F8 content in place and
  // leave no temporary file beside it.
  EXPECT_EQ(qtr::SaveParameterFile(file, qtr::DefaultImage("F4")), qtr::kMsgCannotSave);
  EXPECT_TRUE(::GetFileAttributesW(wide.c_str()) & FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(qtr::LoadParameterFile(file, qtr::DefaultImage("F8")).image, qtr::DefaultImage("F8"));
  EXPECT_EQ(Names(temp.path()), std::set<std::string>{"只读.dat"});
  ::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsFiles, StaleTemporariesOfEndedSavesGoAndThoseOfRunningOnesStay) {
  // A process that has ended: its id is known and no longer runs.
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  wchar_t command[] = L"cmd.exe /c exit 0";
  // Runs a short cmd.exe and waits for it to end, to get the id of a process that no longer runs.
  ASSERT_TRUE(
      ::CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi));
  ::WaitForSingleObject(pi.hProcess, 20000);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  const std::string dead = ".radio.dat.tmp" + std::to_string(pi.dwProcessId) + "-3";
  const std::string alive = ".radio.dat.tmp" + std::to_string(::GetCurrentProcessId()) + "-900";
  const std::string foreign = ".radio.dat.tmpx-1";  // not one of ours
  for (const auto& n : {dead, alive, foreign}) temp.Put(n, "partial");
  ASSERT_EQ(qtr::SaveParameterFile(Utf8("radio.dat"), qtr::DefaultImage("F8")), 0);
  // The save removes only the ended process's temporary; the running process's temporary and the
  // unparseable one stay.
  EXPECT_EQ(Names(temp.path()), (std::set<std::string>{"radio.dat", alive, foreign}));
}

TEST_F(WindowsFiles, SettingsStayBesideAWritableProgramElseInTheUsersFolder) {
  // The temp folder is writable, so settings stay beside the program and the folder is marked
  // portable.
  qtr::SettingsFolder beside = qtr::ChooseSettingsFolder(temp.path().string(), "C:\\elsewhere");
  EXPECT_TRUE(beside.portable);
  EXPECT_EQ(beside.dir, temp.path().string());
  EXPECT_TRUE(Names(temp.path()).empty()) << "the write probe must go";
  // A folder that does not exist cannot take the probe, so settings go to qtrprog under APPDATA,
  // and the call creates that folder.
  qtr::SettingsFolder installed = qtr::ChooseSettingsFolder(Utf8("no-such-folder"), "C:\\elsewhere");
  EXPECT_FALSE(installed.portable);
  const wchar_t* appData = ::_wgetenv(L"APPDATA");
  ASSERT_NE(appData, nullptr);
  EXPECT_EQ(FsPath(installed.dir), fs::path(appData) / L"qtrprog");
  EXPECT_TRUE(fs::is_directory(FsPath(installed.dir)));
}

TEST(WindowsSerialPort, MissingPortAndPortInUseAreToldApart) {
  qtr::OpenReport report;
  qtr::WinSerialPort missing("COM77");
  // COM77 is expected to be absent, so opening it must fail as a missing port rather than as a
  // port in use.
  EXPECT_FALSE(missing.Open({}, report));
  EXPECT_EQ(report.failure, qtr::OpenFailure::NoSuchPort) << report.detail;
  // "com5" names the Win32 port on Windows.
  auto port = qtr::MakePort("com5", nullptr);
  ASSERT_NE(dynamic_cast<qtr::WinSerialPort*>(port.get()), nullptr);
  // The name is upper-cased when the port is made.
  EXPECT_EQ(port->name(), "COM5");

  const char* com = std::getenv("QTR_TEST_COM");
  if (!com || !*com)
    GTEST_SKIP() << "QTR_TEST_COM not set: no COM port mapped to a radio (tests/windows/run-tests.sh maps one)";
  // Two port objects on one device: while the first is open the second must fail as in use, and
  // once the first closes the second must open.
  qtr::WinSerialPort first(com), second(com);
  ASSERT_TRUE(first.Open({}, report)) << report.detail;
  bool secondOpened = second.Open({}, report);
  // An ntdll export named wine_get_version shows that the test runs under Wine.
  if (secondOpened && ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version"))
    GTEST_SKIP() << "Wine opens a COM port twice (it keeps no exclusive share on devices); Windows refuses the "
                    "second opening with access denied, which the port reports as in use";
  EXPECT_FALSE(secondOpened);
  EXPECT_EQ(report.failure, qtr::OpenFailure::InUse) << report.detail;
  first.Close();
  EXPECT_TRUE(second.Open({}, report)) << report.detail;
}

}  // namespace
