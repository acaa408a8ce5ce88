/*
 * Maintains a symbolic link at a chosen path for as long as the object holds it. create() first
 * gives up a link held before, checks what occupies the path, then moves the new link into place.
 * Path and target are recorded only on success, and remove(), which the destructor also calls,
 * relies on that record.
 */
#include "portlink.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The target of the symbolic link at `path`; empty when there is none.
QString linkTarget(const QByteArray &path)
{
    char buffer[4096];
    const ssize_t length = ::readlink(path.constData(), buffer, sizeof buffer);
    // readlink() adds no terminating zero, so the length must be passed on.
    return length > 0 ? QString::fromLocal8Bit(buffer, int(length)) : QString();
}

} // namespace

PortLink::~PortLink()
{
    remove();
}

bool PortLink::create(const QString &path, const QString &target)
{
    remove();
    const QByteArray encoded = QFile::encodeName(path);
    struct stat status;
    // lstat() examines the link itself, so one whose terminal is gone still counts as a link and
    // can be replaced.
    if (::lstat(encoded.constData(), &status) == 0) {
        if (!S_ISLNK(status.st_mode)) {
            m_error = QStringLiteral("%1 exists and is not a symbolic link: left as it is").arg(path);
            return false;
        }
    } else if (errno != ENOENT) {
        m_error = QStringLiteral("Unable to use %1: %2").arg(path, systemError(errno));
        return false;
    }

    // Made beside it, then renamed over it: the path never lacks a link, and
    // rename() replaces the old link itself, not what it points to.
    const QByteArray temporary = encoded + ".new." + QByteArray::number(::getpid());
    ::unlink(temporary.constData());
    if (::symlink(QFile::encodeName(target).constData(), temporary.constData()) != 0) {
        m_error = QStringLiteral("Unable to create the link %1: %2").arg(path, systemError(errno));
        return false;
    }
    if (::rename(temporary.constData(), encoded.constData()) != 0) {
        m_error = QStringLiteral("Unable to create the link %1: %2").arg(path, systemError(errno));
        ::unlink(temporary.constData());
        return false;
    }
    m_path = path;
    m_target = target;
    m_error.clear();
    return true;
}

void PortLink::remove()
{
    // An empty path means no link is held, which makes repeated calls harmless.
    if (m_path.isEmpty())
        return;
    const QByteArray encoded = QFile::encodeName(m_path);
    struct stat status;
    // A link with another target was put there by someone else and stays; only the record is
    // dropped.
    if (::lstat(encoded.constData(), &status) == 0 && S_ISLNK(status.st_mode) && linkTarget(encoded) == m_target)
        ::unlink(encoded.constData());
    m_path.clear();
    m_target.clear();
}

QString PortLink::errorString() const
{
    return m_error;
}
