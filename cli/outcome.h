// What one command did to one target, and the line that tells it.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "admin/events.h"
#include "cli/cli_texts.h"
#include "cli/target.h"

struct Outcome {
  std::string target;   // as shown: "E:" for a drive, a path as given
  std::string label;    // what begins the text line: "E" for a drive
  std::string action;   // "status", "immunize", "remove", ...
  std::string result;   // the JSON word: "immunized", "failed", ...
  std::string message;  // the outcome in words, in the chosen language
  bool failed;          // counts toward exit status 1
  bool dryRun;          // a dry run's: its JSON object says "dryRun": true
  std::string root;     // the target's root, for the event's volume
  EventId event;        // what goes to the event log; NO_EVENT for nothing
  std::string detail;   // the event's detail beyond IDs 1 and 3 (admin/event_details.h), in English
  // Extra JSON fields of a command, each a list of strings.
  std::vector<std::pair<std::string, std::vector<std::string>>> lists;
};

Outcome MakeOutcome(const Target& target, const std::string& action,
                    const std::string& result, const std::string& message, bool failed);

// "target: message", control characters shown escaped (\n, \t, \x01) so
// that it stays one line; or the JSON object. Without a line end.
std::string OutcomeLine(const Outcome& outcome, bool json);
