# TWEAKPASS_SANITIZE builds everything, JUCE included, under clang's sanitizers:
#   address,undefined  AddressSanitizer and UndefinedBehaviorSanitizer; every report is fatal
#   thread             ThreadSanitizer, for the threaded tests (the MIDI link, the emulated
#                      pedals, the controller's waits)
# Empty (the default): no sanitizer.
set(TWEAKPASS_SANITIZE "" CACHE STRING "Sanitizers to build with: address,undefined or thread")

if(TWEAKPASS_SANITIZE)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang|GNU")
        message(FATAL_ERROR "TWEAKPASS_SANITIZE needs clang or gcc")
    endif()
    if(NOT TWEAKPASS_SANITIZE MATCHES "^(address,undefined|undefined,address|address|undefined|thread)$")
        message(FATAL_ERROR "TWEAKPASS_SANITIZE: address,undefined or thread, not ${TWEAKPASS_SANITIZE}")
    endif()
    add_compile_options(-fsanitize=${TWEAKPASS_SANITIZE} -fno-omit-frame-pointer -g)
    if(TWEAKPASS_SANITIZE MATCHES "undefined")
        add_compile_options(-fno-sanitize-recover=undefined)
    endif()
    add_link_options(-fsanitize=${TWEAKPASS_SANITIZE})
endif()

# JUCE 7.0.5's GIF decoder reads its own code table at index -2 by design (the bytes lie inside the
# decoder object); only that check is left out of JUCE's sources, ours keep every check.
function(tp_relax_sanitizers_for_juce target)
    if(TWEAKPASS_SANITIZE MATCHES "undefined")
        target_compile_options(${target} PRIVATE -fno-sanitize=array-bounds)
    endif()
endfunction()
