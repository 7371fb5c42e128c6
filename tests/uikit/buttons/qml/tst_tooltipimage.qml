import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import "settle.js" as Settle

TestCase {
    id: testCase
    name: "ToolTipImage"
    when: windowShown
    visible: true
    width: 375
    height: 812

    Component {
        id: tipComponent
        ToolTipImage {
            source: "qrc:/vl4uikit/icons/info-blue.svg"
            text: "Без лука"
            type: "clear"
        }
    }

    function test_toolTipShowsTextOnEveryClick() {
        const tip = createTemporaryObject(tipComponent, testCase, { x: 20, y: 20 })
        Settle.settle(testCase, tip)
        compare(tip.width, DpiSettings.scaling(20))
        const toolTip = findChild(tip, "tooltipimage.tip")
        verify(!toolTip.visible)
        mouseClick(tip)
        tryCompare(toolTip, "visible", true)
        compare(toolTip.text, "Без лука")
        compare(toolTip.timeout, 10000)
        compare(toolTip.x, tip.width)
        compare(toolTip.y, tip.height)
        tip.text = "Без соли"
        mouseClick(tip)
        compare(toolTip.text, "Без соли")
        toolTip.close()
    }
}
