// No event log here: the command line's failures reach the journal
// through their lines' priorities instead.
#include "admin/events.h"

void WriteEvent(const EventRecord&) {}

DriveIdentity ReadDriveIdentity(const std::string& drive, const std::string&) {
  return DriveIdentity{drive, std::string(), std::string()};
}
