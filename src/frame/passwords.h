#pragma once

#include <QString>

namespace vesk::passwords {

// Stored passwords are argon2id hashes. A stored value that is not a hash is
// a plain-text password from an older database.
QString hash(const QString& password);
bool isHash(const QString& stored);

enum class Verdict { Wrong, Right, RightButPlainText };
// Compares a typed password with the stored value; letter case counts.
Verdict verify(const QString& typed, const QString& stored);

// Tests use the cheapest cost; the program keeps the interactive one.
void useMinimumCostForTests();

} // namespace vesk::passwords
