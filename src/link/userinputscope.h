#pragma once

#include <QPointer>

class UserInputFilter;

// Whether the user's input is handled while a blocking operation waits in a
// local event loop. A wait that must not be acted on (a request's answer, an
// awaited acknowledgement, a sequence's report) opens an Excluded scope and
// processes every event: for as long as the scope lives, the input events of
// the window system (mouse, key, wheel, touch, tablet, context menu...) and
// the shortcuts they trigger are dropped, whatever window they are meant for.
//
// The waits do not leave the user's input out through their event loop's
// flags: Qt counts a window manager's close request among the user's input,
// and holds it back with the rest until an event loop takes input again,
// which, one request after another, can be the end of a whole operation. The
// program must end at once when its window closes. A close request is no
// input event: it goes through an Excluded scope and ends the waits.
//
// Excluded input is dropped, not replayed after the wait as Qt replays what
// it holds back: a click or a key press made while a request ran would act
// afterwards on a state that has moved on (another page, another board, a
// value the device has just changed). Input made during a wait is lost.
//
// Scopes nest as the waits nest, and the innermost decides: a wake-up wait,
// whose Cancel the user must reach, opens a Taken scope, also when it runs
// inside an answer wait; once it ends, the answer wait excludes input again.
// Each scope keeps the state it found and restores it at its end; scopes live
// on the stack of the waits, so they end in the reverse order of their start.
//
// The state is held by a filter object, a child of the application object,
// made and installed as its event filter by the first scope and gone with it:
// every application object starts without exclusion. Without an application
// object there is no input to exclude, and a scope does nothing. Scopes
// belong to the application object's thread, where the windows take input.
class UserInputScope
{
public:
    enum Input {
        Excluded, // the user's input is dropped
        Taken, // the user's input is handled, also inside an Excluded scope
    };

    explicit UserInputScope(Input input);
    ~UserInputScope();

    UserInputScope(const UserInputScope &) = delete;
    UserInputScope &operator=(const UserInputScope &) = delete;

private:
    QPointer<UserInputFilter> m_filter;
    bool m_enclosingExcluded = false;
};
