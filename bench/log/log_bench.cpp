// One line of Form1's log, appended and painted, at the start of the log
// and after 10,000 lines; beside it, what rewriting the whole text for one
// line (the log's former way) costs at that length. Form1 is shown, with
// its settings as the session's user has them.
//   log_bench
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/form1_log.h"
#include "bench/bench_clock.h"
#include "text/win_text.h"

const int Lines = 10000;
const int Sample = 100;  // lines whose median is given at each end
const int Rewrites = 20;
const char Line[] = "已插入磁盘 e:\r\ne盘免疫成功！\r\n";  // two lines, as a plugged stick gives

static void Pump()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

static double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return (values[values.size() / 2] + values[(values.size() - 1) / 2]) / 2;
}

static std::vector<double> Painting;  // the painting's share of each

// Seconds for one append and its painting.
static double TimeAppend()
{
    double start = Now();
    AppendToLog(Line);
    double appended = Now();
    UpdateWindow(Text1);
    Painting.push_back(Now() - appended);
    return Now() - start;
}

int main()
{
    if (!CreateForm1(GetModuleHandleA(nullptr))) return 1;
    Form_Show(Form1);
    Pump();
    std::vector<double> times;
    for (int i = 0; i < Lines / 2; ++i) {
        times.push_back(TimeAppend());
        if (i % 100 == 0) Pump();
    }
    int lineCount = (int)SendMessageA(Text1, EM_GETLINECOUNT, 0, 0);
    int firstVisible = (int)SendMessageA(Text1, EM_GETFIRSTVISIBLELINE, 0, 0);
    std::vector<double> first(times.begin(), times.begin() + Sample), last(times.end() - Sample, times.end());

    // The former way at this length: the whole text read and written again.
    std::vector<double> rewrites;
    for (int i = 0; i < Rewrites; ++i) {
        double start = Now();
        int length = GetWindowTextLengthA(Text1);
        std::string text(length + 1, '\0');
        text.resize(GetWindowTextA(Text1, &text[0], length + 1));
        text += AnsiFromUtf8(Line);
        SetWindowTextA(Text1, text.c_str());
        UpdateWindow(Text1);
        rewrites.push_back(Now() - start);
    }

    printf("Form1's log, one append of two lines and its painting:\n");
    printf("  %-36s %8.3f ms\n", "lines 1-2:", times.front() * 1000);
    printf("  %-36s %8.3f ms\n", ("lines 1-" + std::to_string(Sample * 2) + ", median:").c_str(),
           Median(first) * 1000);
    printf("  %-36s %8.3f ms\n",
           ("lines " + std::to_string(Lines - Sample * 2 + 1) + "-" + std::to_string(Lines) + ", median:").c_str(),
           Median(last) * 1000);
    printf("  %-36s %8.3f ms\n", ("lines " + std::to_string(Lines - 1) + "-" + std::to_string(Lines) + ":").c_str(),
           times.back() * 1000);
    printf("  %-36s %8.3f ms (median of the last %d)\n", "of which the painting:",
           Median(std::vector<double>(Painting.end() - Sample, Painting.end())) * 1000, Sample);
    printf("  %-36s %8.3f ms (median of %d)\n",
           ("whole text rewritten at " + std::to_string(Lines) + " lines:").c_str(), Median(rewrites) * 1000,
           Rewrites);
    printf("after them: %d lines in the box, the first visible %d\n", lineCount, firstVisible);
    DestroyWindow(Form1);
    return 0;
}
