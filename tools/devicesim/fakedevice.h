#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSocketNotifier>
#include <QStringList>

#include <functional>
#include <termios.h>

// A scripted device on the master side of a pseudo-terminal. The program under
// test opens portName() (the slave side) with a real QSerialPort. The device
// reads request lines, answers them as scripted, and can send unsolicited lines,
// split data into chunks, stay silent or hang up.
class FakeDevice : public QObject
{
    Q_OBJECT

public:
    // Answers for one request line (trimmed); an empty list sends nothing.
    using Responder = std::function<QStringList(const QString &request)>;

    explicit FakeDevice(QObject *parent = nullptr);
    ~FakeDevice() override;

    // Creates the pseudo-terminal; false when the system refuses one.
    bool start();
    bool isRunning() const;
    // Absolute path of the slave side, for QSerialPort::setPortName.
    QString portName() const;

    // Scripted answers: an exact request line first, then the responder.
    void addReply(const QString &request, const QStringList &answers);
    void setResponder(const Responder &responder);
    void setSilent(bool silent);
    // Delay before scripted answers are sent (0: at once, from the event loop).
    void setReplyDelay(int milliseconds);

    void sendLine(const QString &line); // adds CR LF
    void sendRaw(const QByteArray &bytes);
    // Sends the chunks one by one, `intervalMs` apart, each written whole.
    void sendChunks(const QList<QByteArray> &chunks, int intervalMs);

    // Closes the master side: the port sees the device vanish. Also allowed
    // from a handler of requestReceived; nothing more is read or answered.
    void hangUp();

    QStringList requests() const;
    void clearRequests();
    // The line settings the slave side has now (shared by both sides of a pty).
    bool lineSettings(termios *settings) const;

signals:
    void requestReceived(const QString &request);

private:
    void onReadable();
    void handleRequest(const QString &request);
    void writeAll(const QByteArray &bytes);
    void flushOutbox();

    int m_masterFd = -1;
    int m_slaveFd = -1; // kept open so the master never reads EIO between connections
    QString m_portName;
    QSocketNotifier *m_notifier = nullptr;
    QSocketNotifier *m_writeNotifier = nullptr;
    QByteArray m_outbox; // bytes the pty could not take yet
    QByteArray m_inbox;
    QStringList m_requests;
    QHash<QString, QStringList> m_replies;
    Responder m_responder;
    bool m_silent = false;
    int m_replyDelay = 0;
};
