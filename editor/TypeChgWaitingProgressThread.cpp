/*
 * Builds a unit's tile pictures on a worker thread while the message thread stays in a modal
 * progress window that is given this object. startAndWait starts the thread, run adds finished
 * pictures to a list under picturesLock, and takePictures moves the list out afterwards, leaving
 * it empty. A stop is cooperative: the loop checks for it before making a picture, so one already
 * begun is finished.
 */
#include "editor/TypeChgWaitingProgressThread.h"

#include "core/CatalogueAccessors.h"
#include "core/ModuleNameLoader.h"
#include "guiservices/ProgressWindow.h"

namespace T913
{
TypeChgWaitingProgressThread::TypeChgWaitingProgressThread (juce::uint32 flags, int unit)
    : juce::Thread ("TypeChangeThread"), modelFlags (flags), unitNumber (unit)
{
}

TypeChgWaitingProgressThread::~TypeChgWaitingProgressThread()
{
    stopAndJoin();
}

void TypeChgWaitingProgressThread::requestStop()
{
    // The exit flag is set before the wake-up, so a thread in its closing wait ends at once
    // instead of sleeping out the 200 ms.
    signalThreadShouldExit();
    notify();
}

void TypeChgWaitingProgressThread::stopAndJoin()
{
    requestStop();
    waitForThreadToExit (-1);
}

bool TypeChgWaitingProgressThread::startAndWait()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (waitForThreadToExit (1000))
    {
        done = false;
        startThread();
    }
    ProgressWindow::runModal (false, {}, *this);
    waited = true;
    return done.load();
}

std::vector<std::unique_ptr<ModuleComponent::Picture>> TypeChgWaitingProgressThread::takePictures()
{
    const juce::ScopedLock hold (picturesLock);
    return std::move (pictures);
}

void TypeChgWaitingProgressThread::run()
{
    progress = 0.0f;
    auto* catalogue = getModuleNameLoader (modelFlags);
    bool empty = false;
    {
        const juce::ScopedLock hold (picturesLock);
        // Pictures not yet taken from an earlier run make the loop below skip itself, so no type
        // is added twice; done still becomes true.
        empty = pictures.empty();
    }
    if (catalogue != nullptr && unitNumber != -1)
    {
        const auto* node = catalogue->getUnit (catalogue->unitIndexOfModule (unitNumber));
        const int count = node != nullptr ? node->typeNames.size() : 0;
        bool stopped = false;
        for (int i = 0; empty && i < count; ++i)
        {
            if (beforeEachPicture)
                beforeEachPicture();
            if (threadShouldExit())
            {
                stopped = true;
                break;
            }
            // A hidden type still counts in i, so progress may jump.
            if (node->hidden[i] != 0)
                continue;
            auto picture = ModuleComponent::makePicture (node->typeNames[i], modelFlags, tileHeight);
            picture->caption = node->displayNames[i];
            {
                const juce::ScopedLock hold (picturesLock);
                pictures.push_back (std::move (picture));
            }
            progress = (float) i / (float) count;
        }
        done = ! stopped;
    }
    progress = 1.0f;
    wait (200);
}
} // namespace T913
