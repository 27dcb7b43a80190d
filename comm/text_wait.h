// Waiting on a line for a text the other end shows.
//
// A wait takes the received characters from the line one by one until one
// of the texts has come (without regard to case, across any number of
// reads), the time-out has passed, the line has closed, or `give_up` holds.
// Characters after the match stay in the line's input. Meanwhile the event
// loop runs, so the owner's other events go on and an idle wait sleeps.

#pragma once

#include <functional>
#include <string_view>

#include "comm/event_loop.h"
#include "comm/serial_line.h"
#include "comm/text_matcher.h"

namespace emc::comm {

// `texts` holds one or more alternatives separated by "^", e.g.
// "RECEIVE^ready". Returns the 1-based index of the alternative that came,
// or 0 when none did. The time-out is in ticks of 1/18.2 second.
int WaitForAnyText(SerialLine& line, EventLoop& loop, std::string_view texts, long long ticks,
                   const std::function<bool()>& give_up = {});

// The same for exactly one text ("^" is then an ordinary character).
bool WaitForText(SerialLine& line, EventLoop& loop, std::string_view text, long long ticks,
                 const std::function<bool()>& give_up = {});

// The wait with a matcher of the caller's, which keeps a partial match from
// one call to the next: a wait done in rounds then sees a text whose first
// letters came in one round and the rest in the next. Returns what
// TextMatcher::Feed returns for the match, or 0.
int WaitForMatch(SerialLine& line, EventLoop& loop, TextMatcher& matcher, long long ticks,
                 const std::function<bool()>& give_up = {});

}  // namespace emc::comm
