// The frame log of a link operation ("S:" sent, "R:" received, "# " remarks: what the port said on
// opening, late bytes let go by), mirrored to the caller line by line.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace qtr {

// A log box's text grows without bound otherwise: an exchange clears it first when it holds more.
constexpr std::size_t kLogLimit = 8191;

class LinkLog {
 public:
  std::function<void(const std::string& line)> onLine;  // each appended line, without CR LF
  std::function<void()> onClear;

  // Appends one line; the text keeps CR LF after each line as the log box shows it.
  void Append(const std::string& line) {
    text_ += line;
    text_ += "\r\n";
    if (onLine) onLine(line);
  }
  // Clears the text when it holds more than limit characters.
  void ClearIfOver(std::size_t limit = kLogLimit) {
    if (text_.size() <= limit) return;
    text_.clear();
    if (onClear) onClear();
  }
  // Clears the text (the user asked for an empty log).
  void Clear() {
    text_.clear();
    if (onClear) onClear();
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace qtr
