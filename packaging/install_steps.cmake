# Included by the install script (packaging/package.cmake): the steps of an
# install that the install rules cannot give, run as the install runs.
#
# An install may run as root from a build folder that belongs to a user, and
# under any umask: it writes nothing into the build folder (which would leave
# files there that the user could no longer write), and every folder it makes
# is readable by everyone (0755), as every file it installs is (0644, or 0755
# for a program).

set(KALV_FOLDER_MODE OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Makes the folders given relative to the prefix, and each missing folder
# above them, with mode 0755. CMake would make a missing parent of an
# installed file with the installer's umask (0700 under umask 077), and only
# root could then run the program it installed. A folder that was there
# before keeps its mode, unless the install is staged (DESTDIR: cpack's, or a
# distribution's packager's), where every folder below DESTDIR is the
# package's own.
function(kalvento_make_folders)
  string(REGEX REPLACE "/+$" "" root "$ENV{DESTDIR}")
  foreach(destination ${ARGN})
    get_filename_component(path "${CMAKE_INSTALL_PREFIX}/${destination}" ABSOLUTE)
    string(REPLACE "/" ";" parts "${path}")
    set(folder "${root}")
    foreach(part ${parts})
      string(APPEND folder "/${part}")
      if(NOT IS_DIRECTORY "${folder}")
        file(MAKE_DIRECTORY "${folder}")
      elseif("${root}" STREQUAL "")
        continue()
      endif()
      file(CHMOD "${folder}" PERMISSIONS ${KALV_FOLDER_MODE})
    endforeach()
  endforeach()
endfunction()

# A temporary folder outside the build folder, for what the install must
# write before it installs it.
function(kalvento_scratch_folder result)
  execute_process(COMMAND mktemp -d -t kalvento-install.XXXXXX
                  OUTPUT_VARIABLE folder OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT IS_DIRECTORY "${folder}")
    message(FATAL_ERROR "mktemp could not make a temporary folder")
  endif()
  set(${result} "${folder}" PARENT_SCOPE)
endfunction()

# Installs the manual page SOURCE (packaging/kalvento.1 or its Greek
# kalvento.el.1) as <mandir>/<SECTION_FOLDER>/kalvento.1.gz, with the
# version, the release's date (PROJECT_VERSION, KALV_RELEASE_DATE) and the
# program folder of the prefix it installs to (PROGRAM_DIR, relative to the
# prefix), which only the install knows. Compressed as Debian wants it:
# gzip's best, without the file's name and time.
function(kalvento_install_manual_page source mandir section_folder program_dir)
  get_filename_component(KALV_PROGRAM_FOLDER "${CMAKE_INSTALL_PREFIX}/${program_dir}" ABSOLUTE)
  kalvento_scratch_folder(scratch)
  configure_file("${source}" "${scratch}/kalvento.1" @ONLY)
  execute_process(COMMAND gzip -9nc "${scratch}/kalvento.1" OUTPUT_FILE "${scratch}/kalvento.1.gz" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    file(REMOVE_RECURSE "${scratch}")
    message(FATAL_ERROR "gzip failed on ${source}")
  endif()
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${mandir}/${section_folder}" TYPE FILE
       PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ FILES "${scratch}/kalvento.1.gz")
  file(REMOVE_RECURSE "${scratch}")
  set(CMAKE_INSTALL_MANIFEST_FILES ${CMAKE_INSTALL_MANIFEST_FILES} PARENT_SCOPE)
endfunction()
