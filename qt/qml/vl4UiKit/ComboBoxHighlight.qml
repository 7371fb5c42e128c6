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
// Rows the model removes or inserts while the list is open leave the highlight and the entry chosen
// on their rows. One whose own row went takes the row that came to its place, or the last row, so
// that Enter takes a row the list has and the field shows an entry the list has.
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

    // Enter took the row of the list's own above the entries.
    signal rowAboveChosen()

    property Connections rowChanges: Connections {
        target: root.comboBox.delegateModel?.items ?? null
        function onChanged(removed, inserted) {
            root.rowsChanged(removed, inserted)
        }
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
        drawnIndex = index
        drawn = true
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
        drawnIndex = comboBox.highlightedIndex
        drawn = true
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

    // The model removed and inserted rows: `removed` and `inserted` come in the order the list
    // applies them, each at its index after the changes before it. The control itself leaves its
    // entry and its highlight at the indexes they had, past the list's end too. A closed field's
    // entry stays with the control and its caller, who may bind it to a value.
    function rowsChanged(removed, inserted) {
        if (!comboBox.popup.visible)
            return
        // Moving the entry chosen is no move of the keys.
        stepping = true
        const chosen = rowAfter(comboBox.currentIndex, removed, inserted)
        if (chosen !== comboBox.currentIndex)
            comboBox.currentIndex = chosen
        if (drawn && drawnIndex >= 0) {
            drawnIndex = rowAfter(drawnIndex, removed, inserted)
            drawn = drawnIndex >= 0
            keysHold = keysHold && drawn
        }
        stepping = false
        highlightEntry(drawn && drawnIndex >= 0 ? drawnIndex : comboBox.currentIndex)
        if (keysHold)
            Qt.callLater(showKeysRow)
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
