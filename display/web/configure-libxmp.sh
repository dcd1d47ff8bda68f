#!/bin/sh
# Runs libxmp's configure under emconfigure for the web edition, without the
# archive depackers and the ProWizard converters: the magazine loads plain XM
# images from memory. Configure runs its test programs under Node, whose own
# fetch the Emscripten loader must not see.
#
#   configure-libxmp.sh EMCONFIGURE ./configure ARGS...
emconfigure=$1
shift
NODE_OPTIONS=--no-experimental-fetch exec "$emconfigure" "$@" --disable-depackers --disable-prowizard
