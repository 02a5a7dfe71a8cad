# Installing the program, and the Debian package made from the install.
#
# `cmake --install build --prefix /usr/local` (or any prefix) lays out:
#   lib/kalvento/            the program folder: the program, lib/libSDL_bgi.so,
#                            and relative links to its data
#   share/kalvento/          the data, the same on every architecture: Fonts/,
#                            ICD/, PINS/, Help/, Errors.inp, GrUni.txt
#   bin/kalvento             a relative link to lib/kalvento/kalvento
#   share/applications/, share/metainfo/, share/icons/hicolor/,
#   share/man/man1/kalvento.1.gz, share/man/el/man1/kalvento.1.gz (the
#   manual page in Greek), share/doc/kalvento/
# and, in the program folder, uninstall and its record installed.txt, which
# remove the install again (not in the package, whose install is staged).
# The program finds its folder through /proc/self/exe, which resolves the
# link in bin/, and reads its data through the links of its folder.
#
# `cpack` in the build folder (scripts/package.sh) makes the Debian package
# kalvento_<version>_<arch>.deb there from the same rules, with prefix /usr,
# the binaries stripped and its Depends computed by dpkg-shlibdeps.
include(GNUInstallDirs)

set(KALV_INSTALL_PROGRAM_DIR lib/kalvento CACHE STRING "The program folder, relative to the install prefix")
set(KALV_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/kalvento CACHE STRING
    "The program's architecture-independent data, relative to the install prefix")
foreach(dir KALV_INSTALL_PROGRAM_DIR KALV_INSTALL_DATA_DIR CMAKE_INSTALL_BINDIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} must be relative to the install prefix, not ${${dir}}: the links between the folders are relative")
  endif()
endforeach()
# Whatever the umask of whoever builds or installs, every folder the install
# makes is 0755 and every file 0644, or 0755 for a program, so that every
# user can run the program installed: each rule gives its files' modes, the
# folders copied whole take the default below, and the first step of the
# install makes the folders the files go to (and those above them) with it
# (packaging/install_steps.cmake).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(KALV_READ_ONLY OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(KALV_INSTALL_FOLDERS
    ${KALV_INSTALL_PROGRAM_DIR}/lib ${KALV_INSTALL_DATA_DIR} ${CMAKE_INSTALL_BINDIR}
    ${CMAKE_INSTALL_DATADIR}/applications ${CMAKE_INSTALL_DATADIR}/metainfo ${CMAKE_INSTALL_DATADIR}/icons/hicolor
    ${CMAKE_INSTALL_MANDIR}/man1 ${CMAKE_INSTALL_MANDIR}/el/man1 ${CMAKE_INSTALL_DOCDIR}
    ${CMAKE_INSTALL_DATADIR}/lintian/overrides)

set(PACKAGING_SRC ${CMAKE_SOURCE_DIR}/packaging)
set(PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${PACKAGING_OUT})

