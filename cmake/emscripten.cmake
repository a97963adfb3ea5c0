# Builds the browser game with Debian's emscripten (WebAssembly); the tests run in node.
#
# Node 20 must run the output with --no-experimental-fetch, or the runtime takes node's
# fetch for a browser's and fails to load the .wasm beside the script.
set(CMAKE_CROSSCOMPILING_EMULATOR "/usr/bin/node;--no-experimental-fetch" CACHE STRING
    "Runs a test program built for WebAssembly" FORCE)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
