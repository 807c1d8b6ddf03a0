/*
 * Writes a RowSet as a persisted-rowset XML file and reads such files back as a stream.
 * writeRowsetXml picks each column's kind from its values, declares the columns in a schema, and
 * writes each row as one element whose attributes hold its non-null values. RowsetXmlReader pulls
 * tokens from QXmlStreamReader, which reads through PieceGuard, a device that measures each tag,
 * text run and value and cuts the bytes when one is too long. The constructor reads the schema and
 * each next() returns one row. A bad row is refused as it is read, but a cut or broken document is
 * refused only at its end. readRowsetXml collects a whole in-memory file.
 */
#include "stock_rotation/xml_rowset.h"

#include "platform/db/datetime.h"
#include "platform/db/sqlite_support.h"
#include "platform/errors.h"

#include <QBuffer>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace vesk::stock_rotation {

namespace {

// The writer binds these namespaces to the prefixes s, dt, rs and z, and the reader matches
// elements by the URIs, not by the prefixes.
const QString kNsSchema = QStringLiteral("uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882");
const QString kNsDataType = QStringLiteral("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882");
const QString kNsRowset = QStringLiteral("urn:schemas-microsoft-com:rowset");
const QString kNsRow = QStringLiteral("#RowsetSchema");

// Int and BigInt differ only on writing, as int or i8; on reading, every integer type maps to
// BigInt.
enum class Kind { Int, BigInt, Float, Bool, Date, DateTime, Text };

// Bool and Double count as not whole, so a column of Bools never becomes Int.
bool isWholeNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Text passes as a date only at exactly ten characters once trimmed, the length of yyyy-MM-dd; a
// date-time text is longer.
bool isDateOnlyText(const QVariant& v)
{
    return v.typeId() == QMetaType::QDate || (v.typeId() == QMetaType::QString && v.toString().trimmed().size() == 10);
}

// The column's kind from its values; a column of Nulls is text.
Kind kindOf(const db::RowSet& rs, int col)
{
    // any stays false when every value is Null; each other flag starts true and is cleared by the
    // first value that breaks it.
    bool any = false;
    bool whole = true, number = true, boolean = true, dateTime = true, dateOnly = true, big = false;
    for (int r = 0; r < rs.size(); ++r) {
        const QVariant& v = rs.value(r, col);
        if (v.isNull())
            continue;
        any = true;
        const bool isWhole = isWholeNumber(v);
        whole = whole && isWhole;
        // One whole value outside the 32-bit range makes the column BigInt: 5 and 3000000000 give
        // i8, while 5 and 7 give int.
        if (isWhole && (v.toLongLong() > INT_MAX || v.toLongLong() < INT_MIN))
            big = true;
        number = number && (isWhole || v.typeId() == QMetaType::Double);
        boolean = boolean && v.typeId() == QMetaType::Bool;
        // Numbers are kept out of the date test, so a number that decodeDateTime might take as a
        // date still counts as a number.
        const bool date = !isWhole && v.typeId() != QMetaType::Double && db::decodeDateTime(v).has_value();
        dateTime = dateTime && date;
        dateOnly = dateOnly && date && isDateOnlyText(v);
    }
    if (!any)
        return Kind::Text;
    // The tests run from the narrowest kind: 5 and 2.5 fail whole but pass number and give Float,
    // and a number mixed with a text gives Text.
    if (boolean)
        return Kind::Bool;
    if (whole)
        return big ? Kind::BigInt : Kind::Int;
    if (number)
        return Kind::Float;
    if (dateOnly)
        return Kind::Date;
    if (dateTime)
        return Kind::DateTime;
    return Kind::Text;
}

QString typeName(Kind k)
{
    switch (k) {
    case Kind::Int: return QStringLiteral("int");
    case Kind::BigInt: return QStringLiteral("i8");
    case Kind::Float: return QStringLiteral("float");
    case Kind::Bool: return QStringLiteral("boolean");
    case Kind::Date: return QStringLiteral("date");
    case Kind::DateTime: return QStringLiteral("dateTime");
    case Kind::Text: return QStringLiteral("string");
    }
    return QStringLiteral("string");
}

QString valueText(Kind k, const QVariant& v)
{
    switch (k) {
    // True and False read back through parseValue, which ignores case.
    case Kind::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Seventeen significant digits are enough for a double to read back as the same value.
    case Kind::Float: return QString::number(v.toDouble(), 'g', 17);
    // kindOf picks Date or DateTime only when every non-null value decodes, and Nulls never get
    // here, so the dereference has a value.
    case Kind::Date: return db::decodeDateTime(v)->date.toString(QStringLiteral("yyyy-MM-dd"));
    case Kind::DateTime: {
        const db::DateTime dt = *db::decodeDateTime(v);
        QString text = dt.date.toString(QStringLiteral("yyyy-MM-dd")) + u'T' + dt.time.toString(QStringLiteral("HH:mm:ss"));
        // Milliseconds appear only when nonzero: 13:05:07.040 writes T13:05:07.040, and
        // 13:05:07.000 writes T13:05:07.
        if (dt.time.msec() != 0)
            text += QStringLiteral(".%1").arg(dt.time.msec(), 3, 10, QLatin1Char('0'));
        return text;
    }
    default: return db::variantText(v);
    }
}

// A name with a space, or one starting with a digit, fails this pattern and cannot be an attribute
// name.
bool isXmlName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.-]*$"));
    return re.match(name).hasMatch();
}

