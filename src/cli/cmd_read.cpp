// qtrprog read: reads the whole radio into a parameter file.
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>

#include "cli/cmd_link.h"
#include "core/files/backups.h"
#include "core/files/paths.h"
#include "core/link/read_operation.h"

namespace qtr::cli {

namespace {

// Whether the output can take the file: a folder we may create files in, and no existing target that is
// not a file or that we may not replace. A read takes seconds of the radio's time; a path that cannot take
// its result is refused before the radio is woken.
#ifdef _WIN32
// Windows: the folder must exist and an existing target must be a file without the read-only mark
// (whether the folder takes new files shows only when the file is made).
bool OutputWritable(const std::string& path) {
  std::filesystem::path target = FsPath(path);
  std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(L".");
  DWORD attributes = ::GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  attributes = ::GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  return !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY));
}
#else
bool OutputWritable(const std::string& path) {
  namespace fs = std::filesystem;
  struct stat st {};
  fs::path target = path;
  // A link is saved through to its target, beside which the new file is made.
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    std::error_code ec;
    target = fs::weakly_canonical(target, ec);
    if (ec) return false;
  }
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || access(folder.c_str(), W_OK | X_OK) != 0) return false;
  if (stat(target.c_str(), &st) != 0) return true;
  return S_ISREG(st.st_mode) && access(target.c_str(), W_OK) == 0;
}
#endif

}  // namespace

int RunRead(Context& ctx) {
  WatchInterrupt();
  std::string out = ctx.Option("-o");
  std::string name = PortArgument(ctx);
  std::vector<std::string> pos;
  std::string error;
  if (name.empty()) return kUsage;
  if (!ctx.Positionals(pos, error) || !pos.empty() || out.empty()) {
    return ctx.Usage(error);
  }
  if (!OutputWritable(out)) {
    ctx.Message(kMsgCannotSave);
    return kFileError;
  }
  auto port = PortFor(ctx, name);
  if (!port) return kUsage;
  ReadResult r = ReadOperation(*port, ctx.state.edition, ctx.state.image, CliCallbacks(ctx)).Run();
  if (!r.ok()) return Fail(ctx, r.message, r.messageArg);
  // A backup that cannot be kept is told, and the read still reaches its file.
  BackupOutcome kept = KeepBackup(ctx.state.profile.appDir(), BackupKind::Read, r.modelCode, r.image);
  if (kept.message) ctx.Message(kept.message, kept.path);
  // Only a whole read reaches the file, and the file is replaced in one step.
  return SaveOutput(ctx, out, r.image);
}

}  // namespace qtr::cli
