#include "cli/outcome.h"

#include "cli/json_line.h"

Outcome MakeOutcome(const Target& target, const std::string& action,
                    const std::string& result, const std::string& message, bool failed) {
  return Outcome{target.shown, target.label, action, result, message, failed, {}};
}

std::string OutcomeLine(const Outcome& outcome, bool json) {
  if (!json) return outcome.label + ": " + outcome.message;
  JsonLine line;
  line.Field("target", outcome.target)
      .Field("action", outcome.action)
      .Field("result", outcome.result)
      .Field("message", outcome.message);
  for (const auto& list : outcome.lists) line.Field(list.first, list.second);
  return line.Text();
}
