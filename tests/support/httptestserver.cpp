/*
 * Answers HTTP or HTTPS requests on the loopback address with one preset response, and creates the
 * certificate for the HTTPS case. Both kinds of server share one accept path, which gives every
 * connection its own request buffer. The settings are read when a request's header is complete, so
 * a change applies to later requests, not to a response already under way. A listen call must come
 * before url(), which needs the server's port.
 */
#include "httptestserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

HttpTestServer::HttpTestServer(QObject *parent)
    : QObject(parent)
{
}

bool HttpTestServer::listen()
{
    return start(new QTcpServer(this), QStringLiteral("http"));
}

bool HttpTestServer::listenTls(const QSslCertificate &certificate, const QSslKey &key)
{
    auto *server = new QSslServer(this);
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate);
    configuration.setPrivateKey(key);
    // Clients are not asked for a certificate of their own.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    server->setSslConfiguration(configuration);
    return start(server, QStringLiteral("https"));
}

bool HttpTestServer::start(QTcpServer *server, const QString &scheme)
{
    m_server = server;
    m_scheme = scheme;
    // One signal may stand for several waiting connections, so the queue is emptied until it
    // returns null.
    connect(server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection())
            serve(socket);
    });
    // Port 0 lets the system pick a free port, so tests running side by side do not collide.
    return server->listen(QHostAddress::LocalHost, 0);
}

void HttpTestServer::respond(int status, const QByteArray &body)
{
    m_status = status;
    m_body = body;
}

// A silent server still counts the request and keeps the connection open, which leaves the client
// waiting until its own timeout.
void HttpTestServer::setSilent(bool silent)
{
    m_silent = silent;
}

void HttpTestServer::setTrickle(int intervalMs)
{
    m_trickleIntervalMs = intervalMs;
}

// Without a length the client can tell the end of the body only by the closed connection.
void HttpTestServer::setLengthAnnounced(bool announced)
{
    m_lengthAnnounced = announced;
}

QUrl HttpTestServer::url(const QString &pathAndQuery) const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(m_scheme).arg(m_server->serverPort()).arg(pathAndQuery));
}

int HttpTestServer::requestCount() const
{
    return m_requestCount;
}

void HttpTestServer::serve(QTcpSocket *socket)
{
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // Shared with the handler below, which outlives this call.
    auto request = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
        request->append(socket->readAll());
        // A header may arrive in pieces; the blank line marks its end.
        if (!request->contains("\r\n\r\n"))
            return;
        request->clear();
        ++m_requestCount;
        if (m_silent)
            return;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(m_status) + " Scripted\r\nContent-Type: application/json\r\n";
        if (m_lengthAnnounced)
            head += "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        if (m_trickleIntervalMs > 0) {
            socket->write(head);
            trickle(socket, m_body);
            return;
        }
        socket->write(head + m_body);
        // Closes only after the pending bytes have been written.
        socket->disconnectFromHost();
    });
}

void HttpTestServer::trickle(QTcpSocket *socket, const QByteArray &body)
{
    // Parented to the socket: a client that goes away ends the trickle.
    auto *timer = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    // The bytes due by the clock, not one per tick: a slow event loop (a
    // sanitizer build, a loaded machine) gets the body in the same time.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    const int interval = m_trickleIntervalMs;
    connect(timer, &QTimer::timeout, socket, [socket, timer, body, sent, clock, interval] {
        // The connection closes one tick after the last byte; an empty body closes at the first
        // tick.
        if (*sent >= body.size()) {
            timer->stop();
            socket->disconnectFromHost();
            return;
        }
        // With an interval of 100 ms, a tick at 350 ms makes 350 / 100 + 1 = 4 bytes due; if one
        // was sent before, three follow now.
        const qsizetype due = qMin<qsizetype>(body.size(), clock->elapsed() / interval + 1);
        if (due > *sent) {
            socket->write(body.mid(*sent, due - *sent));
            *sent = due;
        }
    });
    timer->start(interval);
}

TestCertificate TestCertificate::create(const QString &directory, const QString &name)
{
    const QString certPath = QDir(directory).filePath(name + QStringLiteral(".crt"));
    const QString keyPath = QDir(directory).filePath(name + QStringLiteral(".key"));
    QProcess openssl;
    // The key is written without a passphrase so that it can be loaded directly, and the
    // alternative name matches the address in url().
    openssl.start(QStringLiteral("openssl"),
                  { "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                    "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", keyPath, "-out", certPath });
    openssl.waitForFinished(30000);

    TestCertificate result;
    QFile cert(certPath);
    QFile key(keyPath);
    // If either file cannot be opened, the certificate and key stay null, which callers can test
    // for.
    if (cert.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly)) {
        result.certificate = QSslCertificate(cert.readAll(), QSsl::Pem);
        result.key = QSslKey(key.readAll(), QSsl::Rsa, QSsl::Pem);
    }
    return result;
}
