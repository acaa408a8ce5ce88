#pragma once

#include <QObject>
#include <QString>

// One message to send over the satellite network: hexadecimal text, how many
// times to send it in one repeat of a sequence, its transmission options and
// how far the running sequence has got with it. It announces nothing itself:
// its model tells the views.
class Payload : public QObject
{
    Q_OBJECT

public:
    enum Status : qint32 {
        NONE, // valid, not in a sequence
        ERROR, // fails the check against the current modulation
        PENDING, // waiting for its turn or for the next pass
        ACTIVE, // being transmitted
        COMPLETE, // all its transmissions of the current repeat are reported
    };
    Q_ENUM(Status)

    struct Options
    {
        bool optionAck = false; // ask for an acknowledgement
        bool optionMail = false; // ask for a downlink message
        bool optionImportant = false; // sent 10 times instead of 4 in the pre-pass profiles

        friend bool operator==(const Options &a, const Options &b)
        {
            return a.optionAck == b.optionAck && a.optionMail == b.optionMail
                    && a.optionImportant == b.optionImportant;
        }
    };

    // The message is stored as given.
    Payload(QObject *parent, const QString &message, const quint8 &redundancy, const Options &options);

    QString message() const;
    quint8 redundancy() const;
    Options options() const;
    quint8 txCount() const;
    // The check's result: NONE (valid) or ERROR.
    Status status() const;
    // What the views show: how far the sequence has got with it, or, at rest,
    // the check's result.
    Status displayStatus() const;

    // Stored upper-cased.
    void setMessage(const QString &message);
    void setRedundancy(const quint8 &redundancy);
    void setOptionAck(const bool &optionAck);
    void setOptionMail(const bool &optionMail);
    void setOptionImportant(const bool &optionImportant);
    void setTxCount(const quint8 &txCount);
    void setStatus(const Status &status);
    void setDisplayStatus(const Status &status);

private:
    QString m_message;
    quint8 m_redundancy;
    Options m_options;
    quint8 m_txCount = 0;
    Status m_status = NONE;
    Status m_displayStatus = NONE;
};
