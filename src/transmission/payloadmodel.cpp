/*
 * Keeps the payloads as child objects of the model and validates them again whenever something
 * that decides their validity changes. Views and the row setters alike write through setData(),
 * which stores the value, announces it and, for the roles that touch the message, its options or
 * the status, runs refreshStatus(). A change of the allowed sizes or of the offered options
 * affects the whole list and goes through checkAllPayloads() instead. Both paths report each
 * result with payloadChecked.
 */
#include "payloadmodel.h"

#include "utils.h"

#include <QtDebug>

PayloadModel::PayloadModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int PayloadModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_payloadList.size());
}

QVariant PayloadModel::data(const QModelIndex &index, int role) const
{
    // An invalid index has row -1, for which payloadAt() returns null; debug builds then stop at
    // the assertion, others return an empty value.
    const Payload *payload = payloadAt(index.row());
    Q_ASSERT(payload && "Invalid index to access payload model data");
    if (!payload || index.parent().isValid())
        return QVariant();

    switch (role) {
    case MessageRole:
        return payload->message();
    case RedundancyRole:
        return int(payload->redundancy());
    case OptionAckRole:
        return payload->options().optionAck;
    case OptionMailRole:
        return payload->options().optionMail;
    case OptionImportantRole:
        return payload->options().optionImportant;
    case TxCountRole:
        return int(payload->txCount());
    case StatusRole:
        return int(payload->displayStatus());
    default:
        Q_ASSERT(false && "Invalid role value to access payload model data");
        return QVariant();
    }
}

bool PayloadModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Payload *payload = payloadAt(index.row());
    if (!payload || index.parent().isValid())
        return false;
    const quint8 row = quint8(index.row());

    switch (role) {
    case MessageRole: {
        const QString message = value.toString();
        // Refused before anything is stored, so the old message stays and no signal goes out.
        if (!Utils::isHexText(message)) {
            qCritical() << "Payload message refused: only hexadecimal digits are allowed";
            return false;
        }
        payload->setMessage(message);
        break;
    }
    case RedundancyRole:
        payload->setRedundancy(quint8(value.toUInt()));
        break;
    case OptionAckRole:
        payload->setOptionAck(value.toBool());
        break;
    case OptionMailRole:
        payload->setOptionMail(value.toBool());
        break;
    case OptionImportantRole:
        payload->setOptionImportant(value.toBool());
        // The flag brings its own count, so a redundancy set by hand is overwritten, also when the
        // flag is switched off. This changes a second role, which needs its own notification
        // besides the common one below.
        payload->setRedundancy(value.toBool() ? 10 : 4);
        emit dataChanged(index, index, { RedundancyRole });
        break;
    case TxCountRole:
        payload->setTxCount(quint8(value.toUInt()));
        break;
    case StatusRole:
        payload->setDisplayStatus(Payload::Status(value.toUInt()));
        break;
    default:
        Q_ASSERT(false && "Invalid role value to update payload model data");
        return false;
    }
    emit dataChanged(index, index, { role });

    // The views were told the written status, and keep reading it; the status
    // the engine checks is the check's result, so that a written status never
    // hides an invalid payload.
    if (role == MessageRole || role == OptionAckRole || role == OptionMailRole || role == StatusRole)
        emit payloadChecked(row, refreshStatus(row));
    return true;
}

QHash<int, QByteArray> PayloadModel::roleNames() const
{
    return {
        { MessageRole, "message" },
        { RedundancyRole, "redundancy" },
        { OptionAckRole, "optionAck" },
        { OptionMailRole, "optionMail" },
        { OptionImportantRole, "optionImportant" },
        { TxCountRole, "txCount" },
        { StatusRole, "status" },
    };
}

void PayloadModel::addItem(const QString &message, const quint8 &redundancy)
{
    const int row = rowCount();
    if (row >= MaxRowCount) {
        qCritical() << "Payload not added: the list is full";
        return;
    }

    beginInsertRows(QModelIndex(), row, row);
    // Row 3 gives "00000003", eight digits and thus 4 bytes.
    const QString text = message.isEmpty() ? QString::asprintf("%.8d", int(quint8(row))) : message;
    m_payloadList.append(new Payload(this, text, redundancy, Payload::Options()));
    // Checked before endInsertRows(), so that views reading the new row on insertion already find
    // the check's result; payloadChecked is not emitted here.
    refreshStatus(quint8(row));
    endInsertRows();
}

