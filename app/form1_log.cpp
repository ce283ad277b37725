/*
 * Turns UTF-8 lines into ANSI for the log box, repeats them as balloons while the form is
 * invisible, and passes drive events on with the drive's name.
 */
#include "app/form1_log.h"

#include <windows.h>

#include "app/form1.h"
#include "app/form1_tray.h"
#include "forms/controls.h"
#include "text/ascii.h"
#include "text/win_text.h"

void AppendToLog(const std::string& lineUtf8)
{
    TextBox_Append(Text1, AnsiFromUtf8(lineUtf8).c_str());
}

void NotifyWhileHidden(const std::string& lineUtf8)
{
    if (!lineUtf8.empty() && !IsWindowVisible(Form1)) ShowTrayBalloon(lineUtf8);
}

void LogAndNotify(const std::string& lineUtf8)
{
    AppendToLog(lineUtf8);
    NotifyWhileHidden(lineUtf8);
}

void ReportDriveEvent(char letter, const EventReport& event)
{
    // For 'e' this passes "E:" and then "e:".
    LogDriveEvent(event, std::string(1, AsciiUpper(letter)) + ":", std::string(1, letter) + ":");
}
