#pragma once

#include <QByteArray>
#include <QFuture>
#include <QNetworkRequest>

class QHttpMultiPart;
class QNetworkAccessManager;
class QNetworkReply;

// Starters of the program's HTTP requests. Each may be called from any thread and returns at once:
// the request is issued later on the thread of the application object, and the future settles
// exactly once, with the finished reply (whatever its error or HTTP status; the receiver owns the
// reply and releases it) or with a NetworkException of code 4 when the time-out, counted from the
// issue of the request, expires first.
//
// A request that ignores certificate errors goes through a network manager of its own: a connection
// on which errors were ignored stays open for later requests to the same host, and a request that
// must check the certificate (a GET of warehouse documents or a guest's orders) may never be
// answered on one.

// The network manager of every request that checks certificates; lives on the application object's
// thread.
QNetworkAccessManager *sharedNetworkAccessManager();
// The network manager of the requests that ignore certificate errors; lives on the same thread.
QNetworkAccessManager *certificateIgnoringNetworkAccessManager();

// GET with the fixed time-out of 30 s.
QFuture<QNetworkReply *> httpGet(const QNetworkRequest &request, bool ignoreSslErrors);
QFuture<QNetworkReply *> httpDelete(const QNetworkRequest &request, bool ignoreSslErrors, int timeoutMs);
// PATCH, sent as a custom verb.
QFuture<QNetworkReply *> httpPatch(const QNetworkRequest &request, const QByteArray &body, bool ignoreSslErrors,
                                   int timeoutMs);
QFuture<QNetworkReply *> httpPost(const QNetworkRequest &request, const QByteArray &body, bool ignoreSslErrors,
                                  int timeoutMs);
// POST of a form; the caller keeps the form and its files alive until the future has settled.
QFuture<QNetworkReply *> httpPostMultipart(const QNetworkRequest &request, QHttpMultiPart *form,
                                           bool ignoreSslErrors, int timeoutMs);
QFuture<QNetworkReply *> httpPut(const QNetworkRequest &request, const QByteArray &body, bool ignoreSslErrors,
                                 int timeoutMs);
