.pragma library

// Waits until no item under `item` still has a layout pass (polish) pending, so that
// positioners and layouts have placed their children before a test presses them.
// A wait lets events run, and those may delete items found before it (delegates, popup
// contents): the walk starts again from `item` after every wait and keeps no item across one.
function settle(testCase, item) {
    for (let waits = 0; ; ++waits) {
        const pending = firstPending(testCase, item)
        if (!pending)
            return
        if (waits === 100)
            testCase.fail("items keep asking for a layout pass under " + item)
        testCase.waitForItemPolished(pending)
    }
}

function firstPending(testCase, item) {
    const stack = [item]
    while (stack.length > 0) {
        const current = stack.pop()
        if (!current)
            continue
        if (testCase.isPolishScheduled(current))
            return current
        for (let i = 0; i < current.children.length; ++i)
            stack.push(current.children[i])
    }
    return null
}
