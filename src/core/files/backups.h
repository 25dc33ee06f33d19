// Automatic backups: a copy of every image read from a radio and of every image about to be written,
// kept as backups/YYYYMMDD-HHMMSS-<read|write>-<model>.dat in the working folder, the newest ones kept.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "core/data/radio_image.h"
#include "core/messages.h"

namespace qtr {

constexpr int kBackupsKept = 200;

enum class BackupKind { Read, Write };

struct BackupEntry {
  std::string time;  // local time of the backup, "YYYY-MM-DD HH:MM:SS"
  BackupKind kind = BackupKind::Read;
  std::string model;  // the model code in the file name
  std::string path;
};

// The backup folder of a working folder.
std::string BackupFolder(const std::string& dir);

struct BackupOutcome {
  int message = 0;   // 0, or kMsgBackupFailed
  std::string path;  // the file written; on failure the folder, for the message
};
// Writes image as a new backup of the working folder dir (made when missing), stamped with the local time
// when, then removes the oldest backups beyond keep. A second backup in the same second gets "-2", "-3",
// ... before ".dat". Files in the folder that are no backups are left alone.
BackupOutcome KeepBackup(const std::string& dir, BackupKind kind, const std::string& model, const RadioImage& image,
                         std::time_t when = std::time(nullptr), int keep = kBackupsKept);

// The backups of the working folder dir, newest first.
std::vector<BackupEntry> ListBackups(const std::string& dir);

}  // namespace qtr
