import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4App
import vl4QmlTest
import vl4AppTest
import "listgestures.js" as Gestures

// Every page and dialog a waiter reaches, over the demonstration point with a bill that carries a
// receipt discount, comments and a guest with a long name, in every look the settings page offers:
// each interface scale with each font scale, in both themes, in the phone's window (375 × 812 design
// units) and on a 1280 × 800 screen, each screen also with each of its drop-down lists and menus
// open. No shown text may be cut (elided or short of lines) or painted outside the item it lies in,
// nor outside the card or clipping area around it; none may break a word inside, nor take more lines
// than the pop-up, list or row around it leaves it room for. A list with more rows than room opens
// on its chosen entry wherever the mouse pointer rests, and shows its last entry whole once a finger
// has dragged it to its end. In the run with the effects drawn, every empty field is also looked at
// with some text in it, for the icon it then shows after the text. One window and one core serve
// every look: the scales and the theme change in place, as the settings page changes them.
// Screenshots: <build>/screenshots/<the CTest entry>/<screen>[-menu<n>]-<size>-<theme>-s<scale>-f<font>.png.
TestCase {
    id: testCase
    name: "Looks"
    when: windowShown

    property var app: null
    // The window's overlay, where the dialogs, pop-ups and drawers lie; the window makes it with
    // the first of them.
    property var overlay: null
    // The window's own root: the pages and, above them, the overlay where the dialogs lie.
    property var scene: null
    property var stack: null
    property string orderUuid: ""

    readonly property var scales: ["0.7", "0.8", "0.9", "1.0"]
    readonly property var fonts: ["0.8", "0.9", "1.0", "1.1", "1.2", "1.3"]
    readonly property var themes: share("VL4_LOOKS_THEMES", ["dark", "light"])
    // The window sizes and themes this run judges: CTest walks the road once per share of the looks,
    // each naming its own, so that no run carries all of them; a run by hand judges them all.
    readonly property var sizes: share("VL4_LOOKS_SIZES", ["phone", "wide"])
    // The looks of which a screenshot is kept, in both themes: the default and the largest texts.
    readonly property var shotLooks: ({ "phone": ["0.7/1.3", "1.0/1.0", "1.0/1.3"], "wide": ["1.0/1.3"] })
    // The looks in which the icons are looked at: each interface scale in both themes and sizes;
    // the icons follow the interface scale, not the font.
    readonly property var iconFonts: ["1.0"]
    readonly property var iconShotLooks: ({ "phone": ["0.7/1.0", "1.0/1.0"], "wide": ["1.0/1.0"] })
    readonly property string longGuest: "Констанция-Александра Вильгельмина Долгорукова-Трубецкая"

    // Lays a run of a text out on one line, at the text's font, for the width it takes there.
    Text {
        id: runProbe
        visible: false
        textFormat: Text.PlainText
    }

    // An icon's picture alone over black or white, at the icon's size: which of its pixels are
    // see-through, and the colours of the others.
    Component {
        id: probeCell
        Rectangle {
            property alias picture: picture
            // Above the overlay and its dimming.
            z: 10000000
            Image {
                id: picture
                anchors.fill: parent
            }
        }
    }

    function namedIn(variable) {
        return TestCore.environment(variable).split(" ").filter(function (one) { return one !== "" })
    }

    function share(variable, all) {
        const chosen = namedIn(variable)
        return chosen.length > 0 ? chosen : all
    }

    function sqlOk(statement, values) {
        const rows = TestCore.sql(statement, values || [])
        verify(rows.length === 0 || rows[0].error === undefined, statement + " → " + JSON.stringify(rows))
        return rows
    }

    function flowOk(name, args) {
        const answer = TestCore.dispatch(name, args || {})
        verify(answer.ok, name + " → " + JSON.stringify(answer))
        return answer
    }

    function kind() {
        return app.kindOf(app.activePage)
    }

    function waitForPage(expected) {
        verify(TestCore.waitFor(function () { return testCase.kind() === expected && !testCase.stack.busy }, 15000),
               "waiting for " + expected + ", on " + kind())
        waitForRendering(app.contentItem)
    }

    function item(name, root) {
        const found = findChild(root || app.activePage, name)
        verify(found, name)
        return found
    }

    // The shown items of that name on the window's overlay, where the dialogs lie.
    function overlayItems(name, root, out) {
        const node = root || scene
        const found = out || []
        if (!node || !node.visible)
            return found
        if (node.objectName === name)
            found.push(node)
        for (let i = 0; i < node.children.length; ++i)
            overlayItems(name, node.children[i], found)
        return found
    }

    function enterPin(code) {
        for (const digit of code)
            mouseClick(item("numpad.key_" + digit))
    }

    function openDrawerPage(page) {
        mouseClick(item("header.back_button"))
        tryCompare(app.drawer, "opened", true)
        mouseClick(findChild(app.drawer.contentItem, "drawer.page_" + page))
        tryCompare(app.drawer, "visible", false)
        waitForPage(page)
    }

    function waitOpened(popup) {
        verify(popup, "no dialog")
        tryCompare(popup, "opened", true, 5000)
    }

    function closePopup(popup) {
        popup.close()
        if (popup.opened !== undefined)
            tryCompare(popup, "opened", false, 5000)
        // A drawer or dialog still leaving takes the next touch on its dimming.
        if (popup.visible !== undefined && popup.item === undefined)
            tryCompare(popup, "visible", false, 5000)
    }

    // --- what is checked ---------------------------------------------------------------------

    // A tile's name in the menu grids takes the number of lines the waiter chose on the settings
    // page ("Строк названия в меню"); the rest of a longer name is left to the dish's details.
    readonly property var namesCutBySetting: ["menu.name_label", "category.name_label"]

    function isText(node) {
        return node.truncated !== undefined && node.paintedWidth !== undefined && node.elide !== undefined
    }

    function isPositioner(node) {
        return node.spacing !== undefined && node.add !== undefined
    }

    function isScrolledContent(node) {
        return node.parent && node.parent.contentItem === node && node.parent.contentY !== undefined
    }

    function describe(node) {
        const names = []
        for (let p = node; p && names.length < 3; p = p.parent) {
            if (p.objectName)
                names.push(p.objectName)
        }
        return "\"" + String(node.text).replace(/\s+/g, " ").slice(0, 48) + "\"" + (names.length ? " (" + names.join(" < ") + ")" : "")
    }

    // Where the text's glyphs lie, in its own coordinates.
    function paintedRect(t) {
        const pw = t.paintedWidth, ph = t.paintedHeight
        let x = t.leftPadding
        const h = t.effectiveHorizontalAlignment
        if (h === Text.AlignRight)
            x = t.width - t.rightPadding - pw
        else if (h === Text.AlignHCenter)
            x = t.leftPadding + (t.width - t.leftPadding - t.rightPadding - pw) / 2
        let y = t.topPadding
        if (t.verticalAlignment === Text.AlignBottom)
            y = t.height - t.bottomPadding - ph
        else if (t.verticalAlignment === Text.AlignVCenter)
            y = t.topPadding + (t.height - t.topPadding - t.bottomPadding - ph) / 2
        return { "x": x, "y": y, "width": pw, "height": ph }
    }

    // Whether the painted rectangle of t lies inside `bound`, horizontally and, when asked, vertically.
    function outside(t, r, bound, vertical) {
        const p = t.mapToItem(bound, r.x, r.y)
        const slack = 1
        if (p.x < -slack || p.x + r.width > bound.width + slack)
            return true
        return vertical && (p.y < -slack || p.y + r.height > bound.height + slack)
    }

    // A loader only carries the item it made, which its creator places.
    function isLoader(node) {
        return node.sourceComponent !== undefined && node.asynchronous !== undefined
    }

    // The hint an input field shows while empty: one line of the field, which the field's control cuts.
    function isPlaceholder(node) {
        return node.parent && node.parent.placeholderText !== undefined && node.text === node.parent.placeholderText
    }

    function inScrolledContent(node) {
        for (let p = node.parent; p; p = p.parent) {
            if (isScrolledContent(p))
                return true
        }
        return false
    }

    // The first ancestor that has a size of its own: the place the text was given.
    function place(node) {
        for (let p = node.parent; p; p = p.parent) {
            if (isScrolledContent(p))
                return null
            if (isLoader(p))
                continue
            if (p.width > 0 && p.height > 0)
                return p
        }
        return null
    }

    // The nearest card or clipping area around the text, within the scrolled content it lies in.
    function frame(node) {
        for (let p = node.parent; p; p = p.parent) {
            if (isScrolledContent(p))
                return null
            if (p.width <= 0 || p.height <= 0)
                continue
            if (p.clip)
                return p
            if (p.radius !== undefined && p.border !== undefined && p.gradient !== undefined
                    && (p.color.a > 0 || (p.border.width > 0 && p.border.color.a > 0)))
                return p
        }
        return null
    }

    // A rectangle drawn with a fill or a border.
    function isCard(node) {
        return node.radius !== undefined && node.border !== undefined && node.color !== undefined
                && (node.color.a > 0 || (node.border.width > 0 && node.border.color.a > 0))
    }

    // Two shown texts of one item whose glyphs lie over each other (a caption run into its value).
    function overlaps(node, out) {
        const placed = []
        for (let i = 0; i < node.children.length; ++i) {
            const t = node.children[i]
            if (!t || !t.visible || t.opacity === 0 || !isText(t) || String(t.text).trim() === "")
                continue
            const r = paintedRect(t)
            const p = t.mapToItem(node, r.x, r.y)
            placed.push({ "text": t, "x": p.x, "y": p.y, "width": r.width, "height": r.height })
        }
        const slack = 1
        for (let i = 0; i < placed.length; ++i) {
            for (let j = i + 1; j < placed.length; ++j) {
                const a = placed[i], b = placed[j]
                if (a.x + a.width - slack > b.x && b.x + b.width - slack > a.x
                        && a.y + a.height - slack > b.y && b.y + b.height - slack > a.y)
                    out.push({ "fault": describe(a.text) + " lies over " + describe(b.text), "detail": "" })
            }
        }
    }

    // --- where a text lies among the rows, buttons, dialogs and lists around it --------------

    function box(item) {
        const p = item.mapToItem(scene, 0, 0)
        return { "x": p.x, "y": p.y, "width": item.width, "height": item.height }
    }

    function intersection(a, b) {
        const x = Math.max(a.x, b.x), y = Math.max(a.y, b.y)
        const right = Math.min(a.x + a.width, b.x + b.width), bottom = Math.min(a.y + a.height, b.y + b.height)
        return right > x && bottom > y ? { "x": x, "y": y, "width": right - x, "height": bottom - y } : null
    }

    // Whether box a lies inside box b, give or take a pixel.
    function inside(a, b) {
        const slack = 1
        return a.x >= b.x - slack && a.y >= b.y - slack
                && a.x + a.width <= b.x + b.width + slack && a.y + a.height <= b.y + b.height + slack
    }

    function measures(b) {
        return Math.round(b.width) + "×" + Math.round(b.height)
    }

    function named(node) {
        const names = []
        for (let p = node; p && names.length < 3; p = p.parent) {
            if (p.objectName)
                names.push(p.objectName)
        }
        return names.length ? names.join(" < ") : String(node)
    }

    // The part of a text's glyphs (or an icon) the waiter sees, in the window's coordinates: what
    // the clipping items around it leave of it; null when they leave nothing.
    function sceneGlyphs(node, r) {
        const p = node.mapToItem(scene, r.x, r.y)
        let seen = { "x": p.x, "y": p.y, "width": r.width, "height": r.height }
        for (let c = node; c && c !== scene && seen; c = c.parent) {
            if (c.clip)
                seen = intersection(seen, box(c))
        }
        return seen
    }

    // Each dialog, pop-up and drawer lies on the window's overlay as an item of its own, beside
    // the dimming under the modal ones.
    function isPopupItem(node) {
        return node.parent === overlay && String(node).indexOf("QQuickPopupItem") === 0
    }

    // What a text is shown on: the pages under the dialogs, or one dialog or pop-up.
    function shownOn(node) {
        for (let p = node; p && p !== scene; p = p.parent) {
            if (p === app.contentItem || isPopupItem(p))
                return p
        }
        return scene
    }

    // The dialog or pop-up the waiter has in front, else the page.
    function topLayer() {
        let top = app.contentItem
        for (let i = 0; i < overlay.children.length; ++i) {
            const c = overlay.children[i]
            if (isPopupItem(c) && c.visible && c.opacity > 0 && (top === app.contentItem || c.z >= top.z))
                top = c
        }
        return top
    }

    // Two shown texts of one row whose glyphs lie over each other wherever each sits among the
    // row's items, as a currency drawn inside the label of its amount; texts side by side in one
    // item are looked at by overlaps() already.
    function glyphsOverlap(shown, out) {
        shown.sort(function (a, b) { return a.box.y - b.box.y })
        const slack = 1
        for (let i = 0; i < shown.length; ++i) {
            const a = shown[i]
            for (let j = i + 1; j < shown.length && shown[j].box.y < a.box.y + a.box.height - slack; ++j) {
                const b = shown[j]
                if (a.layer !== b.layer || a.text.parent === b.text.parent)
                    continue
                if (a.box.x + a.box.width - slack > b.box.x && b.box.x + b.box.width - slack > a.box.x)
                    out.push({ "fault": describe(a.text) + " and " + describe(b.text) + " of one row lie over each other",
                               "detail": "glyphs at " + Math.round(a.box.x) + "–" + Math.round(a.box.x + a.box.width)
                                         + " and " + Math.round(b.box.x) + "–" + Math.round(b.box.x + b.box.width) })
            }
        }
    }

    // The nearest card drawn under the text within `top`: one around it, or one that an item
    // around it draws below the branch holding the text, as a header's bar behind its title.
    function cardUnder(t, glyphs, top) {
        for (let branch = t; branch.parent && branch.parent !== top; branch = branch.parent) {
            const holder = branch.parent
            for (let i = 0; i < holder.children.length && holder.children[i] !== branch; ++i) {
                const c = holder.children[i]
                if (c.visible && c.opacity > 0 && c.z <= branch.z && isCard(c) && inside(glyphs, box(c)))
                    return c
            }
            if (isCard(holder))
                return holder
        }
        return null
    }

    // A dialog or pop-up is a card of its own: none of its texts reaches past its edges, unless it
    // lies on a bar the dialog draws past them (a header running up to the screen's top).
    function pastDialog(t, glyphs, out) {
        const popup = shownOn(t)
        if (!isPopupItem(popup))
            return
        const card = cardUnder(t, glyphs, popup)
        if (card && inside(glyphs, box(card)) && !inside(box(card), box(popup)))
            return
        const edges = box(popup)
        if (!inside(glyphs, edges))
            out.push({ "fault": describe(t) + " reaches past its dialog",
                       "detail": measures(glyphs) + " at " + Math.round(glyphs.x - edges.x) + " in " + measures(edges) })
    }

    // The kit's text button or a control's; a mouse area takes taps but draws nothing round them.
    function isButton(node) {
        return node.clicked !== undefined && node.pressed !== undefined && node.acceptedButtons === undefined
    }

    // Within the border of the first button around the text, where that button is drawn (a fill or
    // a border): a caption reaching over the border reads as spilt out of the button.
    function pastButton(t, glyphs, out) {
        for (let p = t.parent; p && p !== scene && !isScrolledContent(p); p = p.parent) {
            if (!isButton(p))
                continue
            const face = p.background !== undefined && p.background ? p.background : p
            const pen = face.border !== undefined && face.border.width > 0 && face.border.color.a > 0 ? face.border.width : 0
            if (pen === 0 && !(face.color !== undefined && face.color.a > 0))
                return
            const outer = box(face)
            const inner = { "x": outer.x + pen, "y": outer.y + pen, "width": outer.width - 2 * pen, "height": outer.height - 2 * pen }
            if (!inside(glyphs, inner))
                out.push({ "fault": describe(t) + " reaches past its button's border",
                           "detail": measures(glyphs) + " at " + Math.round(glyphs.x - inner.x) + " in " + measures(inner) })
            return
        }
    }

    // The width a run of the text takes on a line of its own, at the text's font, as the text's own
    // layout measures it: its glyphs' advances and what its last glyph reaches past its own.
    readonly property var runWidths: ({})
    function runWidth(t, run) {
        const f = t.font
        const key = [f.family, f.pixelSize, f.pointSize, f.weight, f.italic, f.letterSpacing, f.wordSpacing,
                     f.capitalization, run].join("|")
        if (runWidths[key] === undefined) {
            runProbe.font = f
            runProbe.text = run
            runWidths[key] = runProbe.implicitWidth
        }
        return runWidths[key]
    }

    // A text with markup: its runs are drawn in fonts of their own (bold, larger), which the
    // text's font does not measure.
    function isStyled(t) {
        return t.textFormat === Text.RichText || t.textFormat === Text.StyledText || t.textFormat === Text.MarkdownText
                || (t.textFormat === Text.AutoText && /<[a-zA-Z\/][^>]*>/.test(String(t.text)))
    }

    // The text's paragraphs, each as the pieces a line may end after: its words, and the parts of a
    // word that end in a hyphen, a dash or a slash not followed by a digit ("Констанция-"
    // "Александра"; "123-45" stays whole, as the layout keeps it). A piece that begins a word is
    // set off from the line before it by a space.
    function paragraphs(t) {
        let text = String(t.text)
        if (isStyled(t))
            text = text.replace(/<br\s*\/?>/gi, "\n").replace(/<[^>]*>/g, "").replace(/&nbsp;/g, "\u00a0")
                       .replace(/&lt;/g, "<").replace(/&gt;/g, ">").replace(/&amp;/g, "&")
        const found = []
        for (const paragraph of text.split(/\n|\u2028/)) {
            const pieces = []
            for (const word of paragraph.split(/[ \t]+/)) {
                if (word === "")
                    continue
                let start = 0
                for (let i = 1; i < word.length; ++i) {
                    if ("-/\u2013\u2014".indexOf(word[i - 1]) >= 0 && "-/\u2013\u2014".indexOf(word[i]) < 0 && !/[0-9]/.test(word[i])) {
                        pieces.push({ "text": word.slice(start, i), "spaced": start === 0 })
                        start = i
                    }
                }
                pieces.push({ "text": word.slice(start), "spaced": start === 0 })
            }
            found.push(pieces)
        }
        return found
    }

    // The lines the text's paragraphs take at that width, each line holding as many pieces as fit
    // whole; a piece wider than the line takes one of its own. A line as wide as its pieces holds
    // them, give or take the steps the layout rounds widths to (64ths of a pixel).
    function linesNeeded(t, found, width) {
        let lines = 0
        for (const pieces of found) {
            let line = ""
            ++lines
            for (const piece of pieces) {
                const longer = line === "" ? piece.text : line + (piece.spaced ? " " : "") + piece.text
                if (line === "" || runWidth(t, longer) <= width + 1 / 32) {
                    line = longer
                } else {
                    ++lines
                    line = piece.text
                }
            }
        }
        return lines
    }

    function pieceCount(found) {
        return found.reduce(function (sum, pieces) { return sum + Math.max(1, pieces.length) }, 0)
    }

    // A wrapped text breaks its lines after a word or a hyphen. One painted on more lines than it
    // has pieces breaks a word inside (a one-word caption on two lines), whatever the widths say;
    // one on more lines than its pieces need at its line's width breaks one inside or a line early.
    function wordBroken(t, out) {
        if (t.wrapMode === Text.NoWrap || t.lineCount < 2 || t.truncated)
            return false
        const found = paragraphs(t)
        const pieces = pieceCount(found)
        const line = t.width - t.leftPadding - t.rightPadding
        if (t.lineCount > pieces) {
            out.push({ "fault": describe(t) + " breaks a word inside",
                       "detail": t.lineCount + " lines for " + pieces + (pieces === 1 ? " word" : " words")
                                 + " in a line of " + line.toFixed(1) })
            return true
        }
        if (isStyled(t))
            return false
        const needed = linesNeeded(t, found, line)
        if (t.lineCount > needed) {
            out.push({ "fault": describe(t) + " breaks a word inside or a line early",
                       "detail": t.lineCount + " lines where its words need " + needed + " in a line of " + line.toFixed(1) })
            return true
        }
        return false
    }

    // --- room to spare: a text cut or wrapped where the pop-up, list or row around it has room

    // A rectangle the waiter sees: filled, or with a border it was given (a rectangle's border is
    // one black pixel until it is set, and is drawn only then; a border set so is rare enough to
    // pass for the unset one).
    function isSeenCard(node) {
        return node.radius !== undefined && node.border !== undefined && node.color !== undefined
                && (node.color.a > 0 || (node.border.width > 0 && node.border.color.a > 0
                                         && !(node.border.width === 1 && Qt.colorEqual(node.border.color, "black"))))
    }

    // A control of the kit or of Qt Quick Controls: it takes its whole box, drawn or not (a switch's
    // padding round its track).
    function isControl(node) {
        return isButton(node) || (node.contentItem !== undefined && node.background !== undefined && node.availableWidth !== undefined)
    }

    // What the waiter sees drawn, or taps: texts, pictures, cards and controls. A text that takes
    // more lines than it needs is looked at against these.
    function isDrawn(node) {
        return (isText(node) && String(node.text).trim() !== "")
                || (node.sourceSize !== undefined && node.fillMode !== undefined && node.status === Image.Ready)
                || isSeenCard(node) || isControl(node)
    }

    // The items drawn in the holder, each with the box its layout gives it; gathered once per
    // holder and look.
    function drawnIn(holder, cache) {
        for (const c of cache) {
            if (c.holder === holder)
                return c.drawn
        }
        const drawn = []
        const walk = function (node) {
            if (!node || !node.visible || node.opacity === 0)
                return
            if (isDrawn(node))
                drawn.push({ "item": node, "box": layoutBox(node) })
            for (let i = 0; i < node.children.length; ++i)
                walk(node.children[i])
        }
        walk(holder)
        cache.push({ "holder": holder, "drawn": drawn })
        return drawn
    }

    // Where the item's layout puts it in the window, whatever it is turned by (a drop-down's arrow
    // turning while its list opens or closes).
    function layoutBox(item) {
        if (!item.parent)
            return box(item)
        const p = item.parent.mapToItem(scene, item.x, item.y)
        return { "x": p.x, "y": p.y, "width": item.width, "height": item.height }
    }

    // The nearest pop-up, list, clipping area or card around the text.
    function roomHolder(t) {
        for (let p = t.parent; p && p !== scene; p = p.parent) {
            if (p.width > 0 && (p.clip || isSeenCard(p) || isFlickable(p) || isPopupItem(p)))
                return p
        }
        return scene
    }

    // The margin the holder keeps round what it holds, as it keeps it on the side the text starts
    // from (both for a centred text): the least of the insets there of the items between the
    // holder and the text, and of the text's line, that keep any.
    function holderMargin(t, holder, leading, trailing) {
        const own = t.mapToItem(holder, 0, 0).x
        let least = Math.max(0, Math.min(leading ? own + t.leftPadding : Infinity,
                                         trailing ? holder.width - own - t.width + t.rightPadding : Infinity))
        for (let p = t.parent; p && p !== holder; p = p.parent) {
            const x = p.mapToItem(holder, 0, 0).x
            if (leading && x > 0.5 && x < least)
                least = x
            const r = holder.width - x - p.width
            if (trailing && r > 0.5 && r < least)
                least = r
        }
        return least
    }

    // The width the text could take where it lies: up to the nearest item drawn beside it on its
    // lines, or else to the holder's margin, on the side or sides its alignment lets it grow to.
    function lineRoom(t, glyphs, cache) {
        const holder = roomHolder(t)
        const drawn = drawnIn(holder, cache)
        const edges = box(holder)
        const own = box(t)
        const lineLeft = own.x + t.leftPadding, lineRight = own.x + own.width - t.rightPadding
        const h = t.effectiveHorizontalAlignment
        const margin = holderMargin(t, holder, h !== Text.AlignRight, h === Text.AlignRight || h === Text.AlignHCenter)
        let left = edges.x + margin, right = edges.x + edges.width - margin
        const gap = DpiSettings.scaling(12)
        const layer = shownOn(t)
        for (const d of drawn) {
            const b = d.box
            if (d.item === t || b.y >= glyphs.y + glyphs.height || b.y + b.height <= glyphs.y || !intersection(b, edges))
                continue
            // What lies behind the text, or inside it, is no neighbour.
            if (b.x < glyphs.x + glyphs.width && b.x + b.width > glyphs.x)
                continue
            if (d.layer === undefined)
                d.layer = shownOn(d.item)
            if (d.layer !== layer)
                continue
            if (b.x >= glyphs.x + glyphs.width)
                right = Math.min(right, b.x - gap)
            else
                left = Math.max(left, b.x + b.width + gap)
        }
        let width = right - lineLeft
        if (h === Text.AlignRight)
            width = lineRight - left
        else if (h === Text.AlignHCenter)
            width = 2 * Math.min((lineLeft + lineRight) / 2 - left, right - (lineLeft + lineRight) / 2)
        return { "width": Math.max(width, lineRight - lineLeft), "holder": holder }
    }

    // A text cut, or wrapped onto more lines, where the pop-up, list or row around it has the room to
    // show it whole on fewer: "Разделить / заказ" in a menu as wide as the screen.
    function roomToSpare(t, glyphs, cache, out) {
        const cutBySetting = namesCutBySetting.indexOf(t.objectName) >= 0
        if (isStyled(t) || (t.truncated && !cutBySetting) || (!t.truncated && (t.wrapMode === Text.NoWrap || t.lineCount < 2)))
            return
        const room = lineRoom(t, glyphs, cache)
        const line = t.width - t.leftPadding - t.rightPadding
        if (room.width <= line + 1)
            return
        const found = paragraphs(t)
        // A text that does not wrap needs its paragraphs' lines whole.
        const needed = t.wrapMode !== Text.NoWrap ? linesNeeded(t, found, room.width)
                     : found.every(function (pieces) { return linesNeeded(t, [pieces], room.width) === 1 }) ? found.length
                     : Infinity
        const shown = t.truncated ? Math.min(t.lineCount, t.maximumLineCount) : t.lineCount
        if (t.truncated ? needed <= shown : needed < shown)
            out.push({ "fault": describe(t) + (t.truncated ? " is cut" : " takes " + shown + " lines")
                                + " although " + named(room.holder) + " has room for it on " + needed,
                       "detail": "a line of " + Math.round(line) + ", room " + Math.round(room.width) })
    }

    function isFlickable(node) {
        return node.contentX !== undefined && node.contentItem !== undefined && node.flickableDirection !== undefined
    }

    // A horizontal scroll bar or indicator of the view that the waiter sees.
    function scrollsVisibly(view) {
        for (const holder of [view, view.parent]) {
            for (let i = 0; holder && i < holder.children.length; ++i) {
                const b = holder.children[i]
                if (b.visible && b.opacity > 0 && b.orientation === Qt.Horizontal && b.size !== undefined && b.position !== undefined)
                    return true
            }
        }
        return false
    }

    // The shown texts of a list's row whose glyphs reach past the list's sides, as far as the
    // clipping areas inside the row leave them: an option of a row of choices cut at the side.
    function textsPastSides(node, seen, out) {
        if (!node.visible || node.opacity === 0)
            return
        if (isText(node) && String(node.text).trim() !== "") {
            const r = paintedRect(node)
            const p = node.mapToItem(scene, r.x, r.y)
            let glyphs = { "x": p.x, "y": p.y, "width": r.width, "height": r.height }
            for (let c = node; c && c !== seen.content && glyphs; c = c.parent) {
                if (c.clip)
                    glyphs = intersection(glyphs, box(c))
            }
            if (glyphs && (glyphs.x < seen.x - 1 || glyphs.x + glyphs.width > seen.x + seen.width + 1))
                out.push(node)
        }
        for (let i = 0; i < node.children.length; ++i)
            textsPastSides(node.children[i], seen, out)
    }

    // A row of a list or drop-down whose cells, or the texts in them, reach past the list's sides,
    // cut off or out of sight, with nothing to show that the rest is there.
    function rowCutShort(view, out) {
        if (view.width <= 0 || view.height <= 0 || scrollsVisibly(view))
            return
        let cells = view.contentItem.children
        if (cells.length === 1 && isPositioner(cells[0]))
            cells = cells[0].children
        const seen = box(view)
        seen.content = view.contentItem
        const texts = []
        let cut = 0, all = 0
        for (let i = 0; i < cells.length; ++i) {
            const c = cells[i]
            // An empty item a list keeps among its rows draws nothing.
            if (!c.visible || c.opacity === 0 || c.width <= 0 || c.height <= 0
                    || (c.children.length === 0 && String(c).indexOf("QQuickItem(") === 0))
                continue
            const b = box(c)
            // Rows scrolled away up or down are the list's own scrolling.
            if (b.y >= seen.y + seen.height || b.y + b.height <= seen.y)
                continue
            ++all
            if (b.x < seen.x - 1 || b.x + b.width > seen.x + seen.width + 1)
                ++cut
            else
                textsPastSides(c, seen, texts)
        }
        if (cut > 0)
            out.push({ "fault": named(view) + " shows a row cut short, its cells past its sides",
                       "detail": cut + " of " + all + " cells, " + Math.round(view.contentWidth) + " in " + Math.round(view.width) })
        for (const t of texts)
            out.push({ "fault": named(view) + " shows a row cut short, " + describe(t) + " past its sides",
                       "detail": measures(sceneGlyphs(t, paintedRect(t)) || box(t)) + " of " + measures(paintedRect(t))
                                 + " in " + measures(seen) })
    }

    function textFaults(root, out) {
        const shown = []
        const wrapped = []
        const walk = function (node) {
            if (!node || !node.visible || node.opacity === 0)
                return
            overlaps(node, out)
            if (isFlickable(node))
                rowCutShort(node, out)
            if (isText(node) && String(node.text).trim() !== "" && node.width > 0 && !isPlaceholder(node)) {
                const glyphs = sceneGlyphs(node, paintedRect(node))
                if (glyphs) {
                    shown.push({ "text": node, "layer": shownOn(node), "box": glyphs })
                    pastDialog(node, glyphs, out)
                    pastButton(node, glyphs, out)
                }
                if (!wordBroken(node, out) && glyphs && (node.truncated || node.lineCount > 1))
                    wrapped.push({ "text": node, "glyphs": glyphs })
                if (node.truncated && namesCutBySetting.indexOf(node.objectName) < 0) {
                    out.push({ "fault": describe(node) + " is cut", "detail": Math.round(node.width) + " wide" })
                } else {
                    const r = paintedRect(node)
                    const owner = place(node)
                    const card = frame(node)
                    if (owner && outside(node, r, owner, !isPositioner(owner)))
                        out.push({ "fault": describe(node) + " runs out of its place",
                                   "detail": Math.round(r.width) + "×" + Math.round(r.height) + " in "
                                             + Math.round(owner.width) + "×" + Math.round(owner.height) })
                    else if (card && outside(node, r, card, true))
                        out.push({ "fault": describe(node) + " runs out of its card",
                                   "detail": Math.round(r.width) + "×" + Math.round(r.height) + " in "
                                             + Math.round(card.width) + "×" + Math.round(card.height) })
                    else if (!inScrolledContent(node) && outside(node, r, scene, true))
                        out.push({ "fault": describe(node) + " runs off the screen",
                                   "detail": Math.round(r.width) + "×" + Math.round(r.height) })
                }
            }
            for (let i = 0; i < node.children.length; ++i)
                walk(node.children[i])
        }
        walk(root)
        glyphsOverlap(shown, out)
        const cache = []
        for (const w of wrapped)
            roomToSpare(w.text, w.glyphs, cache, out)
        return out
    }

    // --- icons, where the theme's effects are drawn ------------------------------------------

    // The tints and shadows of the effects are drawn only by a scene graph over a graphics API
    // (OpenGL on a virtual X server in the tests); the software one leaves them out. There the
    // icons are looked at, and the texts as well, as a waiter's window lays them out with the
    // effects on; the texts of the other looks are judged on the software one, which lays every
    // text out alike.
    function effectsDrawn() {
        return GraphicsInfo.api !== GraphicsInfo.Software
    }

    function isIcon(node) {
        return node.sourceSize !== undefined && node.fillMode !== undefined && node.status === Image.Ready
                && /\.svg$/.test(String(node.source)) && node.width >= 8 && node.height >= 8
                && node.width <= 64 && node.height <= 64
    }

    function iconKey(icon) {
        return [icon.source, icon.width, icon.height, icon.sourceSize.width, icon.sourceSize.height, icon.fillMode].join("|")
    }

    // The whole icons shown on the dialog in front, or on the page when none is open.
    function shownIcons(node, found) {
        if (!node || !node.visible || node.opacity === 0)
            return found
        if (isIcon(node)) {
            // Where its picture's pixels fall in the window, also for an icon turned round (an
            // arrow's button at 180 degrees for the other way).
            const origin = node.mapToItem(scene, 0, 0), end = node.mapToItem(scene, node.width, node.height)
            const across = node.mapToItem(scene, 1, 0), down = node.mapToItem(scene, 0, 1)
            let seen = { "x": Math.min(origin.x, end.x), "y": Math.min(origin.y, end.y),
                         "width": Math.abs(end.x - origin.x), "height": Math.abs(end.y - origin.y) }
            for (let c = node; c && c !== scene && seen; c = c.parent) {
                if (c.clip)
                    seen = intersection(seen, box(c))
            }
            if (seen && seen.width >= node.width - 1 && seen.height >= node.height - 1 && inside(seen, box(scene)))
                found.push({ "icon": node, "box": seen, "origin": origin,
                             "across": { "x": across.x - origin.x, "y": across.y - origin.y },
                             "down": { "x": down.x - origin.x, "y": down.y - origin.y } })
        }
        for (let i = 0; i < node.children.length; ++i)
            shownIcons(node.children[i], found)
        return found
    }

    // Per picture and size: its see-through pixels and its drawn ones, these split into a dark
    // and a light part where the picture has both (a white cross on a grey disc).
    readonly property var iconParts: ({})

    function channel(c) {
        return [c.r, c.g, c.b]
    }

    function probeIcons(icons) {
        const cells = []
        let x = 0, y = 0, lineHeight = 0
        for (const found of icons) {
            const key = iconKey(found.icon)
            if (iconParts[key] !== undefined || cells.some(function (c) { return c.key === key }))
                continue
            const w = Math.ceil(found.icon.width), h = Math.ceil(found.icon.height)
            if (x + 2 * w + 4 > scene.width) {
                x = 0
                y += lineHeight + 2
                lineHeight = 0
            }
            const pair = []
            for (const colour of ["black", "white"]) {
                const cell = probeCell.createObject(scene, { "x": x, "y": y, "width": w, "height": h, "color": colour })
                cell.picture.fillMode = found.icon.fillMode
                cell.picture.sourceSize = found.icon.sourceSize
                cell.picture.smooth = found.icon.smooth
                cell.picture.mipmap = found.icon.mipmap
                cell.picture.source = found.icon.source
                pair.push(cell)
                x += w + 2
            }
            lineHeight = Math.max(lineHeight, h)
            cells.push({ "key": key, "black": pair[0], "white": pair[1], "width": w, "height": h })
        }
        if (cells.length === 0)
            return
        tryVerify(function () { return cells.every(function (c) { return c.black.picture.status === Image.Ready && c.white.picture.status === Image.Ready }) })
        const shot = grabImage(scene)
        for (const c of cells) {
            const clear = [], drawn = []
            for (let py = 0; py < c.height; ++py) {
                for (let px = 0; px < c.width; ++px) {
                    const b = channel(shot.pixel(c.black.x + px, c.black.y + py))
                    const w = channel(shot.pixel(c.white.x + px, c.white.y + py))
                    const alpha = 1 - (w[0] - b[0] + w[1] - b[1] + w[2] - b[2]) / 3
                    if (alpha < 0.1)
                        clear.push([px, py])
                    else if (alpha > 0.9)
                        drawn.push([px, py, (0.2126 * b[0] + 0.7152 * b[1] + 0.0722 * b[2]) / alpha])
                }
            }
            // The picture against what lies around it, and, where it has both, its light part
            // against its dark one; a flag's white stripe on a white field still reads as a flag.
            const pairs = [[{ "name": "see-through part", "pixels": clear }, { "name": "picture", "pixels": drawn }]]
            const lums = drawn.map(function (d) { return d[2] })
            const low = Math.min.apply(null, lums), high = Math.max.apply(null, lums)
            if (high - low >= 0.3) {
                const mid = (low + high) / 2
                pairs.push([{ "name": "dark part", "pixels": drawn.filter(function (d) { return d[2] < mid - 0.1 }) },
                            { "name": "light part", "pixels": drawn.filter(function (d) { return d[2] > mid + 0.1 }) }])
            }
            iconParts[c.key] = pairs.filter(function (pair) { return pair[0].pixels.length >= 2 && pair[1].pixels.length >= 2 })
            c.black.destroy()
            c.white.destroy()
        }
        waitForRendering(app.contentItem)
    }

    function hex(c) {
        return "#" + c.map(function (v) { return ("0" + Math.round(v * 255).toString(16)).slice(-2) }).join("")
    }

    // An icon whose parts the waiter tells apart in its picture (a glyph and what lies around it)
    // is drawn with them in one colour: painted in its background's colour, or its tint painting
    // over its own glyph.
    function iconFaults(out, root) {
        const layer = root || topLayer()
        tintsApart(layer, out)
        const icons = shownIcons(layer, [])
        if (icons.length === 0)
            return out
        const shot = grabImage(scene)
        probeIcons(icons)
        const drawnColour = function (found, part) {
            const sum = [0, 0, 0]
            for (const p of part.pixels) {
                const u = p[0] + 0.5, v = p[1] + 0.5
                const c = channel(shot.pixel(Math.floor(found.origin.x + u * found.across.x + v * found.down.x),
                                             Math.floor(found.origin.y + u * found.across.y + v * found.down.y)))
                sum[0] += c[0]; sum[1] += c[1]; sum[2] += c[2]
            }
            return sum.map(function (v) { return v / part.pixels.length })
        }
        for (const found of icons) {
            for (const pair of iconParts[iconKey(found.icon)]) {
                const a = drawnColour(found, pair[0]), b = drawnColour(found, pair[1])
                const apart = Math.max(Math.abs(a[0] - b[0]), Math.abs(a[1] - b[1]), Math.abs(a[2] - b[2]))
                if (apart < 0.1)
                    out.push({ "fault": "icon " + String(found.icon.source).replace(/.*\//, "") + " (" + named(found.icon)
                                        + ") draws its " + pair[1].name + " in the colour of its " + pair[0].name,
                               "detail": hex(b) + " on " + hex(a) })
            }
        }
        return out
    }

    // The tints laid over a shown item that draws a picture of its own (an icon, an icon button's
    // box), each with that item; a tint drawn as an item's layer takes the item's place instead
    // and is left out, and so is one over a hidden item or one with no picture to draw.
    function shownTints(node, found) {
        if (!node || !node.visible || node.opacity === 0)
            return found
        const source = node.tintStage !== undefined && node.colorization !== undefined ? node.source : null
        if (node.tintStage && node.tintStage.visible && source && source.mapToItem !== undefined
                && source.sourceItem === undefined && source.visible && source.opacity > 0 && pictureName(source) !== "")
            found.push({ "tint": node.tintStage, "source": source })
        for (let i = 0; i < node.children.length; ++i)
            shownTints(node.children[i], found)
        return found
    }

    // Where an item draws its picture, in the window: an image where its fill mode lays the
    // picture out within it, any other item over its whole box, which is what a tint takes of it.
    function pictureBox(item) {
        let x = 0, y = 0, w = item.width, h = item.height
        if (item.paintedWidth !== undefined && item.fillMode !== undefined) {
            w = item.paintedWidth
            h = item.paintedHeight
            x = item.horizontalAlignment === Image.AlignLeft ? 0
              : item.horizontalAlignment === Image.AlignRight ? item.width - w : (item.width - w) / 2
            y = item.verticalAlignment === Image.AlignTop ? 0
              : item.verticalAlignment === Image.AlignBottom ? item.height - h : (item.height - h) / 2
        }
        const p = item.mapToItem(scene, x, y), q = item.mapToItem(scene, x + w, y + h)
        return { "x": Math.min(p.x, q.x), "y": Math.min(p.y, q.y), "width": Math.abs(q.x - p.x), "height": Math.abs(q.y - p.y) }
    }

    // The file of the picture an item shows, itself or through an image inside it; "" for none.
    function pictureName(item) {
        if (item.source !== undefined && item.fillMode !== undefined)
            return item.status === Image.Ready ? String(item.source).replace(/.*\//, "") : ""
        for (let i = 0; i < item.children.length; ++i) {
            const name = pictureName(item.children[i])
            if (name !== "")
                return name
        }
        return ""
    }

    function where(b) {
        return measures(b) + " at " + Math.round(b.x * 10) / 10 + "," + Math.round(b.y * 10) / 10
    }

    // A tint paints its item's whole picture over its own box: where that box is not where the item
    // shows the picture, the waiter sees the icon twice, in its own colours and in the tint's, a
    // few pixels apart (a field's clear cross in the light theme).
    function tintsApart(root, out) {
        for (const found of shownTints(root, [])) {
            const tint = pictureBox(found.tint), picture = pictureBox(found.source)
            const apart = Math.max(Math.abs(tint.x - picture.x), Math.abs(tint.y - picture.y),
                                   Math.abs(tint.width - picture.width), Math.abs(tint.height - picture.height))
            if (apart >= 0.5)
                out.push({ "fault": "icon " + pictureName(found.source) + " (" + named(found.source)
                                    + ") is drawn twice, its tint apart from its picture",
                           "detail": "tint " + where(tint) + ", picture " + where(picture) })
        }
        return out
    }

    // The shown text fields that are empty, of the kit's kind that may show an icon after the text
    // once they hold some (a clear cross).
    function emptyFields(node, found) {
        if (!node || !node.visible || node.opacity === 0)
            return found
        if (node.afterIconVisible !== undefined && node.textField !== undefined && node.isEmpty)
            found.push(node)
        for (let i = 0; i < node.children.length; ++i)
            emptyFields(node.children[i], found)
        return found
    }

    // Each empty field of the screen with some text in it, as a waiter leaves it typed: the icon it
    // then shows after the text looked at as the others are, the field emptied again afterwards.
    function typedFieldFaults() {
        const fields = emptyFields(topLayer(), [])
        if (fields.length === 0)
            return []
        for (const field of fields)
            field.text = "12"
        verify(Screenshots.render(app.contentItem))
        const out = []
        for (const field of fields) {
            if (field.afterIcon !== "" && field.afterIconVisible)
                iconFaults(out, field)
        }
        for (const field of fields)
            field.text = ""
        verify(Screenshots.render(app.contentItem))
        return out
    }

    function findOverlay() {
        for (let i = 0; !overlay && i < scene.children.length; ++i) {
            if (String(scene.children[i]).indexOf("QQuickOverlay") === 0)
                overlay = scene.children[i]
        }
        verify(overlay, "the window's overlay")
    }

    function applyLook(size, theme, scale, font) {
        DpiSettings.dpiScale = Number(scale)
        DpiSettings.dFontScale = Number(font)
        Theme.theme = theme
        // The software scene graph draws no shader effects: without them the screenshots show what
        // a waiter sees with effects off, and the layout is the same either way.
        Theme.isEnabledEffects = effectsDrawn()
        if (size === "wide") {
            app.width = 1280
            app.height = 800
        } else {
            app.width = DpiSettings.scaling(375)
            app.height = DpiSettings.scaling(812)
        }
        // The window takes its new size from the platform's event, and its content with it.
        wait(0)
        verify(TestCore.waitFor(function () {
            return testCase.scene.width === testCase.app.width && testCase.scene.height === testCase.app.height
        }, 5000), "the window keeps its size")
        // What the views put off to the next turn of the loop (a path bar fitting itself again).
        wait(0)
        verify(Screenshots.render(app.contentItem))
    }

    // --- the drop-downs and menus of a screen ----------------------------------------------

    // The drop-downs the road opens as screens of their own: the bill's two menus and the choice
    // of the interface scale.
    readonly property var ownScreens: ["menupage.popup_burger", "menupage.popup_discount", "settings.field_Масштаб интерфейса"]

    function within(node, names) {
        for (let p = node; p; p = p.parent) {
            if (names.indexOf(p.objectName) >= 0)
                return true
        }
        return false
    }

    // A drop-down list or menu: a pop-up that leaves the screen under it to the waiter, unlike a
    // dialog, a drawer or a tool tip.
    function isDropDown(p) {
        return p && p.opened !== undefined && p.closePolicy !== undefined && p.modal === false
                && p.standardButtons === undefined && p.edge === undefined && p.timeout === undefined
    }

    // The closed drop-downs and menus of what the waiter has in front: a combo box's list, a field's
    // calendar or country list, a button's menu; each with the item it belongs to.
    function dropDowns(node, found) {
        if (!node || !node.visible || node.opacity === 0)
            return found
        const candidates = []
        if (node.popup !== undefined && node.displayText !== undefined)
            candidates.push(node.popup)
        for (let i = 0; node.resources && i < node.resources.length; ++i)
            candidates.push(node.resources[i])
        for (const p of candidates) {
            if (isDropDown(p) && !p.visible && !within(node, ownScreens) && ownScreens.indexOf(p.objectName) < 0
                    && !found.some(function (f) { return f.popup === p }))
                found.push({ "popup": p, "owner": node, "name": (p.objectName ? p.objectName + " < " : "") + named(node) })
        }
        for (let i = 0; i < node.children.length; ++i)
            dropDowns(node.children[i], found)
        return found
    }

    // Opens it and lays it out by drawing the window.
    function openDropDown(menu) {
        menu.popup.open()
        tryCompare(menu.popup, "opened", true, 5000)
        verify(Screenshots.render(app.contentItem))
    }

    function closeDropDown(menu) {
        menu.popup.close()
        tryCompare(menu.popup, "visible", false, 5000)
    }

    // Goes through every look on the screen as it stands, with each of its drop-downs and menus
    // opened in turn, and gives every fault found, each with the looks it shows in.
    function checkLooks(screen) {
        findOverlay()
        const found = {}
        const order = []
        const icons = effectsDrawn()
        const chosen = chooseLastEntries()
        let menus = dropDowns(topLayer(), [])
        const note = function (faults, look, prefix) {
            for (const fault of faults) {
                const key = prefix + fault.fault
                if (!found[key]) {
                    found[key] = []
                    order.push(key)
                }
                found[key].push(look + " (" + fault.detail + ")")
            }
        }
        for (const size of sizes) {
            for (const theme of themes) {
                for (const scale of scales) {
                    for (const font of (icons ? iconFonts : fonts)) {
                        applyLook(size, theme, scale, font)
                        const look = size + " " + theme + " " + scale + "/" + font
                        const shot = (icons ? iconShotLooks : shotLooks)[size].indexOf(scale + "/" + font) >= 0
                        const suffix = "-" + size + "-" + theme + "-s" + scale + "-f" + font + (icons ? "-effects" : "")
                        note(icons ? iconFaults(textFaults(scene, [])) : textFaults(scene, []), look, "")
                        if (icons)
                            note(typedFieldFaults(), look, "typed in: ")
                        if (shot)
                            Screenshots.save(app.contentItem, screen + suffix)
                        for (let i = 0; i < menus.length; ++i) {
                            let menu = menus[i]
                            openDropDown(menu)
                            if (isLongList(menu)) {
                                const dragged = []
                                menu = dragLongList(menu, dragged)
                                note(dragged, look, "opened " + menu.name + ": ")
                                menus = dropDowns(topLayer(), [])
                                // Opened again with the pointer resting where the tap left it.
                                openDropDown(menu)
                            }
                            const faults = function () {
                                return icons ? iconFaults(textFaults(menu.popup.contentItem.parent, [])) : textFaults(menu.popup.contentItem.parent, [])
                            }
                            let seen = faults()
                            // A list that opens moves to its current entry over a moment (a
                            // calendar to its month): only what it still shows then counts.
                            if (seen.length > 0) {
                                wait(50)
                                verify(Screenshots.render(app.contentItem))
                                seen = faults()
                            }
                            note(seen, look, "opened " + menu.name + ": ")
                            note(chosenEntryFaults(menu), look, "opened " + menu.name + ": ")
                            if (shot)
                                Screenshots.save(app.contentItem, screen + "-menu" + (i + 1) + suffix)
                            closeDropDown(menu)
                        }
                    }
                }
            }
        }
        applyLook("phone", "dark", "1.0", "1.0")
        putBack(chosen)
        return order.map(function (fault) {
            const looks = found[fault]
            return fault + " at " + looks.slice(0, 3).join(", ") + (looks.length > 3 ? " and " + (looks.length - 3) + " more" : "")
        })
    }

    // --- the entry chosen in a list ----------------------------------------------------------

    // The point's tables beyond the demonstration's two, most of them with names that take several
    // lines in the table list at the larger fonts.
    readonly property var longTableNames: [
        "Стол 3 у окна с видом на набережную и старый мост",
        "Стол 4 на летней веранде под большим полосатым навесом",
        "Стол 5 возле барной стойки рядом с кофейной машиной",
        "Стол 6 в малом зале за колонной напротив камина",
        "Стол 7 у сцены, где по пятницам играет живая музыка",
        "Стол 8 в нише у входа на кухню, за ширмой",
        "Стол 9 в детской комнате рядом с игровым уголком",
        "Стол 10 на втором этаже у панорамного окна",
        "Стол 11 в банкетном зале во главе длинного стола",
        "Стол 12 на террасе у фонтана под старым каштаном",
        "Стол 13 в тихом углу для деловых встреч у библиотеки",
        "Стол 14 у лестницы на второй этаж рядом с гардеробом",
        "Стол 15 в зале для курящих у открытого балкона",
        "Стол 16 в дальнем углу у аквариума с морскими рыбами"
    ]

    function addLongTables() {
        let id = 3
        for (const name of longTableNames) {
            sqlOk("INSERT INTO \"table\" (id, uuid, hall_uuid, name, x, y, width, height, shape, max_guests, created_at, updated_at)"
                  + " VALUES (?,?,'demo-hall-uuid-1',?,10,10,120,80,'rect',4,1,1)", [id, "looks-table-" + id, name])
            ++id
        }
    }

    // The list of a combo box's drop-down: the view over the box's rows.
    function entryList(combo, node) {
        const at = node || combo.popup.contentItem
        if (!at)
            return null
        if (at.itemAtIndex !== undefined && at.model === combo.delegateModel)
            return at
        for (let i = 0; i < at.children.length; ++i) {
            const found = entryList(combo, at.children[i])
            if (found)
                return found
        }
        return null
    }

    // The part of the list the waiter sees: inside the list, the clipping areas around it and the window.
    function seenPart(list) {
        let seen = intersection(box(list), box(scene))
        for (let c = list.parent; c && c !== scene && seen; c = c.parent) {
            if (c.clip)
                seen = intersection(seen, box(c))
        }
        return seen
    }

    // Where the mouse pointer rests: where the last tap of the looks left it.
    property var restingPointer: null

    // A tap with the mouse at that point of the window, the pointer left resting there.
    function tapAt(x, y) {
        mouseClick(scene, x, y)
        mouseMove(scene, x, y)
        restingPointer = { "x": x, "y": y }
    }

    // Chooses the entry as a waiter does: the list opened, scrolled to it, its row tapped where the
    // list shows it.
    function chooseEntry(combo, index) {
        if (combo.currentIndex === index)
            return
        combo.popup.open()
        tryCompare(combo.popup, "opened", true, 5000)
        const list = entryList(combo)
        verify(list, "the list of " + named(combo))
        let row = null, spot = null
        tryVerify(function () {
            list.positionViewAtIndex(index, ListView.Contain)
            verify(Screenshots.render(testCase.app.contentItem))
            row = list.itemAtIndex(index)
            const seen = testCase.seenPart(list)
            spot = row && seen ? testCase.intersection(testCase.box(row), seen) : null
            return spot !== null && spot.height >= 8
        }, 5000, "the row " + index + " of " + named(combo) + " comes into view")
        tapAt(spot.x + spot.width / 2, spot.y + spot.height / 2)
        tryCompare(combo.popup, "visible", false, 5000)
    }

    // The combo boxes among the drop-downs of what the waiter has in front, by name.
    function comboBoxes() {
        return dropDowns(topLayer(), []).filter(function (menu) {
            return menu.owner.popup === menu.popup && menu.owner.count !== undefined
        })
    }

    function chooseByName(name, index) {
        const combo = function () {
            return testCase.comboBoxes().filter(function (m) { return m.name === name })[0]
        }
        verify(combo(), name)
        chooseEntry(combo().owner, index)
        tryVerify(function () { return combo() && combo().owner.currentIndex === index }, 5000, name + " shows the entry chosen")
    }

    // The last entry of each combo box chosen, one after the other: a choice may lay the screen out
    // anew (the settings form), and the boxes are looked up again after each. Gives what each showed
    // before, for putBack().
    function chooseLastEntries() {
        const chosen = []
        for (let menu = comboBoxes()[0]; menu; ) {
            chosen.push({ "name": menu.name, "index": menu.owner.currentIndex })
            if (menu.owner.count > 1)
                chooseByName(menu.name, menu.owner.count - 1)
            const done = chosen.map(function (c) { return c.name })
            menu = comboBoxes().filter(function (m) { return done.indexOf(m.name) < 0 })[0]
        }
        return chosen
    }

    function putBack(chosen) {
        for (const c of chosen) {
            if (c.index >= 0)
                chooseByName(c.name, c.index)
        }
    }

    // A list opened after an entry was chosen shows that entry whole, inside the part of the list the
    // waiter sees.
    function chosenEntryFaults(menu) {
        const combo = menu.owner
        if (combo.popup !== menu.popup || combo.currentIndex === undefined || combo.currentIndex < 0)
            return []
        const list = entryList(combo)
        if (!list)
            return []
        // The pointer has not moved since: the window sees it over what now lies under it.
        if (restingPointer)
            mouseMove(scene, restingPointer.x, restingPointer.y)
        Gestures.comeToRest(testCase, list)
        const row = list.itemAtIndex(combo.currentIndex)
        const seen = seenPart(list)
        if (row && seen && inside(box(row), seen))
            return []
        const at = row ? box(row) : null
        return [{ "fault": named(list) + " does not show its current entry \"" + String(combo.currentText).slice(0, 48) + "\" whole",
                  "detail": (at ? "the entry at y " + Math.round(at.y) + "–" + Math.round(at.y + at.height) : "the entry not laid out")
                            + (seen ? ", the list shows y " + Math.round(seen.y) + "–" + Math.round(seen.y + seen.height) : ", the list out of sight") }]
    }

    // --- a long list dragged to its end, and opened again on the entry tapped there ----------

    // The rows of a drop-down that shows them in a list running down: a combo box's list, a field's
    // own list (the country list); null for a calendar.
    function rowsView(menu) {
        if (isComboBox(menu))
            return entryList(menu.owner)
        const find = function (node) {
            if (!node)
                return null
            if (node.itemAtIndex !== undefined && node.orientation === ListView.Vertical)
                return node
            for (let i = 0; i < node.children.length; ++i) {
                const found = find(node.children[i])
                if (found)
                    return found
            }
            return null
        }
        return find(menu.popup.contentItem)
    }

    function isComboBox(menu) {
        return menu.owner.popup === menu.popup && menu.owner.count !== undefined
    }

    function entryText(menu, list, index) {
        if (isComboBox(menu))
            return menu.owner.textAt(index)
        const row = list.itemAtIndex(index)
        return row && row.text !== undefined ? row.text : String(index)
    }

    // A list with more rows than it has room for, opened on the look at its first rows and dragged by
    // a finger to its end, shows its last entry whole inside the part the waiter sees, also once the
    // mouse has passed over it.
    function draggedToEndFaults(menu, list) {
        Gestures.comeToRest(testCase, list)
        Gestures.dragToEnd(testCase, scene, list)
        Gestures.passOver(testCase, scene, list, DpiSettings.scaling(24))
        const last = list.count - 1
        const row = list.itemAtIndex(last)
        const seen = seenPart(list)
        if (row && seen && inside(box(row), seen))
            return []
        const at = row ? box(row) : null
        return [{ "fault": named(list) + " does not show its last entry \"" + String(entryText(menu, list, last)).slice(0, 48)
                           + "\" whole once dragged to its end",
                  "detail": (at ? "the entry at y " + Math.round(at.y) + "–" + Math.round(at.y + at.height) : "the entry not laid out")
                            + (seen ? ", the list shows y " + Math.round(seen.y) + "–" + Math.round(seen.y + seen.height) : ", the list out of sight") }]
    }

    // Taps the list's last entry as a waiter taps a long name, on its last line where the list shows
    // it, and leaves the pointer resting there; the list closes on the choice.
    function tapLastEntry(menu, list) {
        const row = list.itemAtIndex(list.count - 1)
        const seen = seenPart(list)
        const spot = row && seen ? Gestures.lastLineSpot(scene, row, seen) : null
        if (!spot) {
            closeDropDown(menu)
            return
        }
        tapAt(spot.x, spot.y)
        tryCompare(menu.popup, "visible", false, 5000)
    }

    // Whether the drop-down, opened, shows a list with more rows than it has room for.
    function isLongList(menu) {
        const list = rowsView(menu)
        return list !== null && list.contentHeight > list.height + 1
    }

    // At each look, a drop-down whose list has more rows than room, opened: it shows its chosen
    // entry with the pointer resting where the last tap left it; then, put back to its first rows as
    // a list opened on its first entry, it is dragged to its end and its last entry tapped there.
    // Adds the faults to `out` and gives the drop-down as the screen has it after the choice, which
    // may have made it anew (the settings form lays itself out again).
    function dragLongList(menu, out) {
        const list = rowsView(menu)
        let faults = isComboBox(menu) ? chosenEntryFaults(menu) : []
        list.positionViewAtBeginning()
        faults = faults.concat(draggedToEndFaults(menu, list))
        for (const fault of faults)
            out.push(fault)
        if (!isComboBox(menu)) {
            closeDropDown(menu)
            return menu
        }
        const name = menu.name
        tapLastEntry(menu, list)
        const found = dropDowns(topLayer(), []).filter(function (m) { return m.name === name })[0]
        verify(found, name + " after its choice")
        return found
    }

    // --- the road ----------------------------------------------------------------------------

    function initTestCase() {
        for (const one of namedIn("VL4_LOOKS_SIZES"))
            verify(["phone", "wide"].indexOf(one) >= 0, "no window size is named " + one)
        for (const one of namedIn("VL4_LOOKS_THEMES"))
            verify(["dark", "light"].indexOf(one) >= 0, "no theme is named " + one)
        const component = Qt.createComponent("qrc:/qt/qml/vl4App/MMain.qml")
        compare(component.status, Component.Ready, component.errorString())
        app = component.createObject(null)
        verify(app)
        scene = app.contentItem.parent
        verify(scene)
        stack = findChild(app.contentItem, "main.stack")
        verify(stack)
        waitForPage("auth")
        tryVerify(function () { return testCase.app.statusDialog && testCase.app.drawer && testCase.app.menuPage }, 10000)
    }

    function cleanupTestCase() {
        Theme.theme = Qt.binding(function () { return AppCore.settingsPage.currentTheme })
        if (app)
            app.destroy()
    }

    // The bill the screens show: three dishes, one of them twice with a comment, a comment on the
    // order, 10 % off the receipt and a guest whose name does not fit on one line.
    function fillBill() {
        flowOk("create_order", { "tableUuid": "demo-table-uuid-1" })
        verify(TestCore.waitFor(function () { return AppCore.qmlEnv.orderUuid !== "" }))
        orderUuid = AppCore.qmlEnv.orderUuid
        flowOk("create_receipt_item", { "id": 1, "qty": 1 })
        flowOk("create_receipt_item", { "id": 2, "qty": 1 })
        flowOk("create_receipt_item", { "id": 2, "qty": 1 })
        flowOk("create_receipt_item", { "id": 3, "qty": 1 })
        const pizzas = sqlOk("SELECT ri.uuid FROM receipt_item ri JOIN receipt r ON r.uuid = ri.receipt_uuid"
                             + " WHERE ri.menu_id = 2 AND r.order_uuid = ?", [orderUuid]).map(r => r.uuid)
        compare(pizzas.length, 2)
        flowOk("change_receipt_item_comment", { "uuids_array": pizzas, "comment": "Без лука, хорошо пропечь, подать после салата" })
        flowOk("change_parameters_order_flow", { "order_uuid": orderUuid, "comment": "Гости за столом у окна, день рождения" })
        flowOk("change_free_discount_receipt", { "type": "percent", "value": 10 })
        const guests = [
            ["looks-guest-1", "Долгорукова-Трубецкая", "Констанция-Александра", "Вильгельмина", "+7 999 123-45-67"],
            ["looks-guest-2", "Петров", "Иван", "Сергеевич", "+7 900 000-00-01"]
        ]
        let id = 901
        for (const g of guests)
            sqlOk("INSERT INTO client (id, uuid, is_active, is_male, lastname, firstname, patronymic, phone_number,"
                  + " email, card_number, comment, created_at, updated_at) VALUES (?,?,1,0,?,?,?,?,?,?,'',1,1)",
                  [id++, g[0], g[1], g[2], g[3], g[4], "konstanciya.dolgorukova-trubetskaya@example.ru", "7700012345678"])
        AppCore.env.updateModel("client")
        flowOk("change_order_client", { "order_uuid": orderUuid, "client_uuid": "looks-guest-1" })
        flowOk("reset_selected_order", {})
    }

    function openMenuPage() {
        if (kind() === "menu")
            return
        if (kind() !== "orders")
            openDrawerPage("orders")
        tryVerify(function () { return testCase.findChild(testCase.app.activePage, "order.open_area") !== null }, 10000)
        mouseClick(item("order.open_area"))
        waitForPage("menu")
        tryCompare(AppCore.qmlEnv, "orderUuid", orderUuid, 5000)
    }

    function openBill() {
        openMenuPage()
        const menu = app.menuPage
        if (menu.innerStack.depth < 2) {
            mouseClick(item("menupage.next_button", menu))
            tryCompare(menu.innerStack, "busy", false)
            tryCompare(menu.innerStack, "depth", 2)
        }
        waitForRendering(app.contentItem)
    }

    function closeBill() {
        const menu = app.menuPage
        if (menu.innerStack.depth > 1)
            menu.innerStack.pop(null, StackView.Immediate)
        menu.isOrderItemDialogOpened = false
    }

    function pageDialog(name) {
        const dialog = app.menuPage.dialog(name)
        dialog.open()
        waitOpened(dialog)
        return dialog
    }

    function test_screens_data() {
        return [
            { tag: "signin" },
            { tag: "signin-manual" },
            { tag: "pin" },
            { tag: "orders" },
            { tag: "order-details" },
            { tag: "order-status" },
            { tag: "order-tables" },
            { tag: "order-cause" },
            { tag: "drawer" },
            { tag: "shifts" },
            { tag: "settings" },
            { tag: "settings-choice" },
            { tag: "settings-saved" },
            { tag: "menu" },
            { tag: "menu-dishes" },
            { tag: "menu-dish-info" },
            { tag: "bill" },
            { tag: "bill-line" },
            { tag: "bill-line-comment" },
            { tag: "bill-more" },
            { tag: "bill-discounts" },
            { tag: "bill-tables" },
            { tag: "bill-comment" },
            { tag: "discount-ready", dialog: "discountReady" },
            { tag: "discount-numpad", dialog: "discountNumpad" },
            { tag: "modifiers", dialog: "modifier" },
            { tag: "recipe", dialog: "recipe" },
            { tag: "weighed", dialog: "bulk" },
            { tag: "keg", dialog: "selectKeg" },
            { tag: "marking", dialog: "requiredScan" },
            { tag: "line-comment", dialog: "textArea" },
            { tag: "question", dialog: "status" },
            { tag: "cause", dialog: "cause" },
            { tag: "guests" },
            { tag: "guest-details" },
            { tag: "guest-new" },
            { tag: "divide" },
            { tag: "divide-quantity" },
            { tag: "lock" }
        ]
    }

    function test_screens(data) {
        let opened = null
        switch (data.tag) {
        case "signin":
            break
        case "signin-manual":
            mouseClick(item("authpage.manual_button"))
            waitForRendering(app.contentItem)
            break
        case "pin":
            item("manualauth.ip").text = "demodata"
            mouseClick(item("manualauth.sign_in_button"))
            waitForPage("block")
            enterPin("35")
            break
        case "orders":
            enterPin("82")
            waitForPage("orders")
            addLongTables()
            fillBill()
            tryVerify(function () { return testCase.findChild(testCase.app.activePage, "order.details_button") !== null }, 10000)
            break
        case "order-details":
            mouseClick(item("order.details_button"))
            opened = item("orderpage.info_dialog")
            waitOpened(opened)
            break
        case "order-status":
            opened = item("orderinfo.status_dialog", item("orderpage.info_dialog"))
            opened.open()
            waitOpened(opened)
            break
        case "order-tables":
            opened = item("orderpage.combobox_dialog")
            opened.open()
            waitOpened(opened)
            break
        case "order-cause":
            opened = item("orderpage.cause_dialog")
            opened.open()
            waitOpened(opened)
            break
        case "drawer":
            mouseClick(item("header.back_button"))
            tryCompare(app.drawer, "opened", true)
            opened = app.drawer
            break
        case "shifts":
            openDrawerPage("shifts")
            break
        case "settings":
            openDrawerPage("settings")
            break
        case "settings-choice": {
            const combo = item("settingsfield.combo_box", item("settings.field_" + "Масштаб интерфейса"))
            mouseClick(combo)
            opened = combo.popup
            waitOpened(opened)
            break
        }
        case "settings-saved":
            mouseClick(item("settings.save_button"))
            tryVerify(function () { return testCase.overlayItems("statusdialog.card").length > 0 }, 5000)
            break
        case "menu":
            openMenuPage()
            break
        case "menu-dishes":
            mouseClick(item("category.tile_area", app.menuPage))
            tryVerify(function () { return testCase.findChild(testCase.app.menuPage, "menu.tile_area") !== null }, 5000)
            break
        case "menu-dish-info":
            mouseClick(item("menu.info_button", app.menuPage))
            opened = item("menupage.menu_item_info_dialog", app.menuPage)
            waitOpened(opened)
            break
        case "bill":
            openBill()
            break
        case "bill-line": {
            const area = item("receipt_item.card_area", app.menuPage)
            mouseClick(area)
            opened = item("menupage.receipt_item_info_dialog", app.menuPage)
            waitOpened(opened)
            break
        }
        case "bill-line-comment": {
            mouseClick(item("receipt_item.card_area", app.menuPage))
            const details = item("menupage.receipt_item_info_dialog", app.menuPage)
            waitOpened(details)
            mouseClick(item("receipt_item.comment_button", details))
            opened = item("receipt_item.comment_dialog", details)
            waitOpened(opened)
            break
        }
        case "bill-more":
            mouseClick(item("menupage.burger_button", app.menuPage))
            opened = item("menupage.popup_burger", app.menuPage)
            waitOpened(opened)
            break
        case "bill-discounts":
            mouseClick(item("menupage.discount_button", app.menuPage))
            opened = item("menupage.popup_discount", app.menuPage)
            waitOpened(opened)
            break
        case "bill-tables":
            opened = item("menupage.table_dialog", app.menuPage)
            opened.open()
            waitOpened(opened)
            break
        case "bill-comment":
            opened = item("menupage.order_comment_dialog", app.menuPage)
            opened.open()
            waitOpened(opened)
            break
        case "guests":
            closeBill()
            app.menuPage.clientPageClicked()
            waitForPage("client")
            tryVerify(function () { return testCase.findChild(testCase.app.activePage, "client.details_button") !== null }, 5000)
            break
        case "guest-details":
            mouseClick(item("client.details_button"))
            opened = item("clientpage.info_dialog")
            waitOpened(opened)
            break
        case "guest-new":
            mouseClick(item("clientpage.new_button"))
            tryVerify(function () { return testCase.findChild(testCase.app.activePage, "clientpage.create_dialog") !== null }, 5000)
            opened = item("clientpage.create_dialog")
            waitOpened(opened)
            break
        case "divide":
            app.activePage.backClicked()
            waitForPage("menu")
            app.menuPage.divideOrderPageClicked()
            waitForPage("divide")
            break
        case "divide-quantity":
            AppCore.divideOrderPage.orderRowClicked(1)
            opened = item("divideorderpage.quantity_loader")
            tryCompare(opened, "opened", true, 5000)
            break
        case "lock":
            app.lock()
            waitForPage("block")
            break
        case "keg": {
            openBill()
            const keg = app.menuPage.dialog("selectKeg")
            keg.show({ "kegUuid": "looks-keg", "tapName": "Кран 1", "quantity": 30, "usedQuantity": 4.5, "price": 25000 })
            opened = item("select_keg.info_dialog", keg)
            waitOpened(opened)
            break
        }
        default:
            openBill()
            opened = pageDialog(data.dialog)
        }

        const faults = checkLooks(data.tag)

        if (opened && opened.close && data.tag !== "order-details")
            closePopup(opened)
        switch (data.tag) {
        case "order-status":
            closePopup(item("orderpage.info_dialog"))
            break
        case "bill-line-comment":
            closePopup(item("menupage.receipt_item_info_dialog", app.menuPage))
            break
        case "settings-saved":
            for (const button of overlayItems("statusdialog.accept_button"))
                mouseClick(button)
            break
        }
        // One line each: a message of them all would be cut short by the test's log.
        for (const fault of faults)
            console.warn(data.tag + ": " + fault)
        verify(faults.length === 0, data.tag + ": " + faults.length + " faults, listed above")
    }
}
