#pragma once

#include <QByteArray>
#include <QObject>

// Where the terminal's built-in barcode scanner hands its scans: each one is passed on unchanged.
// Unbound on platforms without that scanner.
class EvotorScannerBridge : public QObject
{
    Q_OBJECT
public:
    explicit EvotorScannerBridge(QObject *parent = nullptr) : QObject(parent) {}

    static EvotorScannerBridge *instance();

signals:
    void textScanned(QByteArray text);

public slots:
    void scanned(QByteArray text) { emit textScanned(text); }
};
