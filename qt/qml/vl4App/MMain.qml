import QtQuick
import QtQuick.Controls
import vl4App

// The root window. The application's screens are not in it yet: it hands itself to the core,
// so that UI actions can report through it, and shows an empty window of the terminal's size.
ApplicationWindow {
    id: _app

    width: 375
    height: 812
    visible: true
    title: qsTr("VELMORA WAITER V4")

    Component.onCompleted: AppCore.mainCompleted(_app)
}
