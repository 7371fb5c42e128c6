import QtQuick
import QtQuick.Controls
import QtTest
import vl4UiKit
import vl4App

// The window on a terminal whose font settings ask for full hinting (this run's font
// configuration), which rounds every glyph's advance to a whole pixel: its texts still take their
// font's own widths, as they do on the stock settings the looks test lays them out with, so a text
// that fits its place there fits it on every terminal. Labels, the kit's plain texts and fields alike.
TestCase {
    id: testCase
    name: "Hinting"
    when: windowShown

    property var app: null

    // A run of text as its font's outlines measure it, and as full hinting rounds it.
    TextMetrics { id: outlines }
    TextMetrics { id: rounded }

    function measure(metrics, font, hinting, text) {
        metrics.font = font
        metrics.font.hintingPreference = hinting
        metrics.text = text
        return metrics.advanceWidth
    }

    function initTestCase() {
        const component = Qt.createComponent("qrc:/qt/qml/vl4App/MMain.qml")
        compare(component.status, Component.Ready, component.errorString())
        app = component.createObject(null)
        verify(app)
        tryVerify(function () { return app.kindOf(app.activePage) === "auth" }, 15000)
        waitForRendering(app.contentItem)
    }

    function cleanupTestCase() {
        if (app)
            app.destroy()
    }

    // Without full hinting in force the test below would prove nothing.
    function test_fullHintingAsked() {
        const font = Qt.font({ "family": KitFonts.onest, "pixelSize": 10 })
        const text = "28 дек. 15:35"
        verify(Math.abs(measure(rounded, font, Font.PreferFullHinting, text) - measure(outlines, font, Font.PreferNoHinting, text)) > 1,
               "full hinting rounds \"" + text + "\"")
    }

    function shownTexts(node, found) {
        if (!node || !node.visible || node.opacity === 0)
            return found
        if (node.font !== undefined && node.contentWidth !== undefined && typeof node.text === "string" && node.text.trim() !== "")
            found.push(node)
        for (let i = 0; i < node.children.length; ++i)
            shownTexts(node.children[i], found)
        return found
    }

    function test_widths() {
        // A plain text and a field beside the sign-in page's labels and buttons.
        const extra = Qt.createQmlObject('import QtQuick; import QtQuick.Controls; Column {'
                                         + ' Text { text: "Стол 16 в дальнем углу"; font.pixelSize: 21 }'
                                         + ' TextField { text: "350,00"; font.pixelSize: 18 } }', app.contentItem)
        waitForRendering(app.contentItem)
        const texts = shownTexts(app.contentItem, [])
        verify(texts.length > 3, texts.length + " texts")
        const faults = []
        for (const t of texts) {
            // A label on one line of plain text; a field's line is always one.
            const field = t.lineCount === undefined
            if (!field && (t.lineCount !== 1 || t.truncated || t.textFormat === Text.RichText || t.textFormat === Text.StyledText))
                continue
            const own = measure(outlines, t.font, Font.PreferNoHinting, t.text)
            const laid = t.contentWidth
            if (Math.abs(laid - own) > 1 / 64)
                faults.push("\"" + t.text + "\" (" + (t.objectName || String(t)) + ", " + t.font.pixelSize + " px): "
                            + laid.toFixed(3) + " wide, its font's own " + own.toFixed(3))
        }
        extra.destroy()
        for (const fault of faults)
            console.warn(fault)
        compare(faults.length, 0, faults.length + " of " + texts.length + " texts laid out at other widths, listed above")
    }
}
