/*
 * Plain storage for one message and its sending state. The setters overwrite their member without
 * a check or a signal, and the two statuses are held apart, neither updating the other. Whoever
 * changes a payload must do the checking and the notifying.
 */
#include "payload.h"

Payload::Payload(QObject *parent, const QString &message, const quint8 &redundancy, const Options &options)
    : QObject(parent)
    , m_message(message)
    , m_redundancy(redundancy)
    , m_options(options)
{
}

QString Payload::message() const
{
    return m_message;
}

quint8 Payload::redundancy() const
{
    return m_redundancy;
}

Payload::Options Payload::options() const
{
    return m_options;
}

quint8 Payload::txCount() const
{
    return m_txCount;
}

Payload::Status Payload::status() const
{
    return m_status;
}

Payload::Status Payload::displayStatus() const
{
    return m_displayStatus;
}

void Payload::setMessage(const QString &message)
{
    // A typed "0a1b" is kept as "0A1B"; a text given to the constructor keeps its case.
    m_message = message.toUpper();
}

void Payload::setRedundancy(const quint8 &redundancy)
{
    m_redundancy = redundancy;
}

void Payload::setOptionAck(const bool &optionAck)
{
    // Only this flag changes; the other two options keep their values.
    m_options.optionAck = optionAck;
}

void Payload::setOptionMail(const bool &optionMail)
{
    m_options.optionMail = optionMail;
}

void Payload::setOptionImportant(const bool &optionImportant)
{
    m_options.optionImportant = optionImportant;
}

void Payload::setTxCount(const quint8 &txCount)
{
    m_txCount = txCount;
}

void Payload::setStatus(const Status &status)
{
    m_status = status;
}

void Payload::setDisplayStatus(const Status &status)
{
    m_displayStatus = status;
}
