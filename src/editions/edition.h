#pragma once

namespace vesk {

// The build-time values of one deliverable. Rules and stores take a
// `const Edition&`, so one test binary can check every edition's values.
struct Edition {
    const char* name;
    // The title of every message box that names no title of its own.
    const char* applicationTitle;
};

namespace editions {

inline constexpr Edition quarn_new{
    .name = "VESK_quarn_new",
    .applicationTitle = "QEL VESK",
};

} // namespace editions
} // namespace vesk
