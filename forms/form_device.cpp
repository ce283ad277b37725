// Volumes plugged in or pulled out, as the system announces them to every
// top-level window. The message may come from anywhere, so its data is
// checked before it is read.
#include <windows.h>
#include <dbt.h>

#include "forms/drive_entries.h"
#include "forms/form_internal.h"
#include "forms/form_state.h"

const unsigned long DriveLetterBits = (1ul << DriveLetterCount) - 1;

static bool IsVolumeEvent(WPARAM event)
{
    return event == DBT_DEVICEARRIVAL || event == DBT_DEVICEREMOVECOMPLETE;
}

// The drive letters of a volume notice, or 0 when it is none or malformed.
static unsigned long VolumeUnits(LPARAM data)
{
    const DEV_BROADCAST_HDR* header = (const DEV_BROADCAST_HDR*)data;
    if (!header || header->dbch_size < sizeof(DEV_BROADCAST_VOLUME)) return 0;
    if (header->dbch_devicetype != DBT_DEVTYP_VOLUME) return 0;
    return ((const DEV_BROADCAST_VOLUME*)header)->dbcv_unitmask & DriveLetterBits;
}

void OnFormDeviceChange(HWND form, WPARAM event, LPARAM data)
{
    FormState* state = GetFormState(form);
    if (!state || !state->onDeviceChange || !IsVolumeEvent(event)) return;
    unsigned long units = VolumeUnits(data);
    if (!units) return;
    state->onDeviceChange(event == DBT_DEVICEARRIVAL ? VolumeArrived : VolumeRemoved, units);
}
