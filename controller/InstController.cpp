#include "controller/InstController.h"

#include "controller/BackupProgress.h"
#include "controller/ControllerRules.h"
#include "controller/PortDeviceWatch.h"
#include "controller/StartupSteps.h"
#include "base/AppPaths.h"
#include "base/ControllerCommands.h"
#include "base/ModelTables.h"
#include "base/Timeouts.h"
#include "core/CatalogueAccessors.h"
#include "core/GlobalObjR9.h"
#include "core/ModuleNameLoader.h"
#include "platform/MidiEmulatedPorts.h"

namespace T913
{
namespace
{
/** The problems found at start, posted to be told once the start is done. */
struct StartNotesMessage : juce::Message
{
    explicit StartNotesMessage (const juce::StringArray& t) : texts (t) {}
    juce::StringArray texts;
};
} // namespace

InstController::InstController (const juce::String& commandLineToUse, ControllerServices servicesToUse)
    : services (std::move (servicesToUse)),
      commandLine (commandLineToUse)
{
    JUCE_ASSERT_MESSAGE_THREAD

    // The weak reference that every posted message takes is made here, on the message thread,
    // so that posts from MIDI input threads only copy it.
    juce::WeakReference<juce::MessageListener> self (this);
    juce::ignoreUnused (self);

    ports = services.ports;
    if (ports == nullptr)
    {
        ownedPorts = std::make_unique<EmulatedMidiPorts>();   // no ports: the scan finds nothing
        ports = ownedPorts.get();
    }

    if (services.createSplash)
        splash = services.createSplash();
    if (splash != nullptr)
        splash->show();

    const bool legacyMoved = StartupSteps::migrateLegacyFolders();
    FirstRunCopyResult firstRun;
    if (StartupSteps::isFirstRunCopyNeeded())
        firstRun = services.runFirstRunCopy ? services.runFirstRunCopy() : StartupSteps::runDefaultFirstRunCopy();

    logger = StartupSteps::openErrorLog();
    juce::Logger::setCurrentLogger (logger.get());
    StartupSteps::writeSystemInfoToLog();
    StartupSteps::removeLeftoverWorkFiles();
    if (services.earlierStartNotes)
        for (auto& note : services.earlierStartNotes())
        {
            juce::Logger::writeToLog (note.logLine);
            startNotes.add (note.userText);
        }

    if (! firstRun.settingsFileCopied)
        juce::Logger::writeToLog (StartupSteps::kSettingsCopyFailedLine);
    if (! firstRun.libraryFolderMade)
    {
        stopStart();
        return;
    }

    loadCatalogues();
    if (services.openImageCache)
        services.openImageCache();
    readSettingsFile (legacyMoved);
    directories.scanRoots();

    midiMain = std::make_unique<MidiMain> (this, &deviceReplyEvent);
    midiMain->setIdentityTimeoutMs (Timeouts::get().identityReplyMs.load());
    currentDataManager = std::make_unique<CurrentDataManager> (this);

    deviceWatch = services.createDeviceWatch ? services.createDeviceWatch (*this) : std::make_unique<PortDeviceWatch> (*this, *ports);
    backup = services.createBackup ? services.createBackup (*this) : std::make_unique<BackupProgress> (*this);
    if (services.createDialogs)
        dialogs = services.createDialogs();

    createConnections();

    for (int i = 0; i < currentDataManager->getNumConnections(); ++i)
        applyDeviceEnable (i, 1, true);

    // The device-edit history starts from the pedals as found (no entry when none is current).
    deviceHistory.reset();

    // No message loop has run since the inputs started, so nothing posted meanwhile has been
    // delivered to a missing main component.
    if (services.createMainComponent)
        guiMain = services.createMainComponent (*this);
    guiMainView = guiMain.get();

    if (splash != nullptr)
        splash->close();
    splash.reset();

    if (services.createSelfUpdate)
        selfUpdate = services.createSelfUpdate (*this);
    selfUpdateView = selfUpdate.get();
    if (selfUpdate != nullptr)
        selfUpdate->checkApplicationVersion();

    postUpdate (UiMask::kAll);
    startTimer (Timeouts::get().timerPeriodMs.load());

    // Told once the window is up and the start is done, each in a box of its own.
    if (! startNotes.isEmpty())
        postMessage (new StartNotesMessage (startNotes));
}

InstController::~InstController()
{
    JUCE_ASSERT_MESSAGE_THREAD
    stopTimer();
    rescanTimer.stopTimer();     // a rescan between two scans ends here, unfinished
    rescan.reset();
    // The library's readers use the effect catalogues deleted below: no read runs past here.
    directories.stopReads();

    releaseAllDevicesAtExit();

    // From here on no input thread calls into anything below.
    if (midiConnectManager != nullptr)
        midiConnectManager->stopAllInputs();

    backup.reset();
    deviceWatch.reset();
    releaseMidiOutput();

    // A start that stopped read no settings, and a damaged file that could not be moved aside
    // is not replaced: the file stays as it was.
    if (! startStopped && ! damagedSettingsLeftInPlace)
        appSetting.writeToFile (getSettingsFile());   // logs its own failure

    if (services.releaseSharedTooltip)
        services.releaseSharedTooltip();

    midiMain.reset();
    guiMainView = nullptr;
    guiMain.reset();
    currentDataManager.reset();
    midiConnectManager.reset();
    selfUpdateView = nullptr;
    selfUpdate.reset();
    dialogs.reset();

    if (services.closeImageCache)
        services.closeImageCache();
    deleteAllModuleNameLoaders();

    juce::Logger::setCurrentLogger (nullptr);
    logger.reset();

    GlobalObjR9::deleteInstance();
}

void InstController::stopStart()
{
    // Without the PC library folder nothing the user makes could be kept: the program writes
    // why, tells the user and quits before it touches a pedal.
    startStopped = true;
    const auto folder = AppPaths::getPatchGroupFolder (false);
    juce::Logger::writeToLog (StartupSteps::kLibraryFolderFailedLine + folder.getFullPathName());

    if (splash != nullptr)
        splash->close();
    splash.reset();

    if (services.showStartStopped)
        services.showStartStopped (folder);
    if (juce::JUCEApplicationBase::getInstance() != nullptr)
        juce::JUCEApplicationBase::quit();
}

juce::String InstController::localisedText (const juce::String& key) const
{
    return services.textSource ? services.textSource (key) : key.fromLastOccurrenceOf ("/", false, false);
}

juce::File InstController::getSettingsFile()
{
    return AppPaths::getSettingFile (true);
}

//==============================================================================
void InstController::loadCatalogues()
{
    for (juce::uint32 flags : { 0x001u, 0x004u, 0x040u, 0x080u, 0x100u })
        if (auto* loader = getModuleNameLoader (flags))
            loader->load (this);
}

void InstController::readSettingsFile (bool legacyFolderMoved)
{
    const auto file = getSettingsFile();
    if (! file.existsAsFile())
        return;

    juce::String problem;
    const auto result = appSetting.readFromFile (file, &problem);
    if (result == AppSetting::ReadResult::loadFailed)
        juce::Logger::writeToLog ("Failed reading setting file.");

    if (result == AppSetting::ReadResult::notParsed)
    {
        // The defaults written at exit must not take the place of what the user had: the damaged
        // file is moved aside, or else left where it is and not written.
        const auto kept = AppSetting::keepDamagedFile (file, juce::Time::getCurrentTime());
        damagedSettingsLeftInPlace = kept == juce::File();
        juce::Logger::writeToLog ("Failed reading setting file, it is damaged (" + problem + "): "
                                  + (damagedSettingsLeftInPlace ? "left as it is and not written at exit; "
                                                      : "kept as " + kept.getFullPathName() + "; ")
                                  + "the default settings are used.");
        startNotes.add (localisedText ("Dialog/SettingFileDamaged") + "\n\n"
                        + (damagedSettingsLeftInPlace ? file : kept).getFullPathName());
    }

    if (legacyFolderMoved)
        appSetting.setDeviceChecked (true, kLegacyFolderModel);
}

void InstController::createConnections()
{
    midiConnectManager = std::make_unique<MidiConnectManager> (*this, *ports);

    releaseMidiOutput();
    midiConnectManager->scan();

    // Every connection found at start is switched on; the inputs then follow these flags.
    currentDataManager->clearEnabled();
    currentDataManager->appendEnabledForEveryConnection();
    syncConnectionInputs();

    if (currentDataManager->getNumConnections() == 0)
        return;

    currentDataManager->sortConnectionsByModel();
    for (int i = 0; i < currentDataManager->getNumConnections(); ++i)
        currentDataManager->addDevice (3, currentDataManager->getConnectionModelFlags (i), i);
    currentDataManager->selectAndNotify (0, 3);
}

void InstController::releaseAllDevicesAtExit()
{
    if (currentDataManager == nullptr || midiMain == nullptr || currentDataManager->getNumConnections() == 0)
        return;

    const int waitMs = Timeouts::get().exitReplyMs.load();

    for (int i = 0; i < currentDataManager->getNumEntries(); ++i)
    {
        auto* entry = currentDataManager->getEntry (i);
        const int c = entry->getConnectionIndex();
        auto* connection = currentDataManager->getConnection (c);
        if (connection == nullptr || connection->getOutput() == nullptr)
            continue;

        selectOutputOf (c);
        identityReplied = false;
        midiMain->requestIdentity();

        const auto start = juce::Time::getMillisecondCounter();
        while (! identityReplied.load() && (int) (juce::Time::getMillisecondCounter() - start) < waitMs)
            juce::Thread::sleep (1);

        if (identityReplied.load())
        {
            midiMain->selectPatch (entry->getPatchNumber(), entry->getBank());
            midiMain->sendEditorModeOff();
        }
    }
}

//==============================================================================
MidiDeviceData* InstController::selectOutputOf (int c)
{
    if (midiMain == nullptr || currentDataManager == nullptr)
        return nullptr;

    auto* connection = currentDataManager->getConnection (c);
    if (connection != nullptr)
        midiMain->setOutput (connection->getOutput(), connection->getSource());
    return connection;
}

void InstController::connectToDevice (int c)
{
    if (selectOutputOf (c) != nullptr)
        midiMain->sendEditorModeOn (true);
}

void InstController::releaseMidiOutput()
{
    if (midiMain != nullptr)
        midiMain->setOutput (nullptr);
}

void InstController::releaseDevice (int c)
{
    auto* connection = selectOutputOf (c);
    if (connection == nullptr)
        return;

    midiMain->selectPatch (0, 0);
    midiMain->sendEditorModeOffForModel (connection->getModelFlags());
    midiMain->setOutput (nullptr);
}

void InstController::closeDeviceAt (int index)
{
    auto* manager = currentDataManager.get();
    auto* entry = manager != nullptr ? manager->getEntry (index) : nullptr;
    if (entry == nullptr)
        return;

    const int c = entry->getConnectionIndex();
    if (c < manager->getNumConnections())
    {
        if (c != -1)
            manager->setConnectionEnabled (c, false);
        releaseDevice (c);
    }

    if (entry == manager->getCurrent())
        manager->removeCurrentDevice (0, -1, true);
    else
        manager->removeAt (index, 0, -1, true);

    postUpdate (UiMask::kTree);
}

void InstController::rescanPorts()
{
    const auto flags = captureEnabledFlags();
    releaseMidiOutput();
    if (midiConnectManager != nullptr)
        midiConnectManager->scan();
    restoreEnabledFlags (flags);
    syncConnectionInputs();
}

void InstController::syncConnectionInputs()
{
    if (currentDataManager == nullptr)
        return;

    for (int i = 0; i < currentDataManager->getNumConnections(); ++i)
        currentDataManager->setConnectionInputRunning (i, currentDataManager->isConnectionEnabled (i));
}

void InstController::applyDeviceCheck (int index, int mode, bool enabled)
{
    if (currentDataManager == nullptr)
        return;

    if (mode == 0 && ! enabled)
    {
        for (auto mask : masksOfCheckIndex (index))
            currentDataManager->setModelEnabled (mask, false);
    }
    else if (mode == 1 && enabled)
    {
        const auto flags = currentDataManager->getConnectionModelFlags (index);
        if (flags != 0)
            appSetting.setDeviceChecked (true, flags);
    }
}

void InstController::applyDeviceEnable (int index, int mode, bool enabled)
{
    if (currentDataManager == nullptr)
        return;

    applyDeviceCheck (index, mode, enabled);
    syncConnectionInputs();

    if (auto* gui = getGuiMain())
        gui->setEnabledModels (appSetting.checkDevices);
}

void InstController::toggleModelCheck (juce::uint32 modelFlags, int position)
{
    if (currentDataManager == nullptr)
        return;

    appSetting.toggleDeviceChecked (modelFlags);

    if (! appSetting.isDeviceChecked (modelFlags))
        for (int i = 0; i < currentDataManager->getNumEntries(); ++i)
        {
            const int c = currentDataManager->getEntry (i)->getConnectionIndex();
            if (shareModel (currentDataManager->getConnectionModelFlags (c), modelFlags))
                releaseDevice (c);
        }

    const bool checked = appSetting.checkDevices[position] != 0;
    applyDeviceEnable (position, 0, checked);

    if (! checked)
        currentDataManager->removeAllOfModel (modelFlags);
}

void InstController::updateMenuStates()
{
    if (auto* gui = getGuiMain(); gui != nullptr && currentDataManager != nullptr)
        currentDataManager->getMenuStates() = gui->getMenuStates();
}

void InstController::invokeModelCheckCommand (juce::uint32 modelFlags)
{
    const int id = modelCheckCommandId (modelFlags);
    if (auto* gui = getGuiMain(); gui != nullptr && id != 0)
        gui->invokeApplicationCommand (id);
}

//==============================================================================
juce::Component* InstController::getMainComponent()
{
    return guiMain != nullptr ? &guiMain->getComponent() : nullptr;
}

juce::MenuBarModel* InstController::getMenuBarModel()
{
    return guiMain != nullptr ? guiMain->getMenuBarModel() : nullptr;
}

juce::ApplicationCommandTarget* InstController::getCommandTarget()
{
    return guiMain != nullptr ? guiMain->getCommandTarget() : nullptr;
}

//==============================================================================
void InstController::postUiMessage (InstContMesBase* message)
{
    jassert (message != nullptr);
    if (message == nullptr)
        return;

    if (message->mode != InstContMesBase::kDeliverThroughQueue)
    {
        delete message;
        return;
    }

    message->target = this;
    if (services.messageRecorder != nullptr)
        services.messageRecorder->record (message->kind, message->intValue);
    postMessage (message);
}

namespace
{
/** `kSendEditBuf`'s type error, asked for on a thread other than the message thread. */
struct CopyTypeErrorMessage : juce::Message
{
    CopyTypeErrorMessage (const juce::String& name, juce::uint32 flags) : patchName (name), modelFlags (flags) {}
    juce::String patchName;
    juce::uint32 modelFlags;
};
/** A requested edit buffer arrived (posted by the MIDI input thread): the save points counted
    when it was asked for. */
struct EditBufAnsweredMessage : juce::Message
{
    explicit EditBufAnsweredMessage (int count) : savePointsAtRequest (count) {}
    int savePointsAtRequest;
};
} // namespace

void InstController::answerEditBufRequest()
{
    const int asked = savePointsAtEditBufRequest.exchange (-1);
    if (asked >= 0)
        postMessage (new EditBufAnsweredMessage (asked));
}

void InstController::refuseEditBuf (const juce::String& patchName, juce::uint32 modelFlags)
{
    ++sendBlockDepth;

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        if (dialogs != nullptr)
            dialogs->showCopyPatchTypeError (patchName, modelFlags);
        midiMain->sendProgram127();
        --sendBlockDepth;
        return;
    }

