/*
 * Runs a notice on two single-shot timers, one holding back its start and the other ending it.
 * show() stores the text and error flag, then reaches reveal() directly or through the delay
 * timer, and the duration timer ends in hide().
 */
#include "notice.h"

#include <QTimer>

Notice::Notice(QObject *parent)
    : QObject(parent)
    , m_delay(new QTimer(this))
    , m_duration(new QTimer(this))
{
    m_delay->setSingleShot(true);
    m_duration->setSingleShot(true);
    connect(m_delay, &QTimer::timeout, this, &Notice::reveal);
    connect(m_duration, &QTimer::timeout, this, &Notice::hide);
}

QString Notice::text() const
{
    return m_text;
}

bool Notice::error() const
{
    return m_error;
}

bool Notice::shown() const
{
    return m_shown;
}

int Notice::duration() const
{
    return m_duration->interval();
}

void Notice::show(const QString &text, bool error, int durationMs, int delayMs)
{
    // A notice that shows at once takes the place of the one showing: it stays
    // up. One that comes later leaves room until then.
    if (delayMs > 0)
        hide();
    if (m_text != text) {
        m_text = text;
        emit textChanged();
    }
    if (m_error != error) {
        m_error = error;
        emit errorChanged();
    }
    m_duration->setInterval(durationMs);
    if (delayMs > 0)
        m_delay->start(delayMs);
    else
        reveal();
}

void Notice::hide()
{
    m_delay->stop();
    m_duration->stop();
    setShown(false);
}

void Notice::reveal()
{
    // Cancels a delayed show still pending, which would otherwise fire later and start the
    // duration again.
    m_delay->stop();
    setShown(true);
    // Starting a running timer restarts it, so a replaced notice gets its full new duration.
    m_duration->start();
}

void Notice::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    emit shownChanged();
}
