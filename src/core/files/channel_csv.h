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

// The header line and one row for each used channel among channels (all 16 when empty), in that order.
// separator ',' gives the file form with CR LF line ends, '\t' the clipboard form with LF.
std::string ExportChannelsCsv(const RadioImage& image, int generation, char separator = ',',
                              const std::vector<int>& channels = {});

// A change the import made to a value of a row, so that it is never silent.
enum class CsvNoteKind {
  Snapped,      // frequency moved onto the channel step
  ToneNearest,  // a tone the radio does not offer, taken as the nearest one
  ToneRefused,  // a code the radio does not offer, switched off
  Locked,       // bandwidth or power the model fixes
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
  OutOfBand,        // a frequency outside the band
  UnknownToneMode,  // Tone or CrossMode not one of the format's modes
  UnknownValue,     // Duplex, Mode, Skip or Power not one of the format's values
};
struct CsvError {
  int line = 0;
  std::string column;
  CsvErrorKind kind = CsvErrorKind::NotANumber;
  std::string value;
};

struct CsvImport {
  RadioImage image;           // the base with the rows taken; the base itself when there are errors
  std::vector<int> channels;  // the channels the rows replaced, in row order
  int rowsLeftOut = 0;        // rows beyond the targets
  std::vector<CsvNote> notes;
  std::vector<CsvError> errors;
};

// A note or error as a numbered message: line, column and the values, in that order, for %1, %2, ...
struct CsvMessage {
  int number = 0;
  std::vector<std::string> args;
};
CsvMessage MessageOf(const CsvNote& note);
CsvMessage MessageOf(const CsvError& error);

// Reads the rows of text (columns by header name, any order; CR LF or LF; optional byte-order mark;
// a first line without a Location column is a row in the export's column order) onto base. Each row
// replaces the channel of its Location, or with targets the channel targets[i] for the i-th row (rows
// beyond the targets are left out). What the format does not carry comes from the base channel, or from
// defaults for a channel that was empty.
CsvImport ImportChannelsCsv(std::string_view text, const RadioImage& base, const ChannelContext& ctx,
                            const ChannelDefaults& defaults, const std::vector<int>& targets = {});

}  // namespace qtr
