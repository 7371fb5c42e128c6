import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import "settle.js" as Settle

// The kit's lines of one unit stay drawn at every interface scale, wherever they fall between the
// pixels: each is at least a pixel wide and puts a pixel's worth of its colour across its width. A
// line thinner than a pixel is drawn faint where it is smoothed, and not at all where it covers no
// pixel's centre: the calendar's line under the weekday row at interface 0.7 in a waiter's window,
// drawn over OpenGL (the software renderer of the tests still gives a plain line a whole pixel).
TestCase {
    id: testCase
    name: "Lines"
    when: windowShown
    visible: true
    width: 375
    height: 812

    Rectangle {
        id: stage
        anchors.fill: parent
        color: Theme.colorBackgroundBasic
    }

    // Moved by a fraction of a pixel, so that each line falls between the pixels in more than one way.
    Item {
        id: holder
        x: 8
        width: 359
        height: 700
    }

    Component {
        id: calendarComponent
        MVLCalendar {
            width: holder.width
            height: DpiSettings.scaling(340)
            minimumDate: new Date(2024, 0, 1)
            maximumDate: new Date(2024, 11, 31)
            currentDate: new Date(2024, 4, 15)
        }
    }

    Component {
        id: numpadComponent
        Numpad {}
    }

    Component {
        id: counterComponent
        VLTimeCounter {}
    }

    Component {
        id: strokeButtonComponent
        TextButton {
            type: "stroke"
            text: "Отмена"
        }
    }

    function cleanup() {
        for (let i = holder.children.length - 1; i >= 0; --i)
            holder.children[i].destroy()
        DpiSettings.dpiScale = 1.0
        holder.y = 0
    }

    function dayCells(item, found) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.hasOwnProperty("equalsCurrentDate"))
                found.push(child)
            else
                dayCells(child, found)
        }
        return found
    }

    // The line of each case and its colour: a horizontal rule (its whole box), or the top edge of a
    // border drawn round a box.
    function weekDivider(calendar) {
        const view = findChild(calendar, "calendar.days_view")
        const rows = view.parent.children
        const rule = rows[Array.prototype.indexOf.call(rows, view) - 1]
        return { "item": rule, "thickness": rule.height, "colour": rule.color }
    }

    function border(box) {
        return { "item": box, "thickness": box.border.width, "colour": box.border.color }
    }

    // The ring a day shows while the pointer is over it; the 20th is never the one chosen.
    function hoveredDay(calendar) {
        const view = findChild(calendar, "calendar.days_view")
        tryVerify(function () { return view.currentItem && !view.moving && view.contentX === view.currentItem.x })
        const day = dayCells(view.currentItem, []).find(function (d) { return d.model.day === 20 && d.model.month === 4 })
        verify(day, "the 20th of May")
        mouseMove(testCase, 0, 0)
        mouseMove(day, day.width / 2, day.height / 2)
        tryVerify(function () { return day.background.border.color.a > 0 }, 2000, "the ring under the pointer")
        return border(day.background)
    }

    function test_lineStaysDrawn_data() {
        return [
            { tag: "calendar's line under the weekday row", component: calendarComponent, line: weekDivider },
            { tag: "calendar day's ring under the pointer", component: calendarComponent, line: hoveredDay },
            { tag: "keypad's digit key", component: numpadComponent,
              line: function (pad) { return border(findChild(pad, "numpad.key_2")) } },
            { tag: "keypad's comma key", component: numpadComponent,
              line: function (pad) { return border(findChild(pad, "numpad.key_comma").children[0].background) } },
            { tag: "time counter's border", component: counterComponent, line: border },
            { tag: "stroke button's border", component: strokeButtonComponent, line: border }
        ]
    }

    // How much of the line's colour the pixels across its top edge show, summed: 1 for a line of a
    // pixel, wherever it falls; the column is the middle of the line, the background two pixels off it.
    function drawnAcross(shot, line) {
        const top = line.item.mapToItem(testCase, line.item.width / 2, 0)
        const x = Math.floor(top.x)
        const background = shot.pixel(x, Math.floor(top.y) - 2)
        const channels = ["r", "g", "b"]
        let channel = "r"
        for (const c of channels) {
            if (Math.abs(line.colour[c] - background[c]) > Math.abs(line.colour[channel] - background[channel]))
                channel = c
        }
        const contrast = line.colour[channel] - background[channel]
        let sum = 0
        for (let y = Math.floor(top.y) - 1; y <= Math.ceil(top.y + line.thickness); ++y)
            sum += Math.max(0, Math.min(1, (shot.pixel(x, y)[channel] - background[channel]) / contrast))
        return sum
    }

    function test_lineStaysDrawn(data) {
        for (const scale of [0.7, 0.8, 0.9, 1.0]) {
            DpiSettings.dpiScale = scale
            const owner = data.component.createObject(holder)
            verify(owner)
            Settle.settle(testCase, owner)
            const line = data.line(owner)
            let least = { "drawn": Infinity, "offset": 0 }
            for (const offset of [0, 0.25, 0.5, 0.75]) {
                holder.y = 40 + offset
                waitForRendering(testCase)
                const drawn = drawnAcross(grabImage(testCase), line)
                if (drawn < least.drawn)
                    least = { "drawn": drawn, "offset": offset }
            }
            verify(line.thickness >= 1 && least.drawn >= 0.9,
                   "at interface " + scale + " the line is " + line.thickness.toFixed(2) + " px wide and shows "
                   + least.drawn.toFixed(2) + " px of its colour " + least.offset + " px down")
            owner.destroy()
            wait(0)
        }
    }
}
