.pragma library

// What the roads wait for before they tap a control: the control drawn where the waiter would tap it.

function centre(item) {
    return item.mapToItem(null, item.width / 2, item.height / 2)
}

// Whether a blocker of the program stands over the item: laid over a page, it takes every touch on the
// page while an action is at work. `shown` holds the window's visible items.
function blocked(item, shown) {
    return shown.some(function (blocker) {
        if (!blocker.objectName.endsWith("blocker") || !blocker.enabled)
            return false
        for (let node = item.parent; node; node = node.parent)
            if (node === blocker.parent)
                return true
        return false
    })
}

// Whether the waiter sees the item where a tap reaches it in the window: shown and taking touches (a
// dialog is held, a page blocked, while an action is at work), wholly faded in (a dialog or a menu fades
// in as it opens), of a size, with its centre inside the window and inside every item that clips what
// it holds (a list shows only the rows within it).
function drawn(item, window, shown) {
    if (!item || !item.visible || !item.enabled || !(item.width > 0) || !(item.height > 0) || blocked(item, shown))
        return false
    const at = centre(item)
    if (!(at.x >= 0 && at.y >= 0 && at.x < window.width && at.y < window.height))
        return false
    for (let node = item; node; node = node.parent) {
        if (node.opacity < 1)
            return false
        if (node.clip) {
            const inside = node.mapFromItem(null, at.x, at.y)
            if (!(inside.x >= 0 && inside.y >= 0 && inside.x < node.width && inside.y < node.height))
                return false
        }
    }
    return true
}

// A check for tryVerify that holds once `look` gives an item that `isDrawn` takes and that has kept its
// place over three checks in a row: a dialog just opened may still lay out its content, a list still
// place its rows. The item is then `settled.item`.
function settling(look, isDrawn) {
    const settled = { item: null }
    let last = null
    let still = 0
    settled.check = function () {
        const now = look()
        if (!isDrawn(now)) {
            settled.item = null
            still = 0
            return false
        }
        const at = centre(now)
        still = now === settled.item && at.x === last.x && at.y === last.y ? still + 1 : 0
        settled.item = now
        last = at
        return still >= 3
    }
    return settled
}

// The item's area in the window, in whole pixels of the window's picture.
function area(item, window) {
    const corner = item.mapToItem(null, 0, 0)
    const left = Math.max(0, Math.floor(corner.x))
    const top = Math.max(0, Math.floor(corner.y))
    return { left: left, top: top, width: Math.min(window.width, Math.ceil(corner.x + item.width)) - left,
             height: Math.min(window.height, Math.ceil(corner.y + item.height)) - top }
}
