#pragma once

#include "payload.h"

#include <QAbstractListModel>
#include <QList>

// The payloads of the transmission engine, in row order, each checked against
// the payload sizes of the module's current modulation. A payload's stored
// status (getStatus) is always that check's result (NONE or ERROR); a status
// written by the sequence is what the status role reports, until the sequence
// writes NONE again, when the role reports the check's result once more.
//
// Messages are hexadecimal only: any other character would add parameters or a
// second command to the AT line that carries the payload. A message written
// through setData() that is not hexadecimal is refused; one that arrives through
// addItem() (from the settings store) is kept, so nothing is lost, but it fails
// every check and stays ERROR until it is corrected.
//
// The acknowledgement and downlink options are in force only while they are
// offered (optionsOffered): where they are not, each payload keeps the ones it
// was given, but they count in no check and go with no transmission, so that
// options the user cannot see change nothing. The board may have them all the
// same (boardOffersOptions), as the list's views then show: off, and out of
// reach.
class PayloadModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(bool optionsOffered READ optionsOffered NOTIFY optionsOfferedChanged)
    Q_PROPERTY(bool boardOffersOptions READ boardOffersOptions NOTIFY boardOffersOptionsChanged)

public:
    enum Role {
        MessageRole = Qt::UserRole + 1,
        RedundancyRole,
        OptionAckRole,
        OptionMailRole,
        OptionImportantRole,
        TxCountRole,
        StatusRole,
    };

    // Rows are addressed by 8-bit indices.
    static constexpr int MaxRowCount = 255;

    explicit PayloadModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

    // Appends a payload with all options off. An empty message is replaced by
    // the current row count as eight decimal digits (a valid 4-byte message).
    // Nothing is added once the list holds MaxRowCount payloads.
    void addItem(const QString &message, const quint8 &redundancy);
    Q_INVOKABLE void remove(quint8 row);

    // Check of a text being edited: true when it is hexadecimal and either no
    // sizes are known or its byte count (half its length, plus 2 when `options`
    // is set) is allowed; an odd length then fails.
    Q_INVOKABLE bool checkPayload(QString message, bool options) const;
    // The same check of a stored payload, with the ack or downlink option it is
    // sent with; true for a row past the end.
    Q_INVOKABLE bool checkPayload(quint8 row) const;
    void checkAllPayloads();

    // Whether the acknowledgement and downlink options are in force; true
    // until told otherwise. A change checks every payload again.
    bool optionsOffered() const;
    void setOptionsOffered(bool offered);
    // Whether the connected board has the acknowledgement and downlink
    // options, in force or not; true until told otherwise.
    bool boardOffersOptions() const;
    void setBoardOffersOptions(bool offered);

    // Row accessors for the sequence engine; a row past the end reads as a
    // default payload and is not written.
    QString getMessage(const quint8 &row) const;
    quint8 getRedundancy(const quint8 &row) const;
    // The options the payload was given, in force or not.
    Payload::Options getOptions(const quint8 &row) const;
    // The options the payload is sent with: those it was given, less the
    // acknowledgement and downlink while they are not offered.
    Payload::Options sentOptions(const quint8 &row) const;
    Payload::Status getStatus(const quint8 &row) const;
    void setRedundancy(const quint8 &row, const quint8 &redundancy);
    void setTxCount(const quint8 &row, const quint8 &count);
    void setStatus(const quint8 &row, const Payload::Status &status);

public slots:
    void setAllowedSize(QList<uint> allowedSizeList);

signals:
    void payloadChecked(uchar index, bool status);
    void optionsOfferedChanged();
    void boardOffersOptionsChanged();

private:
    Payload *payloadAt(int row) const;
    // Stores the check's result as the payload's status (and as the shown one
    // at rest) and returns it.
    bool refreshStatus(quint8 row);

    QList<Payload *> m_payloadList;
    QList<uint> m_allowedSizes;
    bool m_optionsOffered = true;
    bool m_boardOffersOptions = true;
};
