#!/bin/sh
# Runs the road on an X server of its own where Xvfb is installed, so that its window is drawn
# through OpenGL as on a terminal (the bill's rounded list is a shader effect, which the software
# renderer leaves blank); without Xvfb it runs offscreen as every other QML test does.
if command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x900x24 -nolisten tcp" env -u QT_QUICK_BACKEND QT_QPA_PLATFORM=xcb "$@"
fi
exec "$@"
