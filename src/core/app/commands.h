// Command ids of the main window's menus, toolbar and keys; the numbers are the ones the menus carry.
#pragma once

#include <vector>

namespace qtr {

enum class Command {
  FileNew = 57600,
  FileOpen = 57601,
  FileSave = 57603,
  FileSaveAs = 57604,
  FilePrint = 57607,
  FilePrintPreview = 32782,
  AppExit = 57665,
  CommPort = 200,
  English = 202,
  Chinese = 203,
  Options = 32783,
  OptionalFeatures = 204,
  KeySet = 205,
  TestFrequency = 206,
  Read = 207,
  Write = 208,
  TestMode = 209,
  BatchWrite = 32780,
  TestPassword = 210,
  Help = 211,
  About = 57664,
  Test1 = 32776,
  Test2 = 32779,
  EditCopy = 57634,
  EditCut = 57635,
  EditPaste = 57637,
  EditUndo = 57643,
  EditRedo = 57644,
  NextPane = 57680,
  PrevPane = 57681,
  // Opens the channel edit dialog for the grid's current row: the keyboard's way to a channel.
  EditChannel = 32800,
  // The automatic backups, listed to open one.
  FileBackups = 32820,
  // The channels as generic CSV rows, out to a file and back onto the open image.
  FileExportCsv = 32830,
  FileImportCsv = 32831,
  // The open configuration compared with a file, and with the radio read without taking its memory.
  FileCompareFile = 32850,
  FileCompareRadio = 32851,
};

// The service commands: greyed until the service side is unlocked.
inline const std::vector<Command>& ServiceCommands() {
  static const std::vector<Command> commands{Command::TestMode, Command::BatchWrite, Command::TestFrequency};
  return commands;
}

}  // namespace qtr