// Never returns, so the callers' switch cases need no break after it.
[[noreturn]] void refuse(const QString& fileName, const QString& why)
{
    throw FileError(QStringLiteral("%1 is no transfer file: %2").arg(fileName, why));
}

Kind kindOfType(const QString& type)
{
    static const QHash<QString, Kind> kinds{
        {QStringLiteral("int"), Kind::BigInt},  {QStringLiteral("i1"), Kind::BigInt},   {QStringLiteral("i2"), Kind::BigInt},
        {QStringLiteral("i4"), Kind::BigInt},   {QStringLiteral("i8"), Kind::BigInt},   {QStringLiteral("ui1"), Kind::BigInt},
        {QStringLiteral("ui2"), Kind::BigInt},  {QStringLiteral("ui4"), Kind::BigInt},  {QStringLiteral("ui8"), Kind::BigInt},
        {QStringLiteral("float"), Kind::Float}, {QStringLiteral("r4"), Kind::Float},    {QStringLiteral("r8"), Kind::Float},
        {QStringLiteral("boolean"), Kind::Bool}, {QStringLiteral("date"), Kind::Date},  {QStringLiteral("dateTime"), Kind::DateTime},
        {QStringLiteral("dateTime.tz"), Kind::DateTime},
    };
    // "number" (decimal, currency) and everything else keep their text.
    return kinds.value(type, Kind::Text);
}

// ok tells whether text is a value of the kind: 12x as an integer, or yes as a boolean, leaves ok
// false and returns a null value.
QVariant parseValue(Kind k, const QString& text, bool& ok)
{
    ok = true;
    switch (k) {
    case Kind::Int:
    case Kind::BigInt: return text.toLongLong(&ok);
    case Kind::Float: return text.toDouble(&ok);
    case Kind::Bool:
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
            return false;
        ok = false;
        return {};
    case Kind::Date:
    case Kind::DateTime: {
        const auto dt = db::decodeDateTime(text);
        if (!dt) {
            ok = false;
            return {};
        }
        // A Date keeps only the day of the decoded text, even when the text also holds a time.
        if (k == Kind::Date)
            return dt->date;
        return dt->toLocal();
    }
    case Kind::Text: return text;
    }
    return text;
}

} // namespace

