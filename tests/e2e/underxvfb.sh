#!/bin/sh
# Runs the road on an X server of its own where Xvfb is installed, so that its window is drawn
# through OpenGL as on a terminal (the bill's rounded list is a shader effect, which the software
# renderer leaves blank); without Xvfb it runs offscreen as every other QML test does.
if command -v Xvfb >/dev/null 2>&1; then
  exec "$(dirname "$0")/../xvfb.sh" 1280x900x24 env -u QT_QUICK_BACKEND QT_QPA_PLATFORM=xcb "$@"
fi
exec "$@"
