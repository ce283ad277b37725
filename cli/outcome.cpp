#include "cli/outcome.h"

#include "cli/json_line.h"

namespace {

// A name may hold control characters (Linux allows every byte but '/' and
// NUL): a plain line shows them escaped, so that each target keeps one line.
std::string ControlsEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    unsigned char byte = (unsigned char)c;
    if (byte >= 0x20 && byte != 0x7F) {
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      const char hex[] = "0123456789abcdef";
      out += "\\x";
      out += hex[byte >> 4];
      out += hex[byte & 15];
    }
  }
  return out;
}

}  // namespace

Outcome MakeOutcome(const Target& target, const std::string& action,
                    const std::string& result, const std::string& message, bool failed) {
  return Outcome{target.shown, target.label, action, result, message, failed, false, target.root, NO_EVENT, std::string(), {}};
}

std::string OutcomeLine(const Outcome& outcome, bool json) {
  if (!json) return ControlsEscaped(outcome.label + ": " + outcome.message);
  JsonLine line;
  line.Field("target", outcome.target).Field("action", outcome.action);
  if (outcome.dryRun) line.Flag("dryRun", true);
  line.Field("result", outcome.result).Field("message", outcome.message);
  for (const auto& list : outcome.lists) line.Field(list.first, list.second);
  return line.Text();
}
