// Entry point of the editor program.
#include "shell/JUCEHelloWorldApplication.h"

START_JUCE_APPLICATION (T913::JUCEHelloWorldApplication)
