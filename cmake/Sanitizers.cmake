# TWEAKPASS_SANITIZE builds everything, JUCE included, under clang's sanitizers:
#   address,undefined  AddressSanitizer and UndefinedBehaviorSanitizer; every report is fatal
#   thread             ThreadSanitizer, for the threaded tests (the MIDI link, the emulated
#                      pedals, the controller's waits)
# Empty (the default): no sanitizer.
set(TWEAKPASS_SANITIZE "" CACHE STRING "Sanitizers to build with: address,undefined or thread")

if(TWEAKPASS_SANITIZE)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "TWEAKPASS_SANITIZE needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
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