    // Not the message thread (an editor answering a device event on a MIDI input thread): the
    // box is shown there, and this thread does not wait for it, since the message thread may be
    // waiting for a lock this thread holds. Events stay dropped until the box is closed.
    postMessage (new CopyTypeErrorMessage (patchName, modelFlags));
    midiMain->sendProgram127();
}

void InstController::handleMessage (const juce::Message& message)
{
    if (auto* notes = dynamic_cast<const StartNotesMessage*> (&message))
    {
        if (dialogs != nullptr)
            for (auto& text : notes->texts)
                dialogs->showStartNote (text);
        return;
    }

    if (auto* refusal = dynamic_cast<const CopyTypeErrorMessage*> (&message))
    {
        if (dialogs != nullptr)
            dialogs->showCopyPatchTypeError (refusal->patchName, refusal->modelFlags);
        --sendBlockDepth;
        return;
    }

    if (auto* answered = dynamic_cast<const EditBufAnsweredMessage*> (&message))
    {
        // The edit that asked (a type change, a unit move) took its save point before the answer
        // came: the point gets the answer. Not when another edit has been saved since, nor when
        // none was (a plain reload).
        if (savePointCount.load() == answered->savePointsAtRequest + 1)
            deviceHistory.refreshLastPoint();
        return;
    }

    auto* m = dynamic_cast<const InstContMesBase*> (&message);
    if (m == nullptr || m->target != this)
        return;

    auto* gui = getGuiMain();

    switch (m->kind)
    {
        case InstContMesBase::kUpdateUI:      if (gui != nullptr) gui->updateUi (m->intValue); break;
        case InstContMesBase::kRepaintUI:     if (gui != nullptr) gui->repaintUi (m->intValue); break;
        case InstContMesBase::kUpdateTooltip: if (gui != nullptr) gui->updateEditorTooltip(); break;
        case InstContMesBase::kNotifyCurrentChanged: command (kNotifyCurrentChanged, 3, 0, 0, nullptr); break;
        case InstContMesBase::kRescanDevices: rescanDevicesUntilStable(); break;
        case InstContMesBase::kTunerPitchDetect:
        default:
            break;
    }
}

//==============================================================================
void InstController::deviceChanged()
{
    deviceChangeTime = juce::Time::getCurrentTime();
    deviceChangePending = true;
}

//==============================================================================
std::unique_ptr<CurrentDataManager> InstController::createMemento()
{
    if (currentDataManager == nullptr || currentDataManager->getCurrent() == nullptr)
        return {};
    return std::make_unique<CurrentDataManager> (*currentDataManager);
}

void InstController::setMemento (std::unique_ptr<CurrentDataManager> snapshot)
{
    if (snapshot != nullptr && currentDataManager != nullptr)
        *currentDataManager = *snapshot;
}

bool InstController::isSameState (const CurrentDataManager& snapshot)
{
    auto* live = currentDataManager != nullptr ? currentDataManager->getCurrent() : nullptr;
    auto* shown = snapshot.getCurrent();
    return live != nullptr && shown != nullptr && shown->getId() == live->getId() && shown == live;
}

} // namespace T913
