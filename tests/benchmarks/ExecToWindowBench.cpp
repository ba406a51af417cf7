// From exec to a program's main window mapped on the X server (xvfb-run with a window manager):
// the editor on two emulated pedals (an R9 and an R6v2, the build tree's install folder, the
// benchmark's scratch home) beside a bare JUCE window of the same size, started in turn so that
// both see the same machine. The window counts once the X server shows it (viewable) with its
// title and at least the editor's smallest size (its splash, of the same title, is smaller). Each
// program is killed once its window shows. Goal: the editor's median at most the splash's second
// plus twice the bare window's median.
//
// The large libraries (BenchLibraries.h, built once into /tmp/tweakpass-bench-libraries): the same
// start with a PC library of 1,000 R9 groups (100 folders) or of 20,000 one-patch R9 groups (one
// folder), beside the same start with 10 groups and the bare window, each iteration all three in
// turn, each with a home of its own. Goal: within the splash's second plus twice the bare window
// plus 1 s (the large library adds at most 1 s over the 10 groups); added_ms is the difference
// of the medians, cores the processors the machine had. The RSS benchmark leaves the editor
// running after its window until its memory has settled (the library read: VmRSS of
// /proc/<pid>/status within 1 MB over 2 s) and reports it.
//
// Run (the build tree's Release build, a window manager on the X server):
//   xvfb-run -a -s "-screen 0 1600x1000x24" sh -c 'openbox >/dev/null 2>&1 & sleep 0.5;
//       exec build/tests/benchmarks/bench_ExecToWindowBench'
// or one of them: --benchmark_filter='ExecToWindowLibrary/library:1' (library:1 the 1,000 groups,
//     library:2 the 20,000; LibraryRss/library:1 and :2 the memory).
#include "BenchCounters.h"
#include "BenchLibraries.h"
#include "BenchMain.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
using namespace tpbench;

/** A text property of a window, whatever its encoding (JUCE writes WM_NAME as UTF-8). */
std::string textProperty (Display* display, Window window, Atom property)
{
    std::string text;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty (display, window, property, 0, 1024, False, AnyPropertyType, &type, &format, &count, &after, &data) == Success
        && data != nullptr && format == 8)
        text.assign (reinterpret_cast<const char*> (data), count);
    if (data != nullptr)
        XFree (data);
    return text;
}

/** A window's title: _NET_WM_NAME, else WM_NAME. */
std::string titleOf (Display* display, Window window)
{
    static const Atom netName = XInternAtom (display, "_NET_WM_NAME", False);
    const auto title = textProperty (display, window, netName);
    return title.empty() ? textProperty (display, window, XA_WM_NAME) : title;
}

/** A viewable window with that title and at least that size, at most `depth` levels below the
    root (a window manager puts each top-level window into a frame of its own). */
bool showsWindow (Display* display, Window parent, const std::string& title, int minWidth, int minHeight, int depth)
{
    Window root = None, parentOfParent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, parent, &root, &parentOfParent, &children, &count) == 0)
        return false;
    bool found = false;
    for (unsigned int i = 0; i < count && ! found; ++i)
    {
        XWindowAttributes a {};
        if (XGetWindowAttributes (display, children[i], &a) == 0 || a.map_state != IsViewable)
            continue;
        found = (a.width >= minWidth && a.height >= minHeight && titleOf (display, children[i]) == title)
             || (depth > 1 && showsWindow (display, children[i], title, minWidth, minHeight, depth - 1));
    }
    if (children != nullptr)
        XFree (children);
    return found;
}

/** What execToWindow leaves: with `keep`, the program runs on after its window. */
struct Started
{
    double ms = -1.0;
    pid_t pid = -1;
};

void stopProgram (Display* display, pid_t pid)
{
    ::kill (pid, SIGKILL);
    ::waitpid (pid, nullptr, 0);
    XSync (display, False);
}

/** Starts the program (an argument list, no shell; HOME set to `home` when given), waits for its
    window and kills it unless `keep`; the milliseconds from the fork to the window, or a negative
    number when it did not show. */
