#include "app/send_later.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

namespace emc::app {

namespace {

constexpr char kStartHour[] = "8";
constexpr char kStartMinute[] = "00";
constexpr char kStartM[] = "PM";
constexpr int kStartHourOfDay = 20;

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == ' ') {
      ++pos;
      continue;
    }
    const std::size_t end = std::min(text.find(' ', pos), text.size());
    words.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

// A number of one or two digits, and nothing else.
std::optional<int> SmallNumber(std::string_view text) {
  if (text.empty() || text.size() > 2) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "AM" gives false, "PM" true, in either case.
std::optional<bool> AfterNoon(std::string_view text) {
  if (text.size() != 2 || std::toupper(static_cast<unsigned char>(text[1])) != 'M')
    return std::nullopt;
  switch (std::toupper(static_cast<unsigned char>(text[0]))) {
    case 'A': return false;
    case 'P': return true;
    default: return std::nullopt;
  }
}

// "h:mm" or "h:mm:ss" with AM/PM into the 24-hour day.
bool ReadTime(std::string_view clock_text, bool after_noon, base::DateTime& moment) {
  std::vector<std::optional<int>> parts;
  std::size_t pos = 0;
  while (true) {
    const std::size_t colon = clock_text.find(':', pos);
    parts.push_back(SmallNumber(clock_text.substr(pos, colon - pos)));
    if (colon == std::string_view::npos) break;
    pos = colon + 1;
  }
  if (parts.size() < 2 || parts.size() > 3) return false;
  for (const std::optional<int>& part : parts)
    if (!part) return false;
  const int hour = *parts[0];
  const int minute = *parts[1];
  const int second = parts.size() == 3 ? *parts[2] : 0;
  if (hour < 1 || hour > 12 || minute > 59 || second > 59) return false;
  moment.hour = hour % 12 + (after_noon ? 12 : 0);
  moment.minute = minute;
  moment.second = second;
  return true;
}

std::string TwoDigits(int value) {
  return std::string(1, static_cast<char>('0' + value / 10)) +
         static_cast<char>('0' + value % 10);
}

}  // namespace

std::string SendTimeText(const base::DateTime& moment) {
  const int hour = moment.hour % 12 == 0 ? 12 : moment.hour % 12;
  return moment.date.ToText() + " " + std::to_string(hour) + ":" + TwoDigits(moment.minute) +
         ":" + TwoDigits(moment.second) + " " + (moment.hour < 12 ? "AM" : "PM");
}

std::optional<base::DateTime> ParseSendTime(std::string_view text) {
  const std::vector<std::string_view> words = Words(text);
  if (words.size() != 3 || words[0].find('/') == std::string_view::npos) return std::nullopt;
  const std::optional<base::Date> date = base::Date::Parse(words[0]);
  const std::optional<bool> after_noon = AfterNoon(words[2]);
  if (!date || date->empty() || !after_noon) return std::nullopt;
  base::DateTime moment;
  moment.date = *date;
  if (!ReadTime(words[1], *after_noon, moment)) return std::nullopt;
  return moment;
}

TformLater::TformLater(base::Clock& clock, base::UserInterface& ui) : clock_(clock), ui_(ui) {
  const base::DateTime now = clock_.Now();
  edCurrent = SendTimeText(now);
  edHour = kStartHour;
  edMinute = kStartMinute;
  edM = kStartM;
  // A moment offered must lie ahead: tonight's once it has passed is
  // tomorrow night's.
  const base::DateTime tonight{now.date, kStartHourOfDay, 0, 0};
  edDate = (now < tonight ? now.date : base::Date::FromSerialDay(now.date.SerialDay() + 1)).ToText();
}

void TformLater::RefreshNow() { edCurrent = SendTimeText(clock_.Now()); }

std::string TformLater::WaitingText() const {
  return waiting_ ? "Waiting until " + send_time_ + "." : std::string();
}

void TformLater::SpinDate(bool up) {
  // The box holds only what its spin button put there, but a date it cannot
  // read starts again from today rather than stepping from nothing.
  std::optional<base::Date> date = base::Date::Parse(edDate);
  if (!date || date->empty()) date = clock_.Now().date;
  edDate = base::Date::FromSerialDay(date->SerialDay() + (up ? 1 : -1)).ToText();
}

void TformLater::SpinHour(bool up) {
  const int hour = SmallNumber(edHour).value_or(up ? 12 : 1);
  if (up) {
    edHour = std::to_string(hour >= 12 ? 1 : hour + 1);
  } else {
    edHour = std::to_string(hour <= 1 ? 12 : hour - 1);
  }
}

void TformLater::SpinMinute(bool up) {
  static constexpr const char* kQuarters[] = {"00", "15", "30", "45"};
  int quarter = 0;
  for (int i = 0; i < 4; ++i)
    if (edMinute == kQuarters[i]) quarter = i;
  edMinute = kQuarters[(quarter + (up ? 1 : 3)) % 4];
}

void TformLater::SpinM() { edM = edM == "AM" ? "PM" : "AM"; }

bool TformLater::btnOKClick() {
  return StartWait(edDate + " " + edHour + ":" + edMinute + ":00" + " " + edM);
}

bool TformLater::StartWait(std::string_view send_time) {
  const std::optional<base::DateTime> moment = ParseSendTime(send_time);
  if (!moment) {
    ui_.Error("The send time \"" + std::string(send_time) +
              "\" is not a date and time like 04/08/2009 8:00 PM.");
    return false;
  }
  // Nobody chooses a moment that has passed to wait for it: say so rather
  // than dial at once without a word.
  if (clock_.Now() >= *moment && !ui_.AskYesNo(kTimeHasPassedQuestion)) return false;
  send_time_ = std::string(send_time);
  moment_ = *moment;
  waiting_ = true;
  TmrSendLaterTimer();
  return true;
}

bool TformLater::TmrSendLaterTimer() {
  if (!waiting_) return result_;
  const base::DateTime now = clock_.Now();
  edCurrent = SendTimeText(now);
  if (now >= moment_) {
    result_ = true;
    waiting_ = false;
  }
  return result_;
}

void TformLater::Cancel() { waiting_ = false; }

bool SendLaterWithoutWindow(TformLater& form, std::string_view send_time, base::Alarm& alarm) {
  if (!form.StartWait(send_time)) return false;
  while (!form.TmrSendLaterTimer()) alarm.SleepUntil(form.moment());
  return true;
}

}  // namespace emc::app
