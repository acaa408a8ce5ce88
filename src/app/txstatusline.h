#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class PrepassModel;

// The status line of a transmission sequence: what the sequence waits for,
// and the countdown to its next step. The countdown is bold (rich text); every
// other part of the text is fixed.
class TxStatusLine : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool sequenceCompleted READ sequenceCompleted WRITE setSequenceCompleted NOTIFY textChanged)
    // The module schedules the transmissions inside the passes it computes.
    Q_PROPERTY(bool moduleScheduling READ moduleScheduling WRITE setModuleScheduling NOTIFY textChanged)
    Q_PROPERTY(bool computingNextPass READ computingNextPass WRITE setComputingNextPass NOTIFY textChanged)
    Q_PROPERTY(bool ackPending READ ackPending WRITE setAckPending NOTIFY textChanged)
    Q_PROPERTY(int secondsToNextStep READ secondsToNextStep WRITE setSecondsToNextStep NOTIFY textChanged)
    // The module's next-pass list: inside its first pass, the module is
    // transmitting and the countdown runs to the pass's end.
    Q_PROPERTY(PrepassModel *nextPasses READ nextPasses WRITE setNextPasses NOTIFY textChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    explicit TxStatusLine(QObject *parent = nullptr);

    bool sequenceCompleted() const;
    void setSequenceCompleted(bool completed);
    bool moduleScheduling() const;
    void setModuleScheduling(bool moduleScheduling);
    bool computingNextPass() const;
    void setComputingNextPass(bool computing);
    bool ackPending() const;
    void setAckPending(bool pending);
    int secondsToNextStep() const;
    void setSecondsToNextStep(int seconds);
    PrepassModel *nextPasses() const;
    void setNextPasses(PrepassModel *nextPasses);

    QString text() const;

    // Hours, minutes and seconds, each of at least two digits: 3725 s is
    // "01:02:05", 100 hours "100:00:00". Nothing below 0.
    static QString countdown(int seconds);

signals:
    void textChanged();

private:
    template<typename T>
    void assign(T &member, const T &value);
    bool inModulePass() const;

    bool m_sequenceCompleted = false;
    bool m_moduleScheduling = false;
    bool m_computingNextPass = false;
    bool m_ackPending = false;
    int m_secondsToNextStep = 0;
    QPointer<PrepassModel> m_nextPasses;
};
