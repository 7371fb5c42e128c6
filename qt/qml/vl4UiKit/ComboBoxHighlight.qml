import QtQuick
import QtQuick.Templates as T

// The row of a combo box's open list that is drawn apart, which is the row Enter takes: the combo
// box's highlighted entry, once the mouse pointer over a row or the arrow keys have put it there.
// While neither has (the list just opened away from the pointer, or the pointer left the row it
// was on), no row is drawn apart and the highlight stands on the entry chosen, so that Enter keeps it.
//
// The rows do not hover as controls, since the control would scroll the list to a hovered row
// (see VLComboBoxDelegate). They report the pointer through their own handlers instead, and the
// highlight is brought to the row one entry at a time through the control's own stepping, which
// leaves the list where it stands. The arrow keys move the highlight themselves; their row is then
// drawn apart and kept in view, and the rows that this brings under a pointer resting over the list
// do not take the highlight back until the pointer moves.
//
// A list that names a value role holds its entry chosen and its highlight by the value of their rows,
// open or closed, whatever the model does: removes or inserts rows, resets, moves them, or rewrites
// them in place (a model whose rows have no key of their own replaces its rows by position, so that
// a row gone before the entry comes as the last row removed and the others rewritten). One whose own
// row went takes the row that came to its place, or the last row, so that Enter takes a row the list
// has and the field shows an entry the list has; a list emptied and filled again shows its first row.
// Only an entry chosen is held so. Until one is, the entry is simply the list's first row, and it
// goes to whatever row is first as the model changes: the list stands as it stood when it was made.
// A list without a value role keeps its rows by position while it is open, and leaves the entry of a
// closed field to the control and its caller, who may bind it to a value.
QtObject {
    id: root

    required property T.ComboBox comboBox
    // The list whose rows are the entries, kept showing the row the keys move to.
    property ListView list: null

    // The row drawn apart while `drawn`: an entry's index, or -1 for a row of the list's own above
    // the entries (the hall list's "Все").
    property int drawnIndex: -1
    property bool drawn: false
    // The arrow keys put the highlight where it is.
    property bool keysHold: false
    // Where the pointer was when a row last reported it, in the window's coordinates.
    property var pointerAt: null
    property bool stepping: false

    // The list holds its rows by their value under the control's value role.
    readonly property bool keyed: comboBox.valueRole !== ""
    // The values of the entry chosen and of the row drawn apart; undefined while there is none (the
    // hall list's "Все", a field made before its model had rows).
    property var chosenValue: undefined
    property var drawnValue: undefined
    // The entry was chosen: the waiter took a row from the list (or stepped to one with the keys over
    // the closed field), the caller put the entry on a row past the first, or holdEntry() kept it. The
    // control itself moves its entry only to the first row or to none.
    property bool chosen: false

    // Enter took the row of the list's own above the entries.
    signal rowAboveChosen()

    property Connections rowChanges: Connections {
        target: root.comboBox.delegateModel?.items ?? null
        function onChanged(removed, inserted) {
            root.rowsChanged(removed, inserted)
        }
    }

    // Rows rewritten in place, or moved in one change of the layout, reach the list's rows above
    // without a row removed or inserted.
    property Connections rewrites: Connections {
        target: root.keyed ? root.itemModel() : null
        function onDataChanged() {
            root.rowsChanged([], [])
        }
        function onLayoutChanged() {
            root.rowsChanged([], [])
        }
    }

    property Connections entryChanges: Connections {
        target: root.comboBox
        function onCurrentIndexChanged() {
            root.entryMoved()
        }
        function onActivated() {
            root.chosen = true
        }
        // Another list: nothing of it was chosen yet.
        function onModelChanged() {
            root.chosen = false
            root.takeEntry()
        }
    }

    // The control settles its entry as it completes, after this object.
    Component.onCompleted: Qt.callLater(root.takeEntry)

    // The control's model where it is an item model (not an array of values or a number of rows).
    function itemModel() {
        const model = comboBox.model
        return model && typeof model === "object" && model.dataChanged !== undefined ? model : null
    }

    function takeEntry() {
        chosenValue = comboBox.valueAt(comboBox.currentIndex)
    }

    // The entry stands chosen as it is, whoever put it there (a dialog accepted over it).
    function holdEntry() {
        chosen = true
        takeEntry()
    }

    // The waiter, the caller or the control moved the entry chosen. An emptied list loses its entry to
    // the control, which keeps the value to find its row when rows come back.
    function entryMoved() {
        if (stepping || comboBox.count === 0)
            return
        if (comboBox.currentIndex !== 0)
            chosen = true
        takeEntry()
    }

    function drawRow(index) {
        drawnIndex = index
        drawn = true
        drawnValue = index >= 0 ? comboBox.valueAt(index) : undefined
    }

    function isDrawn(index) {
        return drawn && drawnIndex === index
    }

    // The list opens with no row drawn apart: the control highlights the entry chosen.
    function reset() {
        drawn = false
        keysHold = false
    }

    // The pointer is over the row of `index` at `scenePosition`: it moved there, or the list moved
    // the row under it.
    function pointerOver(index, scenePosition) {
        if (!comboBox.popup.visible)
            return
        // The same point as before: the pointer rests, and the list moved the row under it.
        const resting = pointerAt !== null && pointerAt.x === scenePosition.x && pointerAt.y === scenePosition.y
        pointerAt = Qt.point(scenePosition.x, scenePosition.y)
        if (keysHold && resting)
            return
        keysHold = false
        drawRow(index)
        highlightEntry(index >= 0 ? index : comboBox.currentIndex)
    }

    function pointerLeft(index) {
        if (!comboBox.popup.visible || !isDrawn(index) || keysHold)
            return
        drawn = false
        highlightEntry(comboBox.currentIndex)
    }

    // Called on every change of the control's highlighted entry: one that this object did not make
    // while the list stood open came from the keys.
    function highlightMoved() {
        if (stepping || !comboBox.popup.opened || comboBox.highlightedIndex < 0)
            return
        keysHold = true
        drawRow(comboBox.highlightedIndex)
        if (list)
            list.positionViewAtIndex(drawnIndex, ListView.Contain)
    }

    // Enter or Return over the open list: takes the key where the row drawn apart is not an entry the
    // control can highlight, and answers whether it did. With the row above the entries drawn apart,
    // Enter chooses it; with no row drawn apart and no entry chosen, Enter closes the list as it stands.
    function enter() {
        if (!comboBox.popup.visible)
            return false
        const row = drawn ? drawnIndex : comboBox.currentIndex
        if (row >= 0)
            return false
        if (drawn)
            rowAboveChosen()
        else
            comboBox.popup.close()
        return true
    }

    // The model changed its rows: `removed` and `inserted` come in the order the list applies them,
    // each at its index after the changes before it (both empty for rows rewritten in place). The
    // control itself leaves its entry and its highlight at the indexes they had, past the list's end
    // too.
    function rowsChanged(removed, inserted) {
        const open = comboBox.popup.visible
        if (!open && !keyed)
            return
        // Moving the entry chosen is no move of the keys, nor a choice.
        stepping = true
        let entry
        if (!keyed)
            entry = rowAfter(comboBox.currentIndex, removed, inserted)
        else if (chosen)
            entry = rowHolding(chosenValue, comboBox.currentIndex, removed, inserted)
        else
            entry = comboBox.count > 0 ? 0 : -1 // nothing chosen yet
        if (entry !== comboBox.currentIndex)
            comboBox.currentIndex = entry
        if (open && drawn && drawnIndex >= 0) {
            drawnIndex = keyed ? rowHolding(drawnValue, drawnIndex, removed, inserted)
                               : rowAfter(drawnIndex, removed, inserted)
            drawn = drawnIndex >= 0
            keysHold = keysHold && drawn
        }
        stepping = false
        if (keyed && (!chosen || chosenValue === undefined))
            takeEntry()
        if (open)
            highlightEntry(drawn && drawnIndex >= 0 ? drawnIndex : comboBox.currentIndex)
        if (keysHold)
            Qt.callLater(showKeysRow)
    }

    // Where the row holding `value` stands now, or, when it went, the row that came to its place or
    // the last row; -1 on an emptied list. With no value, `index` is left as it stands.
    function rowHolding(value, index, removed, inserted) {
        if (value === undefined)
            return index
        const found = comboBox.indexOfValue(value)
        if (found >= 0)
            return found
        if (comboBox.count === 0)
            return -1
        Qt.callLater(root.giveUpLostRows)
        const row = rowAfter(index, removed, inserted)
        return row >= 0 && row < comboBox.count ? row : Math.min(Math.max(index, 0), comboBox.count - 1)
    }

    // A row replaced by position may be missing after the rows removed at the end and back once the
    // others are rewritten, in the same turn: the row that stands in place of one still missing after
    // the turn's changes is held from then on.
    function giveUpLostRows() {
        if (comboBox.count === 0)
            return
        if (chosenValue !== undefined && comboBox.indexOfValue(chosenValue) < 0)
            takeEntry()
        if (drawn && drawnValue !== undefined && comboBox.indexOfValue(drawnValue) < 0)
            drawnValue = comboBox.valueAt(drawnIndex)
    }

    // Where the row at `index` stands after the changes. A removed row gives way to the row that
    // takes its place, or to the last row when none does; on an emptied list there is none (-1).
    function rowAfter(index, removed, inserted) {
        if (index < 0)
            return index
        // The changes come as array-like lists, which for...of does not walk.
        let count = comboBox.count
        for (let i = 0; i < inserted.length; ++i)
            count -= inserted[i].count
        for (let i = 0; i < removed.length; ++i)
            count += removed[i].count
        for (let i = 0; i < removed.length; ++i) {
            const change = removed[i]
            count -= change.count
            if (index >= change.index + change.count)
                index -= change.count
            else if (index >= change.index)
                index = Math.min(change.index, count - 1)
        }
        for (let i = 0; i < inserted.length; ++i) {
            const change = inserted[i]
            if (index >= change.index)
                index += change.count
            count += change.count
        }
        return index
    }

    // The list takes in the model's changes after this object hears of them: the keys' row is shown
    // on a later turn, over the rows as they now stand.
    function showKeysRow() {
        if (list && keysHold && comboBox.popup.visible)
            list.positionViewAtIndex(drawnIndex, ListView.Contain)
    }

    // While the list is open, the control's stepping moves its highlight and nothing else; on a
    // closed list it would change the entry chosen.
    function highlightEntry(index) {
        if (!comboBox.popup.visible || index < 0 || index >= comboBox.count)
            return
        stepping = true
        let before = -2
        while (comboBox.highlightedIndex !== index && comboBox.highlightedIndex !== before) {
            before = comboBox.highlightedIndex
            if (before < index)
                comboBox.incrementCurrentIndex()
            else
                comboBox.decrementCurrentIndex()
        }
        stepping = false
    }
}
