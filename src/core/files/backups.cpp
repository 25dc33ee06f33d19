#include "core/files/backups.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>

#include "core/files/param_file.h"
#include "core/files/paths.h"

namespace qtr {

namespace fs = std::filesystem;

namespace {

const char* KindName(BackupKind kind) { return kind == BackupKind::Read ? "read" : "write"; }

// A model code goes into a file name: only letters and digits.
std::string NamePart(const std::string& model) {
  std::string part;
  for (char c : model)
    if (std::isalnum(static_cast<unsigned char>(c))) part += c;
  return part.empty() ? "unknown" : part;
}

struct Parsed {
  BackupEntry entry;
  std::string stamp;  // YYYYMMDDHHMMSS, orders by time
  int sequence = 1;   // the n of "-n" for later backups of the same second
};

bool Parse(const fs::path& path, Parsed& p) {
  static const std::regex name(
      R"(^(\d{4})(\d{2})(\d{2})-(\d{2})(\d{2})(\d{2})-(read|write)-([A-Za-z0-9]+)(?:-([1-9]\d{0,5}))?\.dat$)");
  std::smatch m;
  std::string file = PathText(path.filename());
  if (!std::regex_match(file, m, name)) return false;
  p.entry.time = m.str(1) + "-" + m.str(2) + "-" + m.str(3) + " " + m.str(4) + ":" + m.str(5) + ":" + m.str(6);
  p.entry.kind = m.str(7) == "read" ? BackupKind::Read : BackupKind::Write;
  p.entry.model = m.str(8);
  p.entry.path = PathText(path);
  p.stamp = m.str(1) + m.str(2) + m.str(3) + m.str(4) + m.str(5) + m.str(6);
  p.sequence = m[9].matched ? std::stoi(m.str(9)) : 1;
  return true;
}

std::vector<Parsed> Scan(const std::string& dir) {
  std::vector<Parsed> found;
  std::error_code ec;
  for (fs::directory_iterator it(FsPath(BackupFolder(dir)), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code statEc;
    Parsed p;
    // Only plain files count: a link or a folder that happens to match is nothing this program made.
    if (fs::symlink_status(it->path(), statEc).type() == fs::file_type::regular && Parse(it->path(), p))
      found.push_back(std::move(p));
  }
  std::sort(found.begin(), found.end(), [](const Parsed& a, const Parsed& b) {
    if (a.stamp != b.stamp) return a.stamp > b.stamp;
    if (a.sequence != b.sequence) return a.sequence > b.sequence;
    return a.entry.path > b.entry.path;
  });
  return found;
}

}  // namespace

std::string BackupFolder(const std::string& dir) { return JoinPath(dir.empty() ? "." : dir, "backups"); }

BackupOutcome KeepBackup(const std::string& dir, BackupKind kind, const std::string& model, const RadioImage& image,
                         std::time_t when, int keep) {
  std::string folder = BackupFolder(dir);
  std::error_code ec;
  fs::create_directories(FsPath(folder), ec);
  if (!fs::is_directory(FsPath(folder), ec)) return {kMsgBackupFailed, folder};

  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = JoinPath(folder, std::string(stamp) + "-" + KindName(kind) + "-" + NamePart(model));
  std::string path = base + ".dat";
  for (int n = 2; fs::exists(fs::symlink_status(FsPath(path), ec)); ++n) path = base + "-" + std::to_string(n) + ".dat";
  if (SaveParameterFile(path, image)) return {kMsgBackupFailed, folder};

  // The new backup stays even when a clock set back makes it look older than the rest.
  int kept = 1;
  for (const Parsed& p : Scan(dir)) {
    if (p.entry.path == path) continue;
    if (kept < keep)
      ++kept;
    else
      fs::remove(FsPath(p.entry.path), ec);
  }
  return {0, path};
}

std::vector<BackupEntry> ListBackups(const std::string& dir) {
  std::vector<BackupEntry> list;
  for (auto& p : Scan(dir)) list.push_back(std::move(p.entry));
  return list;
}

}  // namespace qtr
