#pragma once

#include "controller/AllMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace T913
{
class GuiMain;
class InstController;

/** The application command identifiers of the main menu. */
/** The localised text of a main-menu item (its AllMenu key). Any thread. */
juce::String allMenuText (AllMenu::Group group, int index);

namespace AppCommandIds
{
enum : int
{
    fileNewFolder = 0x2000, fileNewGroup = 0x2001, fileImport = 0x2002, fileExport = 0x2003, fileExit = 0x2004,
    editUndo = 0x2010, editRedo = 0x2011, editCopy = 0x2012, editPaste = 0x2013, editItem4 = 0x2014,
    editItem5 = 0x2015, editRename = 0x2016, editInitialise = 0x2017,
    unused2020 = 0x2020,
    firstDeviceEntry = 0x2021,
    deviceDisconnect = 0x2121, deviceEasyBoot = 0x2122, deviceSysVerup = 0x2123, deviceFirmVerup = 0x2124,
    displayList = 0x2130, displayLader = 0x2131, displaySort = 0x2132, unused2133 = 0x2133,
    firstModelCheck = 0x2134,   // 0x2134 to 0x2139, then 0x2140 and 0x2141
    helpVersion = 0x2180, helpDocument = 0x2181
};

/** Device entries registered: 0x2021 to 0x2084. */
constexpr int kNumDeviceEntries = 100;
/** Device entries that a perform toggles: 0x2021 to 0x211F. */
constexpr int lastToggledDeviceEntry = 0x211F;
} // namespace AppCommandIds

/** The main menu's commands: the identifiers in menu order, each one's text, category, enable
    and tick state and key, and what choosing it does. The main component is the command target
    and forwards here. Message thread. */
class AppCommandTable
{
public:
    /** What the commands do outside the controller and the main component. Each may be empty. */
    struct Actions
    {
        /** File 4 once the controller agreed. Empty: the application's systemRequestedQuit. */
        std::function<void()> quit;
        /** Help 0. Empty: the program's about box. */
        std::function<void()> showVersionInformation;
        /** Help 1: opens a document with the system's viewer; false when it could not. Empty:
            the platform's opener (an argument list, never a shell). */
        std::function<bool (const juce::File& document)> openDocument;
        /** True while a native file chooser is open. Empty: FileDialogs::isOpen. */
        std::function<bool()> isFileChooserOpen;
    };

    AppCommandTable (InstController& controller, GuiMain& main, Actions actions);

    /** The 132 identifiers in menu order, device entries last. */
    static void getAllCommands (juce::Array<juce::CommandID>& commands);
    void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& result);
    /** False only for File 4 when the controller refuses to quit. */
    bool perform (juce::CommandID id);

    /** The help document of the user's language: the install folder's Documentation folder and
        the relative path of the "Path/Help" text. */
    static juce::File getHelpDocument();

    bool isFileChooserOpen() const;

    /** The model check of a Display command (a model row's check command): the models a click
        toggles and its position in the check list; false for any other command. */
    static bool modelCheckOf (juce::CommandID id, juce::uint32& modelFlags, int& position) noexcept;

private:
    void describeDeviceEntry (int index, juce::ApplicationCommandInfo& result);
    void toggleDeviceEntry (int index);
    void undo();
    void redo();
    void refreshAfterUndoRedo();
    /** Help 1: the page of the user's language; a page that is missing or that no program opens
        gives a box and a log line. */
    void openHelpDocument();
    bool isVersionInformationActive();
    bool isSelfUpdateBusy();
    /** A pedal's connection is switched on: Disconnect has something to release. */
    bool isAnyPedalConnected();
    int sendCommand (int cmd, int a = 0, int b = 0, int c = 0, void* out = nullptr);

    InstController& controller;
    GuiMain& main;
    Actions actions;

    JUCE_DECLARE_NON_COPYABLE (AppCommandTable)
};
} // namespace T913
