#!/bin/sh
# Rewrites the README's screenshots from a headless run of the program:
#   cd docs/screenshots && sh make.sh [path/to/quorveline-capture [path/to/browser-test-output]]
# The panel animation needs ImageMagick's convert.
set -e
capture=${1:-../../build/quorveline-capture}
"$capture" --script screenshots.script
# The top panel (buttons, menu, ticker and bars) at 30 pictures a second.
convert -delay 3 -loop 0 bars-*.png -crop 800x160+0+0 +repage -layers Optimize bars.gif
rm -f bars-*.png
# The web edition's two pictures are the browser test's
# (ctest --test-dir build-web -R web.browser), where it has run.
web=${2:-../../build-web/tests/web/browser}
if [ -f "$web/page-chart.png" ] && [ -f "$web/page-phone.png" ]; then
    cp "$web/page-chart.png" web-browser.png
    convert "$web/page-phone.png" -resize 50% -colors 255 web-phone.png
fi
