// The window's words for what the core found and did: each outcome worded
// here once, as the log and the drive list show it. Lines are UTF-8 and end
// with CR LF.
#pragma once
#include <string>

#include "fileio/file_layer.h"
#include "immunity/root_state.h"
#include "immunity/unimmunize.h"
#include "repair/worm_repair.h"

// The line that tells a failed file step: the file layer's text for it.
std::string FailureLine(FileError cause);
// "已免疫", ... as Drive1's entries show a drive's state.
const char* DriveStateText(RootState state);
// The drive letter begins each line that names the drive.
std::string ImmunizedLine(const std::string& driveLetter);
std::string RemoveImmunityLine(const std::string& driveLetter, const RemoveOutcome& outcome);
std::string RepairLines(const std::string& driveLetter, const RepairOutcome& outcome);
// The repair's lines after a warning, made without a click: a failure is
// told with the drive first ("e盘修复失败：磁盘被写保护").
std::string AutoRepairLines(const std::string& driveLetter, const RepairOutcome& outcome);
// The alarm: its warning (without a line end, as a balloon shows it), and
// its lines, the warning with a line per payload after it.
std::string WormCaughtWarning(const std::string& driveLetter);
std::string WormCaughtLines(const std::string& driveLetter, const WormFindings& findings);
// The same for a stick that arrived with the worm's decoys.
std::string ArrivedInfectedWarning(const std::string& driveLetter);
std::string ArrivedInfectedLines(const std::string& driveLetter, const WormFindings& findings);
