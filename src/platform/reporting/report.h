#pragma once

#include "platform/db/database.h"
#include "platform/reporting/formats.h"
#include "platform/reporting/layout.h"
#include "platform/reporting/page.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vesk::widgets {
class Messages;
}

namespace vesk::reporting {

// The message of a main report whose statement selects no row.
inline constexpr const char* kNoData = "No data is available to print. ";

// Whether two values of a group's key are one group: equal as the database
// compares key text, without regard to letter case and trailing blanks, so
// that a report groups its rows as its statement grouped and ordered them.
bool sameGroupKey(const QString& a, const QString& b);

// The fields a report declares: their names (upper case) and the format
// each prints in where a control gives none.
struct FieldTable {
    QHash<QString, int> index;
    QVector<ValueFormat> formats;

    // -1 when there is no such field; names match without regard to case.
    int find(const QString& name) const;
};

// The report fields of one row, after the report's own formatting.
class Fields {
public:
    Fields() = default;
    Fields(std::shared_ptr<const FieldTable> table, QVector<QVariant> values)
        : table_(std::move(table)), values_(std::move(values)) {}

    bool has(const QString& name) const;
    // Null when the report declares no such field.
    QVariant value(const QString& name) const;
    // The value as the field prints it: in the field's declared format, else
    // its default text.
    QString text(const QString& name) const;
    // The field's declared format (an empty format when it declares none).
    const ValueFormat& format(const QString& name) const;
    // The value of the field at `index` of the table.
    const QVariant& at(int index) const { return values_.at(index); }

private:
    std::shared_ptr<const FieldTable> table_;
    QVector<QVariant> values_;
};

// The page a page header or footer is laid out for.
struct PageInfo {
    int number = 0;       // of the whole report, from 1
    int count = 0;        // pages of the whole report
    int numberInGroup = 0; // within the group the page belongs to, from 1
    int countInGroup = 0;
};

class Report;

// What a section event sees and may change: a copy of the section for this
// one band, the row it shows and, for page bands, the page.
class BandContext {
public:
    BandContext(Band band, Section& section, const Fields& fields, const PageInfo* page)
        : band_(band), section_(section), fields_(fields), page_(page) {}

    Band band() const { return band_; }
    Section& section() { return section_; }
    Control& control(const QString& name) { return section_.control(name); }
    const Fields& fields() const { return fields_; }
    // Page bands only; a default page elsewhere.
    const PageInfo& page() const;

    // Places a report into this band's subreport control. The engine runs it
    // (its statement set by the caller) and lays its bands into the flow.
    void setSubreport(const QString& control, std::unique_ptr<Report> child);
    std::vector<std::pair<QString, std::unique_ptr<Report>>>& subreports() { return subreports_; }

private:
    Band band_;
    Section& section_;
    const Fields& fields_;
    const PageInfo* page_;
    std::vector<std::pair<QString, std::unique_ptr<Report>>> subreports_;
};

// A report definition: a banded layout fed row by row from a statement.
// A definition declares its fields and builds its layout in its constructor;
// the caller sets the statement (with bound values), runs the report, and
// previews, prints or exports the document.
class Report {
public:
    using Converter = std::function<QVariant(const QVariant&)>;

    explicit Report(QString name);
    virtual ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    const QString& name() const { return name_; }

    // The statement the report runs (RecordSource) and its bound values.
    void setRecordSource(const QString& sql, const db::Params& params = {});
    const QString& recordSource() const { return sql_; }
    const db::Params& parameters() const { return params_; }

    const Layout& layout() const { return layout_; }

    // The paper of the printer the next runs are for: a layout that leaves
    // its paper or orientation to the printer is laid out on the printer's
    // (PageSetup::onPrinter). None: on the layout's own (an export).
    void setPrinterPaper(const std::optional<PrinterPaper>& paper) { printerPaper_ = paper; }
    // The page the next runs are laid out on, whatever the layout names (a
    // paper chosen in the print dialog); none: as the printer's paper says.
    void setPage(const std::optional<PageSetup>& page) { page_ = page; }
    // The page the next run is laid out on.
    PageSetup pageSetup() const
    {
        return page_ ? *page_ : printerPaper_ ? layout_.page.onPrinter(*printerPaper_) : layout_.page;
    }

    // Runs the report and lays out its pages. A statement that lacks a
    // declared column throws DbError; one that selects no row shows
    // "No data is available to print. " once and returns false, leaving no
    // pages.
    bool run(db::Database& db, widgets::Messages& messages);
    const Document& document() const { return document_; }

    // The rows of the last read, after formatting (for subreports and tests).
    const std::vector<Fields>& rows() const { return rows_; }

protected:
    Layout& layout() { return layout_; }

    // Declares the next report field, fed from `column` (default: the field's
    // own name; names match without regard to case). `convert` formats the
    // value as the row is copied.
    void declareField(const QString& name, const QString& column = QString(), Converter convert = {});
    // A field printed in `format`. A date format turns the value into its
    // text as the row is copied (each value is read once). With a number
    // format a number stays a number (a text that holds one is read as one)
    // and is formatted where it prints, so that a spreadsheet export keeps
    // the number; any other value keeps its text.
    void declareField(const QString& name, const QString& column, const ValueFormat& format);

    // Once when the run starts.
    virtual void reportStart() {}
    // Before each band is laid out (the sections' Format events). Page
    // headers and footers are laid out once the pages are counted, so
    // their events may read the page numbers.
    virtual void format(BandContext&) {}

private:
    friend class Engine;
    struct FieldDef {
        QString name;
        QString column;
        Converter convert;
    };
    void addField(const QString& name, const QString& column, Converter convert, const ValueFormat& format);

    // Reads the statement into rows_; throws DbError for a missing column.
    void read(db::Database& db);

    QString name_;
    QString sql_;
    db::Params params_;
    Layout layout_;
    std::optional<PrinterPaper> printerPaper_;
    std::optional<PageSetup> page_;
    std::vector<FieldDef> fields_;
    std::shared_ptr<FieldTable> table_;
    std::vector<Fields> rows_;
    Document document_;
};

} // namespace vesk::reporting
