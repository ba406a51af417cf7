# JUCE is compiled once, into one static library that every target links.
find_package(JUCE CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(TP_SYSLIBS REQUIRED IMPORTED_TARGET libpng libjpeg zlib)
# libcurl is opened when the web is first read, not linked: with the libraries it needs it took
# about 10 ms of each start. Its headers only are needed here (JUCE's and our own web reads).
pkg_check_modules(TP_CURL REQUIRED libcurl)

add_library(juce_static STATIC)
tp_relax_sanitizers_for_juce(juce_static)
target_link_libraries(juce_static
    PRIVATE
        juce::juce_core
        juce::juce_events
        juce::juce_data_structures
        juce::juce_graphics
        juce::juce_gui_basics
        juce::juce_gui_extra
        juce::juce_audio_basics
        juce::juce_audio_devices
    PUBLIC
        juce::juce_recommended_config_flags
        PkgConfig::TP_SYSLIBS)

target_compile_definitions(juce_static
    PUBLIC
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=1
        JUCE_LOAD_CURL_SYMBOLS_LAZILY=1
        JUCE_STANDALONE_APPLICATION=1
        JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
        JUCE_STRICT_REFCOUNTEDPOINTER=1
        JUCE_USE_XRANDR=1
        JUCE_USE_XINERAMA=1
        JUCE_USE_XCURSOR=1
        JUCE_JACK=0
        JUCE_ALSA=1)

target_include_directories(juce_static PRIVATE ${TP_CURL_INCLUDE_DIRS})

# Consumers see JUCE's include paths and definitions without compiling its sources again.
target_include_directories(juce_static INTERFACE
    $<TARGET_PROPERTY:juce_static,INCLUDE_DIRECTORIES>)
target_compile_definitions(juce_static INTERFACE
    $<TARGET_PROPERTY:juce_static,COMPILE_DEFINITIONS>)
set_target_properties(juce_static PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    VISIBILITY_INLINES_HIDDEN ON
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)
