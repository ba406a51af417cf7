// Entry point of the launcher program.
#include "launcher/JUCEYfxEditorApplication.h"

START_JUCE_APPLICATION (T913::JUCEYfxEditorApplication)
