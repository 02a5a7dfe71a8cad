# Included by the install script (packaging/package.cmake): an install into
# a prefix leaves beside the program a record of what it put there,
# installed.txt, and the script that removes exactly that, uninstall
# (packaging/uninstall.sh): every file it installed, as long as it is still
# what the install put there (the record holds each file's SHA-256), and
# every folder it made, where that folder is empty again. A folder that was
# there before the install (share/applications, an icon size that other
# programs use) is never one it made.
#
# CMake's own install_manifest.txt in the build folder cannot serve: it
# lists files alone, and cpack's install rewrites it with the paths of the
# package's staging, /usr/... . A staged install (DESTDIR: cpack's, or a
# distribution's packager's) records nothing: its tree is packed and
# removed whole, and the package holds no such files.
#
# Given by the install rules: KALV_RECORD_BUILD_DIR (the build folder),
# KALV_RECORD_SOURCE_DIR and KALV_RECORD_PROGRAM_DIR (the program folder,
# relative to the prefix); packaging/install_steps.cmake is included first.

# KALV_RECORDING: whether this install records itself: not a staged one,
# and only into a prefix given as a full path (the record's paths hold it).
set(KALV_RECORDING ON)
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  set(KALV_RECORDING OFF)
elseif(NOT IS_ABSOLUTE "${CMAKE_INSTALL_PREFIX}")
  message(STATUS "No uninstall record: the prefix ${CMAKE_INSTALL_PREFIX} is no full path")
  set(KALV_RECORDING OFF)
endif()

#=== before the first file ===
# The folders this install will make: it installs into a scratch folder
# first (a staged install, which records nothing) and takes the folders
# there that the machine lacks. The scratch folder is a temporary one, not
# in the build folder, which an install as root must leave as it is. Sets
# KALV_RECORD_MADE in the install script.
function(kalvento_record_begin)
  # Never from the scratch install itself, which would start another.
  if(NOT KALV_RECORDING)
    return()
  endif()
  kalvento_scratch_folder(scratch)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env "DESTDIR=${scratch}"
            "${CMAKE_COMMAND}" "-DCMAKE_INSTALL_PREFIX=${CMAKE_INSTALL_PREFIX}"
            -P "${KALV_RECORD_BUILD_DIR}/cmake_install.cmake"
    OUTPUT_QUIET RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    file(REMOVE_RECURSE "${scratch}")
    message(FATAL_ERROR "the install into a scratch folder, which tells the folders an install makes, failed")
  endif()
  kalvento_record_folders("${scratch}" "" made)
  file(REMOVE_RECURSE "${scratch}")
  set(KALV_RECORD_MADE "${made}" PARENT_SCOPE)
endfunction()

# The folders under ROOT/PATH that the machine lacks at /PATH, into RESULT.
# The program folder's links to its data are files of the install: a link
# is not followed.
function(kalvento_record_folders root path result)
  set(made)
  file(GLOB entries LIST_DIRECTORIES true "${root}${path}/*")
  foreach(entry ${entries})
    if(IS_DIRECTORY "${entry}" AND NOT IS_SYMLINK "${entry}")
      string(LENGTH "${root}" root_length)
      string(SUBSTRING "${entry}" ${root_length} -1 folder)
      if(NOT EXISTS "${folder}")
        list(APPEND made "${folder}")
      endif()
      kalvento_record_folders("${root}" "${folder}" below)
      list(APPEND made ${below})
    endif()
  endforeach()
  set(${result} "${made}" PARENT_SCOPE)
endfunction()

#=== after the last file ===
# The uninstall script and the record, which lists the files installed, each
# with the SHA-256 of its content (of its target, for a link), and the
# folders made, a line each: "file SUM PATH", "link SUM PATH", "folder PATH".
# The record does not list itself. A record of an earlier install into the
# same prefix is taken in: the folders that one made are still the
# install's, and files it installed that this one no longer does are still
# to be removed, as long as they hold what it installed.
function(kalvento_record_end)
  set(program "${CMAKE_INSTALL_PREFIX}/${KALV_RECORD_PROGRAM_DIR}")
  set(record "${program}/installed.txt")
  file(INSTALL DESTINATION "${program}" TYPE PROGRAM
       FILES "${KALV_RECORD_SOURCE_DIR}/packaging/uninstall.sh" RENAME uninstall)
  set(paths ${CMAKE_INSTALL_MANIFEST_FILES})
  list(REMOVE_ITEM paths "${record}")
  set(folders ${KALV_RECORD_MADE})
  if(EXISTS "${record}")
    file(STRINGS "${record}" earlier)
    foreach(line ${earlier})
      if(line MATCHES "^(file|link) [0-9a-f]+ (/.+)$" OR line MATCHES "^(file) (/.+)$")
        # A file of the earlier install, still there: its line stands unless
        # this install installed the file again (a record of an older
        # install holds no sums: such a file is taken as it is now).
        set(path "${CMAKE_MATCH_2}")
        if(NOT path STREQUAL record AND (EXISTS "${path}" OR IS_SYMLINK "${path}"))
          list(APPEND paths "${path}")
          string(SHA256 key "${path}")
          if(line MATCHES "^(file|link) [0-9a-f]+ ")
            set(earlier_${key} "${line}")
          endif()
        endif()
      elseif(line MATCHES "^folder (.+)$")
        if(IS_DIRECTORY "${CMAKE_MATCH_1}")
          list(APPEND folders "${CMAKE_MATCH_1}")
        endif()
      endif()
    endforeach()
  endif()
  set(installed_now ${CMAKE_INSTALL_MANIFEST_FILES})
  list(REMOVE_DUPLICATES paths)
  list(SORT paths)
  set(file_lines)
  foreach(path ${paths})
    string(SHA256 key "${path}")
    list(FIND installed_now "${path}" found)
    if(found EQUAL -1 AND DEFINED earlier_${key})
      list(APPEND file_lines "${earlier_${key}}")
    elseif(IS_SYMLINK "${path}")
      file(READ_SYMLINK "${path}" target)
      string(SHA256 sum "${target}")
      list(APPEND file_lines "link ${sum} ${path}")
    else()
      file(SHA256 "${path}" sum)
      list(APPEND file_lines "file ${sum} ${path}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  list(SORT folders)
  set(text "# What the install of kalvento into ${CMAKE_INSTALL_PREFIX} put there, for ${program}/uninstall\n")
  foreach(line ${file_lines})
    string(APPEND text "${line}\n")
  endforeach()
  foreach(folder ${folders})
    string(APPEND text "folder ${folder}\n")
  endforeach()
  message(STATUS "Installing: ${record}")
  file(WRITE "${record}" "${text}")
  file(CHMOD "${record}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  set(CMAKE_INSTALL_MANIFEST_FILES ${CMAKE_INSTALL_MANIFEST_FILES} "${record}" PARENT_SCOPE)
endfunction()
