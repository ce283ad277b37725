// The Application log through the event log's own calls. Registering the
// source is the package's job; without it the system still keeps the
// events (Event Viewer then lacks their text).
#include <windows.h>

#include "admin/events.h"
#include "text/win_text.h"

namespace {

const wchar_t SOURCE[] = L"Quellibor";
const WORD EVENT_TYPES[] = {EVENTLOG_INFORMATION_TYPE, EVENTLOG_WARNING_TYPE, EVENTLOG_ERROR_TYPE};
const WORD NO_CATEGORY = 0;
const DWORD LONGEST_LABEL = MAX_PATH + 1;

// "E:\\" for a drive, or the root of the drive that a path begins with; "" for another path.
std::wstring VolumeRoot(const std::string& root) {
  if (root.size() < 2 || root[1] != ':') return std::wstring();
  return WideFromUtf8(root.substr(0, 2) + "\\");
}

}  // namespace

void WriteEvent(const EventRecord& record) {
  HANDLE log = RegisterEventSourceW(nullptr, SOURCE);
  if (!log) return;
  std::vector<std::wstring> wide;
  for (const std::string& text : record.strings) wide.push_back(WideFromUtf8(text));
  std::vector<LPCWSTR> strings;
  for (const std::wstring& text : wide) strings.push_back(text.c_str());
  ReportEventW(log, EVENT_TYPES[record.level], NO_CATEGORY, record.id, nullptr, (WORD)strings.size(), 0,
               strings.data(), nullptr);
  DeregisterEventSource(log);
}

DriveIdentity ReadDriveIdentity(const std::string& drive, const std::string& root) {
  DriveIdentity identity{drive, std::string(), std::string()};
  std::wstring volume = VolumeRoot(root);
  if (volume.empty()) return identity;
  wchar_t label[LONGEST_LABEL] = L"";
  DWORD serial = 0;
  UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  BOOL read = GetVolumeInformationW(volume.c_str(), label, LONGEST_LABEL, &serial, nullptr, nullptr, nullptr, 0);
  SetErrorMode(oldMode);
  if (!read) return identity;
  identity.label = Utf8FromWide(label);
  identity.serial = SerialText(serial);
  return identity;
}
