import QtQuick

// Page frame that takes any item as its background and keeps it stretched under its content.
Item {
    id: root

    property Item background: null

    onBackgroundChanged: {
        if (background === null)
            return;
        background.parent = root;
        background.z = -1;
        background.width = Qt.binding(() => root.width);
        background.height = Qt.binding(() => root.height);
    }
}
