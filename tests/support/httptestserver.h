#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QUrl>

// A scripted HTTP or HTTPS server on 127.0.0.1. Every request gets the same
// scripted answer, or none at all when the server is silent. The body can go
// out a byte at a time (a server that trickles), and without its length (then
// the end of the connection ends it).
class HttpTestServer : public QObject
{
    Q_OBJECT

public:
    explicit HttpTestServer(QObject *parent = nullptr);

    // Plain HTTP on a free loopback port.
    bool listen();
    // HTTPS with the given certificate and key.
    bool listenTls(const QSslCertificate &certificate, const QSslKey &key);

    void respond(int status, const QByteArray &body);
    void setSilent(bool silent);
    // The headers at once, then the body at the pace of one byte every
    // `intervalMs`; 0 (the default): the whole answer at once.
    void setTrickle(int intervalMs);
    // Whether the answer has a Content-Length header (the default).
    void setLengthAnnounced(bool announced);

    QUrl url(const QString &pathAndQuery = QStringLiteral("/")) const;
    int requestCount() const;

private:
    void serve(QTcpSocket *socket);
    void trickle(QTcpSocket *socket, const QByteArray &body);
    bool start(QTcpServer *server, const QString &scheme);

    QTcpServer *m_server = nullptr;
    QString m_scheme;
    int m_status = 200;
    QByteArray m_body;
    bool m_silent = false;
    int m_trickleIntervalMs = 0;
    bool m_lengthAnnounced = true;
    int m_requestCount = 0;
};

// A self-signed certificate for 127.0.0.1, made with the openssl command.
struct TestCertificate
{
    QSslCertificate certificate;
    QSslKey key;

    static TestCertificate create(const QString &directory, const QString &name);
    bool isValid() const { return !certificate.isNull() && !key.isNull(); }
};
