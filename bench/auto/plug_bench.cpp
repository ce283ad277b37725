// Plug to protected: the running Quellibor.exe, with 插入时自动免疫 on, gets
// the system's notice of a stick in LETTER; the time from sending it to the
// page being on the stick, beside the immunize call alone on the same
// drive, and what stands between them measured apart. Medians; interleaved
// rounds. run_plug_bench.sh sets it up.
//   plug_bench LETTER
#include <windows.h>
#include <dbt.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/auto_immunize.h"
#include "app/form1.h"
#include "bench/bench_clock.h"
#include "forms/drive_scan.h"
#include "immunity/root_state.h"
#include "immunity/unimmunize.h"

const int Plugs = 20;
const UINT ReplyTimeoutMs = 30000;

static double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return (values[values.size() / 2] + values[(values.size() - 1) / 2]) / 2;
}

// The page is on the stick: the root reads as immunized and Con holds a file.
static bool PageIsThere(const std::string& root)
{
    std::vector<DirEntry> inside;
    if (ReadRoot(root).state != RS_IMMUNIZED) return false;
    ActiveFileLayer().listDirectory(root + "/Autorun.inf/Con/", &inside);
    return !inside.empty();
}

static void Unplug(const std::string& root)
{
    if (RemoveImmunity(root).result == RR_FAILED) fprintf(stderr, "plug_bench: the undo on %s failed\n", root.c_str());
}

static double TimeNotice(HWND form, char letter, const std::string& root)
{
    Unplug(root);
    DEV_BROADCAST_VOLUME volume = {};
    volume.dbcv_size = sizeof volume;
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    volume.dbcv_unitmask = 1ul << (letter - 'a');
    DWORD_PTR result = 0;
    double start = Now();
    SendMessageTimeoutW(form, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, (LPARAM)&volume, SMTO_NORMAL, ReplyTimeoutMs,
                        &result);
    while (!PageIsThere(root)) {
        if (Now() - start > ReplyTimeoutMs / 1000.0) return -1;
        Sleep(0);
    }
    return Now() - start;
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
    std::vector<double> notice, alone, list, state, roundTrip;
    for (int i = 0; i < Plugs; ++i) {
        double n = TimeNotice(form, letter, root), a = TimeImmunize(root);
        if (n < 0 || a < 0) {
            fprintf(stderr, "plug_bench: the stick in %s was not immunized\n", root.c_str());
            return 1;
        }
        notice.push_back(n);
        alone.push_back(a);
        list.push_back(TimeStep([] { ReadMachineDrives(DescribeDriveState); }));
        state.push_back(TimeStep([&] { ReadRoot(root); }));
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
    printf("what stands between them, each measured apart in this process:\n");
    printf("  one reading of the drive list:        %8.3f ms  (%u drives)\n", Median(list) * 1000,
           (unsigned)ReadMachineDrives(nullptr).size());
    printf("  one reading of the stick's state:     %8.3f ms\n", Median(state) * 1000);
    printf("  a message to the window and back:     %8.3f ms\n", Median(roundTrip) * 1000);
    return 0;
}
