import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import "settle.js" as Settle

TestCase {
    id: testCase
    name: "Shapes"
    when: windowShown
    visible: true
    width: 375
    height: 812

    Component {
        id: shapeComponent
        RoundedRectangle {
            width: 60
            height: 40
        }
    }

    Component {
        id: avatarComponent
        WaiterAvatar {}
    }

    function cleanup() {
        Theme.theme = "dark"
    }

    function pixel(image, x, y) {
        return image.pixel(x, y)
    }

    function grabShape(shape) {
        return grabImage(shape)
    }

    function test_cornersAndFill() {
        const shape = createTemporaryObject(shapeComponent, testCase, {
            color: "#00ff00", topLeftRadius: 0, topRightRadius: 12, bottomRightRadius: 12, bottomLeftRadius: 12 })
        tryVerify(function () { return Qt.colorEqual(grabShape(shape).pixel(30, 20), "#00ff00") })
        const image = grabShape(shape)
        verify(Qt.colorEqual(image.pixel(0, 0), "#00ff00"), "the square corner is filled")
        verify(!Qt.colorEqual(image.pixel(0, 39), "#00ff00"), "a rounded corner is cut")
        verify(!Qt.colorEqual(image.pixel(59, 0), "#00ff00"))
    }

    // A theme switch (or any change of colour, border or radius) repaints at the same size.
    function test_repaintsOnEveryChange_data() {
        return [
            { tag: "fill", change: { color: "#0000ff" }, x: 30, y: 20, expected: "#0000ff" },
            { tag: "border", change: { borderWidth: 4, borderColor: "#ff0000" }, x: 1, y: 20, expected: "#ff0000" },
            { tag: "radius", change: { topLeftRadius: 15 }, x: 0, y: 0, expected: "transparent" }
        ]
    }

    function test_repaintsOnEveryChange(data) {
        const shape = createTemporaryObject(shapeComponent, testCase, { color: "#00ff00" })
        tryVerify(function () { return Qt.colorEqual(grabShape(shape).pixel(30, 20), "#00ff00") })
        for (const key in data.change)
            shape[key] = data.change[key]
        tryVerify(function () {
            const seen = grabShape(shape).pixel(data.x, data.y)
            return data.expected === "transparent" ? !Qt.colorEqual(seen, "#00ff00")
                                                   : Qt.colorEqual(seen, data.expected)
        }, 2000, data.tag)
    }

    function test_followsThemeRole() {
        const shape = createTemporaryObject(shapeComponent, testCase)
        shape.color = Qt.binding(function () { return Theme.colorBackgroundMain })
        tryVerify(function () { return Qt.colorEqual(grabShape(shape).pixel(30, 20), Theme.colorBackgroundMain) })
        Theme.theme = "light"
        tryVerify(function () { return Qt.colorEqual(grabShape(shape).pixel(30, 20), Theme.colorBackgroundMain) },
                  2000, "the light fill after the switch")
    }

    function test_noBorderWithoutWidth() {
        const shape = createTemporaryObject(shapeComponent, testCase, { color: "#00ff00", borderColor: "#ff0000" })
        tryVerify(function () { return Qt.colorEqual(grabShape(shape).pixel(0, 20), "#00ff00") })
    }

    function test_avatar_data() {
        return [
            { tag: "initials", firstname: "a", lastname: "b", text: "AB", color: "#64CC64" },
            { tag: "first and last", firstname: "A", lastname: "B", text: "AB", color: "#F36E0E" },
            { tag: "last name only", firstname: "", lastname: "Петров", text: "Петров",
              color: ["#009CF3", "#F36E0E", "#64CC64"][(" Петров".split("").reduce((s, c) => s + c.charCodeAt(0), 0)) % 3] },
            { tag: "no names", firstname: "", lastname: "", text: "", color: "#64CC64" }
        ]
    }

    function test_avatar(data) {
        const avatar = createTemporaryObject(avatarComponent, testCase, { firstname: data.firstname, lastname: data.lastname })
        const label = avatar.children[0]
        compare(label.text, data.text)
        verify(Qt.colorEqual(avatar.color, data.color), String(avatar.color))
        compare(avatar.width, DpiSettings.scaling(40))
        compare(avatar.radius, DpiSettings.scaling(20))
    }
}