// Lays out the root xml element, then the schema with one AttributeType per column, then rs:data
// with one empty z:row per row.
QByteArray writeRowsetXml(const db::RowSet& rs)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(-1); // tabs, as the rowset files have them
    w.writeNamespace(kNsSchema, QStringLiteral("s"));
    w.writeNamespace(kNsDataType, QStringLiteral("dt"));
    w.writeNamespace(kNsRowset, QStringLiteral("rs"));
    w.writeNamespace(kNsRow, QStringLiteral("z"));
    w.writeStartElement(QStringLiteral("xml"));

    QList<Kind> kinds;
    QStringList attrs;
    w.writeStartElement(kNsSchema, QStringLiteral("Schema"));
    w.writeAttribute(QStringLiteral("id"), QStringLiteral("RowsetSchema"));
    w.writeStartElement(kNsSchema, QStringLiteral("ElementType"));
    w.writeAttribute(QStringLiteral("name"), QStringLiteral("row"));
    w.writeAttribute(QStringLiteral("content"), QStringLiteral("eltOnly"));
    for (int c = 0; c < rs.columnCount(); ++c) {
        const QString name = rs.columns().at(c);
        const Kind k = kindOf(rs, c);
        kinds << k;
        // A column name that is no XML name stands in rs:name.
        const QString attr = isXmlName(name) ? name : QStringLiteral("c%1").arg(c);
        attrs << attr;
        w.writeStartElement(kNsSchema, QStringLiteral("AttributeType"));
        w.writeAttribute(QStringLiteral("name"), attr);
        // Only a replaced name writes rs:name; for example, a column at index 3 named 2ND QTY gets
        // attribute c3 and rs:name 2ND QTY, and the reader takes the column name from rs:name.
        if (attr != name)
            w.writeAttribute(kNsRowset, QStringLiteral("name"), name);
        w.writeAttribute(kNsRowset, QStringLiteral("number"), QString::number(c + 1));
        w.writeAttribute(kNsRowset, QStringLiteral("nullable"), QStringLiteral("true"));
        w.writeEmptyElement(kNsSchema, QStringLiteral("datatype"));
        w.writeAttribute(kNsDataType, QStringLiteral("type"), typeName(k));
        // Only text columns carry maxLength: the longest text, at least 1, so a column of Nulls or
        // empty texts declares 1.
        if (k == Kind::Text) {
            int longest = 1;
            for (int r = 0; r < rs.size(); ++r)
                longest = qMax(longest, int(rs.text(r, c).size()));
            w.writeAttribute(kNsDataType, QStringLiteral("maxLength"), QString::number(longest));
        }
        w.writeEndElement();
    }
    w.writeEmptyElement(kNsSchema, QStringLiteral("extends"));
    w.writeAttribute(QStringLiteral("type"), QStringLiteral("rs:rowbase"));
    w.writeEndElement(); // ElementType
    w.writeEndElement(); // Schema

    w.writeStartElement(kNsRowset, QStringLiteral("data"));
    for (int r = 0; r < rs.size(); ++r) {
        w.writeEmptyElement(kNsRow, QStringLiteral("row"));
        for (int c = 0; c < rs.columnCount(); ++c) {
            const QVariant& v = rs.value(r, c);
            // A Null writes no attribute, and the reader leaves a missing attribute Null, so Nulls
            // survive the round trip.
            if (!v.isNull())
                w.writeAttribute(attrs[c], valueText(kinds[c], v));
        }
    }
    w.writeEndElement(); // data
    w.writeEndElement(); // xml
    w.writeEndDocument();
    return out;
}

// The file's bytes as the XML reader gets them, watched piece by piece: a
// run of text, a tag, a comment, a processing instruction, a CDATA section
// or a declaration. The XML reader keeps a whole piece in memory before it
// reports it (a tag with every value in it), so the bytes end at a piece of
// more than kMostPieceBytes bytes, or at an attribute value of more than
// kMostValueChars characters, and the reader holds no more than that
// whatever the file holds. Why they ended then outweighs what the reader
// says of the document cut there.
class RowsetXmlReader::PieceGuard : public QIODevice {
public:
    // Value: an attribute value went over kMostValueChars characters; Piece: a piece went over
    // kMostPieceBytes bytes.
    enum class Stop { None, Value, Piece };