void PayloadModel::remove(quint8 row)
{
    if (row >= m_payloadList.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    // The rows behind the removed one move up by one, so a row number kept from before may then
    // mean another payload.
    delete m_payloadList.takeAt(row);
    endRemoveRows();
}

bool PayloadModel::checkPayload(QString message, bool options) const
{
    if (!Utils::isHexText(message))
        return false;
    if (m_allowedSizes.isEmpty())
        return true;
    // Must come before the halving, which would round 9 digits down to 4 bytes and could let them
    // pass.
    if (message.size() % 2 != 0)
        return false;
    // With sizes 4, 8 and 12 allowed, eight digits are 4 bytes and pass; with `options` set they
    // count as 6 and fail.
    const qsizetype size = message.size() / 2 + (options ? 2 : 0);
    return m_allowedSizes.contains(uint(size));
}

bool PayloadModel::checkPayload(quint8 row) const
{
    const Payload *payload = payloadAt(row);
    if (!payload)
        return true;
    const Payload::Options options = sentOptions(row);
    // Either option adds the 2 bytes; both together add no more than one.
    return checkPayload(payload->message(), options.optionAck || options.optionMail);
}

void PayloadModel::checkAllPayloads()
{
    for (int row = 0; row < m_payloadList.size(); ++row)
        emit payloadChecked(uchar(row), refreshStatus(quint8(row)));
}

bool PayloadModel::optionsOffered() const
{
    return m_optionsOffered;
}

void PayloadModel::setOptionsOffered(bool offered)
{
    if (m_optionsOffered == offered)
        return;
    // Must be stored before the checks below, which read it through sentOptions().
    m_optionsOffered = offered;
    emit optionsOfferedChanged();
    checkAllPayloads();
}

bool PayloadModel::boardOffersOptions() const
{
    return m_boardOffersOptions;
}

void PayloadModel::setBoardOffersOptions(bool offered)
{
    if (m_boardOffersOptions == offered)
        return;
    m_boardOffersOptions = offered;
    emit boardOffersOptionsChanged();
}

QString PayloadModel::getMessage(const quint8 &row) const
{
    const Payload *payload = payloadAt(row);
    return payload ? payload->message() : QString();
}

quint8 PayloadModel::getRedundancy(const quint8 &row) const
{
    const Payload *payload = payloadAt(row);
    return payload ? payload->redundancy() : 0;
}

Payload::Options PayloadModel::getOptions(const quint8 &row) const
{
    const Payload *payload = payloadAt(row);
    return payload ? payload->options() : Payload::Options();
}

Payload::Options PayloadModel::sentOptions(const quint8 &row) const
{
    // Works on a copy, so the payload keeps its own flags and they count again once the options
    // are offered. The important flag passes through untouched.
    Payload::Options options = getOptions(row);
    if (!m_optionsOffered) {
        options.optionAck = false;
        options.optionMail = false;
    }
    return options;
}

Payload::Status PayloadModel::getStatus(const quint8 &row) const
{
    const Payload *payload = payloadAt(row);
    return payload ? payload->status() : Payload::NONE;
}

void PayloadModel::setRedundancy(const quint8 &row, const quint8 &redundancy)
{
    // Past the end index(row) is invalid, so setData() finds no payload and returns without
    // writing.
    setData(index(row), int(redundancy), RedundancyRole);
}

void PayloadModel::setTxCount(const quint8 &row, const quint8 &count)
{
    setData(index(row), int(count), TxCountRole);
}

void PayloadModel::setStatus(const quint8 &row, const Payload::Status &status)
{
    setData(index(row), int(status), StatusRole);
}

void PayloadModel::setAllowedSize(QList<uint> allowedSizeList)
{
    // An empty list lifts the size check; then only messages that are not hexadecimal fail.
    m_allowedSizes = allowedSizeList;
    checkAllPayloads();
}

Payload *PayloadModel::payloadAt(int row) const
{
    return row >= 0 && row < m_payloadList.size() ? m_payloadList.at(row) : nullptr;
}

bool PayloadModel::refreshStatus(quint8 row)
{
    // Callers must pass an existing row, since at() requires one.
    Payload *payload = m_payloadList.at(row);
    const Payload::Status checked = checkPayload(row) ? Payload::NONE : Payload::ERROR;
    payload->setStatus(checked);
    // Outside a sequence the views show the check's result.
    const Payload::Status shown = payload->displayStatus();
    // PENDING, ACTIVE and COMPLETE belong to the running sequence and are left alone. Once it has
    // written NONE, an invalid payload gets ERROR here.
    if (shown == Payload::NONE || shown == Payload::ERROR)
        payload->setDisplayStatus(checked);
    return checked == Payload::NONE;
}
