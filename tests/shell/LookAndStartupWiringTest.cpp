/*
 * Runs the installer once on two default-constructed service structs and checks that the hooks
 * named below are set. Only the look-and-feel factory and the tooltip release are also called,
 * because their results can be checked here.
 */
#include "shell/LookAndStartupWiring.h"
#include "controller/ControllerServices.h"
#include "shell/MainWindowServices.h"
#include "guiservices/T913LookAndFeel.h"
#include "guiservices/ToolTipEx.h"

#include <gtest/gtest.h>

TEST (LookAndStartupWiring, FillsEverySeamItOwns)
{
    T913::MainWindowServices window;
    T913::ControllerServices controller;
    T913::installLookAndStartup (window, controller);

    ASSERT_TRUE (window.createLookAndFeel);
    auto look = window.createLookAndFeel();
    EXPECT_NE (dynamic_cast<T913::T913LookAndFeel*> (look.get()), nullptr);
    EXPECT_TRUE (controller.createSplash);
    EXPECT_TRUE (controller.runFirstRunCopy);
    EXPECT_TRUE (controller.showStartStopped);
    EXPECT_TRUE (controller.createSelfUpdate);
    EXPECT_TRUE (controller.runProgressWindow);
    ASSERT_TRUE (controller.releaseSharedTooltip);

    // The teardown's release deletes the shared tooltip; the next use makes a new one.
    auto* first = T913::ToolTipEx::getInstance();
    ASSERT_NE (first, nullptr);
    controller.releaseSharedTooltip();
    EXPECT_NE (T913::ToolTipEx::getInstance(), nullptr);
    // The check above has just created another instance, so it is deleted here to leave none
    // behind for later tests.
    T913::ToolTipEx::deleteInstance();
}