    explicit PieceGuard(QIODevice* source)
        : source_(source)
    {
        // Unbuffered, so every read goes straight to readData and the guard holds no bytes of its
        // own.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

    Stop stop() const { return stop_; }
    // The value's row tag, from 1 (0: not in a row), and its attribute.
    int row() const { return inRow_ ? row_ : 0; }
    QString attribute() const { return QString::fromUtf8(attribute_); }
    // The line the piece the bytes ended in begins on.
    qint64 line() const { return pieceLine_; }

protected:
    // Hands on the bytes before the one that stopped the guard, or -1 when that byte came first;
    // every later read returns -1, so the XML reader sees the document end at the cut.
    qint64 readData(char* data, qint64 max) override
    {
        if (stop_ != Stop::None)
            return -1;
        const qint64 n = source_->read(data, max);
        for (qint64 i = 0; i < n; ++i) {
            if (!take(static_cast<unsigned char>(data[i])))
                return i > 0 ? i : -1;
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    enum class State { Text, Open, Bang, Name, Attributes, Value, Comment, CData, Instruction, Declaration };

    static bool isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    // Records the reason and returns false, so take can end with return halt(...).
    bool halt(Stop why)
    {
        stop_ = why;
        return false;
    }

    // A piece has ended; the following bytes are text up to the next <, counted as a new piece
    // from zero.
    void toText()
    {
        state_ = State::Text;
        pieceBytes_ = 0;
        pieceLine_ = line_;
        inRow_ = false;
    }

    // A tag's name is read: the rows are the "row" tags inside "data".
    void nameRead()
    {
        const qsizetype colon = name_.lastIndexOf(':');
        const QByteArray local = colon < 0 ? name_ : name_.mid(colon + 1);
        // The local name after the last colon is matched, so any prefix counts; the end tag of
        // data clears inData_.
        if (local == "data")
            inData_ = !endTag_;
        else if (local == "row" && inData_ && !endTag_) {
            // row_ only grows, so it is the row's number in the file, from 1.
            ++row_;
            inRow_ = true;
        }
        state_ = State::Attributes;
        nameDone_ = true;
    }

    // Only the first 256 bytes of a name are kept, so the name shown for a longer one is cut.
    static void keep(QByteArray& into, unsigned char c)
    {
        if (into.size() < 256)
            into.append(char(c));
    }

    bool take(unsigned char c)
    {
        if (c == '\n')
            ++line_;
        // Every byte counts toward its piece, text included; the byte after kMostPieceBytes stops
        // the guard.
        if (++pieceBytes_ > kMostPieceBytes)
            return halt(Stop::Piece);
        // The last three bytes are enough to spot -->, ]]> and ?> without holding more of the
        // piece.
        tail_ = ((tail_ << 8) | c) & 0xFFFFFF;
        switch (state_) {
        case State::Text:
            if (c == '<') {
                state_ = State::Open;
                // The < starts the tag's piece, so the count restarts at 1 and the piece's line is
                // this one.
                pieceBytes_ = 1;
                pieceLine_ = line_;
            }
            return true;
        case State::Open:
            if (c == '!') {
                state_ = State::Bang;
                bang_.clear();
            } else if (c == '?') {
                state_ = State::Instruction;
            } else {
                // In an end tag the / is not part of the name, so </data> yields the name data.
                endTag_ = c == '/';
                name_.clear();
                if (!endTag_)
                    keep(name_, c);
                state_ = State::Name;
            }
            return true;
        case State::Bang: // "<!--", "<![CDATA[" or a declaration
            bang_.append(char(c));
            // bang_ never holds more than two bytes, since any other first byte, or a second byte
            // after -, leaves this state; <![ is taken as CDATA without reading the rest of its
            // keyword.
            if (bang_ == "--")
                state_ = State::Comment;
            else if (bang_ == "[")
                state_ = State::CData;
            else if (c == '>')
                toText();
            else if (bang_ != "-")
                state_ = State::Declaration;
            return true;
        case State::Name:
            if (c == '>') {
                nameRead();
                toText();
            } else if (isSpace(c) || c == '/') {
                nameRead();
            } else {
                keep(name_, c);
            }
            return true;
        case State::Attributes:
            // A > outside quotes ends the tag; inside quotes it is only part of the value.
            if (c == '>') {
                toText();
            } else if (c == '"' || c == '\'') {
                state_ = State::Value;
                quote_ = c;
                valueChars_ = 0;
                inReference_ = false;
            } else if (isSpace(c) || c == '=' || c == '/') {
                nameDone_ = true;
            } else {
                // The first byte of a new attribute name clears the old one, so attribute_ names
                // the attribute whose value comes next.
                if (nameDone_)
                    attribute_.clear();
                nameDone_ = false;
                keep(attribute_, c);
            }
            return true;
        case State::Value:
            if (c == quote_) {
                state_ = State::Attributes;
                nameDone_ = true;
                return true;
            }
            if (inReference_) { // a reference stands for one character
                // The reference ends at ; or after 16 bytes, so an unclosed & cannot hide a long
                // value from the count.
                inReference_ = c != ';' && ++referenceBytes_ < 16;
                return true;
            }
            // The & counts as the reference's one character; the bytes after it up to ; do not.
            if (c == '&') {
                inReference_ = true;
                referenceBytes_ = 0;
            } else if ((c & 0xC0) == 0x80) {
                return true; // the further bytes of a character
            }
            if (++valueChars_ > kMostValueChars)
                return halt(Stop::Value);
            return true;
        // pieceBytes_ > 6 needs at least <!---->, seven bytes, so the --> that overlaps the
        // opening in <!---> does not end the comment.
        case State::Comment:
            if (tail_ == 0x2D2D3E && pieceBytes_ > 6) // "-->" after "<!--"
                toText();
            return true;
        case State::CData:
            if (tail_ == 0x5D5D3E) // "]]>"
                toText();
            return true;
        // pieceBytes_ > 3 because in <?>, three bytes, the ?> overlaps the opening and ends
        // nothing.
        case State::Instruction:
            if ((tail_ & 0xFFFF) == 0x3F3E && pieceBytes_ > 3) // "?>" after "<?"
                toText();
            return true;
        case State::Declaration:
            if (c == '>')
                toText();
            return true;
        }
        return true;
    }

    QIODevice* source_;
    Stop stop_ = Stop::None;
    State state_ = State::Text;
    // Bytes of the current piece, restarted at each < and at each piece's end.
    qint64 pieceBytes_ = 0;
    qint64 line_ = 1;
    qint64 pieceLine_ = 1;
    quint32 tail_ = 0; // the last three bytes
    QByteArray bang_;
    QByteArray name_;
    QByteArray attribute_;
    bool endTag_ = false;
    bool nameDone_ = true;
    bool inData_ = false;
    bool inRow_ = false;
    int row_ = 0;
    unsigned char quote_ = '"';
    // Characters of the current value, each reference counting as one.
    qint64 valueChars_ = 0;
    bool inReference_ = false;
    int referenceBytes_ = 0;
};

// Limits are keyed by upper-case name, so a column finds its limit whatever its case, as column()
// matches. The constructor reads the schema and stops at the start of the rows, so a file refused
// before its first row throws here.
RowsetXmlReader::RowsetXmlReader(QIODevice* device, QString fileName, const Limits& limits)
    : guard_(std::make_unique<PieceGuard>(device))
    , x_(guard_.get())
    , fileName_(std::move(fileName))
{
    for (auto it = limits.cbegin(); it != limits.cend(); ++it)
        limitByName_.insert(it.key().toUpper(), it.value());
    // The column schema, up to the start of the rows.
    QVector<QVariant> none;
    advance(none);
}

// Defined here, where PieceGuard is a complete type, so guard_ can destroy it.
RowsetXmlReader::~RowsetXmlReader() = default;

// Always throws: with a limit, the message gives the target column's length; without one, the
// reader's own kMostValueChars.
void RowsetXmlReader::refuseLongValue(int row, const QString& column, int limit) const
{
    if (limit > 0)
        throw FileError(QStringLiteral("Row %1 of %2 was refused: its %3 is longer than the %4 characters its column holds.")
                            .arg(row)
                            .arg(fileName_, column)
                            .arg(limit));
    refuse(fileName_, QStringLiteral("row %1 holds a value of more than %2 characters in %3.")
                          .arg(row)
                          .arg(kMostValueChars)
                          .arg(column));
}

// Turns the guard's reason for cutting the bytes into a message; it returns only when the guard
// never stopped.
void RowsetXmlReader::refuseAtStop() const
{
    switch (guard_->stop()) {
    case PieceGuard::Stop::None:
        return;
    case PieceGuard::Stop::Value: {
        if (guard_->row() > 0) {
            // A value cut inside a row names its column when the attribute is declared;
            // refuseLongValue throws either way, so the next call runs only for an undeclared
            // attribute, named as written.
            const int column = byAttr_.value(guard_->attribute(), -1);
            if (column >= 0)
                refuseLongValue(guard_->row(), columns_.at(column), limits_.at(column));
            refuseLongValue(guard_->row(), guard_->attribute(), 0);
        }
        refuse(fileName_, QStringLiteral("it holds a value of more than %1 characters (line %2).").arg(kMostValueChars).arg(guard_->line()));
    }
    case PieceGuard::Stop::Piece:
        refuse(fileName_, QStringLiteral("it holds a text or tag of more than %1 bytes (line %2).").arg(kMostPieceBytes).arg(guard_->line()));
    }
}

// Linear search ignoring case; the first match wins, and -1 means none.
int RowsetXmlReader::column(const QString& name) const
{
    for (int c = 0; c < columns_.size(); ++c) {
        if (columns_[c].compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

// After the end every call returns false without reading; rows_ counts only the rows returned.
bool RowsetXmlReader::next(QVector<QVariant>& row)
{
    if (atEnd_)
        return false;
    if (advance(row)) {
        ++rows_;
        return true;
    }
    return false;
}

// Reads on to the next row (true, `row` filled), to the start of the rows
// while the schema is read, or to the end of the document (false).
bool RowsetXmlReader::advance(QVector<QVariant>& row)
{
    // True only for the constructor's call, which stops at the start of data instead of reading a
    // row.
    const bool readingSchema = !inData_ && !schemaDone_;
    while (!x_.atEnd()) {
        const auto token = x_.readNext();
        switch (token) {
        case QXmlStreamReader::DTD:
            refuse(fileName_, QStringLiteral("it declares a document type."));
        case QXmlStreamReader::EntityReference:
            refuse(fileName_, QStringLiteral("it uses an entity."));
        case QXmlStreamReader::StartElement: {
            ++depth_;
            const QStringView ns = x_.namespaceUri();
            const QStringView name = x_.name();
            const QXmlStreamAttributes a = x_.attributes();
            // The root may carry any namespace; only its local name xml is checked.
            if (depth_ == 1) {
                if (name != QLatin1String("xml"))
                    refuse(fileName_, QStringLiteral("it holds no rowset."));
            } else if (ns == kNsSchema && name == QLatin1String("AttributeType")) {
                if (schemaDone_)
                    refuse(fileName_, QStringLiteral("a column follows the rows."));
                // pendingAttr_ stays set until the AttributeType ends, so a datatype applies only
                // to the column being declared.
                pendingAttr_ = a.value(QStringLiteral("name")).toString();
                const QString columnName = a.hasAttribute(kNsRowset, QStringLiteral("name"))
                                               ? a.value(kNsRowset, QStringLiteral("name")).toString()
                                               : pendingAttr_;
                if (pendingAttr_.isEmpty() || byAttr_.contains(pendingAttr_))
                    refuse(fileName_, QStringLiteral("a column has no name or one used twice."));
                byAttr_.insert(pendingAttr_, int(columns_.size()));
                columns_ << columnName;
                kinds_ << int(Kind::Text);
                // A column with no matching limit gets 0, which skips the length check.
                limits_ << limitByName_.value(columnName.toUpper(), 0);
            } else if (ns == kNsSchema && name == QLatin1String("datatype")) {
                if (!kinds_.isEmpty() && !pendingAttr_.isEmpty())
                    kinds_.last() = int(kindOfType(a.value(kNsDataType, QStringLiteral("type")).toString()));
            } else if (ns == kNsRowset && name == QLatin1String("data")) {
                inData_ = true;
                // schemaDone_ stays true from here on, so a later AttributeType is refused.
                schemaDone_ = true;
                if (readingSchema)
                    return false;
            } else if (inData_ && ns == kNsRow && name == QLatin1String("row")) {
                // Each row starts as Nulls sized to the schema and is built anew on every call, so
                // a missing attribute stays Null and a moved-from vector does no harm.
                row = QVector<QVariant>(columns_.size());
                for (const QXmlStreamAttribute& attr : a) {
                    // Attributes in a namespace are not columns and are skipped.
                    if (!attr.namespaceUri().isEmpty())
                        continue;
                    const int c = byAttr_.value(attr.name().toString(), -1);
                    if (c < 0)
                        refuse(fileName_, QStringLiteral("row %1 holds the column %2, which the file does not declare.")
                                              .arg(rows_ + 1)
                                              .arg(attr.name().toString()));
                    const QString text = attr.value().toString();
                    // The length is that of db::keyText(text), checked before parsing; rows count
                    // from 1, so during the fourth row rows_ is 3 and the message says 4.
                    if (limits_[c] > 0 && db::keyText(text).size() > limits_[c])
                        refuseLongValue(rows_ + 1, columns_[c], limits_[c]);
                    bool ok = true;
                    row[c] = parseValue(Kind(kinds_[c]), text, ok);
                    if (!ok)
                        refuse(fileName_, QStringLiteral("row %1 holds \"%2\" in %3, which is no value of its type.")
                                              .arg(rows_ + 1)
                                              .arg(text, columns_[c]));
                }
                // Returns at the row's start tag; the next call reads its end tag and lowers
                // depth_.
                return true;
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth_;
            if (x_.namespaceUri() == kNsSchema && x_.name() == QLatin1String("AttributeType"))
                pendingAttr_.clear();
            if (x_.namespaceUri() == kNsRowset && x_.name() == QLatin1String("data"))
                inData_ = false;
            break;
        default:
            break;
        }
    }
    // The whole document is read: a file cut short or broken is refused here,
    // after its last row, so that nothing read from it counts.
    atEnd_ = true;
    // The guard's reason goes first: the XML reader reports the cut only as a broken document,
    // which would hide why it was cut.
    refuseAtStop();
    if (x_.hasError())
        refuse(fileName_, x_.errorString() + QStringLiteral(" (line %1).").arg(x_.lineNumber()));
    // A well-formed document with no data element still has no rows section.
    if (!schemaDone_)
        refuse(fileName_, QStringLiteral("it holds no rows section."));
    return false;
}

// Reads bytes held in memory with no column limits and collects every row under the file's column
// names; it throws as the reader does.
db::RowSet readRowsetXml(const QByteArray& data, const QString& fileName)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    RowsetXmlReader reader(&buffer, fileName);
    db::RowSet rs(reader.columns());
    QVector<QVariant> row;
    while (reader.next(row))
        rs.addRow(std::move(row));
    return rs;
}

} // namespace vesk::stock_rotation