# An install takes what the program folder holds (the target
# kalvento_program, which ./scripts/package.sh builds alone), not the tests
# and benchmarks that the build folder's default target builds too.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# An install into a prefix leaves lib/kalvento/uninstall, which removes it
# again, and the record that script reads (packaging/install_record.cmake):
# the folders the install will make are looked for before its first file,
# the record is written after its last. Then the folders are made, 0755.
install(CODE "
  set(KALV_RECORD_BUILD_DIR \"${CMAKE_BINARY_DIR}\")
  set(KALV_RECORD_SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")
  set(KALV_RECORD_PROGRAM_DIR \"${KALV_INSTALL_PROGRAM_DIR}\")
  include(\"${PACKAGING_SRC}/install_steps.cmake\")
  include(\"${PACKAGING_SRC}/install_record.cmake\")
  if(KALV_RECORDING)
    kalvento_record_begin()
  endif()
  kalvento_make_folders(${KALV_INSTALL_FOLDERS})")

#=== the program folder ===
install(TARGETS kalvento RUNTIME DESTINATION ${KALV_INSTALL_PROGRAM_DIR})
# A private library, loaded through the program's RUNPATH ($ORIGIN/lib):
# not executable, as Debian wants a shared library.
install(TARGETS SDL_bgi LIBRARY DESTINATION ${KALV_INSTALL_PROGRAM_DIR}/lib PERMISSIONS ${KALV_READ_ONLY})
# A stripped install (cpack's) drops the compilers' notes too, as Debian's
# own stripping does.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(binary kalvento lib/libSDL_bgi.so)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${KALV_INSTALL_PROGRAM_DIR}/\${binary}\"
                      RESULT_VARIABLE result)
      if(NOT result EQUAL 0)
        message(FATAL_ERROR \"objcopy failed on \${binary}\")
      endif()
    endforeach()
  endif()")

set(KALV_DATA_FOLDERS Fonts ICD PINS Help)
set(KALV_DATA_FILES Errors.inp GrUni.txt)
foreach(folder ${KALV_DATA_FOLDERS})
  install(DIRECTORY ${PROGRAM_DIR}/${folder} DESTINATION ${KALV_INSTALL_DATA_DIR}
          FILE_PERMISSIONS ${KALV_READ_ONLY} PATTERN "*.tmp" EXCLUDE)
endforeach()
foreach(file ${KALV_DATA_FILES})
  install(FILES ${PROGRAM_DIR}/${file} DESTINATION ${KALV_INSTALL_DATA_DIR} PERMISSIONS ${KALV_READ_ONLY})
endforeach()

# The links, made in the build folder and installed as links: from the
# program folder to each piece of data, and from bin/ to the program.
set(install_links ${PACKAGING_OUT}/links)
file(REMOVE_RECURSE ${install_links})
file(MAKE_DIRECTORY ${install_links}/program ${install_links}/bin)
file(RELATIVE_PATH data_from_program /prefix/${KALV_INSTALL_PROGRAM_DIR} /prefix/${KALV_INSTALL_DATA_DIR})
foreach(item ${KALV_DATA_FOLDERS} ${KALV_DATA_FILES})
  file(CREATE_LINK ${data_from_program}/${item} ${install_links}/program/${item} SYMBOLIC)
  install(FILES ${install_links}/program/${item} DESTINATION ${KALV_INSTALL_PROGRAM_DIR})
endforeach()
file(RELATIVE_PATH program_from_bin /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${KALV_INSTALL_PROGRAM_DIR}/kalvento)
file(CREATE_LINK ${program_from_bin} ${install_links}/bin/kalvento SYMBOLIC)
install(FILES ${install_links}/bin/kalvento DESTINATION ${CMAKE_INSTALL_BINDIR})

#=== the desktop's view of it: menu entry, software centre, icons ===
# The release's date is the changelog's: the newest entry must be this version.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PACKAGING_SRC}/changelog ${PACKAGING_SRC}/description)
file(STRINGS ${PACKAGING_SRC}/changelog changelog_lines LIMIT_COUNT 12)
list(GET changelog_lines 0 changelog_head)
if(NOT changelog_head MATCHES "^kalvento \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog: the newest entry, [${changelog_head}], is not version ${PROJECT_VERSION} of project()")
endif()
foreach(line ${changelog_lines})
  if(line MATCHES "^ -- .*>  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(release_day ${CMAKE_MATCH_1})
    set(release_month ${CMAKE_MATCH_2})
    set(release_year ${CMAKE_MATCH_3})
    break()
  endif()
endforeach()
if(NOT release_year)
  message(FATAL_ERROR "packaging/changelog: the newest entry has no signature line with its date")
endif()
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${release_month} month_index)
math(EXPR month_number "${month_index} + 1")
string(REGEX REPLACE "^([0-9])$" "0\\1" month_number ${month_number})
string(REGEX REPLACE "^([0-9])$" "0\\1" release_day ${release_day})
set(KALV_RELEASE_DATE ${release_year}-${month_number}-${release_day})

configure_file(${PACKAGING_SRC}/kalvento.desktop.in ${PACKAGING_OUT}/${KALV_APP_ID}.desktop @ONLY)
configure_file(${PACKAGING_SRC}/kalvento.metainfo.xml.in ${PACKAGING_OUT}/${KALV_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PACKAGING_OUT}/${KALV_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        PERMISSIONS ${KALV_READ_ONLY})
install(FILES ${PACKAGING_OUT}/${KALV_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        PERMISSIONS ${KALV_READ_ONLY})
install(DIRECTORY ${APP_ICON_ROOT}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
        FILE_PERMISSIONS ${KALV_READ_ONLY} PATTERN "*.tmp" EXCLUDE)

#=== the manual pages and the documents ===
# Compressed as Debian wants them: gzip's best, without the file's name and
# time, so that two builds give the same bytes.
add_custom_command(
  OUTPUT ${PACKAGING_OUT}/changelog.gz
  COMMAND gzip -9nc ${PACKAGING_SRC}/changelog > ${PACKAGING_OUT}/changelog.gz
  DEPENDS ${PACKAGING_SRC}/changelog
  COMMENT "Compressing the changelog")
# CMake writes install_manifest.txt into the build folder at every install,
# cpack's too: the build makes it first, so that an install as root rewrites
# the file of whoever built, who can still write it afterwards, rather than
# leave one of root's there.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/install_manifest.txt
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/install_manifest.txt
  COMMENT "Making the install's manifest, for the install to rewrite")
add_custom_target(installed_documents ALL DEPENDS ${PACKAGING_OUT}/changelog.gz ${CMAKE_BINARY_DIR}/install_manifest.txt)
add_dependencies(kalvento_program installed_documents)
install(FILES ${PACKAGING_SRC}/copyright ${PACKAGING_OUT}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}
        PERMISSIONS ${KALV_READ_ONLY})

# A manual page names the program folder, which only the install knows: the
# build folder is configured with one prefix (CMAKE_INSTALL_PREFIX,
# /usr/local by default), while cpack installs with /usr and
# `cmake --install --prefix` with any. So the install itself writes each
# page, with the version, the release's date and the program folder of the
# prefix it installs to, in a temporary folder outside the build folder, and
# installs it compressed as <mandir>/<section folder>/kalvento.1.gz
# (packaging/install_steps.cmake).
install(CODE "
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  set(KALV_RELEASE_DATE \"${KALV_RELEASE_DATE}\")
  kalvento_install_manual_page(\"${PACKAGING_SRC}/kalvento.1\" ${CMAKE_INSTALL_MANDIR} man1 ${KALV_INSTALL_PROGRAM_DIR})
  # The Greek page, which man shows in a Greek locale.
  kalvento_install_manual_page(\"${PACKAGING_SRC}/kalvento.el.1\" ${CMAKE_INSTALL_MANDIR} el/man1 ${KALV_INSTALL_PROGRAM_DIR})")

# What lintian is told to leave, each with its reason (in the package only
# for Debian's own check, but harmless anywhere).
install(FILES ${PACKAGING_SRC}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME kalvento PERMISSIONS ${KALV_READ_ONLY})

# The install's last step: the record of what it put where, and the script
# that removes it.
install(CODE "
  if(KALV_RECORDING)
    kalvento_record_end()
  endif()")

#=== the Debian package ===
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalvento)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)   # kalvento_<version>_<arch>.deb
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Kalvento developers <kalvento@kalvento.org>")
# Depends: what the binaries link, as dpkg-shlibdeps finds it; the
# program's own library lies in its folder.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/lib)
# What it uses when installed: the file dialog, the keyboard-layout probe,
# the Greek locale, and the X server's core fonts with Greek letters that
# SDL draws the box of a display too small with; the report editors and
# browsers it looks for. The fonts are recommended, not depended on: they
# serve the X server, which on another machine (ssh -X, a remote desktop)
# takes its own; the program draws all else with fonts of its own; and a
# desktop's X server has them already (xserver-common recommends them).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "yad, x11-xkb-utils, locales, xfonts-base")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gedit | xed | kwrite | geany | featherpad | kate, firefox-esr | firefox | google-chrome-stable")
file(READ ${PACKAGING_SRC}/description CPACK_DEBIAN_PACKAGE_DESCRIPTION)
string(STRIP "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}" CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The files' times in the package: the last commit's (SOURCE_DATE_EPOCH).
set(CPACK_PROJECT_CONFIG_FILE ${PACKAGING_SRC}/source_date.cmake)
set(CPACK_KALV_SOURCE_DIR ${CMAKE_SOURCE_DIR})
# The package's members' modes: 0644, under any umask.
set(CPACK_POST_BUILD_SCRIPTS ${PACKAGING_SRC}/member_modes.cmake)
set(CPACK_KALV_PYTHON ${Python3_EXECUTABLE})
include(CPack)
