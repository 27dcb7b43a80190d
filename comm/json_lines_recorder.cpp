#include "comm/json_lines_recorder.h"

#include <chrono>
#include <ctime>

namespace emc::comm {

namespace {

std::string UtcTimestamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900,
                parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                static_cast<int>(millis));
  return text;
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c >= 0x7f) {
          // Bytes outside printable ASCII (line noise, a binary burst) are
          // kept as code points of their byte value.
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", c);
          out += escape;
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  return out + "\"";
}

JsonLinesRecorder::JsonLinesRecorder(const std::string& path)
    : file_(std::fopen(path.c_str(), "a")) {}

JsonLinesRecorder::~JsonLinesRecorder() {
  if (file_) std::fclose(file_);
}

void JsonLinesRecorder::Note(std::string_view direction, std::string_view text) {
  if (!file_) return;
  const std::string line = "{\"time\":" + JsonString(UtcTimestamp()) +
                           ",\"direction\":" + JsonString(direction) +
                           ",\"text\":" + JsonString(text) + "}\n";
  std::fputs(line.c_str(), file_);
  std::fflush(file_);
}

}  // namespace emc::comm
