#include "comm/dialer.h"

namespace emc::comm {

DialerOutcome Dialer::Dial(const DialerSettings& settings) {
  dialling_ = true;
  cancelled_ = false;
  const int attempts = settings.max_attempts > 0 ? settings.max_attempts : 1;
  DialerOutcome outcome = DialerOutcome::kTooManyAttempts;
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    if (on_retry_start) on_retry_start(attempts - attempt + 1);
    const DialOutcome result = modem_.Dial(settings.number);
    if (cancelled_ || result == DialOutcome::kCancelled) {
      outcome = DialerOutcome::kCancelled;
      break;
    }
    if (result == DialOutcome::kConnected) {
      outcome = DialerOutcome::kConnected;
      break;
    }
    if (result == DialOutcome::kNoDialTone) {
      if (on_no_dial_tone) on_no_dial_tone();
      outcome = DialerOutcome::kNoDialTone;
      break;
    }
    if (result == DialOutcome::kError) {
      outcome = DialerOutcome::kModemError;
      break;
    }
    if (result == DialOutcome::kBusy) {
      if (on_busy) on_busy();
    } else if (on_attempt_failed) {
      on_attempt_failed(result);
    }
    if (attempt == attempts) {
      if (on_too_many_attempts) on_too_many_attempts();
      break;
    }
    if (!CountDown(settings.seconds_between_attempts)) {
      outcome = DialerOutcome::kCancelled;
      break;
    }
  }
  dialling_ = false;
  return outcome;
}

bool Dialer::CountDown(int seconds) {
  for (int left = seconds; left > 0; --left) {
    if (on_retry_count) on_retry_count(left);
    loop_.RunUntil([this] { return cancelled_; }, std::chrono::seconds(1));
    if (cancelled_) return false;
  }
  if (on_retry_end) on_retry_end();
  return true;
}

void Dialer::Cancel() {
  if (!dialling_) return;
  cancelled_ = true;
  modem_.Cancel();
}

}  // namespace emc::comm
