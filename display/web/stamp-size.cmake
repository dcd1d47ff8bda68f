# Copies IN to OUT with @QV_WASM_BYTES@ and @QV_EDITOR_WASM_BYTES@ replaced
# by the sizes of WASM and EDITOR_WASM in bytes (the page shows its
# download's progress against the real total even where the server
# compresses it: the Content-Length is then the compressed size) and
# @QV_PAGE_CONSTANTS@ by the program's numbers in CONSTANTS, and
# @QV_ISSUE_NUMBER@ by the number of the issue compiled in.
#   cmake -DIN=page.js -DOUT=site/page.js -DWASM=site/quorveline.wasm -DEDITOR_WASM=site/quorveline-editor.wasm
#         -DCONSTANTS=page-constants.json -DQV_ISSUE_NUMBER=42 -P stamp-size.cmake
file(SIZE ${WASM} QV_WASM_BYTES)
file(SIZE ${EDITOR_WASM} QV_EDITOR_WASM_BYTES)
file(READ ${CONSTANTS} QV_PAGE_CONSTANTS)
configure_file(${IN} ${OUT} @ONLY)
