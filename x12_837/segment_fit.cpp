#include "x12_837/segment_fit.h"

#include <algorithm>

#include "x12_837/ascii_transliteration.h"
#include "x12_837/segment_rules.h"
#include "x12_837/value_format.h"

namespace emc::x12 {

namespace {

bool IsUnsafe(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f || c == '~';
}

bool HasCharacters(std::string_view value) {
  return value.find_first_not_of(' ') != std::string_view::npos;
}

// Appends a text value: trailing blanks go, then it is cut to the maximum.
void AppendText(std::string& out, std::string_view value, int max_length) {
  std::size_t end = value.find_last_not_of(' ');
  end = end == std::string_view::npos ? 0 : end + 1;
  if (end > static_cast<std::size_t>(max_length)) {
    end = static_cast<std::size_t>(max_length);
    while (end > 0 && value[end - 1] == ' ') --end;
  }
  out.append(value.substr(0, end));
}

void AppendValue(std::string& out, std::string_view value, TextLimits limits) {
  if (limits.max > 0) {
    AppendText(out, value, limits.max);
  } else {
    out.append(value);
  }
}

// Appends element `n` of segment `id`, each text value or component fitted.
void AppendElement(std::string& out, std::string_view id, std::size_t n, std::string_view value) {
  if (value.find(kComponentSeparator) == std::string_view::npos) {
    AppendValue(out, value, TextLimitsOf(id, n));
    return;
  }
  std::size_t component = 1;
  for (std::size_t start = 0;; ++component) {
    const std::size_t colon = value.find(kComponentSeparator, start);
    AppendValue(out,
                value.substr(start, colon == std::string_view::npos ? value.npos : colon - start),
                TextLimitsOf(id, n, component));
    if (colon == std::string_view::npos) break;
    out.push_back(kComponentSeparator);
    start = colon + 1;
  }
}

}  // namespace

// Element n (from 1) of a segment text; empty when it has no such element.
std::string_view ElementOf(std::string_view text, std::size_t n) {
  std::size_t start = 0;
  for (std::size_t field = 0; field < n; ++field) {
    const std::size_t star = text.find(kElementSeparator, start);
    if (star == std::string_view::npos) return {};
    start = star + 1;
  }
  const std::size_t end = text.find(kElementSeparator, start);
  return text.substr(start, end == std::string_view::npos ? text.npos : end - start);
}

void FitSegment(std::string_view text, FittedSegment& out) {
  out.emptied_elements.clear();
  const std::string_view original = text;
  std::string safe;
  if (!IsAscii(text)) safe = TransliteratedToAscii(text);
  for (std::size_t i = 0; i < text.size() && safe.empty(); ++i) {
    if (IsUnsafe(text[i])) safe.assign(text);
  }
  if (!safe.empty()) {
    for (char& c : safe) {
      if (IsUnsafe(c)) c = ' ';
    }
    text = safe;
  }
  out.text.clear();
  out.text.reserve(text.size());

  const std::size_t first_star = text.find(kElementSeparator);
  const std::string_view id = text.substr(0, first_star);
  // The envelope's fixed forms (ISA widths, the two blanks of a short GS
  // application code) are the envelope writer's to keep.
  const bool known = first_star != std::string_view::npos && !id.empty() && id != "ISA" &&
                     id != "GS" && IsKnownSegment(id);
  if (!known) {
    out.text.assign(text);
  } else {
    out.text.append(id);
    std::size_t n = 1;
    for (std::size_t start = first_star + 1;; ++n) {
      out.text.push_back(kElementSeparator);
      const std::size_t star = text.find(kElementSeparator, start);
      const std::string_view value =
          text.substr(start, star == std::string_view::npos ? text.npos : star - start);
      AppendElement(out.text, id, n, value);
      if (star == std::string_view::npos) break;
      start = star + 1;
    }
    // Last elements that became empty go, as the writers drop empty ones.
    if (!text.ends_with(kElementSeparator) && !text.ends_with(kComponentSeparator)) {
      while (!out.text.empty() && (out.text.back() == kElementSeparator ||
                                   out.text.back() == kComponentSeparator)) {
        out.text.pop_back();
      }
    }
  }
  if (IsAscii(original)) return;
  std::size_t elements = 0;
  for (char c : original) elements += c == kElementSeparator ? 1 : 0;
  for (std::size_t n = 1; n <= elements; ++n) {
    if (HasCharacters(ElementOf(original, n)) && !HasCharacters(ElementOf(out.text, n))) {
      out.emptied_elements.push_back(n);
    }
  }
}

}  // namespace emc::x12
