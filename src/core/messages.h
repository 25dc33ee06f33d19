// The numbers of the messages the program shows or prints, one name each; the texts are in
// res/language.sys (Chinese 100000 + n, English 200000 + n). Every layer may use them.
#pragma once

namespace qtr {

constexpr int kMsgAskSaveRead = 2002;         // question: save the data read from the radio first?
constexpr int kMsgAskSaveFile = 2004;         // question (after the file name): save the changes first?
constexpr int kMsgFileInvalid = 2011;         // the file cannot be opened or is not a whole parameter file
constexpr int kMsgCannotSave = 2014;          // the output file cannot be written
constexpr int kMsgRecordOutside = 2015;       // the record file is invalid (a record outside the memory)
constexpr int kMsgNotRegularFile = 2016;      // the target is no regular file
constexpr int kMsgDiskFull = 2017;            // no space left for the file
constexpr int kMsgSettingsNotSaved = 2018;    // a setting cannot be stored (%1 = file, %2 = reason)
constexpr int kMsgReasonNoPermission = 2019;  // reason: no permission
constexpr int kMsgReasonNoSpace = 2020;       // reason: no space left
constexpr int kMsgReasonNotRegular = 2021;    // reason: not a regular file
constexpr int kMsgReasonOther = 2022;         // reason: the file cannot be read or written
constexpr int kMsgNoFolder = 2023;            // %1: the --dir folder that does not exist
constexpr int kMsgReasonTooLarge = 2024;      // reason: the file is too large
constexpr int kMsgBandOfModel = 2026;         // %1: a model whose band is fixed (--band is for FF only)
constexpr int kMsgSettingsBeside = 2040;      // About: %1 = the settings folder beside the program
constexpr int kMsgSettingsInUser = 2041;      // About: %1 = the settings folder in the user's folder
constexpr int kMsgNoIdent = 3006;             // no identification, no model code, or a block error
constexpr int kMsgNoAnswer = 3009;            // three attempts timed out or were answered wrongly
constexpr int kMsgNotAcked = 3013;            // a written block was not acknowledged
constexpr int kMsgAskMismatch = 3019;         // question: model or band differs, write anyway?
constexpr int kMsgTestModeError = 3020;       // an unexpected error while the test mode starts
constexpr int kMsgMismatch = 3022;            // radio model or band differs from the data
constexpr int kMsgNotServed = 3023;           // model or generation not served by the edition
constexpr int kMsgPortOpen = 3030;            // the port cannot be opened (%1 = port), for a reason not below
constexpr int kMsgCancelled = 3031;
constexpr int kMsgSilent = 3032;           // nothing at all came back from the radio
constexpr int kMsgNoPort = 3035;           // no communication port is chosen
constexpr int kMsgPortMissing = 3036;      // there is no such port (%1 = port)
constexpr int kMsgPortInUse = 3037;        // another program holds the port (%1 = port)
constexpr int kMsgPortDenied = 3038;       // the user may not use the port (%1 = port)
constexpr int kMsgPartlyWritten = 3040;    // a write stopped after its first block (%1 = blocks sent)
constexpr int kMsgAskStopWrite = 3041;     // question: stop a running write?
constexpr int kMsgOtherGeneration = 3042;  // the radio's generation (%1) differs from the data's
constexpr int kMsgBackupFailed = 3050;     // no backup could be kept (%1 = the backup folder)
constexpr int kMsgVerifyFailed = 3051;     // read back otherwise (%1 = first address, %2 = bytes that differ)
constexpr int kMsgNotVerified = 3052;      // every block taken, but reading them back failed
constexpr int kMsgVerified = 3053;         // the text of a verified write
constexpr int kMsgNextRadioPrompt = 3054;  // Enter for the next radio, q to stop
constexpr int kMsgRadioLine = 3055;        // "Radio %1: %2"
constexpr int kMsgWrittenWord = 3056;
constexpr int kMsgFailedWord = 3057;
constexpr int kMsgBatchSummary = 3058;  // radios written %1, verified %2, failed %3
constexpr int kMsgReportFailed = 3059;  // the report %1 cannot be written
constexpr int kMsgVerifyOption = 3060;  // the check box "Verify after writing"
constexpr int kMsgWriteNextRadio = 3061;
constexpr int kMsgAskModelChange = 4051;    // question: a new model replaces the data, go on?
constexpr int kMsgPasswordWrong = 5202;     // the service password is wrong
constexpr int kMsgServiceNeedsRead = 6801;  // the service tools need an image read from a radio
constexpr int kMsgSelectItem = 6825;        // adjust with no item chosen
constexpr int kMsgNoTestChannel = 6835;     // the image holds no set test channel
constexpr int kMsgNotANumber = 6850;        // not a number: read as far as it is one (0 when not at all)
constexpr int kMsgSnappedToStep = 6851;     // moved onto the channel step
constexpr int kMsgFrequencyLimited = 6852;  // outside 0..999 MHz: limited
constexpr int kMsgNoHelp = 8020;            // the edition has no manual
constexpr int kMsgPrintFailed = 8058;       // the printout file %1 cannot be written
constexpr int kMsgAskDeleteAll = 8101;      // question: empty all channels and reset the scan settings?
constexpr int kMsgUsage = 9001;             // usage error; %1 says what is wrong
constexpr int kMsgUnknownModel = 9002;      // %1: the model code
constexpr int kMsgUnknownBand = 9003;       // %1: the band key
constexpr int kMsgCsvUnreadable = 9010;     // the CSV file %1 cannot be read
// 9011..9014: the notes of a CSV import, in the order of CsvNoteKind (line, column, from, to)
constexpr int kMsgCsvFirstNote = 9011;
// 9020..9025: the errors of a CSV import, in the order of CsvErrorKind (line, column, value)
constexpr int kMsgCsvFirstError = 9020;
constexpr int kMsgCsvNothingTaken = 9026;  // %1 error(s): nothing was written

}  // namespace qtr