Started startToWindow (Display* display, const std::vector<std::string>& arguments, const std::string& title,
                       const std::string& home, bool keep)
{
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        if (! home.empty())
            ::setenv ("HOME", home.c_str(), 1);
        std::vector<char*> argv;
        for (const auto& a : arguments)
            argv.push_back (const_cast<char*> (a.c_str()));
        argv.push_back (nullptr);
        const int devNull = ::open ("/dev/null", O_WRONLY);
        if (devNull >= 0)
        {
            ::dup2 (devNull, 1);
            ::dup2 (devNull, 2);
        }
        ::execv (argv[0], argv.data());
        ::_exit (127);
    }
    if (pid < 0)
        return {};
    double ms = -1.0;
    for (;;)
    {
        if (showsWindow (display, DefaultRootWindow (display), title, 800, 550, 3))
        {
            ms = std::chrono::duration<double, std::milli> (Clock::now() - start).count();
            break;
        }
        int status = 0;
        if (::waitpid (pid, &status, WNOHANG) == pid
            || std::chrono::duration<double> (Clock::now() - start).count() > 30.0)
            break;
        ::usleep (1000);
    }
    if (! keep || ms < 0)
    {
        stopProgram (display, pid);
        return { ms, -1 };
    }
    return { ms, pid };
}

double execToWindow (Display* display, const std::vector<std::string>& arguments, const std::string& title,
                     const std::string& home = {})
{
    return startToWindow (display, arguments, title, home, false).ms;
}

/** The X display and the environment of every start: the build tree's install folder, an
    emulated R9 and R6v2, the C locale. */
struct StartRig
{
    Display* display = nullptr;

    explicit StartRig (benchmark::State& state)
    {
        display = XOpenDisplay (nullptr);
        if (display == nullptr)
        {
            state.SkipWithError ("no X display");
            return;
        }
        // A window can go between the listing and the look at it: its errors only mean "not it".
        XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
        ::setenv ("TWEAKPASS_INSTALL_DIR", TP_BUILD_INSTALL_DIR, 1);
        ::setenv ("TWEAKPASS_EMULATED_PEDALS", "R9,R6v2", 1);
        ::setenv ("LC_ALL", "C", 1);
    }

    ~StartRig()
    {
        ::unsetenv ("TWEAKPASS_EMULATED_PEDALS");
        if (display != nullptr)
            XCloseDisplay (display);
    }

    Started editor (const std::string& home, bool keep = false)
    {
        return startToWindow (display, { TP_EDITOR_PROGRAM }, "YOKA Tweak&Pass", home, keep);
    }
    double bare()   { return execToWindow (display, { TP_BARE_WINDOW_PROGRAM }, "Bare JUCE window"); }
};

void BM_ExecToWindowMapped (benchmark::State& state)
{
    StartRig rig (state);
    if (rig.display == nullptr)
        return;
    std::vector<double> editor, bare;
    // The first start of each makes the home's files and warms the disk cache: not counted.
    rig.editor ({});
    rig.bare();
    for (auto _ : state)
    {
        const double b = rig.bare();
        const double e = rig.editor ({}).ms;
        if (b < 0 || e < 0)
        {
            state.SkipWithError (e < 0 ? "the editor's main window did not show" : "the bare window did not show");
            break;
        }
        bare.push_back (b);
        recordIteration (state, editor, e);
    }
    if (bare.empty())
        return;
    state.counters["bare_median_ms"] = medianOf (bare);
    // The goal: the splash's second and at most twice the bare window's time.
    state.counters["goal_ms"] = 1000.0 + 2.0 * medianOf (bare);
    reportMedianMax (state, editor);
}

BENCHMARK (BM_ExecToWindowMapped)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (10);

//==============================================================================
const tpbench::LibraryShape* const kStartLibraries[] = { &kLibrary10, &kLibrary1000, &kLibrary20000 };

/** A home of its own below the benchmark's scratch home whose PC library is the built library
    (hard links, so that the program may change it); its path. */
std::string homeWithLibrary (const tpbench::LibraryShape& shape)
{
    const auto scratch = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto home = scratch.getChildFile (juce::String ("home-") + shape.name);
    if (! home.isDirectory())
    {
        const auto library = benchLibrary (shape);
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        const auto patchGroups = T913::AppPaths::getPatchGroupFolder (false);
        ::setenv ("HOME", scratch.getFullPathName().toRawUTF8(), 1);
        patchGroups.getParentDirectory().createDirectory();
        if (! linkTree (library, patchGroups))
            return {};
    }
    return home.getFullPathName().toStdString();
}

