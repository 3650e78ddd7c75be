// Start-up and memory of whole processes under Wine: from CreateProcess until the window's finished pixels are on
// the screen (frame, picture, every button), each program paired with a reference program, alternating which
// goes first, and the peak working set of each process at that moment; with --answer, the longest the window
// takes to answer while it starts up (a picture still decoding, say). Prints medians and ratios; asserts nothing.
// (CPU times are measured from outside Wine: Wine 8 answers GetProcessTimes for another process with the
// caller's own.)
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kTimeoutMs = 20000;

struct Found {
    DWORD pid;
    HWND window;
};

BOOL CALLBACK FindVisible(HWND window, LPARAM context)
{
    auto* found = reinterpret_cast<Found*>(context);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    RECT r{};
    if (pid == found->pid && IsWindowVisible(window) && GetWindowRect(window, &r) && r.right - r.left > 100) {
        found->window = window;
        return FALSE;
    }
    return TRUE;
}

double Now()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return double(c.QuadPart) * 1000.0 / double(f.QuadPart);
}

// The screen's pixels in a rectangle, read back through the screen DC as any capture tool would.
std::vector<DWORD> Capture(const RECT& r)
{
    const int w = r.right - r.left, h = r.bottom - r.top;
    std::vector<DWORD> pixels;
    if (w <= 0 || h <= 0) {
        return pixels;
    }
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dib) {
        HGDIOBJ old = SelectObject(memory, dib);
        BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
        GdiFlush();
        const auto* p = static_cast<const DWORD*>(bits);
        pixels.assign(p, p + size_t(w) * size_t(h));
        SelectObject(memory, old);
        DeleteObject(dib);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

struct Run {
    double ms = -1;      // until the finished pixels showed; -1 when they never did
    double peakMb = 0;   // peak working set at that moment
    RECT rect{};
    std::vector<DWORD> pixels; // what was on the screen at the end
};

struct Process {
    PROCESS_INFORMATION pi{};
    bool started = false;
};

Process Start(const std::wstring& exe)
{
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    Process p;
    std::wstring commandLine = L"\"" + exe + L"\"";
    const std::wstring folder = exe.substr(0, exe.find_last_of(L"\\/") + 1);
    p.started = CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                               &si, &p.pi) != FALSE;
    return p;
}

void Finish(Process& p, HWND window)
{
    if (window) {
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    if (WaitForSingleObject(p.pi.hProcess, 5000) != WAIT_OBJECT_0) {
        TerminateProcess(p.pi.hProcess, 1);
        WaitForSingleObject(p.pi.hProcess, 5000);
    }
    CloseHandle(p.pi.hThread);
    CloseHandle(p.pi.hProcess);
}

double PeakMb(HANDLE process)
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    return GetProcessMemoryInfo(process, &counters, sizeof(counters)) ? double(counters.PeakWorkingSetSize) / 1048576.0
                                                                      : 0;
}

// Waits for the window, then until its pixels equal `final` (or, without one, stay unchanged for `settleMs`).
Run TimeOne(const std::wstring& exe, const std::vector<DWORD>* final, double settleMs)
{
    Run run;
    const double start = Now();
    Process p = Start(exe);
    if (!p.started) {
        return run;
    }
    // Capturing the screen costs the window system several milliseconds each time, taken from the program
    // being timed: first let the program get through its start-up until it waits for input (its window
    // painted, as a rule), then look; should it go idle before its pixels are final, keep looking.
    WaitForInputIdle(p.pi.hProcess, static_cast<DWORD>(kTimeoutMs));
    Found found{p.pi.dwProcessId, nullptr};
    std::vector<DWORD> last;
    double lastChange = 0;
    while (Now() - start < kTimeoutMs) {
        if (!found.window) {
            EnumWindows(FindVisible, reinterpret_cast<LPARAM>(&found));
        }
        if (found.window && GetWindowRect(found.window, &run.rect)) {
            std::vector<DWORD> now = Capture(run.rect);
            const double t = Now() - start;
            if (final ? now == *final : (now == last && t - lastChange >= settleMs)) {
                run.ms = final ? t : lastChange;
                run.pixels = std::move(now);
                break;
            }
            if (now != last) {
                last = std::move(now);
                lastChange = t;
            }
        }
        Sleep(1);
    }
    run.peakMb = PeakMb(p.pi.hProcess);
    Finish(p, found.window);
    return run;
}

