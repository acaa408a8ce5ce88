#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QUrl>

// A scripted HTTP or HTTPS server on 127.0.0.1. Every request gets the same
// scripted answer, or none at all when the server is silent.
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

    QUrl url(const QString &pathAndQuery = QStringLiteral("/")) const;
    int requestCount() const;

private:
    void serve(QTcpSocket *socket);
    bool start(QTcpServer *server, const QString &scheme);

    QTcpServer *m_server = nullptr;
    QString m_scheme;
    int m_status = 200;
    QByteArray m_body;
    bool m_silent = false;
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
