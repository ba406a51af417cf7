#pragma once

// The controller's command numbers: every user-interface part reaches data and pedals through
// InstController::command with one of these.
namespace T913
{
enum ControllerCommand : int
{
    kGetAppSetting = 1,
    kCanQuit = 6,
};
} // namespace T913
