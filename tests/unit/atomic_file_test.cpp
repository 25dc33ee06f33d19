#include "core/files/atomic_file.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <thread>

#include "core/data/models.h"
#include "core/files/param_file.h"
#include "core/messages.h"
#include "core/settings/ini_file.h"
#include "support/child_process.h"
#include "support/temp_dir_test.h"

using namespace qtr;
using namespace qtr::test;
namespace fs = std::filesystem;

namespace {

class AtomicFile : public TempDirTest {
 protected:
  static mode_t Mode(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode;
  }
  // Names in the folder other than the ones expected (temporary files left behind).
  std::vector<std::string> Others(const fs::path& folder, std::vector<std::string> expected) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) {
      std::string name = e.path().filename().string();
      if (std::find(expected.begin(), expected.end(), name) == expected.end()) out.push_back(name);
    }
    return out;
  }
  const RadioImage image = DefaultImage("F4");
};

// A process id that no longer runs.
pid_t DeadProcess() {
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

}  // namespace

TEST_F(AtomicFile, TargetsThatAreNoRegularFilesAreRefusedAndKept) {
  std::string fifo = (dir / "pipe.dat").string(), device = (dir / "null.dat").string(), folder = (dir / "sub").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  fs::create_directory(folder);
  // A private copy of the null device; only root may make one.
  bool haveDevice = ::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
  struct Case {
    std::string path;
    mode_t type;
  } cases[] = {{fifo, S_IFIFO}, {folder, S_IFDIR}, {device, S_IFCHR}};
  for (const auto& c : cases) {
    if (c.type == S_IFCHR && !haveDevice) continue;
    EXPECT_EQ(SaveParameterFile(c.path, image), kMsgNotRegularFile) << c.path;
    EXPECT_EQ(Mode(c.path) & S_IFMT, c.type) << c.path;
    EXPECT_FALSE(WriteProfileString(c.path, "computer", "com", "com2")) << c.path;
    EXPECT_EQ(Mode(c.path) & S_IFMT, c.type) << c.path;
  }
  EXPECT_TRUE(Others(dir, {"pipe.dat", "null.dat", "sub"}).empty());
}

TEST_F(AtomicFile, SymbolicLinksStayAndTheirTargetIsReplaced) {
  fs::create_directories(dir / "real");
  Put("real/target.dat", "old");
  fs::create_symlink("real/target.dat", dir / "link.dat");
  fs::create_symlink(dir / "link.dat", dir / "chain.dat");
  fs::create_symlink("real/later.dat", dir / "dangling.dat");
  for (const char* name : {"link.dat", "chain.dat", "dangling.dat"}) {
    ASSERT_EQ(SaveParameterFile((dir / name).string(), image), 0) << name;
    EXPECT_TRUE(fs::is_symlink(dir / name)) << name;
  }
  EXPECT_EQ(Get("real/target.dat"), image.text());
  EXPECT_EQ(Get("real/later.dat"), image.text());
  // A linked system.ini is rewritten in place of its target too.
  Put("real/system.ini", "[a]\nb=1\n");
  fs::create_symlink("real/system.ini", dir / "system.ini");
  ASSERT_TRUE(WriteProfileString((dir / "system.ini").string(), "a", "b", "2"));
  EXPECT_TRUE(fs::is_symlink(dir / "system.ini"));
  EXPECT_EQ(Get("real/system.ini"), "[a]\nb=2\n");
  EXPECT_TRUE(Others(dir / "real", {"target.dat", "later.dat", "system.ini"}).empty());
  EXPECT_TRUE(Others(dir, {"real", "link.dat", "chain.dat", "dangling.dat", "system.ini"}).empty());

  fs::create_symlink("loop.dat", dir / "loop.dat");
  EXPECT_EQ(SaveParameterFile((dir / "loop.dat").string(), image), kMsgCannotSave);
  EXPECT_TRUE(fs::is_symlink(dir / "loop.dat"));
}

TEST_F(AtomicFile, NewFileKeepsTheModeAndStaleTemporariesGo) {
  std::string path = Put("a.dat", "old");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  std::string stale = ".a.dat.tmp" + std::to_string(DeadProcess()) + "-4";
  std::string otherStale = ".b.dat.tmp" + std::to_string(DeadProcess()) + "-0";
  std::string live = ".a.dat.tmp" + std::to_string(::getpid()) + "-0";  // its writer still runs
  for (const auto& name : {stale, otherStale, live, std::string(".a.dat.tmpX"), std::string("a.dat.tmp1-1")})
    Put(name, "partial");
  mode_t oldMask = ::umask(077);
  int message = SaveParameterFile(path, image);
  ::umask(oldMask);
  ASSERT_EQ(message, 0);
  EXPECT_EQ(Mode(path) & 07777, 0640u);
  EXPECT_EQ(Get("a.dat"), image.text());
  auto left = Others(dir, {"a.dat"});
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{live, ".a.dat.tmpX", "a.dat.tmp1-1"}));
}

