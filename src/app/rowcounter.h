#pragma once

#include <QAbstractItemModel>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The number of rows of a list model, as a property that follows every
// insertion, removal and reset (the core's list models have no count of
// their own for QML to bind to).
class RowCounter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit RowCounter(QObject *parent = nullptr);

    QAbstractItemModel *model() const;
    void setModel(QAbstractItemModel *model);
    // 0 without a model.
    int count() const;

signals:
    void modelChanged();
    void countChanged();

private:
    void recount();

    QPointer<QAbstractItemModel> m_model;
    int m_count = 0;
};
