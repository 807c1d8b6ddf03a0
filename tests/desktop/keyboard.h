#pragma once

#include <QFlags>
#include <QList>
#include <QPoint>
#include <QString>

struct xcb_connection_t;

namespace vesk::test {

// Keys as a person and a barcode reader press them, and the clicks of a
// person's mouse: through the X server's XTest extension on a connection of
// its own, so that they reach whichever window the X server gives the
// keyboard (or the pointer's place) to, as real keys and clicks do. Used from
// one thread at a time.
class Keyboard {
public:
    enum Modifier { Shift = 1, Control = 2, Alt = 4 };
    Q_DECLARE_FLAGS(Modifiers, Modifier)

    // X key symbols of the keys the walks press.
    static constexpr quint32 Tab = 0xff09, Return = 0xff0d, Escape = 0xff1b, BackSpace = 0xff08, Down = 0xff54,
                             Right = 0xff53, F4 = 0xffc1;

    explicit Keyboard(const QString& display);
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // Presses and releases one key, with the modifiers held down.
    void press(quint32 keysym, Modifiers modifiers = {});
    // Types printable ASCII text, character after character.
    void type(const QString& text);
    // Moves the pointer to `at` (on the screen) and clicks its first button.
    void click(const QPoint& at);

private:
    // The key code that gives `keysym`, and whether it needs Shift.
    bool keyCode(quint32 keysym, quint8* code, bool* shifted) const;
    void send(quint8 type, quint8 code);
    void roundTrip() const;

    xcb_connection_t* connection_ = nullptr;
    quint8 firstCode_ = 0;
    int perCode_ = 0;
    QList<quint32> symbols_;
};

} // namespace vesk::test

Q_DECLARE_OPERATORS_FOR_FLAGS(vesk::test::Keyboard::Modifiers)
