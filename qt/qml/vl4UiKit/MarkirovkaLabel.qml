import QtQuick
import QtQuick.Controls

// A marking code as scanned, with each group separator shown as a green "{GS1}".
Label {
    id: root

    property string markcode: ""

    color: Theme.colorTextPrimary
    font.pixelSize: DpiSettings.fontScaling(14)
    textFormat: Text.RichText
    wrapMode: Text.Wrap
    // The code comes from a scanner: escape it before it becomes rich text.
    text: markcode.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
                  .replace(/\u001D/g, "<span style='color:" + Theme.colorGreen + ";'>{GS1}</span>")
}
