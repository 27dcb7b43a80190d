/*
 * Builds EngineError's message from its two codes and the text, and keeps both codes for callers.
 */
#include "engine/engine_error.h"

namespace emc::db {

namespace {

std::string ErrorMessage(int engine_code, int sql_code, std::string_view text) {
  std::string message = "Error " + std::to_string(engine_code) + ": " + std::string(text);
  // ErrorMessage(7200, 19, "Insert failed") gives "Error 7200: Insert failed (SQL 19)".
  if (sql_code != 0) message += " (SQL " + std::to_string(sql_code) + ")";
  return message;
}

}  // namespace

EngineError::EngineError(int engine_code, int sql_code, std::string_view text)
    : std::runtime_error(ErrorMessage(engine_code, sql_code, text)),
      engine_code_(engine_code),
      sql_code_(sql_code) {}

}  // namespace emc::db