double Median(std::vector<double> v)
{
    if (v.empty()) {
        return -1;
    }
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Min(const std::vector<double>& v) { return v.empty() ? -1 : *std::min_element(v.begin(), v.end()); }

std::string Name(const std::wstring& path)
{
    const std::wstring folder = path.substr(0, path.find_last_of(L"\\/"));
    const std::wstring last = folder.substr(folder.find_last_of(L"\\/") + 1) + L"\\" +
                              path.substr(path.find_last_of(L"\\/") + 1);
    return std::string(last.begin(), last.end());
}

// The longest the program's window took to answer a message, asked again and again for `seconds` from the
// moment the window is up (each question waits for the answer), and how long after the start that was.
int AnswerMain(double seconds, const std::vector<std::wstring>& programs)
{
    std::printf("longest wait for the window to answer, asked every 10 ms for %.0f s from its first showing:\n",
                seconds);
    for (const std::wstring& program : programs) {
        const double start = Now();
        Process p = Start(program);
        Found found{p.pi.dwProcessId, nullptr};
        while (p.started && !found.window && Now() - start < kTimeoutMs) {
            EnumWindows(FindVisible, reinterpret_cast<LPARAM>(&found));
            Sleep(1);
        }
        const double shown = Now() - start;
        double longest = 0, at = 0;
        while (found.window && Now() - start < shown + seconds * 1000) {
            const double asked = Now();
            DWORD_PTR result = 0;
            SendMessageTimeoutW(found.window, WM_NULL, 0, 0, SMTO_BLOCK, 60000, &result);
            if (Now() - asked > longest) {
                longest = Now() - asked;
                at = asked - start;
            }
            Sleep(10);
        }
        std::printf("  %s: window up at %6.0f ms, longest wait %6.1f ms (asked at %6.0f ms)\n",
                    Name(program).c_str(), shown, longest, at);
        Finish(p, found.window);
    }
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc >= 4 && std::wstring(argv[1]) == L"--answer") {
        SetCursorPos(0, 0);
        return AnswerMain(std::max(1.0, _wtof(argv[2])), std::vector<std::wstring>(argv + 3, argv + argc));
    }
    if (argc < 4) {
        std::fwprintf(stderr, L"usage: startup_timer <runs> <reference.exe> <program.exe>...\n"
                              L"       startup_timer --answer <seconds> <program.exe>...\n");
        return 2;
    }
    const int runs = std::max(1, _wtoi(argv[1]));
    const std::wstring reference = argv[2];
    SetCursorPos(0, 0); // away from every window: no hover looks
    // The finished look of each, from a first run that waits until the screen stays still for a second.
    const Run referenceLook = TimeOne(reference, nullptr, 1000);
    std::printf("start-up to the finished window on the screen, %d pairs per program, warm (wineserver running,\n"
                "files cached), whole processes under the same Wine; peak working set at that moment:\n", runs);
    std::vector<std::pair<std::string, double>> programPeaks; // name, median peak
    for (int a = 3; a < argc; ++a) {
        const std::wstring program = argv[a];
        const Run programLook = TimeOne(program, nullptr, 1000);
        if (programLook.ms < 0 || referenceLook.ms < 0) {
            std::printf("  %s: no window came up\n", Name(program).c_str());
            continue;
        }
        std::vector<double> ratios, programMs, referenceMs, programMb, referenceMb;
        int failures = 0;
        for (int i = 0; i < runs; ++i) {
            Run p, r;
            if (i % 2 == 0) {
                p = TimeOne(program, &programLook.pixels, 0);
                r = TimeOne(reference, &referenceLook.pixels, 0);
            } else {
                r = TimeOne(reference, &referenceLook.pixels, 0);
                p = TimeOne(program, &programLook.pixels, 0);
            }
            if (p.ms < 0 || r.ms < 0) {
                ++failures;
                continue;
            }
            programMs.push_back(p.ms);
            referenceMs.push_back(r.ms);
            ratios.push_back(p.ms / r.ms);
            programMb.push_back(p.peakMb);
            referenceMb.push_back(r.peakMb);
        }
        std::vector<double> memoryRatios;
        for (size_t i = 0; i < programMb.size(); ++i) {
            memoryRatios.push_back(referenceMb[i] > 0 ? programMb[i] / referenceMb[i] : 0);
        }
        programPeaks.emplace_back(Name(program), Median(programMb));
        std::printf("  %s against %s (%zu pairs%s)\n", Name(program).c_str(), Name(reference).c_str(), ratios.size(),
                    failures ? ", some runs never showed the finished pixels" : "");
        std::printf("    start-up   program %8.1f ms  reference %8.1f ms  ratio min %5.2fx median %5.2fx\n",
                    Median(programMs), Median(referenceMs), Min(ratios), Median(ratios));
        std::printf("    peak mem.  program %8.1f MB  reference %8.1f MB  ratio min %5.2fx median %5.2fx\n",
                    Median(programMb), Median(referenceMb), Min(memoryRatios), Median(memoryRatios));
    }
    // Each program's peak against the first's (the launcher with the largest picture against the usual one).
    for (size_t i = 1; i < programPeaks.size() && programPeaks.front().second > 0; ++i) {
        std::printf("  peak memory of %s against %s: %.2fx\n", programPeaks[i].first.c_str(),
                    programPeaks.front().first.c_str(), programPeaks[i].second / programPeaks.front().second);
    }
    return 0;
}
