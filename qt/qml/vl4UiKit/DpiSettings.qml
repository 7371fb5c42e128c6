pragma Singleton
import QtQuick

// Sizes in design units: lengths go through scaling(), font pixel sizes through fontScaling().
// The host writes the user's scales (dpiScale, dFontScale) and, on a wide desktop layout, the
// layout width, which shrinks fonts, paddings and side bars in three bands.
QtObject {
    id: root

    property double dFontScale: 1.0
    readonly property double dpi: pix * 25.4
    property double dpiScale: 1.0
    property double fontScale: verticaled ? 1 : root.band(0.85, 0.9, 0.95, 1)
    property int paddingScale: root.band(12, 8, 4, 0)
    property int parentWidth: 0
    readonly property double pix: Qt.application.screens.length > 0 ? Qt.application.screens[0].pixelDensity : 0
    property int sideBarWidth: root.band(56, 38, 20, 0)
    property bool verticaled: false

    function band(upTo1024, below1140, below1280, wide) {
        if (parentWidth <= 1024)
            return upTo1024
        if (parentWidth < 1140)
            return below1140
        if (parentWidth < 1280)
            return below1280
        return wide
    }

    function scaling(x) {
        return x * dpiScale
    }

    // A line's width: scaled as any length, but never under a pixel, for a line thinner than that
    // may fall between the pixels and not be drawn at all; no line stays none.
    function lineScaling(x) {
        return x > 0 ? Math.max(1, x * dpiScale) : 0
    }

    function fontScaling(x) {
        return x * fontScale * dFontScale
    }

    // A length not larger than the reduction stays whole, so nothing turns negative.
    function paddingScaling(x) {
        return dpiScale * (x - paddingScale > 0 ? x - paddingScale : x)
    }

    function sideBarScaling(x) {
        return dpiScale * (x - sideBarWidth > 0 ? x - sideBarWidth : x)
    }
}
