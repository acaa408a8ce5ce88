#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QTimer;

// One short notice of the dashboard: a text shown on a green background, or
// on a red one for an error, for a while. The colour and text are set before
// the notice shows.
class Notice : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A notice belongs to the dashboard's notices.")
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

public:
    explicit Notice(QObject *parent = nullptr);

    QString text() const;
    bool error() const;
    bool shown() const;
    // How long the notice shows, or showed last, in milliseconds.
    int duration() const;

    // Shows `text` after `delayMs` for `durationMs`, in place of what the
    // notice shows or is about to show.
    void show(const QString &text, bool error, int durationMs, int delayMs = 0);
    void hide();

signals:
    void textChanged();
    void errorChanged();
    void shownChanged();

private:
    void reveal();
    void setShown(bool shown);

    QString m_text;
    bool m_error = false;
    bool m_shown = false;
    QTimer *m_delay;
    QTimer *m_duration;
};
