/*
 * Plays the device end of a serial line on a pseudo-terminal, driven by the Qt event loop.
 * Incoming bytes gather in an inbox, from which complete lines are cut, recorded, announced by
 * signal and answered from the exact replies or the responder. Outgoing bytes pass through one
 * outbox, which keeps their order when the terminal is full. start() has to come before any
 * sending, since output without an open master is dropped.
 */
#include "fakedevice.h"

#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

FakeDevice::FakeDevice(QObject *parent)
    : QObject(parent)
{
}

FakeDevice::~FakeDevice()
{
    hangUp();
    // hangUp() closes only the master, so the slave descriptor is released here.
    if (m_slaveFd >= 0)
        ::close(m_slaveFd);
}

bool FakeDevice::start()
{
    if (isRunning())
        return true;

    // Non-blocking mode lets the loops in onReadable() and flushOutbox() end with EAGAIN instead
    // of stalling the event loop.
    m_masterFd = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_masterFd < 0)
        return false;
    if (::grantpt(m_masterFd) != 0 || ::unlockpt(m_masterFd) != 0) {
        // Resets the master descriptor, so isRunning() stays false after the failure.
        hangUp();
        return false;
    }
    m_portName = QString::fromLocal8Bit(::ptsname(m_masterFd));

    m_slaveFd = ::open(m_portName.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_slaveFd >= 0) {
        // Raw from the start: no echo, no line editing, until the port sets its own.
        termios settings;
        if (::tcgetattr(m_slaveFd, &settings) == 0) {
            ::cfmakeraw(&settings);
            ::tcsetattr(m_slaveFd, TCSANOW, &settings);
        }
    }

    m_notifier = new QSocketNotifier(m_masterFd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &FakeDevice::onReadable);
    m_writeNotifier = new QSocketNotifier(m_masterFd, QSocketNotifier::Write, this);
    // A terminal is writable most of the time, so this notifier would fire continuously;
    // flushOutbox() enables it only while bytes are waiting.
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &FakeDevice::flushOutbox);
    return true;
}

bool FakeDevice::isRunning() const
{
    return m_masterFd >= 0;
}

QString FakeDevice::portName() const
{
    return m_portName;
}

void FakeDevice::addReply(const QString &request, const QStringList &answers)
{
    m_replies.insert(request, answers);
}

void FakeDevice::setResponder(const Responder &responder)
{
    m_responder = responder;
}

void FakeDevice::setSilent(bool silent)
{
    m_silent = silent;
}

void FakeDevice::setReplyDelay(int milliseconds)
{
    m_replyDelay = milliseconds;
}

void FakeDevice::sendLine(const QString &line)
{
    writeAll(line.toUtf8() + "\r\n");
}

void FakeDevice::sendRaw(const QByteArray &bytes)
{
    writeAll(bytes);
}

void FakeDevice::sendChunks(const QList<QByteArray> &chunks, int intervalMs)
{
    for (int i = 0; i < chunks.size(); ++i) {
        const QByteArray chunk = chunks.at(i);
        // All timers start now, each with its own offset: three chunks 50 ms apart are due at 0,
        // 50 and 100 ms. Even the first waits for the event loop.
        QTimer::singleShot(i * intervalMs, this, [this, chunk] { writeAll(chunk); });
    }
}

void FakeDevice::hangUp()
{
    // Also from inside a notification of these notifiers (a request that
    // makes the device hang up): they go once the event loop is back.
    for (QSocketNotifier *notifier : { m_notifier, m_writeNotifier }) {
        if (notifier) {
            notifier->setEnabled(false);
            notifier->deleteLater();
        }
    }
    // Cleared at once although deletion is deferred, so flushOutbox() cannot enable a notifier
    // that is on its way out.
    m_notifier = nullptr;
    m_writeNotifier = nullptr;
    m_outbox.clear();
    m_inbox.clear();
    if (m_masterFd >= 0) {
        ::close(m_masterFd);
        m_masterFd = -1;
    }
}

QStringList FakeDevice::requests() const
{
    return m_requests;
}

void FakeDevice::clearRequests()
{
    m_requests.clear();
}

bool FakeDevice::lineSettings(termios *settings) const
{
    return m_slaveFd >= 0 && ::tcgetattr(m_slaveFd, settings) == 0;
}

void FakeDevice::onReadable()
{
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(m_masterFd, buffer, sizeof buffer);
        if (count > 0) {
            m_inbox.append(buffer, count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        break; // EAGAIN: all read; EIO: no slave open right now
    }

    qsizetype end;
    // The running state is tested again for each line, as handling one may hang up. An unfinished
    // line stays in the inbox: "AT+PI" followed by "NG=?\r\n" gives one request.
    while (isRunning() && (end = m_inbox.indexOf('\n')) >= 0) {
        const QString request = QString::fromLatin1(m_inbox.left(end)).trimmed();
        m_inbox.remove(0, end + 1);
        handleRequest(request);
    }
}

void FakeDevice::handleRequest(const QString &request)
{
    // Recorded before the silence test, so requests() also lists what went unanswered.
    m_requests.append(request);
    emit requestReceived(request);
    if (m_silent)
        return;

    // An exact reply with an empty list silences that request; it does not fall through to the
    // responder.
    const QStringList answers = m_replies.contains(request) ? m_replies.value(request)
            : m_responder                                  ? m_responder(request)
                                                           : QStringList();
    if (answers.isEmpty())
        return;

    QByteArray bytes;
    for (const QString &answer : answers)
        bytes += answer.toUtf8() + "\r\n";
    // The answer is fixed now and sent later, even with a delay of 0. If the device has hung up by
    // then, writeAll() drops it.
    QTimer::singleShot(m_replyDelay, this, [this, bytes] { writeAll(bytes); });
}

void FakeDevice::writeAll(const QByteArray &bytes)
{
    if (m_masterFd < 0)
        return;
    // Appended behind any waiting bytes, so new data cannot overtake old data.
    m_outbox.append(bytes);
    flushOutbox();
}

void FakeDevice::flushOutbox()
{
    while (m_masterFd >= 0 && !m_outbox.isEmpty()) {
        const ssize_t count = ::write(m_masterFd, m_outbox.constData(), m_outbox.size());
        if (count > 0) {
            // A write may take only part: with 10 bytes waiting and 4 accepted, 6 remain for the
            // next round.
            m_outbox.remove(0, count);
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else {
            break; // the pty is full: go on when the port has read some
        }
    }
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(m_masterFd >= 0 && !m_outbox.isEmpty());
}
