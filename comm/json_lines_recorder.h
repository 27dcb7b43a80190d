// A record of a line's dialogue as JSON lines, one object per text:
//   {"time":"2026-12-13T04:05:06.789Z","direction":"out","text":"login: "}
// Direction "out" is what this end sent, "in" what it received; callers may
// add notes of their own (a transfer and its outcome). Secret texts arrive
// masked from the line (SerialLine::Put with Secrecy::kSecret); a caller
// that records a secret itself passes it through MaskSecret first.

#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "comm/serial_line.h"

namespace emc::comm {

class JsonLinesRecorder : public LineRecorder {
 public:
  // Appends to `path`; ok() tells whether the file could be opened.
  explicit JsonLinesRecorder(const std::string& path);
  ~JsonLinesRecorder() override;
  JsonLinesRecorder(const JsonLinesRecorder&) = delete;
  JsonLinesRecorder& operator=(const JsonLinesRecorder&) = delete;

  bool ok() const { return file_ != nullptr; }

  void Sent(std::string_view text) override { Note("out", text); }
  void Received(std::string_view text) override { Note("in", text); }
  void Note(std::string_view direction, std::string_view text);

 private:
  std::FILE* file_;
};

// `text` as a JSON string literal, quotes included.
std::string JsonString(std::string_view text);

}  // namespace emc::comm
