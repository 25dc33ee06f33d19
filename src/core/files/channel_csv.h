// Channels as rows of the generic CSV that the open radio programmers exchange, and the same rows
// tab-separated for the clipboard.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/data/channel_editor.h"
#include "core/data/radio_image.h"
#include "core/messages.h"

namespace qtr {

// A CSV file of 16 channels is a few kilobytes; anything far larger is not one.
constexpr long long kMaxCsvFileBytes = 1 << 20;

// The columns in the order the format writes them.
const std::vector<std::string>& CsvColumns();

// The header line and one row for each used channel among channels (all 16 when empty), in that order;
// power as the nominal watts of the model's levels. separator ',' gives the file form with CR LF line
// ends, '\t' the clipboard form with LF.
std::string ExportChannelsCsv(const RadioImage& image, const ChannelContext& ctx, char separator = ',',
                              const std::vector<int>& channels = {});
// How many rows that export writes: one for each used channel (of channels, or of all).
int ExportedChannelCount(const RadioImage& image, const std::vector<int>& channels = {});

// A change the import made to a value of a row, so that it is never silent.
enum class CsvNoteKind {
  Snapped,      // frequency moved onto the channel step
  ToneNearest,  // a tone the radio does not offer, taken as the nearest one
  ToneRefused,  // a code the radio does not offer, switched off
  Locked,       // bandwidth or power the model fixes
  Nearest,      // a power that is neither level, taken as the nearer one
  NoPriority,   // Skip P: the radio scans the channel without priority
  InOrder,      // the Locations are not all channel numbers: rows in file order (from = row count)
  NoNames,      // the radio stores no names (line of the first, from = how many rows had one)
};
struct CsvNote {
  int line = 0;
  std::string column;
  CsvNoteKind kind = CsvNoteKind::Snapped;
  std::string from, to;
};

// Why a row cannot be taken.
enum class CsvErrorKind {
  MissingColumn,    // the header has no such column
  BadLocation,      // not a channel number 1..16
  NotANumber,       // a frequency, offset, tone or code that is no number
  OutOfBand,        // a receive frequency outside the band (args: low, high)
  UnknownToneMode,  // Tone or CrossMode not one of the format's modes
  UnknownValue,     // Duplex, Mode, Skip or Power not one of the format's values
  TxOutOfBand,      // the transmit frequency the row gives lies outside the band (args: low, high)
  NotOnRadio,       // a value of the format that the radio cannot do (TSQL-R, AM, DV ...)
  NoChannel,        // rows in file order: no channel is left for this one
};
struct CsvError {
  int line = 0;
  std::string column;
  CsvErrorKind kind = CsvErrorKind::NotANumber;
  std::string value;
  std::vector<std::string> args;  // more values for the message
};

// Where the rows of a file go.
enum class CsvPlacement {
  Auto,        // by Location when every Location is a channel number, else in file order
  ByLocation,  // each row to the channel of its Location
  InOrder,     // rows onto channels 1..16 in file order
};
struct CsvImportOptions {
  CsvPlacement placement = CsvPlacement::Auto;
  bool strict = false;       // one row that cannot be taken leaves the image as it was
  std::vector<int> targets;  // when given, the i-th row goes to targets[i] whatever its Location
};

struct CsvImport {
  RadioImage image;           // the base with the rows taken; the base itself after a strict refusal
  std::vector<int> channels;  // the channels the rows replaced, in row order
  int rows = 0;               // rows that hold a channel (a frequency of 0 or none marks an unused row)
  int rowsLeftOut = 0;        // rows not taken: refused, or beyond the channels
  std::vector<CsvNote> notes;
  std::vector<CsvError> errors;  // one for each row left out, except rows beyond the targets
};

// A note or error as a numbered message: line, column and the values, in that order, for %1, %2, ...
struct CsvMessage {
  int number = 0;
  std::vector<std::string> args;
};
CsvMessage MessageOf(const CsvNote& note);
CsvMessage MessageOf(const CsvError& error);

// Reads the rows of text (columns by header name, any order; ',' or, as comma-decimal spreadsheets
// save, ';' between fields, and tabs for clipboard rows; LF, CR LF or CR line ends; optional byte-order
// mark; lines starting with '#' are comments; a first line without a Location column is a row in the
// export's column order) onto base. Rows the radio cannot hold are left out with one error each and
// the rest are taken, unless strict. What the format does not carry comes from the base channel, or
// from defaults for a channel that was empty.
CsvImport ImportChannelsCsv(std::string_view text, const RadioImage& base, const ChannelContext& ctx,
                            const ChannelDefaults& defaults, const CsvImportOptions& options);
// Pasted rows onto targets in order, all or nothing; rows beyond the targets are counted as left out.
CsvImport ImportChannelsCsv(std::string_view text, const RadioImage& base, const ChannelContext& ctx,
                            const ChannelDefaults& defaults, const std::vector<int>& targets);

}  // namespace qtr
