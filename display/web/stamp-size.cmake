# Copies IN to OUT with @QV_WASM_BYTES@ replaced by the size of WASM in
# bytes: the page shows its download's progress against the real total even
# where the server compresses it (the Content-Length is then the compressed
# size).
#   cmake -DIN=page.js -DOUT=site/page.js -DWASM=site/quorveline.wasm -P stamp-size.cmake
file(SIZE ${WASM} QV_WASM_BYTES)
configure_file(${IN} ${OUT} @ONLY)
