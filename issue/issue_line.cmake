# qv_issue_line(DB NUMBER_VAR MONTH_VAR) sets NUMBER_VAR to the issue's number
# and MONTH_VAR to its month ("May 2010") from the release database's issue
# line ("issue N YYYY-MM-DD"), for what is named around the program: the HTML
# edition's file, the web page's texts, the program's --help. A database
# without that line, or whose month is not 01..12, stops the configure with
# the file's name.
function(qv_issue_line db number_var month_var)
  file(STRINGS ${db} _line REGEX "^issue[ \t]+[0-9]+[ \t]+[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]([ \t]|$)"
       LIMIT_COUNT 1)
  if(NOT _line)
    message(FATAL_ERROR "${db}: no issue line ('issue N YYYY-MM-DD')")
  endif()
  string(REGEX REPLACE "^issue[ \t]+0*([0-9]+)[ \t]+([0-9]+)-([0-9]+)-.*$" "\\1;\\2;\\3" _parts "${_line}")
  list(GET _parts 0 _number)
  list(GET _parts 1 _year)
  list(GET _parts 2 _month)
  math(EXPR _month "${_month} - 1")
  if(_month LESS 0 OR _month GREATER 11)
    message(FATAL_ERROR "${db}: the issue line's month is not 01..12")
  endif()
  set(_months January February March April May June July August September October November December)
  list(GET _months ${_month} _name)
  set(${number_var} ${_number} PARENT_SCOPE)
  set(${month_var} "${_name} ${_year}" PARENT_SCOPE)
endfunction()
