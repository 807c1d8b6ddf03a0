/*
 * Hashes and checks passwords in libsodium's argon2id string format, and compares plainly when a
 * stored value lacks the argon2id prefix. The cost limits are shared file-level state, so
 * useMinimumCostForTests changes every later hash in the process. Verifying reads the cost from
 * the stored string.
 */
#include "frame/passwords.h"

#include "platform/errors.h"

#include <sodium.h>

namespace vesk::passwords {

namespace {

unsigned long long opsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
size_t memLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

void initSodium()
{
    // sodium_init runs once through the static local; its result is kept, so a failure throws on
    // every later call.
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        throw VeskError(QStringLiteral("The password library cannot start."));
}

} // namespace

void useMinimumCostForTests()
{
    opsLimit = crypto_pwhash_OPSLIMIT_MIN;
    memLimit = crypto_pwhash_MEMLIMIT_MIN;
}

QString hash(const QString& password)
{
    initSodium();
    const QByteArray pw = password.toUtf8();
    // The buffer of crypto_pwhash_STRBYTES holds the NUL-terminated hash string, which is then
    // read as Latin-1.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()), opsLimit, memLimit) != 0)
        throw VeskError(QStringLiteral("Not enough memory to protect the password."));
    return QString::fromLatin1(out);
}

bool isHash(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2id$"));
}

Verdict verify(const QString& typed, const QString& stored)
{
    // A plain stored value is compared with case-sensitive QString equality.
    if (!isHash(stored))
        return typed == stored ? Verdict::RightButPlainText : Verdict::Wrong;
    initSodium();
    const QByteArray s = stored.toLatin1();
    const QByteArray pw = typed.toUtf8();
    return crypto_pwhash_str_verify(s.constData(), pw.constData(), static_cast<unsigned long long>(pw.size())) == 0
        ? Verdict::Right
        : Verdict::Wrong;
}

} // namespace vesk::passwords
