#pragma once

#include "payloadmodel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One payload of the list as its row in the transmission view edits it: the
// size check of what is being typed, the message written back when an edit
// ends, and the acknowledgement and downlink options, of which at most one is
// on. sizeAllowed always holds the latest size check of the payload: live
// while typing, then every check the list makes of it.
class PayloadEditor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PayloadModel *payloads READ payloads WRITE setPayloads NOTIFY payloadsChanged)
    Q_PROPERTY(int row READ row WRITE setRow NOTIFY rowChanged)
    Q_PROPERTY(bool sizeAllowed READ sizeAllowed NOTIFY sizeAllowedChanged)

public:
    explicit PayloadEditor(QObject *parent = nullptr);

    PayloadModel *payloads() const;
    void setPayloads(PayloadModel *payloads);
    int row() const;
    void setRow(int row);
    bool sizeAllowed() const;

    // The field's text while the user types, checked without its blanks and
    // with the acknowledgement or downlink option the payload is sent with.
    Q_INVOKABLE void checkTyped(const QString &text);
    // The edit ended with this text. Its digits become the message, unless it
    // holds none (blanks only count as empty), breaks the field's rule or
    // leaves the message as it was; true when the message was written. The
    // stored payload is checked again either way.
    Q_INVOKABLE bool finishEdit(const QString &text);

    // Switching one of these two on first clears the other.
    Q_INVOKABLE void setAck(bool on);
    Q_INVOKABLE void setMail(bool on);
    Q_INVOKABLE void setImportant(bool on);

signals:
    void payloadsChanged();
    void rowChanged();
    void sizeAllowedChanged();

private:
    bool hasPayload() const;
    void write(int role, const QVariant &value);
    void setSizeAllowed(bool allowed);
    // The stored payload's own check, as the list last made it.
    void followStoredCheck();
    void onPayloadChecked(uchar index, bool allowed);

    QPointer<PayloadModel> m_payloads;
    int m_row = -1;
    bool m_sizeAllowed = true;
};
