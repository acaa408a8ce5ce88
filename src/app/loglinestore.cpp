#include "loglinestore.h"

#include <algorithm>

void LogLineStore::append(const QString &line)
{
    const QByteArray utf8 = line.toUtf8();
    // A line lies within one block: one that does not fit in the last block
    // starts the next, and one longer than a block has a block of its own.
    if (m_blocks.isEmpty() || m_blocks.last().capacity() - m_blocks.last().size() < utf8.size()) {
        m_blocks.emplaceBack().reserve(std::max(BlockBytes, utf8.size()));
    }
    QByteArray &block = m_blocks.last();
    m_starts.append({ quint32(m_blocks.size() - 1), quint32(block.size()) });
    block.append(utf8);
}

void LogLineStore::replace(qsizetype row, const QString &line)
{
    Q_ASSERT_X(row >= 0 && row < size(), "LogLineStore::replace", "Invalid row of the log lines");
    m_edited.insert(row, line);
}

QString LogLineStore::at(qsizetype row) const
{
    Q_ASSERT_X(row >= 0 && row < size(), "LogLineStore::at", "Invalid row of the log lines");
    const auto edited = m_edited.constFind(row);
    return edited != m_edited.cend() ? *edited : QString::fromUtf8(bytes(row));
}

qsizetype LogLineStore::size() const
{
    return m_starts.size();
}

bool LogLineStore::isEmpty() const
{
    return m_starts.isEmpty();
}

QString LogLineStore::joined() const
{
    qsizetype total = m_starts.size();
    for (const QByteArray &block : m_blocks)
        total += block.size();
    QByteArray text;
    text.reserve(total);
    for (qsizetype row = 0; row < m_starts.size(); ++row) {
        if (row > 0)
            text.append('\n');
        const auto edited = m_edited.constFind(row);
        if (edited != m_edited.cend())
            text.append(edited->toUtf8());
        else
            text.append(bytes(row));
    }
    return QString::fromUtf8(text);
}

void LogLineStore::clear()
{
    m_blocks = QList<QByteArray>();
    m_starts = QList<Start>();
    m_edited = QHash<qsizetype, QString>();
}

QByteArrayView LogLineStore::bytes(qsizetype row) const
{
    const Start start = m_starts.at(row);
    const QByteArray &block = m_blocks.at(start.block);
    // The line ends where the next one starts in the same block, else with the block.
    const bool nextInBlock = row + 1 < m_starts.size() && m_starts.at(row + 1).block == start.block;
    const qsizetype end = nextInBlock ? m_starts.at(row + 1).offset : block.size();
    return QByteArrayView(block.constData() + start.offset, end - start.offset);
}
