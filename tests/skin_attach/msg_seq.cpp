// Message recording and comparison for the skin tests.
#include "tests/skin_attach/msg_seq.h"
#include <cstdio>
#include <vector>

// Keeps one global record of the watched messages and checks it against a table. SeqStart comes
// first and sets the watch list and the probe; RecordingProc then hands each message to SeqRecord,
// looks for a forced result, and otherwise calls the procedure that InstallRecorder saved as a
// window property. SeqCompare reads the record without clearing it. Forced results outlive
// SeqStart and last until ClearForcedResults.
static const char RecorderPrevProp[] = "TEST_RECORDER_PREV";

struct Recorded {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LONG_PTR probe;
};

static std::vector<Recorded> Record;
static std::vector<UINT> Watched;
static SeqProbe Probe;
static std::vector<std::pair<UINT, LRESULT>> Forced;

void SeqStart(const UINT* watched, SeqProbe probe)
{
    Record.clear();
    Watched.clear();
    for (const UINT* m = watched; *m; m++) Watched.push_back(*m);
    Probe = probe;
}

void SeqRecord(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    for (UINT w : Watched) {
        if (w != message) continue;
        // When called from RecordingProc, the probe runs before the message is handled, so it sees
        // the window as it was until then.
        Recorded r = { message, wParam, lParam, Probe ? Probe(window, message, wParam, lParam) : 0 };
        Record.push_back(r);
        return;
    }
}

static std::string Describe(UINT message, WPARAM wParam, LPARAM lParam, LONG_PTR probe)
{
    char text[96];
    snprintf(text, sizeof text, "%04x w=%lx l=%lx probe=%ld", message, (unsigned long)wParam,
             (unsigned long)lParam, (long)probe);
    return text;
}

static bool Matches(const SeqEntry& e, const Recorded& r)
{
    if (e.message != r.message) return false;
    if ((e.flags & SEQ_WPARAM) && e.wParam != r.wParam) return false;
    if ((e.flags & SEQ_LPARAM) && e.lParam != r.lParam) return false;
    if ((e.flags & SEQ_PROBE) && e.probe != r.probe) return false;
    return true;
}

std::string SeqCompare(const SeqEntry* expected)
{
    size_t got = 0;
    bool ok = true;
    const SeqEntry* e = expected;
    // One pass with no way back: the table A, optional B, C against a record of A, C takes A,
    // skips B and takes C, so got ends at 2, the record's size.
    for (; e->message; e++) {
        if (got < Record.size() && Matches(*e, Record[got])) { got++; continue; }
        if (e->flags & SEQ_OPTIONAL) continue;
        ok = false;
        break;
    }
    if (ok && got == Record.size()) return "";

    std::string out = "expected:\n";
    for (e = expected; e->message; e++)
        out += "  " + Describe(e->message, e->wParam, e->lParam, e->probe) +
               ((e->flags & SEQ_OPTIONAL) ? " (optional)" : "") + "\n";
    out += "recorded:\n";
    for (const Recorded& r : Record) out += "  " + Describe(r.message, r.wParam, r.lParam, r.probe) + "\n";
    return out;
}

void ForceResult(UINT message, LRESULT result)
{
    // The earliest entry for a message wins, so a second value for it has no effect until the list
    // is cleared.
    Forced.push_back(std::make_pair(message, result));
}

void ClearForcedResults()
{
    Forced.clear();
}

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    SeqRecord(window, message, wParam, lParam);
    for (const auto& f : Forced)
        if (f.first == message) return f.second;
    // Read before the property is removed, since the previous procedure must still get
    // WM_NCDESTROY.
    WNDPROC previous = (WNDPROC)GetPropA(window, RecorderPrevProp);
    if (message == WM_NCDESTROY) RemovePropA(window, RecorderPrevProp);
    if (previous) return CallWindowProcA(previous, window, message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

void InstallRecorder(HWND window)
{
    // Once per window: a second call would save RecordingProc as its own predecessor, and it would
    // call itself without end.
    LONG_PTR previous = SetWindowLongA(window, GWL_WNDPROC, (LONG_PTR)RecordingProc);
    SetPropA(window, RecorderPrevProp, (HANDLE)previous);
}
