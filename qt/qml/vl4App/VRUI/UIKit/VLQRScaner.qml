import QtQuick
import QtQuick.Controls.Basic
import QtMultimedia
import QZXing
import vl4App
import vl4UiKit

// The camera scanner: the live picture with a viewfinder, codes read from its frames. The first
// acceptable code switches the camera off and is handed over; the view that embeds the scanner
// turns it on again with restartCamera() when it cannot use what it got.
Item {
    id: root

    property int decoders: QZXing.DecoderFormat_QR_CODE
    property bool isRawText: false
    property string scanerStatus: "non"

    signal backClicked()
    signal qrFound(var data)

    function error() {
        errorLabel.visible = true;
        scanerStatus = "error";
    }

    function restartCamera() {
        errorLabel.visible = false;
        scanerStatus = "non";
        camera.active = true;
    }

    // One decoded text: handed over when it reads (as JSON unless raw text is asked for), else
    // refused on the viewfinder while scanning goes on.
    function handleTag(tag) {
        let result;
        if (isRawText) {
            result = tag;
        } else {
            try {
                result = JSON.parse(tag);
            } catch (e) {
                scanerStatus = "error";
                errorLabel.visible = true;
                return;
            }
        }
        errorLabel.visible = false;
        scanerStatus = "seccusse";
        camera.active = false;
        qrFound(result);
    }

    MediaDevices {
        id: mediaDevices
        property int selectedDevice: 0
    }

    CameraPermission {
        id: cameraPermission
    }

    Camera {
        id: camera
        active: cameraPermission.status === CameraPermission.Granted
        cameraDevice: mediaDevices.videoInputs.length > mediaDevices.selectedDevice
                      ? mediaDevices.videoInputs[mediaDevices.selectedDevice]
                      : mediaDevices.defaultVideoInput
        focusMode: Camera.FocusModeInfinity
    }

    CaptureSession {
        camera: camera
        videoOutput: videoOutput
    }

    QZXingFilter {
        id: zxingFilter
        objectName: "scanner.filter"
        videoSink: videoOutput.videoSink
        orientation: videoOutput.orientation
        decoder {
            enabledDecoders: root.decoders
            imageSourceFilter: QZXing.SourceFilter_ImageNormal | QZXing.SourceFilter_ImageInverted
            tryHarder: true
            tryHarderType: QZXing.TryHarderBehaviour_ThoroughScanning
            onTagFound: tag => root.handleTag(tag)
        }
    }

    VideoOutput {
        id: videoOutput

        property double captureRectFactorHeight: 0.45
        property double captureRectFactorWidth: 0.9
        property double captureRectStartFactorX: 0.05
        property double captureRectStartFactorY: 0.20

        objectName: "scanner.video"
        width: root.width
        height: root.height
        fillMode: VideoOutput.PreserveAspectCrop
        orientation: 0
        visible: camera.active

        Item {
            id: zone
            anchors.fill: parent

            Item {
                id: viewfinder

                property int cornerSize: DpiSettings.scaling(16)
                property int lineThickness: DpiSettings.scaling(4)
                property color gismoColor: root.scanerStatus === "error" ? Theme.colorRed
                                         : root.scanerStatus === "seccusse" ? Theme.colorGreen : "white"

                objectName: "scanner.viewfinder"
                // Whole pixels, so that the darkened bands meet its edges without a seam.
                x: Math.round(zone.width * videoOutput.captureRectStartFactorX)
                y: Math.round(zone.height * videoOutput.captureRectStartFactorY)
                width: Math.round(zone.width * videoOutput.captureRectFactorWidth)
                height: Math.round(zone.height * videoOutput.captureRectFactorHeight)

                Repeater {
                    model: [
                        { "right": false, "bottom": false },
                        { "right": true, "bottom": false },
                        { "right": false, "bottom": true },
                        { "right": true, "bottom": true }
                    ]

                    Item {
                        id: corner

                        required property var modelData

                        x: modelData.right ? viewfinder.width - viewfinder.cornerSize : 0
                        y: modelData.bottom ? viewfinder.height - viewfinder.cornerSize : 0
                        width: viewfinder.cornerSize
                        height: viewfinder.cornerSize

                        Rectangle {
                            width: corner.width
                            height: viewfinder.lineThickness
                            y: corner.modelData.bottom ? corner.height - height : 0
                            radius: DpiSettings.scaling(4)
                            color: viewfinder.gismoColor
                        }

                        Rectangle {
                            width: viewfinder.lineThickness
                            height: corner.height
                            x: corner.modelData.right ? corner.width - width : 0
                            radius: DpiSettings.scaling(4)
                            color: viewfinder.gismoColor
                        }
                    }
                }
            }

            Rectangle {
                width: zone.width
                height: viewfinder.y
                color: "black"
                opacity: 0.4
            }

            Rectangle {
                y: viewfinder.y
                width: viewfinder.x
                height: viewfinder.height
                color: "black"
                opacity: 0.4
            }

            Rectangle {
                x: viewfinder.x + viewfinder.width
                y: viewfinder.y
                width: zone.width - x
                height: viewfinder.height
                color: "black"
                opacity: 0.4
            }

            Rectangle {
                y: viewfinder.y + viewfinder.height
                width: zone.width
                height: zone.height - y
                color: "black"
                opacity: 0.4
            }

            Label {
                id: errorLabel
                objectName: "scanner.error"
                x: (zone.width - width) / 2
                y: viewfinder.y + viewfinder.height + DpiSettings.scaling(12)
                visible: false
                text: qsTr("QR содержит не валидные данные")
                color: Theme.colorRedDark
                font.pixelSize: DpiSettings.fontScaling(14)
                font.weight: Font.DemiBold
            }
        }
    }

    Row {
        id: backRow
        x: DpiSettings.scaling(24)
        y: DpiSettings.scaling(24)
        width: root.width
        height: DpiSettings.scaling(48)
        spacing: DpiSettings.scaling(12)

        ImageButton {
            objectName: "scanner.back_button"
            anchors.verticalCenter: parent.verticalCenter
            enabledColor: Theme.colorBackgroundBasic
            size: "xs"
            // The button is light in the light theme, where a white arrow would not show.
            source: Theme.isDark ? "qrc:/icons/arrow-back-white.svg" : "qrc:/icons/arrow-back-dark.svg"
            onClicked: root.backClicked()
        }

        Label {
            height: backRow.height
            verticalAlignment: Text.AlignVCenter
            text: qsTr("Назад")
            color: Theme.colorTextButton
            font.pixelSize: DpiSettings.fontScaling(18)
            font.weight: Font.DemiBold
        }
    }
}
