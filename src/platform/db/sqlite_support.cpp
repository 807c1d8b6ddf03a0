/*
 * Supplies two things to an embedded SQLite connection: the older layout's text collation and
 * scalar SQL functions whose results are cached. compareBytes drops trailing blanks and compares
 * case-insensitively, and collate hands it to the engine. registerScalarFunction wraps the
 * std::function in a heap-allocated RegisteredFunction that the connection owns and frees through
 * destroyFunction. Every SQL call enters callFunction, which builds a key from the arguments and
 * returns a kept result when there is one. Otherwise it converts the arguments to QVariants, runs
 * the function, and keeps at most 4096 results per function.
 */
#include "platform/db/sqlite_support.h"

#include "platform/errors.h"

#include <QByteArray>
#include <sqlite3.h>
#include <string>
#include <unordered_map>

namespace vesk::db {

namespace {

int trimmedLength(const char* s, int n)
{
    // Only U+0020 counts as a trailing blank; tabs and other whitespace stay and take part in the
    // comparison.
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return n;
}

int compareBytes(const char* a, int na, const char* b, int nb)
{
    na = trimmedLength(a, na);
    nb = trimmedLength(b, nb);
    const int n = std::min(na, nb);
    // ASCII letters are folded by hand, which is fast. The first byte with its high bit set, on
    // either side within the common prefix, sends the whole trimmed pair to Qt's case-insensitive
    // comparison instead.
    bool ascii = true;
    for (int i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if ((ca | cb) & 0x80) {
            ascii = false;
            break;
        }
        if (ca >= 'A' && ca <= 'Z')
            ca += 32;
        if (cb >= 'A' && cb <= 'Z')
            cb += 32;
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (!ascii) {
        const QString qa = QString::fromUtf8(a, na);
        const QString qb = QString::fromUtf8(b, nb);
        const int c = qa.compare(qb, Qt::CaseInsensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // Equal over the common prefix, so the shorter text sorts first: "ab" against "ABC" gives -1,
    // and "abc  " against "ABC" gives 0 because trimming leaves both at length 3.
    if (na == nb)
        return 0;
    return na < nb ? -1 : 1;
}

int collate(void*, int na, const void* a, int nb, const void* b)
{
    return compareBytes(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

QVariant fromValue(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_NULL:
        return QVariant();
    default:
        // Both TEXT and BLOB values reach the function as a QString built from the engine's UTF-8
        // text of the value.
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v)));
    }
}

// A registered function with the results it gave: the functions are
// deterministic, and a listing asks the same arguments row after row. The
// results are kept in nodes that never move.
struct RegisteredFunction {
    ScalarFunction fn;
    struct Result {
        int type = SQLITE_NULL;
        qint64 integer = 0;
        double real = 0;
        QByteArray text;
    };
    std::unordered_map<std::string, Result> results;
};

// The arguments of a call as one key: each one's type and value.
void argumentKey(std::string& key, int argc, sqlite3_value** argv)
{
    key.clear();
    for (int i = 0; i < argc; ++i) {
        const int type = sqlite3_value_type(argv[i]);
        // A type byte followed by fixed-size raw bytes, plus a length prefix for text, keeps
        // different argument lists apart: ("ab","c") and ("a","bc") give different keys even
        // though their characters run together the same way.
        key.push_back(static_cast<char>(type));
        if (type == SQLITE_INTEGER) {
            const sqlite3_int64 n = sqlite3_value_int64(argv[i]);
            key.append(reinterpret_cast<const char*>(&n), sizeof n);
        } else if (type == SQLITE_FLOAT) {
            const double d = sqlite3_value_double(argv[i]);
            key.append(reinterpret_cast<const char*>(&d), sizeof d);
        } else if (type != SQLITE_NULL) {
            const char* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[i]));
            const int n = sqlite3_value_bytes(argv[i]);
            key.append(reinterpret_cast<const char*>(&n), sizeof n);
            if (text)
                key.append(text, static_cast<std::size_t>(n));
        }
    }
}

// A kept result's text stays where it is for the connection's life, so the
// engine may read it in place; any other is copied.
void giveResult(sqlite3_context* ctx, const RegisteredFunction::Result& r, bool kept)
{
    switch (r.type) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        break;
    case SQLITE_INTEGER:
        sqlite3_result_int64(ctx, r.integer);
        break;
    case SQLITE_FLOAT:
        sqlite3_result_double(ctx, r.real);
        break;
    default:
        // QByteArray keeps a zero byte after its data, so qstrlen matches size() unless the text
        // holds a zero byte of its own. In that case the explicit length is passed so the bytes
        // after it are not lost.
        if (kept && qstrlen(r.text.constData()) == static_cast<std::size_t>(r.text.size())) {
            // Ended by its zero byte, so the engine reads it without a copy.
            sqlite3_result_text(ctx, r.text.constData(), -1, SQLITE_STATIC);
        } else {
            sqlite3_result_text(ctx, r.text.constData(), static_cast<int>(r.text.size()),
                                kept ? SQLITE_STATIC : SQLITE_TRANSIENT);
        }
        break;
    }
}

void callFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    auto* f = static_cast<RegisteredFunction*>(sqlite3_user_data(ctx));
    std::string key;
    argumentKey(key, argc, argv);
    // A kept result is returned without calling the function again; this relies on the function
    // being registered as deterministic.
    if (const auto known = f->results.find(key); known != f->results.end()) {
        giveResult(ctx, known->second, true);
        return;
    }
    QVariantList args;
    args.reserve(argc);
    for (int i = 0; i < argc; ++i)
        args << fromValue(argv[i]);
    RegisteredFunction::Result r;
    try {
        const QVariant v = f->fn(args);
        if (v.isNull()) {
            r.type = SQLITE_NULL;
        } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Bool) {
            r.type = SQLITE_INTEGER;
            r.integer = v.toLongLong();
        } else if (v.typeId() == QMetaType::Double) {
            r.type = SQLITE_FLOAT;
            r.real = v.toDouble();
        } else {
            r.type = SQLITE_TEXT;
            r.text = v.toString().toUtf8();
        }
    } catch (const std::exception& e) {
        // A function that throws leaves nothing kept, so the same arguments call it again next
        // time. Only std::exception is caught here.
        sqlite3_result_error(ctx, e.what(), -1);
        return;
    }
    // A bound on what is kept, for functions asked ever new arguments: past
    // it, new results are given without being kept. Nothing kept is dropped
    // while the connection lives.
    if (f->results.size() >= 4096) {
        giveResult(ctx, r, false);
        return;
    }
    // The key and result are moved into the map, and the reference to the stored node is passed
    // with kept=true, which lets the engine read its text in place.
    giveResult(ctx, f->results.emplace(std::move(key), std::move(r)).first->second, true);
}

void destroyFunction(void* p)
{
    // Given to the engine as the destructor of the registration's user data, so the function and
    // its kept results are freed together.
    delete static_cast<RegisteredFunction*>(p);
}

} // namespace

QString keyText(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == u' ')
        --n;
    // When there are no trailing blanks the text comes back unchanged; "AB  " becomes "AB".
    return n == text.size() ? text : text.left(n);
}

void registerLegacyKeyTextCollation(sqlite3* handle)
{
    if (!handle)
        throw DbError(QStringLiteral("The embedded database is not open."));
    // The collation takes no user data: collate uses only the two texts it is given.
    if (sqlite3_create_collation(handle, kLegacyKeyTextCollation, SQLITE_UTF8, nullptr, &collate) != SQLITE_OK)
        throw DbError(QStringLiteral("Cannot register the text collation: %1").arg(QString::fromUtf8(sqlite3_errmsg(handle))));
}

void registerScalarFunction(sqlite3* handle, const QString& name, int argumentCount, ScalarFunction fn)
{
    if (!handle)
        throw DbError(QStringLiteral("The embedded database is not open."));
    auto* owned = new RegisteredFunction{std::move(fn), {}};
    // The UTF-8 name is a temporary that lasts until this call returns. An argumentCount of -1
    // lets SQLite accept any number of arguments.
    const int rc = sqlite3_create_function_v2(handle, name.toUtf8().constData(), argumentCount,
                                              SQLITE_UTF8 | SQLITE_DETERMINISTIC, owned, &callFunction, nullptr,
                                              nullptr, &destroyFunction);
    if (rc != SQLITE_OK)
        throw DbError(QStringLiteral("Cannot register the function %1: %2").arg(name, QString::fromUtf8(sqlite3_errmsg(handle))));
}

} // namespace vesk::db
