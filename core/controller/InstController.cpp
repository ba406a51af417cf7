/*
 * Builds the MIDI link, the device list, the settings and the main component in a fixed order, and
 * takes them down again at exit. Control comes in by three routes: numbered requests through
 * command(), messages delivered on the message thread, and events arriving on MIDI input threads.
 * Received events are filtered by sender and by blocking flags, applied under the device list's
 * lock, then passed to the main component and the backup. Sending goes through a single MidiMain,
 * whose output has to be pointed at the wanted connection first.
 */
#include "core/controller/InstController.h"

#include "core/controller/ControllerRules.h"
#include "core/controller/ProgramMidiPorts.h"
#include "core/controller/StartupSteps.h"
#include "core/base/AppPaths.h"
#include "core/base/ControllerCommands.h"
#include "core/base/ModelTables.h"
#include "core/base/Timeouts.h"
#include "core/CatalogueAccessors.h"
#include "core/GlobalObj.h"
#include "core/ModuleNameLoader.h"
#include "shell/imagecache/FlyWeight.h"

namespace T913
{
// One set for all callers, built on the first call. The controller takes its services by value, so
// a member replaced here later does not reach a controller that already exists.
ControllerServices& ControllerServices::forProgram()
{
    static ControllerServices services;
    return services;
}

//==============================================================================
InstController::InstController (const juce::String& commandLineToUse, ControllerServices servicesToUse)
    : services (std::move (servicesToUse)),
      commandLine (commandLineToUse)
{
    JUCE_ASSERT_MESSAGE_THREAD

    // The weak reference that every posted message takes is made here, on the message thread,
    // so that posts from MIDI input threads only copy it.
    juce::WeakReference<juce::MessageListener> self (this);
    juce::ignoreUnused (self);

    // Ports that are passed in stay owned by the caller and must outlive the controller.
    // ownedPorts is filled only when none are given.
    ports = services.ports;
    if (ports == nullptr)
    {
        ownedPorts = std::make_unique<ProgramMidiPorts>();
        ports = ownedPorts.get();
    }

    // The factories are optional. Without one the member stays null, and later code tests for that
    // before using it.
    if (services.createSplash)
        splash = services.createSplash();
    if (splash != nullptr)
        splash->show();

    // The answer is kept until readSettingsFile, because a moved legacy folder also switches on
    // the R4Ko check there.
    const bool legacyMoved = StartupSteps::migrateLegacyFolders();
    if (StartupSteps::isFirstRunCopyNeeded())
    {
        if (services.runFirstRunCopy)
            services.runFirstRunCopy();
        else
            StartupSteps::runDefaultFirstRunCopy();
    }

    // The log is open before catalogues and settings are read, so that a failure there can be
    // written to it. JUCE keeps only a raw pointer to the current logger, and this object remains
    // its owner.
    logger = StartupSteps::openErrorLog();
    juce::Logger::setCurrentLogger (logger.get());
    StartupSteps::writeSystemInfoToLog();

    loadCatalogues();
    FlyWeight::getInstance();
    readSettingsFile (legacyMoved);
    directories.scanRoots();

    midiMain = std::make_unique<MidiMain> (this, &deviceReplyEvent);
    midiMain->setIdentityTimeoutMs (Timeouts::get().identityReplyMs.load());
    // Has to exist before createConnections, which uses it without a null check.
    currentDataManager = std::make_unique<CurrentDataManager> (this);

    if (services.createDeviceWatch)
        deviceWatch = services.createDeviceWatch (*this);
    if (services.createBackup)
        backup = services.createBackup (*this);

    createConnections();

    // Mode 1 takes a connection index, so this ticks the model of each pedal found by the scan in
    // the settings.
    for (int i = 0; i < currentDataManager->getNumConnections(); ++i)
        applyDeviceEnable (i, 1, true);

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
    // MIDI input threads read this view, not the owning pointer. It is set once the object is
    // complete and cleared before the object is destroyed.
    selfUpdateView = selfUpdate.get();
    if (selfUpdate != nullptr)
        selfUpdate->checkApplicationVersion();

    postUpdate (UiMask::kAll);
    // Started last, so that the first tick finds a fully built controller.
    startTimer (Timeouts::get().timerPeriodMs.load());
}

InstController::~InstController()
{
    JUCE_ASSERT_MESSAGE_THREAD
    stopTimer();

    // Runs while the inputs are still open: each pedal's wait ends early only when its reply comes
    // in through handleMidiEvent.
    releaseAllDevicesAtExit();

    // From here on no input thread calls into anything below.
    if (midiConnectManager != nullptr)
        midiConnectManager->stopAllInputs();

    backup.reset();
    deviceWatch.reset();
    releaseMidiOutput();

    appSetting.writeToFile (getSettingsFile());   // logs its own failure

    midiMain.reset();
    // The view is cleared before its object is destroyed, so a reader finds null and not a
    // dangling pointer.
    guiMainView = nullptr;
    guiMain.reset();
    currentDataManager.reset();
    midiConnectManager.reset();
    selfUpdateView = nullptr;
    selfUpdate.reset();

    FlyWeight::deleteInstance();
    deleteAllModuleNameLoaders();

    // Detached before it is freed, since JUCE would otherwise keep a pointer to a deleted logger.
    // The steps above, such as writing the settings, can still log.
    juce::Logger::setCurrentLogger (nullptr);
    logger.reset();

    GlobalObjR9::deleteInstance();
}

juce::File InstController::getSettingsFile()
{
    return AppPaths::getSettingFile (true);
}

//==============================================================================
void InstController::loadCatalogues()
{
    // One flag is enough for models that share a catalogue, so 0x001 also covers R4.8Ko and 0x100
    // stands for the R6v2 family. Flags without a loader are skipped.
    for (juce::uint32 flags : { 0x001u, 0x004u, 0x040u, 0x080u, 0x100u })
        if (auto* loader = getModuleNameLoader (flags))
            loader->load (this);
}

void InstController::readSettingsFile (bool legacyFolderMoved)
{
    const auto file = getSettingsFile();
    // With no settings file the values stay as constructed, and the legacy step below is skipped
    // too.
    if (! file.existsAsFile())
        return;

    if (appSetting.readFromFile (file) == AppSetting::ReadResult::loadFailed)
        juce::Logger::writeToLog ("Failed reading setting file.");

    if (legacyFolderMoved)
        appSetting.setDeviceChecked (true, kModelR4Ko);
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

    // Sorted before the entries are made, because each entry keeps the index of its connection.
    // All enable flags are on at this point, so the reordering cannot pair a pedal with another
    // one's flag.
    currentDataManager->sortConnectionsByModel();
    for (int i = 0; i < currentDataManager->getNumConnections(); ++i)
        currentDataManager->addDevice (3, currentDataManager->getConnectionModelFlags (i), i);
    currentDataManager->selectAndNotify (0, 3);
}

void InstController::releaseAllDevicesAtExit()
{
    if (currentDataManager == nullptr || midiMain == nullptr || currentDataManager->getNumConnections() == 0)
        return;

    // The longest time the loop below waits for one pedal, 10 seconds by default. Pedals are
    // handled one after another, so two silent ones can hold up the exit for 20 seconds, besides
    // any wait inside requestIdentity.
    const int waitMs = Timeouts::get().exitReplyMs.load();

    for (int i = 0; i < currentDataManager->getNumEntries(); ++i)
    {
        auto* entry = currentDataManager->getEntry (i);
        const int c = entry->getConnectionIndex();
        auto* connection = currentDataManager->getConnection (c);
        if (connection == nullptr || connection->getOutput() == nullptr)
            continue;

        selectOutputOf (c);
        // Cleared before the request goes out. Cleared afterwards, it could wipe out a quick
        // reply, and the loop would then wait its full time.
        identityReplied = false;
        midiMain->requestIdentity();

        const auto start = juce::Time::getMillisecondCounter();
        // The unsigned subtraction stays right when the millisecond counter wraps: a start of
        // 4294967290 and a present value of 4 give 10.
        while (! identityReplied.load() && (int) (juce::Time::getMillisecondCounter() - start) < waitMs)
            juce::Thread::sleep (1);

        if (identityReplied.load())
        {
            // Only a pedal that answered gets these. It is left on the patch and bank of its entry
            // before editor mode is switched off.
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

    // For an unknown index the earlier output stays selected, so callers must check for null
    // before they send. A connection without an output is still returned, and MidiMain then has
    // none.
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

    // The pedal is left on patch 0 of bank 0, unlike at exit, where it gets its entry's own patch.
    // The output is then dropped, so a caller that wants to send again must first select one.
    midiMain->selectPatch (0, 0);
    midiMain->sendEditorModeOffForModel (connection->getModelFlags());
    midiMain->setOutput (nullptr);
}

void InstController::rescanPorts()
{
    // No output is selected while the scan runs. The inputs are matched to the enable flags
    // afterwards, because the connection list may have changed. This method itself adds and
    // selects no entries, as createConnections does at start.
    releaseMidiOutput();
    if (midiConnectManager != nullptr)
        midiConnectManager->scan();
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

    // The mode decides what index means: with 0 it is a settings check index, with 1 a connection
    // index. Only two combinations act. Unticking index 7 in mode 0 disables masks 0x100 and
    // 0x200, while enabling a connection in mode 1 ticks its model.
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

    // This order is needed because syncConnectionInputs reads the enable flags that
    // applyDeviceCheck may just have changed.
    applyDeviceCheck (index, mode, enabled);
    syncConnectionInputs();

    if (auto* gui = getGuiMain())
        gui->setEnabledModels (appSetting.checkDevices);
}

void InstController::toggleModelCheck (juce::uint32 modelFlags, int position)
{
    if (currentDataManager == nullptr)
        return;

    // modelFlags and position must name the same model: the tick is flipped by flags here and read
    // back by position below.
    appSetting.toggleDeviceChecked (modelFlags);

    // Pedals are released while their entries still exist, since the entries lead to the
    // connections. Removing the entries first would leave nothing here to find.
    if (! appSetting.isDeviceChecked (modelFlags))
        for (int i = 0; i < currentDataManager->getNumEntries(); ++i)
        {
            const int c = currentDataManager->getEntry (i)->getConnectionIndex();
            if ((currentDataManager->getConnectionModelFlags (c) & modelFlags) != 0)
                releaseDevice (c);
        }

    const bool checked = appSetting.checkDevices[position] != 0;
    applyDeviceEnable (position, 0, checked);

    if (! checked)
        currentDataManager->removeAllOfModel (modelFlags);
}

void InstController::invokeModelCheckCommand (juce::uint32 modelFlags)
{
    // An id of 0 means flags of no model, and no command is invoked.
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
    // Takes ownership: the message is either deleted here or handed to the queue, so the caller
    // must not touch it afterwards.
    jassert (message != nullptr);
    if (message == nullptr)
        return;

    if (message->mode != InstContMesBase::kDeliverThroughQueue)
    {
        delete message;
        return;
    }

    message->target = this;
    // Recorded before posting, because the message thread may deliver and free the message as soon
    // as it is queued.
    if (services.messageRecorder != nullptr)
        services.messageRecorder->record (message->kind, message->intValue);
    postMessage (message);
}

void InstController::handleMessage (const juce::Message& message)
{
    auto* m = dynamic_cast<const InstContMesBase*> (&message);
    // Messages of another type or meant for another target are ignored.
    if (m == nullptr || m->target != this)
        return;

    auto* gui = getGuiMain();

    switch (m->kind)
    {
        case InstContMesBase::kUpdateUI:      if (gui != nullptr) gui->updateUi (m->intValue); break;
        case InstContMesBase::kRepaintUI:     if (gui != nullptr) gui->repaintUi (m->intValue); break;
        case InstContMesBase::kUpdateTooltip: if (gui != nullptr) gui->updateEditorTooltip(); break;
        // A change notice posted from any thread becomes a direct command here, on the message
        // thread.
        case InstContMesBase::kNotifyCurrentChanged: command (kNotifyCurrentChanged, 3, 0, 0, nullptr); break;
        case InstContMesBase::kTunerPitchDetect:
        case InstContMesBase::kRescanDevices:   // the rescan until stable comes with the arrival watch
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

void InstController::timerCallback()
{
    // With the default period this asks for the mode word twice a second, and not at all while no
    // pedal is connected.
    if (currentDataManager != nullptr && currentDataManager->getNumConnections() > 0)
        command (kRequestModeWord, 0, 0, 0, nullptr);
}

//==============================================================================
// Received events: MIDI input threads.

bool InstController::isFromKnownDevice (const MidiRecvEv& event) const
{
    // handleMidiEvent relies on this answer: once an event has passed, it uses both objects
    // without testing them again.
    if (midiMain == nullptr || currentDataManager == nullptr)
        return false;

    // These six types need a source that is the input of a connection with an entry. Other types
    // pass, identity replies among them, which can arrive before an entry exists.
    switch (event.type)
    {
        case MidiRecvEv::kPrmChg: case MidiRecvEv::kEditBuf: case MidiRecvEv::kPatchDat:
        case MidiRecvEv::kPatchChg: case MidiRecvEv::kPatchStore: case MidiRecvEv::kPatchSwap:
        {
            // One lock covers both look-ups, so the connection index cannot go stale between them.
            const juce::ScopedLock hold (currentDataManager->getListLock());
            const int c = currentDataManager->indexOfConnectionInput (event.source);
            return c >= 0 && currentDataManager->indexOfConnection (c) >= 0;
        }
        default:
            return true;
    }
}

CurrentData* InstController::findOtherSender (MidiSourceHandle source) const
{
    // The caller must hold the list lock and have checked that the manager exists, since the
    // result points into its list. Null is returned when nothing is current, when the source is
    // unknown and when it is the current pedal itself.
    auto& manager = *currentDataManager;
    auto* current = manager.getCurrent();
    if (current == nullptr || manager.getNumConnections() == 0)
        return nullptr;

    const int c = manager.indexOfConnectionInput (source);
    if (c < 0 || c == current->getConnectionIndex())
        return nullptr;

    return manager.getEntry (manager.indexOfConnection (c));
}

void InstController::handleMidiEvent (std::unique_ptr<MidiRecvEv> event)
{
    if (event == nullptr)
        return;

    // The scan waits for identity replies, also while other events are dropped.
    if (event->type == MidiRecvEv::kIDReply && midiConnectManager != nullptr)
        midiConnectManager->onProbeReply (*event);

    // Loaded once, so that the null test and the isBusy call see the same pointer.
    auto* updater = selfUpdateView.load();
    // A blocked or disabled state drops every type, identity replies included. The probe above has
    // had its reply by then, but identityReplied stays as it was.
    if (! isFromKnownDevice (*event) || (updater != nullptr && updater->isBusy())
        || sendBlocked.load() || ! midiEventsEnabled.load())
        return;

    {
        const juce::ScopedLock hold (currentDataManager->getListLock());
        auto* current = currentDataManager->getCurrent();

        switch (event->type)
        {
            case MidiRecvEv::kEditBuf:
                if (current != nullptr)
                {
                    // The lock order is the list first, then the buffer. Code that needs both must
                    // take them in this order or risk a deadlock. The cast below is unchecked, so
                    // an event of type kEditBuf must really be a MidiRecvEditBuf.
                    auto& target = *current->getEditBuf();
                    const juce::ScopedLock holdBuffer (target.lock);
                    current->setEditBuf (static_cast<const MidiRecvEditBuf&> (*event).editBuf);
                }
                break;

            case MidiRecvEv::kIDReply:
            {
                // Only the pedal whose input the reply came on gets the firmware text.
                const auto firmware = midiMain->getFirmwareVersion();
                auto* connection = currentDataManager->getConnection (currentDataManager->indexOfConnectionInput (event->source));
                if (connection != nullptr && firmware.isNotEmpty())
                    connection->setFirmwareVersion (firmware);
                identityReplied = true;
                break;
            }

            default:
                break;
        }
    }

    // Called after the list lock is released, so that slow handlers do not block other users of
    // the list.
    forwardEvent (*event);
}

void InstController::forwardEvent (const MidiRecvEv& event)
{
    // During a backup transfer the main component gets no events and the backup alone receives
    // them. Otherwise both do, the main component first.
    if (auto* gui = getGuiMain())
        if (backup == nullptr || ! backup->isTransferRunning())
            gui->handleMidiEvent (event);

    if (backup != nullptr)
        backup->handleMidiEvent (event);
}

bool InstController::acceptFromOtherDevice (std::unique_ptr<MidiRecvFromNotCurrent> event)
{
    if (event == nullptr || event->type != MidiRecvEv::kFromNotCurrent || currentDataManager == nullptr)
        return false;

    const juce::ScopedLock hold (currentDataManager->getListLock());
    auto* sender = findOtherSender (event->source);
    if (sender == nullptr)
        return false;

    // Command 0x17 does not mark the entry for a refresh, but the answer is still true, because it
    // only says that the sender is another known pedal.
    if (event->command != 0x17)
        sender->setNeedsRefresh (true);
    return true;
}

void InstController::handleStoreFromOtherDevice (std::unique_ptr<MidiRecvEv>)
{
}

bool InstController::getSenderModelFlags (std::unique_ptr<MidiRecvEv> event, juce::uint32& modelFlags)
{
    if (event == nullptr || currentDataManager == nullptr)
        return false;

    const juce::ScopedLock hold (currentDataManager->getListLock());
    // True is returned for the current pedal only. For another known pedal modelFlags is filled
    // although the answer is false, and for an unknown source it keeps its earlier value.
    if (auto* connection = currentDataManager->getCurrentConnection(); connection != nullptr && connection->getSource() == event->source)
    {
        modelFlags = currentDataManager->getCurrent()->getModelFlags();
        return true;
    }

    if (auto* sender = findOtherSender (event->source))
        modelFlags = sender->getModelFlags();
    return false;
}

void InstController::handleForeignPatchSize (juce::uint32 modelFlags, int sizeFlags)
{
    // This only raises the mark. It is lowered by kSetWrongPatchType with 0.
    if ((modelFlags & kModelsR6v2) != 0 && (sizeFlags & 0x004) != 0)
        command (kSetWrongPatchType, 1, 0, 0, nullptr);
}

void InstController::handleParamFromOtherDevice (std::unique_ptr<MidiRecvPrmChg>)
{
}

//==============================================================================
namespace
{
/** A getter command: out receives the value when it is given; the answer is -1. */
template <typename Value>
int handOut (void* out, Value value)
{
    // The void pointer carries no type, so the caller's variable must be exactly of type Value.
    // The calls spell out the template argument for that reason.
    if (out != nullptr)
        *static_cast<Value*> (out) = value;
    return -1;
}
} // namespace

// Numbers outside the range answer 0. Inside it, -1 usually means done or yes and 0 means no,
// while some queries return the value itself. A number in range without a case of its own also
// answers -1, so that answer does not prove that anything was done.
int InstController::command (int cmd, int a, int b, int c, void* out)
{
    juce::ignoreUnused (c);

    if (cmd < kFirstControllerCommand || cmd > kLastControllerCommand)
        return 0;

    // These can be null while the controller is being built or taken down. The getters hand out
    // the null, and the other cases test before use.
    auto* gui = getGuiMain();
    auto* manager = currentDataManager.get();
    auto* current = manager != nullptr ? manager->getCurrent() : nullptr;

    switch (cmd)
    {
        case kGetAppSetting:
            return handOut<AppSetting*> (out, &appSetting);

        case kCanQuit:
            return -1;

        case kGetMidiMain:
            return handOut<MidiMain*> (out, midiMain.get());

        case kGetCurrentData:
            return handOut<CurrentData*> (out, current);

        case kGetCurrentDataManager:
            return handOut<CurrentDataManager*> (out, manager);

        case kGetMidiConnectManager:
            return handOut<MidiConnectManager*> (out, midiConnectManager.get());

        case kGetModelName:
            if (out != nullptr)
                modelShortName ((juce::uint32) a, *static_cast<juce::String*> (out));
            return -1;

        case kGetModelLongName:
            if (out != nullptr)
                modelLongName ((juce::uint32) a, *static_cast<juce::String*> (out));
            return -1;

        case kNotifyCurrentChanged:
            if (gui != nullptr)
            {
                // Stored before the call, so that the main component can ask for it with
                // kGetChangeKind while it handles the change.
                changeKind = a;
                if (current != nullptr)
                    gui->currentChanged (a, current);
            }
            return -1;

        case kNotifyAdded:
            if (gui != nullptr && current != nullptr)
                gui->added (a, current);
            return -1;

        case kNotifyRemoved:
        case kNotifyRemovedAt:
            if (gui != nullptr)
            {
                command (kResetHistory, 0, 0, 0, nullptr);
                command (kWorkAreaResetHistory, 0, 0, 0, nullptr);
                // A removal can leave no current entry. removed is called even then, with null,
                // but removedAt only when there is one.
                if (cmd == kNotifyRemoved)
                    gui->removed (a, current, b);
                else if (current != nullptr)
                    gui->removedAt (a, current, b);
            }
            return -1;

        case kGetChangeKind:
            return changeKind;

        case kSetChangeKind:
            changeKind = a;
            return -1;

        case kSetFocusSection:
            // A request made while the focus is locked is dropped, and the caller still gets -1.
            // The data lock is released before the repaint is posted.
            if (! focusLocked && manager != nullptr)
            {
                {
                    const juce::ScopedLock hold (dataLock);
                    manager->setFocusSection (a);
                }
                postRepaint (UiMask::kAll);
            }
            return -1;

        case kGetFocusSection:
        {
            if (manager == nullptr)
                return -1;
            const juce::ScopedLock hold (dataLock);
            return manager->getFocusSection();
        }

        case kLockFocus:
            focusLocked = true;
            return -1;

        case kUnlockFocus:
            focusLocked = false;
            return -1;

        case kGetCommandLine:
            return handOut<juce::String> (out, commandLine);

        case kRequestIdentity:
            if (midiMain != nullptr)
                midiMain->requestIdentity();
            return -1;

        case kRequestModeWord:
            if (midiMain != nullptr)
                midiMain->requestModeWord();
            return -1;

        case kAnyDeviceConnected:
            return manager != nullptr && manager->getNumConnections() > 0 ? -1 : 0;

        case kModelConnected:
            return manager != nullptr && manager->hasConnectionOfModel ((juce::uint32) a) ? -1 : 0;

        case kEnableMidiEvents:
            // While this is off, handleMidiEvent drops everything after the probe step.
            midiEventsEnabled = (a != 0);
            return -1;

        case kSetWrongPatchType:
            wrongPatchType = (a != 0);
            return -1;

        case kIsWrongPatchType:
            // Yes is 1 here but -1 for the connection queries, so callers should compare with 0.
            return wrongPatchType.load() ? 1 : 0;

        case kInvokeModelCheckCommand:
            invokeModelCheckCommand ((juce::uint32) a);
            return -1;

        case kSetModelChecked:
            // Changes the setting alone. Enable flags, inputs and the display are not updated
            // here, as applyDeviceEnable would do.
            appSetting.setDeviceChecked (true, (juce::uint32) a);
            return -1;

        // Listed separately because the default case would answer -1.
        case 51:
        case 93:
            return 0;

        default:
            // Reserved numbers and the commands that come with the rest of the command set.
            return -1;
    }
}
} // namespace T913
