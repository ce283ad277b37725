// Plug to protected: the running Quellibor.exe, with 插入时自动免疫 on, gets
// the system's notice of a stick in LETTER (after the notice of its removal,
// as when a stick is pulled and plugged again); the time from sending it to the
// page being on the stick, beside the immunize call alone on the same
// drive, and the steps of the window's handling measured apart. Medians;
// interleaved rounds. run_plug_bench.sh sets it up. PLUG_BENCH_NO_REMOVAL=1
// sends no removal notice: the stick is announced again while its root is
// still watched.
//   plug_bench LETTER
#include <windows.h>
#include <dbt.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/auto_immunize.h"
#include "app/form1.h"
#include "bench/bench_clock.h"
#include "forms/drive_scan.h"
#include "immunity/root_state.h"
#include "immunity/unimmunize.h"
#include "tests/support/path_walk.h"

const int Plugs = 20;
const UINT ReplyTimeoutMs = 30000;
const DWORD PollPauseMs = 1;
// The window's root watch inspects a root once its changes have settled
// (half a second): the undo's changes are left to settle before each notice.
const DWORD SettlePauseMs = 800;
const UINT RemovalNotice = DBT_DEVICEREMOVECOMPLETE;

static double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return (values[values.size() / 2] + values[(values.size() - 1) / 2]) / 2;
}

// The page is on the stick: Con holds a file.
static bool PageIsThere(const std::string& root)
{
    std::vector<DirEntry> inside;
    return ListAt(ActiveFileLayer(), root, "Autorun.inf/Con", &inside) == FE_OK && !inside.empty();
}

static void Unplug(const std::string& root)
{
    if (RemoveImmunity(root).result == RR_FAILED) fprintf(stderr, "plug_bench: the undo on %s failed\n", root.c_str());
}

struct Notice {
    HWND form;
    DEV_BROADCAST_VOLUME volume;
    volatile double sent;  // when the sending began; 0 before
};

static DEV_BROADCAST_VOLUME VolumeOf(char letter)
{
    DEV_BROADCAST_VOLUME volume = {};
    volume.dbcv_size = sizeof volume;
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    volume.dbcv_unitmask = 1ul << (letter - 'a');
    return volume;
}

// The stick pulled out, as the window hears it: the window stops watching
// its root, as it does when a real stick goes.
static void TellRemoved(HWND form, char letter)
{
    DEV_BROADCAST_VOLUME volume = VolumeOf(letter);
    DWORD_PTR result = 0;
    SendMessageTimeoutW(form, WM_DEVICECHANGE, RemovalNotice, (LPARAM)&volume, SMTO_NORMAL, ReplyTimeoutMs, &result);
}

// The window answers only when it has done everything for the notice, so
// it is sent from a thread of its own while this one watches the stick.
static DWORD WINAPI SendNotice(void* param)
{
    Notice* notice = (Notice*)param;
    DWORD_PTR result = 0;
    notice->sent = Now();
    SendMessageTimeoutW(notice->form, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, (LPARAM)&notice->volume, SMTO_NORMAL,
                        ReplyTimeoutMs, &result);
    return 0;
}

// Seconds from sending the notice to the page on the stick, and to the
// window's answer; -1 when the page did not come.
static double TimeNotice(HWND form, char letter, const std::string& root, double* answered)
{
    Unplug(root);
    Sleep(SettlePauseMs);
    if (getenv("PLUG_BENCH_NO_REMOVAL") == nullptr) TellRemoved(form, letter);
    Notice notice = {form, VolumeOf(letter), 0};
    HANDLE sender = CreateThread(nullptr, 0, SendNotice, &notice, 0, nullptr);
    while (!notice.sent) Sleep(0);
    double start = notice.sent, seconds = -1;
    while (Now() - start < ReplyTimeoutMs / 1000.0) {
        if (PageIsThere(root)) {
            seconds = Now() - start;
            break;
        }
        Sleep(PollPauseMs);  // each look asks the Wine server too, as the window does
    }
    WaitForSingleObject(sender, ReplyTimeoutMs);
    *answered = Now() - start;
    CloseHandle(sender);
    return seconds;
}

static double TimeImmunize(const std::string& root)
{
    Unplug(root);
    double start = Now();
    ImmunizeOutcome outcome = ImmunizeRoot(root, AUTO_RUN);
    double seconds = Now() - start;
    return outcome.result == IR_IMMUNIZED ? seconds : -1;
}

template <typename Step>
static double TimeStep(Step step)
{
    double start = Now();
    step();
    return Now() - start;
}

int main(int argc, char** argv)
{
    if (argc < 2 || argv[1][0] < 'a' || argv[1][0] > 'z') {
        fprintf(stderr, "usage: plug_bench LETTER (lower case)\n");
        return 2;
    }
    char letter = argv[1][0];
    std::string root = std::string(1, letter) + ":";
    HWND form = FindWindowW(L"ThunderRT6FormDC", nullptr);
    if (!form) {
        fprintf(stderr, "plug_bench: no Quellibor window\n");
        return 1;
    }
    std::vector<double> notice, answer, alone, list, state, kind, roundTrip;
    for (int i = 0; i < Plugs; ++i) {
        double answered = 0;
        double n = TimeNotice(form, letter, root, &answered), a = TimeImmunize(root);
        if (n < 0 || a < 0) {
            fprintf(stderr, "plug_bench: the stick in %s was not immunized\n", root.c_str());
            return 1;
        }
        notice.push_back(n);
        answer.push_back(answered);
        alone.push_back(a);
        list.push_back(TimeStep([] { ReadMachineDrives(DescribeDriveState); }));
        state.push_back(TimeStep([&] { ReadRoot(root); }));
        kind.push_back(TimeStep([&] { ReadDriveKind(letter); }));
        roundTrip.push_back(TimeStep([&] {
            DWORD_PTR r;
            SendMessageTimeoutW(form, WM_NULL, 0, 0, SMTO_NORMAL, ReplyTimeoutMs, &r);
        }));
    }
    Unplug(root);
    double noticeMs = Median(notice) * 1000, aloneMs = Median(alone) * 1000;
    printf("plug to protected, %s, median of %d plugs:\n", root.c_str(), Plugs);
    printf("  notice sent to page on the stick:     %8.3f ms\n", noticeMs);
    printf("  immunize call alone:                  %8.3f ms\n", aloneMs);
    printf("  notice / immunize:                    %8.2f\n", noticeMs / aloneMs);
    printf("  notice sent to the window's answer:   %8.3f ms  (the list read again after the page)\n",
           Median(answer) * 1000);
    printf("measured apart in this process:\n");
    printf("  one reading of the drive list:        %8.3f ms  (%u drives)\n", Median(list) * 1000,
           (unsigned)ReadMachineDrives(nullptr).size());
    printf("  one reading of the stick's state:     %8.3f ms\n", Median(state) * 1000);
    printf("  the drive's kind (GetDriveType):      %8.3f ms\n", Median(kind) * 1000);
    printf("  a message to the window and back:     %8.3f ms\n", Median(roundTrip) * 1000);
    return 0;
}
