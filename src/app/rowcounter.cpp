/*
 * Keeps a cached row count in step with a model by recounting after its structural signals, and
 * announces the count only when the number differs.
 */
#include "rowcounter.h"

RowCounter::RowCounter(QObject *parent)
    : QObject(parent)
{
}

QAbstractItemModel *RowCounter::model() const
{
    return m_model.data();
}

void RowCounter::setModel(QAbstractItemModel *model)
{
    if (m_model == model)
        return;
    // This also drops the destroyed handler below, since its context is this object. Otherwise the
    // end of a former model would clear the current one.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (model) {
        connect(model, &QAbstractItemModel::rowsInserted, this, &RowCounter::recount);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &RowCounter::recount);
        connect(model, &QAbstractItemModel::modelReset, this, &RowCounter::recount);
        connect(model, &QAbstractItemModel::layoutChanged, this, &RowCounter::recount);
        // A model on its way out can no longer be asked.
        connect(model, &QObject::destroyed, this, [this] {
            m_model.clear();
            recount();
        });
    }
    emit modelChanged();
    recount();
}

int RowCounter::count() const
{
    return m_count;
}

void RowCounter::recount()
{
    const int count = m_model ? m_model->rowCount() : 0;
    // A reset from 5 rows to 5 rows, for instance, stays silent.
    if (count == m_count)
        return;
    m_count = count;
    emit countChanged();
}
