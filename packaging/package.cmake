# The Debian package (`cpack -G DEB` in the build tree, or the `package`
# target). Its dependencies come from dpkg-shlibdeps (package dpkg-dev).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorveline)
set(CPACK_PACKAGE_VENDOR "The Quorveline Charts")
set(CPACK_PACKAGE_CONTACT "The Quorveline Charts <charts@quorveline.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "charts disk magazine with chip tunes and tracker music")
set(CPACK_PACKAGE_INSTALL_DIRECTORY quorveline)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Issue 42 of a monthly charts disk magazine of a fictional computer scene,
in one self-contained program. An intro plays chip tunes through its own
6502 and SID emulation behind noise fades, a starfield, sine bars and a
scroller; then the reader shows the issue's charts and articles in an
80-column coloured text viewer with two skins, menus, a ticker and XM
tracker music with bars that jump with the notes.")
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")
include(CPack)
