/*
 * Reads and writes key=value entries in Latin-1 profile files, reading and rewriting the whole
 * file on each call. Section and key names match without regard to case. GetValue returns the
 * first matching key, in file order, found under any section of that name. SetValue changes the
 * key only in the first section of that name, or adds the key there, or appends a new section at
 * the end.
 */
#include "platform/inifile.h"

#include "platform/errors.h"
#include "platform/textfile.h"

#include <QFile>

namespace vesk {

namespace {

bool isSectionLine(const QString& line, QString* name)
{
    const QString t = line.trimmed();
    if (!t.startsWith(u'[') )
        return false;
    // Text after the closing bracket is ignored, so "[Main] ; note" gives "Main". A line with '['
    // but no ']' is not a section.
    const int close = t.indexOf(u']');
    if (close < 0)
        return false;
    *name = t.mid(1, close - 1).trimmed();
    return true;
}

// Splits "key=value"; profile files trim blanks around both and drop one pair
// of surrounding quotes from the value.
bool splitKeyLine(const QString& line, QString* key, QString* value)
{
    // The split happens at the first '=', so "a=b=c" gives key "a" and value "b=c". Quotes are
    // dropped only when the same kind of quote stands at both ends.
    const int eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    *key = line.left(eq).trimmed();
    QString v = line.mid(eq + 1).trimmed();
    if (v.size() >= 2 && ((v.front() == u'"' && v.back() == u'"') || (v.front() == u'\'' && v.back() == u'\'')))
        v = v.mid(1, v.size() - 2);
    *value = v;
    return true;
}

} // namespace

QString cINI::GetValue(const QString& Section, const QString& KeyName) const
{
    if (!QFile::exists(fileName_))
        return QString();
    const QStringList lines = readLatin1Lines(fileName_);
    bool inSection = false;
    for (const QString& line : lines) {
        QString name;
        if (isSectionLine(line, &name)) {
            // Each header resets inSection, so a later section with the same name is searched as
            // well.
            inSection = name.compare(Section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        QString key, value;
        if (splitKeyLine(line, &key, &value) && key.compare(KeyName, Qt::CaseInsensitive) == 0)
            return value.left(kMaxValueLength);
    }
    return QString();
}

void cINI::SetValue(const QString& Section, const QString& KeyName, const QString& Value)
{
    QStringList lines = QFile::exists(fileName_) ? readLatin1Lines(fileName_) : QStringList();
    int sectionAt = -1;
    int insertAt = -1;
    for (int i = 0; i < lines.size(); ++i) {
        QString name;
        if (isSectionLine(lines[i], &name)) {
            // Reaching the next header after the matched section ends the search, so a later
            // section with the same name is never changed.
            if (sectionAt >= 0)
                break;
            if (name.compare(Section, Qt::CaseInsensitive) == 0) {
                sectionAt = i;
                insertAt = i + 1;
            }
            continue;
        }
        if (sectionAt < 0)
            continue;
        QString key, value;
        if (splitKeyLine(lines[i], &key, &value)) {
            if (key.compare(KeyName, Qt::CaseInsensitive) == 0) {
                // The whole line is rewritten with the key as spelled in the file, so any quotes
                // and blanks around the old value are lost.
                lines[i] = key + u'=' + Value;
                writeLatin1Lines(fileName_, lines);
                return;
            }
        }
        // insertAt follows the last non-blank line of the section, so blank lines before the next
        // header stay below the new key: ["[A]","x=1","","[B]"] gets "y=2" at index 2.
        if (!lines[i].trimmed().isEmpty())
            insertAt = i + 1;
    }
    if (sectionAt < 0) {
        // A blank line separates the new section from earlier content unless the file already ends
        // with one.
        if (!lines.isEmpty() && !lines.back().trimmed().isEmpty())
            lines << QString();
        lines << u'[' + Section + u']';
        insertAt = lines.size();
    }
    lines.insert(insertAt, KeyName + u'=' + Value);
    writeLatin1Lines(fileName_, lines);
}

} // namespace vesk
