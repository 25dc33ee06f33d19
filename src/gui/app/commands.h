// Command ids of the main menu, toolbar and accelerators.
#pragma once

namespace qtr::gui::cmd {

// Each id is a plain integer shared by menu, toolbar and accelerators; a new id must differ from
// every value here, across all groups.
constexpr int kFileNew = 57600, kFileOpen = 57601, kFileSave = 57603, kFileSaveAs = 57604, kFilePrint = 57607,
              kFilePrintPreview = 32782, kAppExit = 57665;
constexpr int kCommPort = 200, kEnglish = 202, kChinese = 203, kOptions = 32783;
constexpr int kOptionalFeatures = 204, kKeySet = 205, kTestFrequency = 206;
constexpr int kRead = 207, kWrite = 208, kTestMode = 209, kBatchWrite = 32780, kTestPassword = 210;
constexpr int kHelp = 211, kAbout = 57664;
constexpr int kTest1 = 32776, kTest2 = 32779;
constexpr int kEditCopy = 57634, kEditCut = 57635, kEditPaste = 57637, kEditUndo = 57643, kNextPane = 57680,
              kPrevPane = 57681;

}  // namespace qtr::gui::cmd
