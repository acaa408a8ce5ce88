/*
 * Builds one status sentence from a handful of flags, a number of seconds and a pass list. Nothing
 * is cached: each setter that changes something emits textChanged(), and text() then works the
 * sentence out again from the current state. The pass list's own change signals are forwarded to
 * the same signal, so the sentence also follows passes that start or end.
 */
#include "txstatusline.h"

#include "prepassmodel.h"

#include <QLatin1Char>

namespace {

QString bold(const QString &text)
{
    return QStringLiteral("<b>") + text + QStringLiteral("</b>");
}

} // namespace

TxStatusLine::TxStatusLine(QObject *parent)
    : QObject(parent)
{
}

// Emits only on a real change, so writing the same value again does not make bindings read the
// text anew.
template<typename T>
void TxStatusLine::assign(T &member, const T &value)
{
    if (member == value)
        return;
    member = value;
    emit textChanged();
}

bool TxStatusLine::sequenceCompleted() const
{
    return m_sequenceCompleted;
}

void TxStatusLine::setSequenceCompleted(bool completed)
{
    assign(m_sequenceCompleted, completed);
}

bool TxStatusLine::moduleScheduling() const
{
    return m_moduleScheduling;
}

void TxStatusLine::setModuleScheduling(bool moduleScheduling)
{
    assign(m_moduleScheduling, moduleScheduling);
}

bool TxStatusLine::computingNextPass() const
{
    return m_computingNextPass;
}

void TxStatusLine::setComputingNextPass(bool computing)
{
    assign(m_computingNextPass, computing);
}

bool TxStatusLine::ackPending() const
{
    return m_ackPending;
}

void TxStatusLine::setAckPending(bool pending)
{
    assign(m_ackPending, pending);
}

int TxStatusLine::secondsToNextStep() const
{
    return m_secondsToNextStep;
}

void TxStatusLine::setSecondsToNextStep(int seconds)
{
    assign(m_secondsToNextStep, seconds);
}

PrepassModel *TxStatusLine::nextPasses() const
{
    return m_nextPasses.data();
}

void TxStatusLine::setNextPasses(PrepassModel *nextPasses)
{
    if (m_nextPasses == nextPasses)
        return;
    // Cuts every connection from the old list to this object. Without it, a replaced list would go
    // on triggering updates, and setting it a second time would connect it twice.
    if (m_nextPasses)
        disconnect(m_nextPasses, nullptr, this, nullptr);
    m_nextPasses = nextPasses;
    if (m_nextPasses) {
        // Any change of the list may start or end its first pass.
        connect(m_nextPasses, &QAbstractItemModel::dataChanged, this, &TxStatusLine::textChanged);
        connect(m_nextPasses, &QAbstractItemModel::rowsInserted, this, &TxStatusLine::textChanged);
        connect(m_nextPasses, &QAbstractItemModel::rowsRemoved, this, &TxStatusLine::textChanged);
        connect(m_nextPasses, &QAbstractItemModel::modelReset, this, &TxStatusLine::textChanged);
    }
    emit textChanged();
}

bool TxStatusLine::inModulePass() const
{
    // The pointer turns null by itself when the list is destroyed. Row 0 is asked for even when
    // the list is empty.
    return m_nextPasses && m_nextPasses->getIsActive(0);
}

QString TxStatusLine::text() const
{
    // The order of the tests is the priority: completion hides every other state, whatever flags
    // are still set.
    if (m_sequenceCompleted)
        return tr("Transmission complete!");
    const QString remaining = bold(countdown(m_secondsToNextStep));
    // In this mode ackPending is not read; the pass list decides between waiting for the ACK and
    // counting down to the next pass.
    if (m_moduleScheduling) {
        if (m_computingNextPass)
            return tr("Computing satellite next pass...");
        if (inModulePass())
            return tr("Waiting for ACK... Remaining pass duration ") + remaining;
        return tr("Next satellite pass in ") + remaining;
    }
    if (m_ackPending)
        return tr("Waiting for ACK...");
    return tr("Next transmission in ") + remaining;
}

QString TxStatusLine::countdown(int seconds)
{
    const int t = qMax(seconds, 0);
    const QLatin1Char zero('0');
    // For 3725 the parts are 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5. Hours are not wrapped
    // at 24, and the width of 2 is only a minimum.
    return QStringLiteral("%1:%2:%3").arg(t / 3600, 2, 10, zero).arg(t / 60 % 60, 2, 10, zero).arg(t % 60, 2, 10, zero);
}