/** Exec to the window with the large library beside the same start with 10 groups. */
void BM_ExecToWindowLibrary (benchmark::State& state)
{
    StartRig rig (state);
    if (rig.display == nullptr)
        return;
    const auto small = homeWithLibrary (kLibrary10);
    const auto large = homeWithLibrary (*kStartLibraries[state.range (0)]);
    if (small.empty() || large.empty())
    {
        state.SkipWithError ("the libraries could not be made");
        return;
    }
    // The first start of each makes its home's files and warms the disk cache: not counted.
    rig.editor (small);
    rig.editor (large);
    rig.bare();

    std::vector<double> times, tens, bares;
    for (auto _ : state)
    {
        const double b = rig.bare();
        const double t = rig.editor (small).ms;
        const double e = rig.editor (large).ms;
        if (b < 0 || t < 0 || e < 0)
        {
            state.SkipWithError ("a window did not show");
            break;
        }
        bares.push_back (b);
        tens.push_back (t);
        recordIteration (state, times, e);
    }
    if (times.empty())
        return;
    state.counters["bare_median_ms"] = medianOf (bares);
    state.counters["ten_groups_median_ms"] = medianOf (tens);
    state.counters["added_ms"] = medianOf (times) - medianOf (tens);
    state.counters["goal_ms"] = 1000.0 + 2.0 * medianOf (bares) + 1000.0;
    state.counters["cores"] = juce::SystemStats::getNumCpus();
    reportMedianMax (state, times);
}

/** VmRSS of a process in kilobytes; negative when it cannot be read. */
long residentKb (pid_t pid)
{
    const juce::File status ("/proc/" + juce::String (pid) + "/status");
    for (auto& line : juce::StringArray::fromLines (status.loadFileAsString()))
        if (line.startsWith ("VmRSS:"))
            return line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();
    return -1;
}

/** The editor's memory once its library is read: started with the library, left running after
    its window until VmRSS stays within 1 MB over 2 s (at most 5 min). */
void BM_LibraryRss (benchmark::State& state)
{
    StartRig rig (state);
    if (rig.display == nullptr)
        return;
    const auto home = homeWithLibrary (*kStartLibraries[state.range (0)]);
    if (home.empty())
    {
        state.SkipWithError ("the library could not be made");
        return;
    }
    rig.editor (home);   // makes the home's files and warms the disk cache
    std::vector<double> rss, settled;
    for (auto _ : state)
    {
        const auto started = rig.editor (home, true);
        if (started.pid < 0)
        {
            state.SkipWithError ("the editor's main window did not show");
            break;
        }
        const auto begin = Clock::now();
        std::vector<long> samples;
        for (;;)
        {
            samples.push_back (residentKb (started.pid));
            const size_t window = 20;   // 2 s of 100 ms samples
            if (samples.back() < 0)
                break;
            if (samples.size() > window)
            {
                const auto last = samples.end();
                const auto [low, high] = std::minmax_element (last - (long) window, last);
                if (*high - *low <= 1024)
                    break;
            }
            if (std::chrono::duration<double> (Clock::now() - begin).count() > 300.0)
                break;
            ::usleep (100000);
        }
        const double seconds = std::chrono::duration<double> (Clock::now() - begin).count() - 2.0;
        stopProgram (rig.display, started.pid);
        if (samples.back() < 0)
        {
            state.SkipWithError ("the editor went before its memory settled");
            break;
        }
        rss.push_back ((double) samples.back() / 1024.0);
        settled.push_back (seconds);
        state.SetIterationTime (juce::jmax (0.001, seconds));
    }
    if (rss.empty())
        return;
    state.counters["rss_mb"] = medianOf (rss);
    state.counters["settled_after_window_s"] = medianOf (settled);
    state.counters["cores"] = juce::SystemStats::getNumCpus();
}

void libraryArguments (benchmark::internal::Benchmark* b)
{
    b->ArgName ("library");
    b->Arg (1)->Arg (2);
}

BENCHMARK (BM_ExecToWindowLibrary)->Apply (libraryArguments)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (5);
BENCHMARK (BM_LibraryRss)->Apply (libraryArguments)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (1);
} // namespace

int main (int argc, char** argv)
{
    return runBenchmarksInScratchHome (argc, argv);
}
