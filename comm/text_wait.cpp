#include "comm/text_wait.h"

#include <string>
#include <vector>

namespace emc::comm {

int WaitForMatch(SerialLine& line, EventLoop& loop, TextMatcher& matcher, long long ticks,
                 const std::function<bool()>& give_up) {
  bool expired = false;
  const EventLoop::TimerId timer = loop.StartTimer(Ticks(ticks), [&expired] { expired = true; });
  int match = 0;
  for (;;) {
    while (match == 0) {
      const std::optional<char> c = line.TakeChar();
      if (!c) break;
      match = matcher.Feed(*c);
    }
    if (match != 0 || expired || line.closed() || (give_up && give_up())) break;
    // The timer ends the wait; the loop needs no limit of its own.
    loop.RunUntil(
        [&] { return line.InputCount() > 0 || expired || line.closed() || (give_up && give_up()); });
  }
  loop.CancelTimer(timer);
  return match;
}

int WaitForAnyText(SerialLine& line, EventLoop& loop, std::string_view texts, long long ticks,
                   const std::function<bool()>& give_up) {
  TextMatcher matcher(SplitAlternatives(texts));
  return WaitForMatch(line, loop, matcher, ticks, give_up);
}

bool WaitForText(SerialLine& line, EventLoop& loop, std::string_view text, long long ticks,
                 const std::function<bool()>& give_up) {
  TextMatcher matcher({std::string(text)});
  return WaitForMatch(line, loop, matcher, ticks, give_up) != 0;
}

}  // namespace emc::comm
