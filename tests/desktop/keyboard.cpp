/*
 * Drives an X server's input through the XTest extension for the desktop tests. The constructor
 * connects and copies the server's keysym table. keyCode finds the key and shift level that give a
 * symbol, and press, type and click send fake key and button events, each ending with a round trip
 * to the server.
 */
#include "desktop/keyboard.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace vesk::test {

namespace {

constexpr quint32 kShift = 0xffe1, kControl = 0xffe3, kAlt = 0xffe9;

// Owns an xcb reply; xcb hands replies to the caller, who releases them with free.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&free)>;

} // namespace

Keyboard::Keyboard(const QString& display)
{
    connection_ = xcb_connect(display.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(connection_))
        throw std::runtime_error("Cannot connect to the X server " + display.toStdString());
    Reply<xcb_test_get_version_reply_t> version(
        xcb_test_get_version_reply(connection_, xcb_test_get_version(connection_, 2, 2), nullptr), &free);
    if (!version)
        throw std::runtime_error("The X server has no XTest extension.");
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    firstCode_ = setup->min_keycode;
    // One mapping row per keycode, from min_keycode to max_keycode inclusive.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    Reply<xcb_get_keyboard_mapping_reply_t> map(
        xcb_get_keyboard_mapping_reply(connection_, xcb_get_keyboard_mapping(connection_, firstCode_, quint8(count)),
                                       nullptr),
        &free);
    if (!map)
        throw std::runtime_error("No keyboard mapping.");
    // symbols_ is flat: level l of keycode firstCode_+i sits at index i*perCode_+l.
    perCode_ = map->keysyms_per_keycode;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    for (int i = 0; i < xcb_get_keyboard_mapping_keysyms_length(map.get()); ++i)
        symbols_ << syms[i];
}

Keyboard::~Keyboard()
{
    xcb_disconnect(connection_);
}

// Level 0 of every keycode is searched before any level 1, and levels past 1 are never tried. For
// example, with perCode_ 4 a match at index 41 is keycode firstCode_+10, shifted. On false, code
// and shifted are left as they were.
bool Keyboard::keyCode(quint32 keysym, quint8* code, bool* shifted) const
{
    // The plain level first: a key that gives the symbol unshifted.
    for (int level = 0; level < qMin(perCode_, 2); ++level) {
        for (int i = 0; i * perCode_ + level < symbols_.size(); ++i) {
            if (symbols_[i * perCode_ + level] == keysym) {
                *code = quint8(firstCode_ + i);
                *shifted = level == 1;
                return true;
            }
        }
    }
    return false;
}

void Keyboard::send(quint8 type, quint8 code)
{
    xcb_test_fake_input(connection_, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

void Keyboard::roundTrip() const
{
    // The request needs a reply, and the server answers it only after handling the fake input sent
    // before it.
    free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

void Keyboard::press(quint32 keysym, Modifiers modifiers)
{
    quint8 code = 0;
    bool shifted = false;
    if (!keyCode(keysym, &code, &shifted))
        throw std::runtime_error("No key gives the symbol " + std::to_string(keysym));
    if (shifted)
        modifiers |= Shift;
    QList<quint8> held;
    // Modifiers go down in the order Shift, Control, Alt. A modifier with no key in the map is
    // skipped without error. The held modifiers come up in reverse order after the key.
    for (const auto& [flag, sym] : {std::pair{Shift, kShift}, {Control, kControl}, {Alt, kAlt}}) {
        quint8 c = 0;
        bool s = false;
        if (modifiers.testFlag(flag) && keyCode(sym, &c, &s)) {
            send(XCB_KEY_PRESS, c);
            held << c;
        }
    }
    send(XCB_KEY_PRESS, code);
    send(XCB_KEY_RELEASE, code);
    for (auto it = held.crbegin(); it != held.crend(); ++it)
        send(XCB_KEY_RELEASE, *it);
    roundTrip();
}

void Keyboard::click(const QPoint& at)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, qint16(at.x()), qint16(at.y()), 0);
    roundTrip();
    send(XCB_BUTTON_PRESS, 1);
    send(XCB_BUTTON_RELEASE, 1);
    roundTrip();
}

void Keyboard::type(const QString& text)
{
    for (const QChar c : text) {
        // Printable ASCII keysyms equal their character codes. A bad character throws only after
        // the characters before it have been typed.
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            throw std::runtime_error("Only printable ASCII is typed.");
        press(c.unicode());
    }
}

} // namespace vesk::test
