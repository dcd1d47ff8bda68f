# The issue line as the build reads it (issue/issue_line.cmake), over a table
# of databases: the number and month of a good line, and the configure
# stopped with the file's name where there is no line or its month is off.
#   cmake -DSOURCE_DIR=... -DWORK=... -P issue_line_test.cmake
if(DEFINED DB)
  # One case, in a process of its own, since a refusal ends the script.
  include(${SOURCE_DIR}/issue/issue_line.cmake)
  qv_issue_line(${DB} number month)
  message("${number}|${month}")
  return()
endif()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(failures 0)
function(expect name text want)
  set(db ${WORK}/${name}.txt)
  file(WRITE ${db} "${text}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR} -DDB=${db} -P ${CMAKE_CURRENT_LIST_FILE}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  # CMake wraps a long message: one space for each run of blanks.
  string(REGEX REPLACE "[ \t\n]+" " " err "${err}")
  string(STRIP "${err}" err)
  if(NOT "${err}" MATCHES "${want}")
    message(SEND_ERROR "${name}: wanted '${want}', got (status ${status}) '${err}'")
  endif()
endfunction()

expect(good "# the database\nissue 43 2010-06-24\nprevious 42 2010-05-24\n" "^43\\|June 2010$")
expect(september "issue 46 2010-09-24\n" "^46\\|September 2010$")
expect(december "issue 50 2010-12-24   # the one line to change\n" "^50\\|December 2010$")
expect(january "start 2004-01-01\nissue 51 2011-01-24\n" "^51\\|January 2011$")
expect(first_line_counts "issue 7 2006-03-01\nissue 8 2006-04-01\n" "^7\\|March 2006$")
expect(no_line "previous 42 2010-05-24\n" "no_line.txt: no issue line")
expect(no_date "issue 43\n" "no_date.txt: no issue line")
expect(indented " issue 43 2010-06-24\n" "indented.txt: no issue line")
expect(month_13 "issue 43 2010-13-24\n" "month_13.txt: the issue line's month is not 01..12")
expect(month_0 "issue 43 2010-00-24\n" "month_0.txt: the issue line's month is not 01..12")
