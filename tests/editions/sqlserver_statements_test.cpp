// Every statement the stores and report queries send, rendered with the SQL
// Server dialect, holds nothing that only the embedded engine understands,
// and a T-SQL parser reads it.

#include "platform/db/database.h"
#include "platform/errors.h"
#include "program_statements.h"
#include "support/recording_messages.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

// What the embedded engine takes and SQL Server refuses or reads otherwise.
const QList<QPair<QString, QRegularExpression>>& embeddedOnly()
{
    static const QList<QPair<QString, QRegularExpression>> rules = [] {
        QList<QPair<QString, QRegularExpression>> r;
        auto add = [&](const char* what, const char* pattern) {
            r << qMakePair(QString::fromLatin1(what),
                           QRegularExpression(QString::fromLatin1(pattern), QRegularExpression::CaseInsensitiveOption));
        };
        add("|| concatenation", "\\|\\|");
        add("LIMIT", "\\bLIMIT\\s+\\d");
        add("substr()", "\\bsubstr\\s*\\(");
        add("length()", "\\blength\\s*\\(");
        add("SQLite date functions", "\\b(datetime|strftime|julianday)\\s*\\(|\\bdate\\s*\\('now");
        add("ifnull()", "\\bifnull\\s*\\(");
        add("group_concat()", "\\bgroup_concat\\s*\\(");
        add("typeof()", "\\btypeof\\s*\\(");
        add("last_insert_rowid()", "last_insert_rowid");
        add("RETURNING", "\\bRETURNING\\b");
        add("INSERT OR / ON CONFLICT", "\\bINSERT\\s+OR\\b|\\bON\\s+CONFLICT\\b");
        add("AUTOINCREMENT", "\\bAUTOINCREMENT\\b");
        add("PRAGMA / sqlite_ objects", "\\bPRAGMA\\b|\\bsqlite_\\w+");
        add("BEGIN IMMEDIATE", "\\bBEGIN\\s+IMMEDIATE\\b");
        add("COLLATE NOCASE", "\\bNOCASE\\b");
        add("an attached ZQ name", "\\bZQ\\.(?!\\.|dbo\\.)");
        add("an attached dbzq name", "\\bdbzq\\.(?!dbo\\.)");
        add("an attached MES view", "\\bMES\\.vmes_");
        return r;
    }();
    return rules;
}

struct Sent {
    QString source;
    QString sql;
};

// The statements that sqlglot's T-SQL dialect does not parse, each with the
// parser's complaint.
QList<QPair<QString, QString>> unparsed(const QStringList& statements)
{
    QList<QPair<QString, QString>> out;
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("statements.json"));
    QFile f(input);
    if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(QJsonArray::fromStringList(statements)).toJson()) < 0) {
        ADD_FAILURE() << "cannot write " << input.toStdString();
        return out;
    }
    f.close();
    QProcess python;
    python.start(QStringLiteral(VESK_PYTHON3),
                 {QDir(QStringLiteral(VESK_SOURCE_DIR)).filePath(QStringLiteral("tests/editions/parse_tsql.py")), input});
    if (!python.waitForFinished(120000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        ADD_FAILURE() << "the T-SQL parser did not run: " << python.readAllStandardError().toStdString();
        return out;
    }
    for (const QJsonValue& v : QJsonDocument::fromJson(python.readAllStandardOutput()).array())
        out.append({v.toObject().value("sql").toString(), v.toObject().value("error").toString()});
    return out;
}

// A database of the SQL Server dialect that records what it is sent, each
// statement with the source that sent it.
struct SqlServerRecording {
    const db::PlantNames plant = test::productionPlantNames();
    db::Database db{[] {
                        db::ConnectionConfig config;
                        config.driver = db::Driver::Odbc;
                        return config;
                    }(),
                    db::makeSqlServerDialect(plant)};
    QList<Sent> sent;
    QString source;

    SqlServerRecording()
    {
        db.recordInsteadOfRunning([this](const QString& sql, const db::Params&) { sent << Sent{source, sql}; });
    }

    // Runs every source of the program's statements, each of which sends
    // something.
    void sendEverySource()
    {
        test::RecordingMessages messages;
        QTemporaryDir home;
        for (const auto& call : test::programStatementSources(db, plant, messages, home.path())) {
            source = call.name;
            const qsizetype before = sent.size();
            try {
                call.send();
            } catch (const VeskError&) {
                // an empty answer where a row was expected
            }
            EXPECT_GT(sent.size(), before) << "nothing sent by " << call.name.toStdString();
        }
    }
};

} // namespace

TEST(SqlServerStatements, EveryStoreAndReportQueryRendersWithoutEmbeddedOnlySyntax)
{
    SqlServerRecording r;
    r.sendEverySource();
    const QList<Sent>& sent = r.sent;

    QStringList distinct;
    QHash<QString, QString> sourceOf;
    for (const Sent& st : sent) {
        for (const auto& rule : embeddedOnly())
            EXPECT_FALSE(rule.second.match(st.sql).hasMatch())
                << st.source.toStdString() << " sends " << rule.first.toStdString() << ":\n" << st.sql.toStdString();
        // The ODBC call escape of a procedure is the driver's, not T-SQL.
        if (st.sql.trimmed().startsWith(u'{') || sourceOf.contains(st.sql))
            continue;
        sourceOf.insert(st.sql, st.source);
        distinct << st.sql;
    }
    EXPECT_GT(distinct.size(), 100);
    for (const auto& [sql, error] : unparsed(distinct))
        ADD_FAILURE() << sourceOf.value(sql).toStdString() << " sends what T-SQL does not parse (" << error.toStdString()
                      << "):\n" << sql.toStdString();
}

// A question whether a row exists, as the SQL Server dialect renders it,
// asks for its first row only: the embedded engine's LIMIT does not reach
// SQL Server, where a question without TOP 1 reads every row it finds.
TEST(SqlServerStatements, EveryExistenceQuestionAsksForItsFirstRowOnly)
{
    SqlServerRecording r;
    r.source = QStringLiteral("the database layer's question");
    r.db.hasRow(QStringLiteral("FROM tQA2_PL_MASTER WHERE pl_no = ?"), {QStringLiteral("PL1")});
    ASSERT_EQ(r.sent.size(), 1);
    EXPECT_EQ(r.sent[0].sql, "SELECT TOP 1 1 FROM tQA2_PL_MASTER WHERE pl_no = ?");
    r.sendEverySource();
    const QList<Sent>& sent = r.sent;
    // A statement that selects only the constant 1 asks whether a row exists.
    static const QRegularExpression question(QStringLiteral("^\\s*SELECT\\s+(TOP\\s+1\\s+)?1\\s+FROM\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    QSet<QString> asked;
    for (const Sent& st : sent) {
        const QRegularExpressionMatch m = question.match(st.sql);
        if (!m.hasMatch())
            continue;
        EXPECT_FALSE(m.captured(1).isEmpty()) << st.source.toStdString() << " asks without TOP 1:\n" << st.sql.toStdString();
        asked.insert(st.sql);
    }
    // The stores' questions are among what the sources send.
    EXPECT_GE(asked.size(), 15);
}
