// Reading the machine's drives as the drive list does: with every drive's
// kind, label and state (Form1's describer), against the drive type and
// volume calls alone. Interleaved rounds, medians, the ratio of the two.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/form1.h"
#include "bench/bench_clock.h"
#include "forms/drive_scan.h"

// Prints what describing the drives adds to reading them. One untimed reading in main supplies the
// count of drives that have a state. Each round then times a plain and a full reading back to
// back, so drift in the machine's speed falls on both alike.
const int Rounds = 41;

static double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

static double TimeRead(DriveStateDescriber describe, size_t* listed)
{
    double start = Now();
    std::vector<DriveInfo> drives = ReadMachineDrives(describe);
    // Taken while the list is still alive, so freeing it stays out of the time.
    double seconds = Now() - start;
    *listed = drives.size();
    return seconds;
}

int main()
{
    size_t listed = 0;
    std::vector<DriveInfo> drives = ReadMachineDrives(DescribeDriveState);
    int described = 0;
    for (const DriveInfo& drive : drives) described += drive.state.empty() ? 0 : 1;

    std::vector<double> plain, full;
    for (int i = 0; i < Rounds; ++i) {
        plain.push_back(TimeRead(nullptr, &listed));
        full.push_back(TimeRead(DescribeDriveState, &listed));
    }
    double plainMs = Median(plain) * 1000, fullMs = Median(full) * 1000;
    printf("drives listed: %u, of which %d with a state read from their root\n", (unsigned)listed, described);
    printf("(the twelve mapped by run_drive_bench.sh, c: and z:, and the empty slots of the prefix)\n");
    printf("one reading of the list, median of %d:\n", Rounds);
    printf("  drive type and volume calls alone:   %8.3f ms\n", plainMs);
    printf("  with kinds and states:               %8.3f ms\n", fullMs);
    printf("  with states / alone:                 %8.2f\n", fullMs / plainMs);
    // Spreads the extra time over the described drives: 12 ms more for 4 drives gives 3 ms each.
    // With none described, the divisor 1 avoids a division by zero.
    printf("  state reading per described drive:   %8.3f ms\n", (fullMs - plainMs) / (described ? described : 1));
    return 0;
}
