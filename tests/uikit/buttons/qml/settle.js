.pragma library

// Waits until no item under `item` still has a layout pass (polish) pending, so that
// positioners and layouts have placed their children before a test presses them.
function settle(testCase, item) {
    const stack = [item]
    while (stack.length > 0) {
        const current = stack.pop()
        if (!current)
            continue
        if (testCase.isPolishScheduled(current))
            testCase.waitForItemPolished(current)
        for (let i = 0; i < current.children.length; ++i)
            stack.push(current.children[i])
    }
}
