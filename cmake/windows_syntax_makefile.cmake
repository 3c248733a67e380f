# Writes a Makefile that compiles every translation unit of the native build for Windows, syntax
# only: the build's own compile commands (include paths, definitions, warnings), with the
# mingw-w64 compiler in place of the native one and Qt's win32-g++ platform folder in place of
# linux-g++. Each unit leaves a stamp and its header dependencies, so a second run rechecks only
# what changed. Run with cmake -P:
#   COMMANDS       compile_commands.json of the native build
#   OUT            folder for the Makefile and the stamps
#   CXX            the mingw-w64 C++ compiler
#   EXTRA_INCLUDE  folder holding the third-party headers the native compiler finds in
#                  /usr/include (gtest, gmock, benchmark, rapidjson); /usr/include itself is
#                  Linux's
#   ROOT, SKIP     units left out: paths relative to ROOT, separated by ";"
cmake_minimum_required(VERSION 3.22)

foreach(var COMMANDS OUT CXX EXTRA_INCLUDE ROOT)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "windows_syntax_makefile: ${var} is not set")
    endif()
endforeach()

# A word for /bin/sh inside a Makefile recipe.
function(shell_word text out)
    string(REPLACE "'" "'\\''" text "${text}")
    string(REPLACE "$" "$$" text "${text}")
    set(${out} "'${text}'" PARENT_SCOPE)
endfunction()

file(READ "${COMMANDS}" json)
string(JSON count LENGTH "${json}")
math(EXPR last "${count} - 1")

set(skipped "")
set(stamps "")
set(rules "")
foreach(i RANGE ${last})
    string(JSON dir GET "${json}" ${i} directory)
    string(JSON file GET "${json}" ${i} file)
    string(JSON command GET "${json}" ${i} command)

    set(skip FALSE)
    foreach(unix_only IN LISTS SKIP)
        string(FIND "${file}" "${ROOT}/${unix_only}" at)
        if(at EQUAL 0)
            set(skip TRUE)
            list(APPEND skipped "${unix_only}")
        endif()
    endforeach()
    if(skip)
        continue()
    endif()

    separate_arguments(args UNIX_COMMAND "${command}")
    list(POP_FRONT args)  # the native compiler
    set(words "")
    set(drop_next FALSE)
    foreach(arg IN LISTS args)
        if(drop_next)
            set(drop_next FALSE)
        elseif(arg STREQUAL "-o")
            set(drop_next TRUE)
        elseif(NOT arg STREQUAL "-c" AND NOT arg STREQUAL "-fPIC" AND NOT arg STREQUAL file)
            string(REGEX REPLACE "/mkspecs/linux-g\\+\\+$" "/mkspecs/win32-g++" arg "${arg}")
            shell_word("${arg}" word)
            string(APPEND words " ${word}")
        endif()
    endforeach()

    get_filename_component(name "${file}" NAME_WE)
    string(MD5 hash "${dir} ${words}")
    string(SUBSTRING "${hash}" 0 12 hash)
    set(stamp "${OUT}/stamps/${name}-${hash}.ok")
    if(stamp IN_LIST stamps)  # the same unit built alike for two targets
        continue()
    endif()
    shell_word("${dir}" dir_word)
    shell_word("${file}" file_word)
    shell_word("${EXTRA_INCLUDE}" extra_word)
    list(APPEND stamps "${stamp}")
    string(APPEND rules
        "${stamp}: ${file}\n"
        "\t@cd ${dir_word} && ${CXX} -fsyntax-only -Werror -isystem ${extra_word}${words}"
        " -MMD -MP -MF '${stamp}.d' -MT '${stamp}' ${file_word} && touch '${stamp}'\n"
        "-include ${stamp}.d\n\n")
endforeach()

# A Unix-only entry that no longer names a unit is out of date: say so rather than pass.
foreach(unix_only IN LISTS SKIP)
    if(NOT unix_only IN_LIST skipped)
        message(FATAL_ERROR "windows_syntax_makefile: ${unix_only} names no translation unit")
    endif()
endforeach()

list(LENGTH stamps checked)
list(JOIN stamps " \\\n    " all)
file(MAKE_DIRECTORY "${OUT}/stamps")
file(WRITE "${OUT}/Makefile.new" "all: \\\n    ${all}\n\n${rules}")
# Unchanged content keeps the old file, and make's view of it, as it was.
file(COPY_FILE "${OUT}/Makefile.new" "${OUT}/Makefile" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}/Makefile.new")
file(WRITE "${OUT}/count" "${checked}")
