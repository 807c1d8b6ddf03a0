#include "platform/db/sqlite_support.h"

#include "platform/errors.h"

#include <QByteArray>
#include <sqlite3.h>

namespace vesk::db {

namespace {

int trimmedLength(const char* s, int n)
{
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return n;
}

int compareBytes(const char* a, int na, const char* b, int nb)
{
    na = trimmedLength(a, na);
    nb = trimmedLength(b, nb);
    const int n = std::min(na, nb);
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
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v)));
    }
}

void callFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    auto* fn = static_cast<ScalarFunction*>(sqlite3_user_data(ctx));
    QVariantList args;
    args.reserve(argc);
    for (int i = 0; i < argc; ++i)
        args << fromValue(argv[i]);
    try {
        const QVariant r = (*fn)(args);
        if (r.isNull()) {
            sqlite3_result_null(ctx);
        } else if (r.typeId() == QMetaType::Int || r.typeId() == QMetaType::LongLong || r.typeId() == QMetaType::Bool) {
            sqlite3_result_int64(ctx, r.toLongLong());
        } else if (r.typeId() == QMetaType::Double) {
            sqlite3_result_double(ctx, r.toDouble());
        } else {
            const QByteArray t = r.toString().toUtf8();
            sqlite3_result_text(ctx, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        }
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

void destroyFunction(void* p)
{
    delete static_cast<ScalarFunction*>(p);
}

} // namespace

QString keyText(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == u' ')
        --n;
    return n == text.size() ? text : text.left(n);
}

void registerLegacyKeyTextCollation(sqlite3* handle)
{
    if (!handle)
        throw DbError(QStringLiteral("The embedded database is not open."));
    if (sqlite3_create_collation(handle, kLegacyKeyTextCollation, SQLITE_UTF8, nullptr, &collate) != SQLITE_OK)
        throw DbError(QStringLiteral("Cannot register the text collation: %1").arg(QString::fromUtf8(sqlite3_errmsg(handle))));
}

void registerScalarFunction(sqlite3* handle, const QString& name, int argumentCount, ScalarFunction fn)
{
    if (!handle)
        throw DbError(QStringLiteral("The embedded database is not open."));
    auto* owned = new ScalarFunction(std::move(fn));
    const int rc = sqlite3_create_function_v2(handle, name.toUtf8().constData(), argumentCount,
                                              SQLITE_UTF8 | SQLITE_DETERMINISTIC, owned, &callFunction, nullptr,
                                              nullptr, &destroyFunction);
    if (rc != SQLITE_OK)
        throw DbError(QStringLiteral("Cannot register the function %1: %2").arg(name, QString::fromUtf8(sqlite3_errmsg(handle))));
}

} // namespace vesk::db