TEST_F(AtomicFile, AnOrdinaryUserCannotReplaceWriteProtectedFiles) {
  // The folder is the user's own, so only the files' modes stand in the way.
  ASSERT_EQ(::chown(dir.c_str(), OrdinaryUserId(), OrdinaryUserId()), 0);
  struct Case {
    std::string name;
    mode_t mode;
    int message;
  } cases[] = {{"ro.dat", 0444, 2014}, {"private.dat", 0600, 0}, {"shared.dat", 0664, 0}};
  for (const auto& c : cases) {
    std::string path = Put(c.name, "old");
    ASSERT_EQ(::chown(path.c_str(), OrdinaryUserId(), OrdinaryUserId()), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    std::string ini = Put(c.name + ".ini", "[a]\nb=1\n");
    ASSERT_EQ(::chown(ini.c_str(), OrdinaryUserId(), OrdinaryUserId()), 0);
    ASSERT_EQ(::chmod(ini.c_str(), c.mode), 0);
    int result = RunInChild(
        [&] {
          int saved = SaveParameterFile(path, image);
          bool stored = static_cast<bool>(WriteProfileString(ini, "a", "b", "2"));
          return saved == c.message && stored == (c.message == 0) ? 0 : 1;
        },
        {.ordinaryUser = true});
    if (result == kChildCannotRun) GTEST_SKIP() << "cannot switch to an ordinary user (uid " << kNobody << ")";
    EXPECT_EQ(result, 0) << c.name;
    EXPECT_EQ(Get(c.name), c.message ? "old" : image.text()) << c.name;
    EXPECT_EQ(Mode(path) & 07777, c.mode) << c.name;
    EXPECT_EQ(Mode(ini) & 07777, c.mode) << c.name;
  }
  EXPECT_EQ(Others(dir, {}).size(), 6u);  // no temporary file is left behind
}

TEST_F(AtomicFile, AFullDiskSaysNoSpaceLeft) {
  fs::path small = dir / "small";
  fs::create_directory(small);
  int result = RunInChild([&] {
    // A tiny file system of its own, in a private mount namespace (root only).
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=8k") != 0)
      return kChildCannotRun;
    std::string filler(8192, 'x');
    WriteFileAtomically((small / "filler").string(), filler);
    // An exit code holds one byte: the message's last two digits tell 2014 from 2017.
    return SaveParameterFile((small / "a.dat").string(), DefaultImage("F8")) % 100;
  });
  if (result == kChildCannotRun) GTEST_SKIP() << "cannot mount a small file system here";
  EXPECT_EQ(result, 17);
}

// The temporary file is a new file (O_EXCL: a link planted at its name is never followed) and has the
// target's mode from its creation on: a private file is never readable by others while it is written.
TEST_F(AtomicFile, TheTemporaryFileIsNewAndPrivateFromTheStart) {
  std::string path = Put("system.ini", "[a]\nb=1\n");
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  std::string victim = Put("victim.txt", "untouched");
  // Saves data and looks at the first file it creates while it is still being filled: the data is
  // large enough that writing it takes far longer than the look. Its name and mode.
  auto save = [&](const std::string& data) {
    int watch = ::inotify_init1(IN_CLOEXEC);
    EXPECT_GE(::inotify_add_watch(watch, dir.c_str(), IN_CREATE), 0);
    std::thread writer([&] { EXPECT_TRUE(WriteFileAtomically(path, data)); });
    std::pair<std::string, mode_t> created;
    alignas(inotify_event) char buffer[4096];
    pollfd ready{watch, POLLIN, 0};
    if (::poll(&ready, 1, 10000) == 1 && ::read(watch, buffer, sizeof buffer) > 0) {
      auto* event = reinterpret_cast<inotify_event*>(buffer);
      struct stat st {};
      created = {event->name, ::lstat((dir / event->name).c_str(), &st) == 0 ? st.st_mode & 07777 : 0};
    }
    writer.join();
    ::close(watch);
    return created;
  };
  mode_t oldMask = ::umask(0);  // nothing narrows the mode the file is created with
  auto [name, mode] = save(std::string(32 << 20, 'a'));
  ASSERT_NE(name.find(".tmp"), std::string::npos) << name;
  EXPECT_EQ(mode, 0600u) << name;

  // The next names this process would use, planted as links to another file.
  size_t dash = name.rfind('-');
  long next = std::stol(name.substr(dash + 1)) + 1;
  for (long k = next; k < next + 3; ++k)
    fs::create_symlink(victim, dir / (name.substr(0, dash + 1) + std::to_string(k)));
  auto [secondName, secondMode] = save(std::string(32 << 20, 'b'));
  ::umask(oldMask);
  EXPECT_EQ(secondName, name.substr(0, dash + 1) + std::to_string(next + 3));
  EXPECT_EQ(secondMode, 0600u) << secondName;
  EXPECT_EQ(Get("victim.txt"), "untouched");
  EXPECT_EQ(Get("system.ini"), std::string(32 << 20, 'b'));
  EXPECT_EQ(Mode(path) & 07777, 0600u);
}

namespace {

// Puts in file calls of which one fails with an errno, for the life of the object.
class FailingCall {
 public:
  enum Which { Read, Fsync, Rename };
  FailingCall(Which which, int error) {
    error_ = error;
    FileCalls calls = SystemFileCalls();
    // The read gives the first bytes, then fails: a file that cannot be read whole.
    reads_ = 0;
    if (which == Read)
      calls.read = [](int fd, void* buffer, unsigned long size) -> long {
        if (reads_++ == 0) return ::read(fd, buffer, std::min(size, 10ul));
        return errno = error_, -1;
      };
    if (which == Fsync) calls.fsync = [](int) { return errno = error_, -1; };
    if (which == Rename) calls.rename = [](const char*, const char*) { return errno = error_, -1; };
    old_ = SetFileCalls(calls);
  }
  ~FailingCall() { SetFileCalls(old_); }

 private:
  static inline int error_ = 0;
  static inline int reads_ = 0;
  FileCalls old_;
};

std::string Contents(const fs::path& path) {
  std::string data;
  ReadRegularFile(path.string(), 1 << 20, data);
  return data;
}

}  // namespace

// A save whose fsync or rename fails is a failed save with its reason: the old file stays whole and no
// temporary file is left; a settings file that cannot be read whole is not rewritten from what was read.
TEST_F(AtomicFile, LateFailuresAreReportedAndKeepTheOldFile) {
  const std::string old = "[computer]\ncom=com3\n[language]\nlanguage=200000\n";
  struct Case {
    FailingCall::Which which;
    int error;
    FileError expected;
  } cases[] = {{FailingCall::Fsync, EIO, FileError::Other},
               {FailingCall::Fsync, ENOSPC, FileError::NoSpace},
               {FailingCall::Rename, EACCES, FileError::NoPermission},
               {FailingCall::Rename, EXDEV, FileError::Other}};
  fs::path file = dir / "system.ini";
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteFileAtomically(file.string(), old));
    FileResult r;
    {
      FailingCall failing(c.which, c.error);
      r = WriteFileAtomically(file.string(), "new");
    }
    EXPECT_EQ(r.error, c.expected) << c.error;
    EXPECT_EQ(r.code, c.error);
    EXPECT_EQ(Contents(file), old);
    EXPECT_EQ(Others(dir, {"system.ini"}), std::vector<std::string>{});
    // The same through a parameter file save: its message, not success.
    FailingCall failing(c.which, c.error);
    EXPECT_NE(SaveParameterFile((dir / "a.dat").string(), image), 0);
    EXPECT_FALSE(fs::exists(dir / "a.dat"));
  }

  // A read error part way: nothing is read, and a setting written meanwhile leaves the file alone.
  ASSERT_TRUE(WriteFileAtomically(file.string(), old));
  FileResult read, written;
  {
    FailingCall failing(FailingCall::Read, EIO);
    std::string data = "left over";
    read = ReadRegularFile(file.string(), 1 << 20, data);
    EXPECT_EQ(data, "");
  }
  {
    FailingCall failing(FailingCall::Read, EIO);
    written = WriteProfileString(file.string(), "language", "language", "100000");
  }
  EXPECT_EQ(read.error, FileError::Other);
  EXPECT_EQ(written.error, FileError::Other);
  EXPECT_EQ(Contents(file), old);
}
