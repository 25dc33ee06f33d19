// qtrprog write's runs against a radio: one write (optionally verified), and a batch of radios, one
// after the other, with a prompt between them, a summary and a report file.
#pragma once

#include <string>

#include "cli/cli.h"
#include "core/link/write_operation.h"

namespace qtr::cli {

struct WriteRun {
  std::string port;
  bool verify = false;
  bool yes = false;  // write to another model where the edition asks
};

// Keeps the state's image as a backup before it overwrites a radio's memory; a backup that cannot be kept is
// told and the write goes on.
void KeepWriteBackup(const Context& ctx);
// Writes the state's image to the radio on run.port; a failure's messages are printed.
WriteResult WriteOnce(Context& ctx, const WriteRun& run);
// The exit code of one write.
int WriteExitCode(const WriteResult& result);
// Radio after radio until the user stops at the prompt (q, end of input, Ctrl-C); report (optional) gets a
// row per radio. A batch writes one image again and again: one backup, before the first radio, stands for
// all of them. 0 when every radio went through, 130 after Ctrl-C, 3 when the report cannot be kept,
// else 1.
int WriteBatch(Context& ctx, const WriteRun& run, const std::string& report);

}  // namespace qtr::cli
