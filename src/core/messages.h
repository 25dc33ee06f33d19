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
constexpr int kMsgPartlyWritten = 3040;    // a write stopped after data blocks were taken (%1 = the last one)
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
constexpr int kMsgTestModeOtherGeneration = 3070;  // the radio answers as generation %1, not the data's
constexpr int kMsgCalibrationPartly = 3071;        // test data stopped part way (%1 values sent, %2 in all)
constexpr int kMsgAskModelChange = 4051;           // question: a new model replaces the data, go on?
constexpr int kMsgPasswordWrong = 5202;            // the service password is wrong
constexpr int kMsgServiceNeedsRead = 6801;         // the service tools need an image read from a radio
constexpr int kMsgSelectItem = 6825;               // adjust with no item chosen
constexpr int kMsgNoTestChannel = 6835;            // the image holds no set test channel
constexpr int kMsgCalibrationWritten = 6845;       // the test data have been written to the radio
constexpr int kMsgNotANumber = 6850;               // not a number: read as far as it is one (0 when not at all)
constexpr int kMsgSnappedToStep = 6851;            // moved onto the channel step
constexpr int kMsgFrequencyLimited = 6852;         // outside 0..999 MHz: limited
constexpr int kMsgNoHelp = 8020;                   // the edition has no manual
constexpr int kMsgPrintFailed = 8058;              // the printout file %1 cannot be written
constexpr int kMsgAskDeleteAll = 8101;             // question: empty all channels and reset the scan settings?
constexpr int kMsgUsage = 9001;                    // usage error; %1 says what is wrong
constexpr int kMsgUnknownModel = 9002;             // %1: the model code
constexpr int kMsgUnknownBand = 9003;              // %1: the band key
constexpr int kMsgCsvUnreadable = 9010;            // the CSV file %1 cannot be read
// 9011..9014: the notes of a CSV import, in the order of CsvNoteKind (line, column, from, to)
constexpr int kMsgCsvFirstNote = 9011;
// 9020..9025: the errors of a CSV import, in the order of CsvErrorKind (line, column, value)
constexpr int kMsgCsvFirstError = 9020;
constexpr int kMsgCsvNothingTaken = 9026;  // %1 error(s): nothing was written
// The notes and errors of a CSV import beyond the first ones, by CsvNoteKind and CsvErrorKind.
constexpr int kMsgCsvNoteNearest = 9100;       // a power taken as the nearer level
constexpr int kMsgCsvNoteNoPriority = 9101;    // Skip P scanned without priority
constexpr int kMsgCsvNoteInOrder = 9102;       // rows in file order (%3 = rows)
constexpr int kMsgCsvNoteNoNames = 9103;       // names not stored (%1 first line, %3 rows with a name)
constexpr int kMsgCsvTxOutOfBand = 9110;       // transmit %3 outside the band %4-%5
constexpr int kMsgCsvNotOnRadio = 9111;        // a value the radio cannot do
constexpr int kMsgCsvNoChannel = 9112;         // no channel left for the row
constexpr int kMsgCsvSummary = 9120;           // %1 channel(s) taken, %2 row(s) left out
constexpr int kMsgCsvNoRows = 9121;            // %1 holds no channel rows: nothing written
constexpr int kMsgCsvNoRowFits = 9122;         // none of the %1 row(s) can be taken: nothing written
constexpr int kMsgCsvReplaceParamFile = 9125;  // question: replace the parameter file %1 with CSV?
// 9130..9139: what each command of qtrprog does, in the order of the command table
constexpr int kMsgCommandHelpFirst = 9130;
constexpr int kMsgCloseButton = 9300;      // the Close button of the read and write dialogs
constexpr int kMsgNothingWritten = 9301;   // a write ended before its first block went out
constexpr int kMsgWriteAgain = 9302;       // the write button after a radio of a batch failed
constexpr int kMsgWriteNotDone = 9303;     // notice: a write failed or was cancelled (%1 = why)
constexpr int kMsgReadNotDone = 9304;      // notice: a read failed or was cancelled (%1 = why)
constexpr int kMsgEmptiedNotice = 9305;    // notice: %1 = the channels emptied
constexpr int kMsgMovedNotice = 9306;      // notice: %1 = the channels moved
constexpr int kMsgToneOff = 9307;          // notice: typed %1 is not in the tone list, the tone is off
constexpr int kMsgToneTakenAs = 9308;      // notice: typed %1 was taken as the tone %2
constexpr int kMsgTxSwitchedOff = 9309;    // notice: the transmit frequency typed as %1 switched transmit off
constexpr int kMsgReadBackupTitle = 9310;  // an opened backup: %1 = its time, %2 = the radio's model
constexpr int kMsgWriteBackupTitle = 9311;
constexpr int kMsgBackupTimeFormat = 9312;  // how the name of an opened backup writes its time (Qt's format)

// 8700..8719 (kept apart so that the columns above stay as they are): comparison words, option values no
// list offers, channel edits and the test-frequency view.
constexpr int kMsgUnlistedValue = 8700;            // %1: a stored byte (hex) that no entry of its box offers
constexpr int kMsgChannelEditStep = 8701;          // undo step of the channel dialog: %1 = channel number
constexpr int kMsgDiffChannel = 8702;              // a field (%2) of channel %1
constexpr int kMsgDiffTestChannel = 8703;          // a field (%2) of test channel %1
constexpr int kMsgDiffBytes = 8704;                // bytes no field shows, %1 = address or range
constexpr int kMsgDiffModelCode = 8705;            // the model code byte
constexpr int kMsgDiffGeneration = 8706;           // the radio generation
constexpr int kMsgDiffBand = 8707;                 // the band edges
constexpr int kMsgDiffFirstIf = 8708;              // the first IF
constexpr int kMsgDiffOscillator = 8709;           // the local oscillator side
constexpr int kMsgDiffAbove = 8710;                // oscillator above the signal
constexpr int kMsgDiffBelow = 8711;                // oscillator below the signal
constexpr int kMsgDiffRxStep = 8712;               // the receive frequency's channel step
constexpr int kMsgDiffTxStep = 8713;               // the transmit frequency's channel step
constexpr int kMsgDiffKhz = 8714;                  // %1 kHz
constexpr int kMsgDiffCalibration = 8715;          // %1: a calibration item as the test mode names it
constexpr int kMsgDiffVoiceLanguage = 8716;        // voice language
constexpr int kMsgDiffVoiceType = 8717;            // voice notification type
constexpr int kMsgFixedByEdition = 8718;           // channel %1 switched on took %2 as the edition fixes
constexpr int kMsgTestFrequenciesReplaced = 8719;  // the image changed under the test-frequency view

// Words the switches, lists and tone boxes share.
constexpr int kTextOn = 90003;         // a switch that is on
constexpr int kTextOff = 90004;        // a switch that is off
constexpr int kTextToneOff = 90020;    // no tone
constexpr int kTextListOff = 90028;    // the "off" entry of a list
constexpr int kTextNoPriority = 4098;  // no priority channel

}  // namespace qtr
