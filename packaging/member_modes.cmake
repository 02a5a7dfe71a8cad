# Run by cpack once it has made the package (CPACK_POST_BUILD_SCRIPTS): the
# package's own members get mode 0644 in its ar headers, as dpkg-deb gives
# them, whatever the umask of whoever packs (packaging/member_modes.py).
execute_process(COMMAND "${CPACK_KALV_PYTHON}" "${CPACK_KALV_SOURCE_DIR}/packaging/member_modes.py" ${CPACK_PACKAGE_FILES}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "packaging/member_modes.py failed on ${CPACK_PACKAGE_FILES}")
endif()
