// A waiter's mouse over a drop-down's list: a finger that drags the list to its end, the pointer
// passing over its rows, a tap on an entry's last line. Shared by the looks test and the road of a
// look saved while running; `test` is the TestCase that sends the events, `scene` the window's root.

// The item's box in the window.
function box(item, scene) {
    const p = item.mapToItem(scene, 0, 0)
    return { "x": p.x, "y": p.y, "width": item.width, "height": item.height }
}

// Where the list stands at its end, as the list counts its rows now.
function listEnd(list) {
    return list.originY + list.contentHeight - list.height
}

// The list left to itself: no longer moving, nor following the highlight it keeps on its current
// row.
function comeToRest(test, list) {
    test.tryVerify(function () {
        const h = list.highlightItem, current = list.currentItem
        return !list.moving && (!h || !current || Math.abs(h.y - current.y) < 0.5)
    }, 5000, "the list comes to rest")
}

// A finger that drags the list on towards its end by up to `distance`, pressed at the list's lower
// edge and going up as far as the window lets it. It goes past the distance at which the window
// takes the touch for a drag, then on by whole pixels as a pointer moves, and stays a moment where
// it stops before it lifts, so that the list stays where the finger leaves it instead of flying on.
function fingerDrag(test, scene, list, distance) {
    const b = box(list, scene)
    const margin = 2
    const threshold = Qt.styleHints.startDragDistance + 1
    const x = Math.round(b.x + b.width / 2)
    let y = Math.round(b.y + b.height - margin)
    // Short of the distance by under a pixel: a list let go exactly at its end springs back to
    // where it stands.
    const along = Math.min(Math.ceil(distance) - 1, y - margin - 2 * threshold)
    const before = list.contentY
    test.mousePress(scene, x, y)
    for (let k = 0; k < 2; ++k) {
        y -= threshold
        test.mouseMove(scene, x, y)
    }
    // What the list has already followed of the finger is not dragged again.
    const rest = Math.max(0, along - Math.ceil(list.contentY - before))
    const from = y
    for (let k = 1; k <= 4; ++k) {
        y = from - Math.round(rest * k / 4)
        test.mouseMove(scene, x, y)
    }
    // Standing still: the list takes the finger's speed as none when it lifts.
    for (let k = 0; k < 10; ++k)
        test.mouseMove(scene, x, y)
    test.mouseRelease(scene, x, y)
}

// Drags the list to its end, drag after drag as a finger does, while it follows.
function dragToEnd(test, scene, list) {
    for (let n = 0; n < 30; ++n) {
        const left = listEnd(list) - list.contentY
        if (left <= 1)
            return
        const at = list.contentY
        fingerDrag(test, scene, list, left)
        comeToRest(test, list)
        if (Math.abs(list.contentY - at) < 0.5)
            return
    }
}

// The mouse, free again, passes up over the rows, one move a row at least, and rests at the
// list's upper edge.
function passOver(test, scene, list, step) {
    const b = box(list, scene)
    const x = Math.round(b.x + b.width / 2)
    for (let y = Math.round(b.y + b.height - 2); y > b.y + 2; y -= step)
        test.mouseMove(scene, x, y)
    test.mouseMove(scene, x, Math.round(b.y + 2))
    comeToRest(test, list)
}

// The point of the window where a waiter taps the row: on the last line of its text where the list
// shows it, else amid what the list shows of it; null when the list shows none of it. `seen` is the
// part of the list the waiter sees.
function lastLineSpot(scene, row, seen) {
    const b = box(row, scene)
    const x = Math.max(b.x, seen.x), right = Math.min(b.x + b.width, seen.x + seen.width)
    const y = Math.max(b.y, seen.y), bottom = Math.min(b.y + b.height, seen.y + seen.height)
    if (right <= x || bottom <= y)
        return null
    const spot = { "x": (x + right) / 2, "y": (y + bottom) / 2 }
    const text = findText(row)
    if (text && text.lineCount > 0) {
        const line = text.paintedHeight / text.lineCount
        const free = text.height - text.paintedHeight
        const top = text.mapToItem(scene, 0, 0).y + (text.verticalAlignment === Qt.AlignBottom ? free
                                                     : text.verticalAlignment === Qt.AlignVCenter ? free / 2 : 0)
        const lastLine = top + text.paintedHeight - line / 2
        if (lastLine > y && lastLine < bottom)
            spot.y = lastLine
    }
    return spot
}

function findText(node) {
    if (node.objectName === "vlcomboboxdelegate.text")
        return node
    for (let i = 0; i < node.children.length; ++i) {
        const found = findText(node.children[i])
        if (found)
            return found
    }
    return null
}
