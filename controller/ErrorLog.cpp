#include "controller/ErrorLog.h"

#include "base/WholeFileWriter.h"

namespace T913
{
namespace
{
constexpr int kMaxFreshNames = 100;

/** The log, cut to its last `keepBytes` bytes: the tail is read through the descriptor that was
    checked, then written whole in the log's place (a rename, so nothing half-cut stays) and the
    new file opened and checked again. */
std::unique_ptr<platform::AppendFile> openTrimmed (const juce::File& file, juce::int64 keepBytes, juce::String& whyNot)
{
    auto out = platform::AppendFile::open (file, false, whyNot);
    if (out == nullptr || keepBytes < 0)
        return out;

    const auto size = out->getSize();
    if (size <= keepBytes)
        return out;

    juce::MemoryBlock tail ((size_t) keepBytes);
    if (! out->read (size - keepBytes, tail.getData(), tail.getSize()))
        return out;   // the log goes on whole
    out.reset();
    writeFileWhole (file, tail.getData(), tail.getSize());   // on failure the log stays whole
    return platform::AppendFile::open (file, false, whyNot);
}
} // namespace

ErrorLog::ErrorLog (std::unique_ptr<platform::AppendFile> o, const juce::File& f)
    : out (std::move (o)), file (f)
{
}

std::unique_ptr<ErrorLog> ErrorLog::open (const juce::File& path, const juce::String& welcome, juce::int64 keepBytes)
{
    juce::String whyNot;
    auto out = openTrimmed (path, keepBytes, whyNot);
    auto written = path;
    juce::String refusal;

    if (out == nullptr)
    {
        refusal = path.getFullPathName() + " is not used as the log (" + whyNot + "); this log is written instead.";
        const auto stem = path.getFileNameWithoutExtension() + "-" + juce::Time::getCurrentTime().formatted ("%Y-%m-%d_%H-%M-%S");
        for (int n = 1; out == nullptr && n <= kMaxFreshNames; ++n)
        {
            written = path.getSiblingFile (stem + (n > 1 ? "(" + juce::String (n) + ")" : juce::String()) + path.getFileExtension());
            out = platform::AppendFile::open (written, true, whyNot);
        }
        if (out == nullptr)
            return nullptr;
    }

    std::unique_ptr<ErrorLog> log (new ErrorLog (std::move (out), written));
    juce::String block;
    block << juce::newLine
          << "**********************************************************" << juce::newLine
          << welcome << juce::newLine
          << "Log started: " << juce::Time::getCurrentTime().toString (true, true);
    log->logMessage (block);
    if (refusal.isNotEmpty())
        log->logMessage (refusal);
    return log;
}

void ErrorLog::logMessage (const juce::String& message)
{
    const auto line = message + juce::newLine;
    const auto utf8 = line.toUTF8();
    const juce::ScopedLock hold (lock);
    out->append (utf8.getAddress(), utf8.sizeInBytes() - 1);
}
} // namespace T913
