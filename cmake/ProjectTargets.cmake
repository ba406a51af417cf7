# One static library per subsystem folder. Sources are picked up from the folder itself, so a new
# file needs no edit here; a folder without sources yet gives an interface library.
function(tp_add_folder_library name)
    cmake_parse_arguments(TP "" "" "DEPS;DIRS" ${ARGN})
    set(dirs ${TP_DIRS})
    if(NOT dirs)
        set(dirs ".")
    endif()
    set(layer_dirs "")
    foreach(d ${dirs})
        file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/${d}")
        list(APPEND layer_dirs "${rel}")
    endforeach()
    tp_record_layer(${name} DIRS ${layer_dirs} DEPS ${TP_DEPS})
    set(sources "")
    foreach(d ${dirs})
        file(GLOB found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp")
        list(APPEND sources ${found})
    endforeach()
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
        target_link_libraries(${name} PUBLIC ${TP_DEPS} juce_static)
        tp_warnings(${name})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
        target_link_libraries(${name} INTERFACE ${TP_DEPS} juce_static)
    endif()
endfunction()

# A program of the install folder, built into its bin/ under the name users see, from the sources
# of one folder (given relative to the calling folder), linked against the given libraries.
function(tp_add_program target)
    cmake_parse_arguments(TP "" "NAME;DIR" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${TP_DIR}/*.cpp")
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE ${TP_DEPS})
    tp_warnings(${target})
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/${TP_DIR}")
    tp_record_layer(${target} DIRS ${rel} DEPS ${TP_DEPS})
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME "${TP_NAME}"
        RUNTIME_OUTPUT_DIRECTORY "${TWEAKPASS_BIN_DIR}")
endfunction()

function(tp_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# The layer table the include check reads (tests/layer_check.sh): one line per target,
# "<target>|<its folders, relative to the source root>|<the targets it links>". Folders are read
# without their subfolders, as the libraries glob them.
function(tp_record_layer name)
    cmake_parse_arguments(TP "" "" "DEPS;DIRS" ${ARGN})
    string(REPLACE ";" " " dirs "${TP_DIRS}")
    string(REPLACE ";" " " deps "${TP_DEPS}")
    set_property(GLOBAL APPEND PROPERTY TP_LAYER_LINES "${name}|${dirs}|${deps}")
endfunction()

function(tp_write_layer_table file)
    get_property(lines GLOBAL PROPERTY TP_LAYER_LINES)
    string(REPLACE ";" "\n" text "${lines}")
    file(WRITE "${file}" "${text}\n")
endfunction()
