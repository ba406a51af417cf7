#pragma once

#include <juce_core/juce_core.h>

// The shapes of a model family's own rows: a row of the model table for each of its models, and
// its descriptor. Each family fills them in its own header (base/ModelFamily<Name>.h); the model
// table and the list of families are assembled from those headers in the registry's order.
// Pure data, safe on any thread.
namespace T913
{
/** The dump layout a model's pedal speaks on the wire. */
enum class ModelLayout : juce::uint8
{
    none,
   #define TP_MODEL_FAMILY(Name, key) key,
   #include "base/ModelFamilies.def"
};

/** Every per-model fact: one row per model bit of the model table. */
struct ModelRow
{
    juce::uint32 flag;              // the model's own bit
    juce::uint32 family;            // the mask its files and settings entry carry
    juce::uint8 deviceId;           // the identifier that addresses the pedal
    juce::uint8 otherDeviceId;      // a second identifier the pedal answers with; 0 for none
    ModelLayout layout;
    int checkIndex;                 // entry of the settings' check list
    int gridModules, gridParams;    // the patch grid in use
    int banks, patchesPerBank;      // the device memory
    int patchNameModule;            // the grid module whose cells hold the name characters
    const char* shortName;
    const char* longName;
    const char* product;            // the product text its files carry
    const char* groupProducts[3];   // products a group of the model reads, own first
    const char* fileStem;           // extension stem: stem + "p" a patch, stem + "a" a group
    const char* acceptedStems[3];   // the files a group of the model loads, own stem first
    const char* settingsKey;        // its element in the settings' check list
    const char* resourceFolder;     // its folder below the install's resources
    int patchNameLength;            // characters of a patch name
    int effectUnits;                // the chain's effect units (the R4 family's modules are fixed: 0)
    const char* commonSkinFolder;   // the skin archive of the images its types share ("Common:")
    int connectionRank;             // its place among connected devices (the device list, the tabs)
    const char* treeLabel;          // the label the library tree gives its groups
    const char* checkMenuKey;       // the text key of its entry in the Display menu's model checks
    int treeIcon, treeSecondIcon;   // the tree icons of its device node (closed, open)
    const char* onlineCataloguePath;   // the online library's index of its patch sets on the server
    const char* onlineFolder;          // the local folder of its downloaded patch sets
    int checkCommandId;             // the command of its entry in the Display menu's model checks;
                                    // the rows of one check-list entry share it
};

/** A model family: the models that one patch format, one editor and one emulated pedal serve.
    Its behaviour facts are named for what they mean; shared code asks these facts instead of
    testing model bits of its own. */
struct ModelFamily
{
    ModelLayout layout;                 // the family's patch format; also its key
    const char* code;                   // the suffix of its classes: "R4", "R6", "L6", "R9", "R6v2"
    juce::uint32 members;               // the bits of its models
    juce::uint32 catalogueFlags;        // the flags its effect catalogue is reached by
    juce::uint32 catalogueMembers;      // the models whose flags reach that catalogue: the R6v2
                                        // bit alone reaches none (the controller names that
                                        // family by the R6Q bit)

    // Behaviour that is a fact about the model.
    bool refreshesViewsWithoutAsking;   // the views follow the pedal's memory without a question:
                                        // after an undo, on a load in the pedal's mode 1, on a move
    bool writesBackOnPedal;             // the views write an edited patch back into the pedal's area
    bool leavesPatchOnPedal;            // a drag out of the pedal's area leaves its patch there
    bool readsGlobalPolicy;             // its per-model policy object decides the rows and charts
    bool storesChangedBuffer;           // the tree stores an edit buffer the pedal reports changed
    const char* copyErrorKey;           // the text a refused patch copy adds about the family's
                                        // fixed unit; null for none

    // The patch grid, the memory and the MIDI link.
    bool cellsHoldTypeIndexes;          // a module's effect cell holds its catalogue type index,
                                        // not a device effect number
    bool hasThruEffect;                 // the catalogue names an effect that passes the signal through
    bool firmwareLimitsTypes;           // the pedal's firmware version bounds the effect numbers
                                        // a patch may use
    int bankSelectController;           // the control change that selects a bank; -1: one bank,
                                        // and either bank select goes back to bank 0
    int highestPlaceBank;               // the highest bank a place in the pedal's memory carries
    bool reportsCurrentBank;            // the current device's bank is asked for by the views
    int modeModule;                     // the grid module whose parameter 0 holds the pedal's
                                        // mode; -1 for none
    juce::uint32 foreignBufferModel;    // a model whose edit buffer size the pedal's reply may
                                        // have (its dump of that model's patch); 0 for none
    bool storeS0NamesCurrentPatch;      // a store report whose s0 byte is not 0 stores the
                                        // current patch, whatever slot its bytes give

    // The pedal's global settings: their number and where the values the program reads stand.
    int globalValueCount;               // 0: the pedal has no global settings
    int signalPathValue;                // -1 for none
    int tempoValue;                     // -1 for none
    int modeBitValue;                   // -1 for none

    // The pedal's memory areas, its global mode and the wire's slot bytes.
    bool addressesSlotsByBank;          // a slot is bank * patches per bank + program: the slot
                                        // bytes and a patch select carry bank and program apart
    bool modeReplyHasFlag;              // the mode word's reply bit is the flag of its mode reply
    bool hasPresetArea;                 // bank 0 of its memory is the User Area and bank 1 the
                                        // Preset Area; a patch change names the area by its bank
    bool globalModeKeepsAreas;          // in its global mode (mode-word bit 0x1000) the library
                                        // keeps to its areas: no group is published, dropped or
                                        // selected outside them
};
} // namespace T913
