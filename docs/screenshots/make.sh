#!/bin/sh
# Rewrites the README's screenshots from a headless run of the program:
#   cd docs/screenshots && sh make.sh [path/to/quorveline-capture]
# The panel animation needs ImageMagick's convert.
set -e
capture=${1:-../../build/quorveline-capture}
"$capture" --script screenshots.script
# The top panel (buttons, menu, ticker and bars) at 30 pictures a second.
convert -delay 3 -loop 0 bars-*.png -crop 800x160+0+0 +repage -layers Optimize bars.gif
rm -f bars-*.png
