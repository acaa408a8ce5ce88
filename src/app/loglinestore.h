#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

// The lines of a log panel, compact: their UTF-8 bytes end to end in blocks
// of BlockBytes, and for each line only where it starts, so that a whole
// session's log takes little more memory than its text. Appending is constant
// time. A line the user edited is kept apart, as edited.
class LogLineStore
{
public:
    static constexpr qsizetype BlockBytes = 64 * 1024;

    void append(const QString &line);
    // `row` must be a row of the store.
    void replace(qsizetype row, const QString &line);
    QString at(qsizetype row) const;
    qsizetype size() const;
    bool isEmpty() const;
    // Every line, with a line feed between lines.
    QString joined() const;
    // Gives the memory back.
    void clear();

private:
    struct Start
    {
        quint32 block;
        quint32 offset;
    };

    QByteArrayView bytes(qsizetype row) const;

    QList<QByteArray> m_blocks;
    QList<Start> m_starts;
    QHash<qsizetype, QString> m_edited;
};
