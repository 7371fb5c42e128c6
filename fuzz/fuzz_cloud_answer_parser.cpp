// The body of an answer of the cloud back end read alone, as the cloud client reads it before any
// caller sees it. The first byte of an input picks the reader (an ordinary answer, or a database sync
// answer, which must be JSON), the second how the answer comes (its status, and whether it is
// gzip-compressed or only says so); the rest is the body. A failed answer's exception is read as the
// callers read it (its message, description, code and whether the back end refused the terminal).
// The requests themselves, over a back end on loopback, are driven by fuzz_cloud_answer.

#include "support/fuzzsupport.h"

#include "services/vlapi/vlapi.h"
#include "shared/exceptions/vlapiexception.h"
#include "shared/kktlogsarchive.h"

#include <QNetworkReply>

#include <iterator>

namespace {

// The statuses of fuzz_cloud_answer, each with the error Qt's network reply gives for it.
struct Status
{
    int http;
    QNetworkReply::NetworkError error;
};
const Status kStatuses[] = {
    {200, QNetworkReply::NoError},
    {201, QNetworkReply::NoError},
    {204, QNetworkReply::NoError},
    {400, QNetworkReply::ProtocolInvalidOperationError},
    {401, QNetworkReply::AuthenticationRequiredError},
    {403, QNetworkReply::ContentAccessDenied},
    {404, QNetworkReply::ContentNotFoundError},
    {409, QNetworkReply::ContentConflictError},
    {422, QNetworkReply::UnknownContentError},
    {500, QNetworkReply::InternalServerError},
    {502, QNetworkReply::UnknownServerError},
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const bool sync = data[0] & 1;
    const Status status = kStatuses[(data[1] & 0x3f) % std::size(kStatuses)];
    QByteArray body(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    QByteArray encoding;
    if (data[1] & 0x80) {
        body = gzip(body, 1);
        encoding = QByteArrayLiteral("gzip");
    } else if (data[1] & 0x40) {
        encoding = QByteArrayLiteral("gzip");
    }
    size_t seen = 0;
    try {
        const QJsonObject answer = sync ? VLAPI::decodeSyncBody(status.error, status.http, encoding, body)
                                        : VLAPI::decodeAnswer(status.error, status.http, encoding, body);
        seen += size_t(answer.size());
    } catch (const VLAPIException &failure) {
        seen += size_t(failure.message().size()) + size_t(failure.description().size()) + size_t(failure.apiCode())
                + size_t(failure.isApiError()) + size_t(failure.isRejected());
    } catch (const NetworkException &failure) {
        seen += size_t(failure.message().size()) + size_t(failure.description().size());
    }
    volatile size_t kept = seen;
    (void)kept;
    return 0;
}
