# Read by cpack before it packs (CPACK_PROJECT_CONFIG_FILE): the time that
# every file of the package carries, and the package's own, so that two
# packs of one commit give the same bytes whenever and wherever they run.
# cpack's DEB generator takes it from SOURCE_DATE_EPOCH, as Debian's tools
# do: the variable as the environment gives it, else the time of the last
# commit, else (a source tree without its history) that of the newest entry
# of the changelog.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch "")
  # Only the source tree's own history: a tree unpacked inside another
  # checkout must not take that one's last commit. git refuses a checkout
  # that belongs to another user unless told that it is safe; this one is
  # the one being packed.
  if(EXISTS ${CPACK_KALV_SOURCE_DIR}/.git)
    execute_process(
      COMMAND git -c safe.directory=${CPACK_KALV_SOURCE_DIR} -C ${CPACK_KALV_SOURCE_DIR} log -1 --format=%ct
      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT epoch MATCHES "^[0-9]+$")
    execute_process(
      COMMAND dpkg-parsechangelog -l ${CPACK_KALV_SOURCE_DIR}/packaging/changelog -S Timestamp
      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
    if(NOT result EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
      message(FATAL_ERROR "no time for the package's files: no commit, and no date in packaging/changelog")
    endif()
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
