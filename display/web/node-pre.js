// The capture tool under Node reads its .wasm from the file system; Node's
// own fetch does not take file paths, so the loader must not see it.
var fetch;
