// From exec to a program's main window mapped on the X server (xvfb-run with a window manager):
// the editor on two emulated pedals (an R9 and an R6v2, the build tree's install folder, the
// benchmark's scratch home) beside a bare JUCE window of the same size, started in turn so that
// both see the same machine. The window counts once the X server shows it (viewable) with its
// title and at least the editor's smallest size (its splash, of the same title, is smaller). Each
// program is killed once its window shows. Goal: the editor's median at most the splash's second
// plus twice the bare window's median.
#include "BenchCounters.h"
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

/** Starts the program (an argument list, no shell), waits for its window and kills it; the
    milliseconds from the fork to the window, or a negative number when it did not show. */
double execToWindow (Display* display, const std::vector<std::string>& arguments, const std::string& title)
{
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0)
    {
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
        return -1.0;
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
    ::kill (pid, SIGKILL);
    ::waitpid (pid, nullptr, 0);
    XSync (display, False);
    return ms;
}

void BM_ExecToWindowMapped (benchmark::State& state)
{
    Display* display = XOpenDisplay (nullptr);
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
    std::vector<double> editor, bare;
    // The first start of each makes the home's files and warms the disk cache: not counted.
    execToWindow (display, { TP_EDITOR_PROGRAM }, "YOKA Tweak&Pass");
    execToWindow (display, { TP_BARE_WINDOW_PROGRAM }, "Bare JUCE window");
    for (auto _ : state)
    {
        const double b = execToWindow (display, { TP_BARE_WINDOW_PROGRAM }, "Bare JUCE window");
        const double e = execToWindow (display, { TP_EDITOR_PROGRAM }, "YOKA Tweak&Pass");
        if (b < 0 || e < 0)
        {
            state.SkipWithError (e < 0 ? "the editor's main window did not show" : "the bare window did not show");
            break;
        }
        bare.push_back (b);
        recordIteration (state, editor, e);
    }
    ::unsetenv ("TWEAKPASS_EMULATED_PEDALS");
    XCloseDisplay (display);
    if (bare.empty())
        return;
    auto median = [] (std::vector<double> v) { std::sort (v.begin(), v.end()); return v[v.size() / 2]; };
    state.counters["bare_median_ms"] = median (bare);
    // The goal: the splash's second and at most twice the bare window's time.
    state.counters["goal_ms"] = 1000.0 + 2.0 * median (bare);
    reportMedianMax (state, editor);
}

BENCHMARK (BM_ExecToWindowMapped)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (10);
} // namespace

int main (int argc, char** argv)
{
    return runBenchmarksInScratchHome (argc, argv);
}
