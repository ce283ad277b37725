// Form1's log Text1, a line of it shown as a balloon of the notification
// icon while the window is hidden, and the event that a drive's line
// reports to the system's log.
#pragma once
#include <string>

#include "admin/events.h"

// Appends a UTF-8 line (CR LF included) to the log Text1.
void AppendToLog(const std::string& lineUtf8);
// Appends a line to the log and, while Form1 is hidden, shows it as a
// balloon of the notification icon; the balloon alone for a line logged.
void LogAndNotify(const std::string& lineUtf8);
void NotifyWhileHidden(const std::string& lineUtf8);
// Writes the event of a line about the drive (nothing for NO_EVENT), after
// the line: the log never waits for it, and a log that cannot be written
// is skipped.
void ReportDriveEvent(char letter, const EventReport& event);
