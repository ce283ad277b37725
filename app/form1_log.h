// Form1's log Text1, and a line of it shown as a balloon of the
// notification icon while the window is hidden.
#pragma once
#include <string>

// Appends a UTF-8 line (CR LF included) to the log Text1.
void AppendToLog(const std::string& lineUtf8);
// Appends a line to the log and, while Form1 is hidden, shows it as a
// balloon of the notification icon; the balloon alone for a line logged.
void LogAndNotify(const std::string& lineUtf8);
void NotifyWhileHidden(const std::string& lineUtf8);
