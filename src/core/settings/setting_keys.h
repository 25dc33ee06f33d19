// Every setting of system.ini, named once: its section and key. Reading matches section and key names
// without regard to case (a hand-written [Computer] is found); a setting is written as spelled here.
#pragma once

namespace qtr {

struct SettingKey {
  const char* section;
  const char* key;
};

// clang-format off
constexpr SettingKey kSettingPort               {"computer", "com"};          // the port the user chose
constexpr SettingKey kSettingLastWorkedPort     {"computer", "last_worked"};  // the port a radio last answered on
constexpr SettingKey kSettingLockInterface      {"option", "lock_interface"};
constexpr SettingKey kSettingAllowIllegalTones  {"option", "allow_illegal_qtdqt"};
constexpr SettingKey kSettingAutoCloseLinkWindow{"option", "auto_close_rw_window"};
constexpr SettingKey kSettingVerifyAfterWrite   {"option", "verify_after_write"};
constexpr SettingKey kSettingBatchReport        {"option", "batch_report"};
constexpr SettingKey kSettingLanguage           {"language", "language"};     // the text base, 100000 or 200000
constexpr SettingKey kSettingFilePath           {"file", "file_path"};        // the file last opened or saved
constexpr SettingKey kSettingServicePassword    {"service", "password_hash"};
// clang-format on

}  // namespace qtr
