#pragma once

// Events as the platform plugin hands over those of the window system (a
// window manager's close request, the user's clicks and key presses on a real
// display): queued, and handled only when the program next processes events,
// where the program may keep them out. QtTest's own mouse and key events are
// handled at once instead, inside the call.
//
// Qt's platform interface: a test that includes this links Qt6::GuiPrivate.

#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace WindowSystem {

using Delivery = QWindowSystemInterface::AsynchronousDelivery;

// The window manager asks the window to close (on X11 its WM_DELETE_WINDOW).
inline void requestClose(QWindow *window)
{
    QWindowSystemInterface::handleCloseEvent<Delivery>(window);
}

// A left click at `point` of the window, pressed and released.
inline void click(QWindow *window, const QPointF &point)
{
    const QPointF global = window->mapToGlobal(point);
    QWindowSystemInterface::handleMouseEvent<Delivery>(window, point, global, Qt::LeftButton, Qt::LeftButton,
                                                       QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<Delivery>(window, point, global, Qt::NoButton, Qt::LeftButton,
                                                       QEvent::MouseButtonRelease);
}

// A key pressed and released in the window.
inline void keyClick(QWindow *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWindowSystemInterface::handleKeyEvent<Delivery>(window, QEvent::KeyPress, key, modifiers);
    QWindowSystemInterface::handleKeyEvent<Delivery>(window, QEvent::KeyRelease, key, modifiers);
}

} // namespace WindowSystem
