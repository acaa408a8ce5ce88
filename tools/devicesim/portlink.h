#pragma once

#include <QString>

// A fixed path for the simulator's pseudo-terminal: a symbolic link to it, so
// that the program keeps one port path while the simulator is restarted, as
// another board type for instance, and gets a new terminal each time.
//
// The link replaces a symbolic link found at the path (one left by an earlier
// run, or that of a simulator still running); it is never followed. Anything
// else at the path (a file, a directory) is refused. The link goes with the
// object, unless another simulator has taken the path meanwhile.
class PortLink
{
public:
    PortLink() = default;
    ~PortLink();

    PortLink(const PortLink &) = delete;
    PortLink &operator=(const PortLink &) = delete;

    // Makes `path` a symbolic link to `target`; false with errorString() when
    // the path holds something other than a symbolic link, or the link cannot
    // be made.
    bool create(const QString &path, const QString &target);
    // Removes the link, if it is still this one's.
    void remove();

    QString errorString() const;

private:
    QString m_path;
    QString m_target;
    QString m_error;
};
