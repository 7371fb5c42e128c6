import QtQuick

// A filled shape with a radius per corner, e.g. a bubble with one square corner
// or a strip rounded on one side only.
Canvas {
    id: root

    property color color
    property color borderColor
    property int borderWidth: 0
    property int topLeftRadius: 0
    property int topRightRadius: 0
    property int bottomRightRadius: 0
    property int bottomLeftRadius: 0

    // Colours follow theme roles that differ between dark and light: a changed
    // colour, border or radius must show at once, not at the next resize.
    onColorChanged: requestPaint()
    onBorderColorChanged: requestPaint()
    onBorderWidthChanged: requestPaint()
    onTopLeftRadiusChanged: requestPaint()
    onTopRightRadiusChanged: requestPaint()
    onBottomRightRadiusChanged: requestPaint()
    onBottomLeftRadiusChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        const w = width
        const h = height
        const tl = topLeftRadius
        const tr = topRightRadius
        const br = bottomRightRadius
        const bl = bottomLeftRadius
        ctx.reset()
        ctx.clearRect(0, 0, w, h)
        ctx.fillStyle = root.color
        ctx.beginPath()
        ctx.moveTo(tl, 0)
        ctx.arcTo(0, 0, 0, tl, tl)
        ctx.lineTo(0, h - bl)
        ctx.arcTo(0, h, bl, h, bl)
        ctx.lineTo(w - br, h)
        ctx.arcTo(w, h, w, h - br, br)
        ctx.lineTo(w, tr)
        ctx.arcTo(w, 0, w - tr, 0, tr)
        ctx.closePath()
        ctx.fill()
        if (borderWidth > 0) {
            ctx.lineWidth = borderWidth
            ctx.strokeStyle = root.borderColor
            ctx.stroke()
        }
    }
}
