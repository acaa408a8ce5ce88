#include "userinputscope.h"

#include <QCoreApplication>
#include <QEvent>

// Drops the window system's input events while the innermost scope excludes
// them. Application event filters see every event sent to an object of the
// application's thread, before its receiver does.
class UserInputFilter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The application's filter, made on first use.
    static UserInputFilter *of(QCoreApplication *application)
    {
        auto *filter = application->findChild<UserInputFilter *>(QString(), Qt::FindDirectChildrenOnly);
        if (!filter) {
            filter = new UserInputFilter(application);
            application->installEventFilter(filter);
        }
        return filter;
    }

    bool isExcluding() const { return m_excluding; }
    void setExcluding(bool excluding) { m_excluding = excluding; }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        Q_UNUSED(receiver);
        if (!m_excluding)
            return false;
        // Spontaneous: what the window system delivers, not what the program
        // hands on to its items. A key press that matches a shortcut (a
        // Shortcut item, the file dialog's Ctrl+L) reaches the shortcut's
        // owner as a shortcut event the program sends itself.
        return (event->spontaneous() && event->isInputEvent()) || event->type() == QEvent::Shortcut;
    }

private:
    bool m_excluding = false;
};

UserInputScope::UserInputScope(Input input)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    m_filter = UserInputFilter::of(application);
    m_enclosingExcluded = m_filter->isExcluding();
    m_filter->setExcluding(input == Excluded);
}

UserInputScope::~UserInputScope()
{
    if (m_filter)
        m_filter->setExcluding(m_enclosingExcluded);
}

#include "userinputscope.moc"
