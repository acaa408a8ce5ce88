#pragma once

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSettings>
#include <QTemporaryDir>

// Runs the test in a fresh working directory for the object's lifetime, so that
// whatever reads config.ini or relative paths there sees only what the test
// wrote. The previous working directory comes back on destruction.
class TempWorkingDir
{
public:
    TempWorkingDir()
        : m_previous(QDir::currentPath())
    {
        QDir::setCurrent(m_dir.path());
    }

    ~TempWorkingDir() { QDir::setCurrent(m_previous); }

    TempWorkingDir(const TempWorkingDir &) = delete;
    TempWorkingDir &operator=(const TempWorkingDir &) = delete;

    bool isValid() const { return m_dir.isValid() && QDir::currentPath() == QDir(m_dir.path()).canonicalPath(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Writes config.ini with these "group/key" values. The orbit-data address
    // always names the loopback, so that no test can reach a real service.
    void writeConfig(const QMap<QString, QString> &values = {}) const
    {
        QSettings config(filePath(QStringLiteral("config.ini")), QSettings::IniFormat);
        config.setValue(QStringLiteral("Prepass/aopWebRequestUrl"), QStringLiteral("http://127.0.0.1:9/"));
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            config.setValue(it.key(), it.value());
        config.sync();
    }

    // Writes `content` to `relativePath`, creating its directories.
    bool writeFile(const QString &relativePath, const QByteArray &content) const
    {
        const QString path = filePath(relativePath);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }

private:
    QString m_previous;
    QTemporaryDir m_dir;
};
