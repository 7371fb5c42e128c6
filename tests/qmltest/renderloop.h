#pragma once

// Every window of a QML suite draws its frames on the GUI thread, offscreen and over OpenGL on an X
// server alike. QtQuickTest's frame wait (TestCase.waitForRendering) catches the window's frameSwapped
// in a signal spy that it makes and frees on the GUI thread, connected directly and with no lock. On the
// threaded render loop the window announces each frame from the render thread, and a frame swapped just
// as the spy goes is written into the spy's freed list: the test dies inside Qt. On the basic loop the
// same scene graph draws the same frames through the same OpenGL (or software) renderer, so a suite
// judges the same pixels and layouts; only the thread that draws them is the GUI thread. Called once,
// before the first window is made. It overrides a render loop asked for in the environment: no other
// loop is safe for the frame wait.
void drawFramesOnGuiThread();
