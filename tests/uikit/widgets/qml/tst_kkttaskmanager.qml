import QtQuick
import QtTest
import vl4UiKit
import vl4QmlTest

Item {
    id: scene
    width: 1024
    height: 768

    ListModel { id: tasks }

    Component {
        id: widgetComponent
        KktTaskManagerWidget {
            width: scene.width
            height: scene.height
            model: tasks
        }
    }

    SignalSpy { id: repeatSpy; signalName: "repeatTaskClicked" }

    function fill(count) {
        tasks.clear()
        for (let i = 0; i < count; ++i)
            tasks.append({ uuid: "t-" + i, canRepeat: i === 1, errorCode: 0, errorMessage: "", isCompleted: i !== 1,
                           jsonAnswer: "", jsonTask: "{}", kktName: "Касса 1", taskName: i === 1 ? "getDeviceStatus" : "OpenShift",
                           updatedAt: 1700000000 - i * 60 })
    }

    TestCase {
        name: "KktTaskManager"
        when: windowShown

        function test_rowsAndRetry() {
            fill(3)
            const widget = createTemporaryObject(widgetComponent, scene)
            repeatSpy.target = widget
            repeatSpy.clear()
            const list = findChild(widget, "kkttaskmanager.list")
            tryCompare(list, "count", 3)
            compare(list.currentIndex, -1)
            compare(list.interactive, false, "a short queue does not scroll")
            tryVerify(() => list.itemAtIndex(1) !== null)
            mouseClick(findChild(list.itemAtIndex(0), "kkttask.arrow"))
            compare(list.currentIndex, 0)
            mouseClick(findChild(list.itemAtIndex(1), "kkttask.arrow"))
            compare(list.currentIndex, 1)
            mouseClick(findChild(list.itemAtIndex(1), "kkttask.repeat_button"))
            compare(repeatSpy.signalArguments.map(a => a[0]), ["t-1"])
            compare(list.currentIndex, 1)
            compare(findChild(list.itemAtIndex(0), "kkttask.repeat_button").visible, false)
            mouseClick(findChild(list.itemAtIndex(1), "kkttask.arrow"))
            compare(list.currentIndex, -1)
            waitForRendering(scene)
            Screenshots.save(scene, "kkttaskmanager-" + (Theme.isDark ? "dark" : "light"))
        }

        function test_emptyQueue() {
            fill(0)
            const widget = createTemporaryObject(widgetComponent, scene)
            const list = findChild(widget, "kkttaskmanager.list")
            compare(list.count, 0)
            verify(list.headerItem !== null, "the captions show over an empty queue")
        }
    }
}
