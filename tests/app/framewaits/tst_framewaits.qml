import QtQuick
import QtTest

// A window over OpenGL on an X server, waited for frame after frame as the road and the looks test
// wait for theirs, with every buffer swap slowed by the swap shim as on a loaded machine. Each frame
// must be swapped and announced on the GUI thread, where the frame wait's receiver lives: the shim
// ends the test at the first one that is not. On the threaded render loop every frame is swapped on
// the render thread, and a frame announced there as a wait ends is written into the wait's freed
// receiver.
TestCase {
    id: testCase
    name: "FrameWaits"
    when: windowShown
    visible: true
    width: 400
    height: 300

    readonly property int waits: 200

    Rectangle {
        id: mark
        width: 20
        height: 20
        color: "darkorange"
    }

    function test_drawnOverOpenGLOnX() {
        // Anywhere else no frame passes the shim, and the waits below would hold by themselves.
        compare(Qt.platform.pluginName, "xcb")
        compare(testCase.GraphicsInfo.api, GraphicsInfo.OpenGL)
    }

    function test_manyFrameWaits() {
        for (let i = 0; i < waits; ++i) {
            mark.x = (i + 1) % (width - mark.width)
            verify(waitForRendering(mark), "no frame came for wait " + i)
        }
    }
}
