#include "platform/reporting/report.h"

#include "platform/db/sqlite_support.h"
#include "platform/errors.h"
#include "platform/reporting/band_growth.h"
#include "platform/reporting/barcode.h"
#include "platform/reporting/formats.h"
#include "platform/reporting/render.h"
#include "platform/widgets/busy_cursor.h"
#include "platform/widgets/messages.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace vesk::reporting {

bool sameGroupKey(const QString& a, const QString& b)
{
    return db::keyText(a).compare(db::keyText(b), Qt::CaseInsensitive) == 0;
}

// ---- Fields ----

int FieldTable::find(const QString& name) const
{
    // Most names come as declared, in upper case.
    auto it = index.constFind(name);
    if (it == index.constEnd())
        it = index.constFind(name.toUpper());
    return it == index.constEnd() ? -1 : it.value();
}

bool Fields::has(const QString& name) const
{
    return table_ && table_->find(name) >= 0;
}

QVariant Fields::value(const QString& name) const
{
    const int i = table_ ? table_->find(name) : -1;
    return i < 0 ? QVariant() : at(i);
}

QString Fields::text(const QString& name) const
{
    const int i = table_ ? table_->find(name) : -1;
    return i < 0 ? QString() : table_->formats.at(i).apply(at(i));
}

const ValueFormat& Fields::format(const QString& name) const
{
    static const ValueFormat none;
    const int i = table_ ? table_->find(name) : -1;
    return i < 0 ? none : table_->formats.at(i);
}

// ---- BandContext ----

const PageInfo& BandContext::page() const
{
    static const PageInfo none;
    return page_ ? *page_ : none;
}

void BandContext::setSubreport(const QString& control, std::unique_ptr<Report> child)
{
    subreports_.emplace_back(control, std::move(child));
}

// ---- The engine: bands to blocks, blocks to pages ----

namespace {

QVariant sumOf(const std::vector<Fields>& rows, int field, int first, int last)
{
    double total = 0;
    bool whole = true;
    for (int r = first; r <= last && field >= 0; ++r) {
        double d = 0;
        if (toNumber(rows[r].at(field), &d)) {
            total += d;
            if (d != std::floor(d))
                whole = false;
        }
    }
    if (whole && std::fabs(total) < 9e15)
        return QVariant(static_cast<qlonglong>(std::llround(total)));
    return QVariant(total);
}

// Formats by their text, each read once per run, the spreadsheet
// formats of the numbers laid out.
class Formats {
public:
    const ValueFormat& get(const QString& text)
    {
        auto it = formats_.constFind(text);
        if (it == formats_.constEnd())
            it = formats_.insert(text, ValueFormat(text));
        return it.value();
    }

    qint16 spreadsheetIndex(const QString& format)
    {
        qsizetype i = spreadsheet_.indexOf(format);
        if (i < 0) {
            spreadsheet_.append(format);
            i = spreadsheet_.size() - 1;
        }
        return static_cast<qint16>(i);
    }
    const QStringList& spreadsheetFormats() const { return spreadsheet_; }

    // The item's text from a value; a number also keeps its value for the
    // spreadsheet export.
    void setValue(PageItem& it, const QVariant& value, const ValueFormat& format)
    {
        it.text = format.apply(value);
        if (isNumeric(value) && !format.isDate()) {
            it.number = value.toDouble();
            it.numberFormat = spreadsheetIndex(format.spreadsheetFormat());
        }
    }

    // The bars of a value, encoded once while it repeats (a picking list's
    // header on every page, a quantity on many rows).
    const BarPattern& bars(Symbology symbology, const QString& value)
    {
        const QString key = (symbology == Symbology::Code39 ? u'3' : u'8') + value;
        auto it = bars_.constFind(key);
        if (it == bars_.constEnd()) {
            if (bars_.size() >= 1024)
                bars_.clear();
            it = bars_.insert(key, encodeBarcode(symbology, value));
        }
        return it.value();
    }

    TextMeasure& texts() { return texts_; }

private:
    QHash<QString, ValueFormat> formats_;
    QStringList spreadsheet_;
    QHash<QString, BarPattern> bars_;
    TextMeasure texts_;
};

// Lays the flow's blocks onto pages, one after another, and keeps what the
// page numbers and the page bands need once the pages are counted.
struct Pager {
    // A page number within the flow, filled in at the end.
    struct Deferred {
        int page;
        qsizetype index;
        Summary summary;
        QString format;
        int group;
    };

    PageSetup setup;
    int bodyTop = 0;
    int bodyBottom = 0;
    int footerTop = 0;
    Repeat repeat = Repeat::None;
    // Each page's list holds room for its page header and footer, so that
    // they join it in place once the pages are counted.
    qsizetype bandRoom = 0;

    Document doc;
    std::vector<Deferred> deferred;
    std::vector<int> pageGroup;
    std::vector<int> pageRow;
    std::vector<int> pageFoot; // where the flow ends on each page
    std::vector<int> firstPage; // by group
    std::vector<int> lastPage;
    std::vector<Block> header; // the header blocks of the group under way
    int headerGroup = -1;
    int y = 0;
    int headerOnPage = -1;
    bool used = false;
    bool pendingBreak = false;
    qsizetype mostItems = 0;

    int room() const { return bodyBottom - y; }

    // A finished page with much room to spare moves to a list of its size,
    // whose old room the next page takes up.
    void finishPage()
    {
        QList<PageItem>& items = doc.pages.last().items;
        mostItems = std::max(mostItems, items.size());
        if (items.capacity() > items.size() + bandRoom + items.size() / 8) {
            QList<PageItem> tight;
            tight.reserve(items.size() + bandRoom);
            for (PageItem& it : items)
                tight.append(std::move(it));
            items = std::move(tight);
        }
    }

    void newPage()
    {
        if (!doc.pages.isEmpty())
            finishPage();
        doc.pages.append(Page());
        doc.pages.last().items.reserve(mostItems + bandRoom);
        pageGroup.push_back(0);
        pageRow.push_back(0);
        pageFoot.push_back(bodyTop);
        y = bodyTop;
        headerOnPage = -1;
        used = false;
    }

    // Moves the block's items onto the page, or copies them when `keep`.
    void place(Block& b, bool keep)
    {
        const int page = static_cast<int>(doc.pages.size()) - 1;
        QList<PageItem>& items = doc.pages.last().items;
        for (Placed& p : b.items) {
            if (p.deferred != Summary::None)
                deferred.push_back({page, items.size(), p.deferred, p.format, p.group});
            items.append(keep ? p.item : std::move(p.item));
            items.last().x += setup.marginLeft;
            placeOnPage(items.last(), p, y);
        }
        if (!used) {
            pageGroup.back() = b.group;
            pageRow.back() = b.row;
            used = true;
        }
        if (firstPage[b.group] < 0)
            firstPage[b.group] = page;
        lastPage[b.group] = page;
        if (b.header)
            headerOnPage = b.group;
        y += b.height;
        pageFoot.back() = std::max(pageFoot.back(), y);
    }

    bool repeats(const Block& b) const
    {
        return repeat == Repeat::OnAllPages || (repeat == Repeat::OnDetailPages && b.band == Band::Detail);
    }

    void repeatHeader()
    {
        for (Block& h : header)
            place(h, true);
    }

    // Before the block: the page break it takes, and its group's header
    // where that repeats. `groupHeight`: the whole group's height when the
    // block opens a group that is kept together, else -1.
    void open(Block& b, int groupHeight)
    {
        bool breakNow = pendingBreak;
        pendingBreak = false;
        if (!breakNow && groupHeight >= 0 && used && y + groupHeight > bodyBottom && groupHeight <= bodyBottom - bodyTop)
            breakNow = true;
        if (!breakNow && used && y + b.height > bodyBottom)
            breakNow = true;
        if (breakNow && used)
            newPage();
        if (b.group != headerGroup) {
            header.clear();
            headerGroup = b.group;
        }
        if (!b.header && repeats(b) && headerOnPage != b.group && firstPage[b.group] >= 0)
            repeatHeader();
        if (b.header && repeat != Repeat::None)
            header.push_back(b);
    }

    // Places the block. Where `cut`, a block taller than the room left goes
    // on over the next pages, cut between lines of its texts (cutRow);
    // otherwise it stands whole, past the body's foot where it must.
    void lay(Block& b, bool cut)
    {
        while (cut && b.height > room()) {
            std::optional<Block> rest = cutRow(b, room());
            if (!rest)
                break;
            place(b, false);
            newPage();
            b = std::move(*rest);
            if (!b.header && repeats(b) && firstPage[b.group] >= 0)
                repeatHeader();
        }
        place(b, false);
        if (b.breakAfter)
            pendingBreak = true;
    }
};

} // namespace

class Engine {
public:
    using Sink = std::function<void(Block&&)>;

    Engine(db::Database& db, Report& report, Formats& formats)
        : db_(db), report_(report), rows_(report.rows_), table_(*report.table_), layout_(report.layout_), formats_(formats)
    {
        computeGroups();
    }

    // Every band of the report in order, each handed on as it is laid out,
    // so that no list of the whole report's bands is kept.
    void forEachBlock(const Sink& sink)
    {
        for (int g = 0; g < static_cast<int>(ranges_.size()); ++g) {
            const auto [first, last] = ranges_[g];
            if (layout_.group) {
                for (Block& b : band(layout_.group->header, Band::GroupHeader, first, g)) {
                    b.header = true;
                    sink(std::move(b));
                }
            }
            for (int r = first; r <= last; ++r)
                for (Block& b : band(layout_.detail, Band::Detail, r, g))
                    sink(std::move(b));
            if (layout_.group)
                for (Block& b : band(layout_.group->footer, Band::GroupFooter, last, g))
                    sink(std::move(b));
        }
    }

    Document paginate();

private:
    Document finishPages(Pager& pager, bool wholeRows);

    void computeGroups()
    {
        const int n = static_cast<int>(rows_.size());
        if (n == 0)
            return;
        if (!layout_.group || layout_.group->key.isEmpty()) {
            ranges_.push_back({0, n - 1});
            return;
        }
        const QString& key = layout_.group->key;
        int start = 0;
        QString current = rows_[0].text(key);
        for (int r = 1; r < n; ++r) {
            const QString k = rows_[r].text(key);
            if (!sameGroupKey(k, current)) {
                ranges_.push_back({start, r - 1});
                start = r;
                current = k;
            }
        }
        ranges_.push_back({start, n - 1});
    }

    // The value of a field control and the format it prints in: the
    // control's own, else the field's declared one.
    void setFieldValue(PageItem& it, const Control& c, const Fields& f) const
    {
        const int i = table_.find(c.field);
        const QVariant value = i < 0 ? QVariant() : f.at(i);
        if (!c.format.isEmpty())
            formats_.setValue(it, value, formats_.get(c.format));
        else if (i >= 0)
            formats_.setValue(it, value, table_.formats.at(i));
        else
            formats_.setValue(it, value, ValueFormat());
    }

    Placed item(const Control& c, const Fields& f, int group) const
    {
        Placed p;
        p.group = group;
        p.top = c.top;
        p.height = c.height;
        PageItem& it = p.item;
        it.x = static_cast<qint16>(c.left);
        it.width = static_cast<qint16>(c.width);
        it.font = c.font;
        it.align = c.align;
        switch (c.kind) {
        case ControlKind::Label:
            it.text = c.text;
            break;
        case ControlKind::Field:
            p.grows = c.summary == Summary::None || c.summary == Summary::GroupSum;
            switch (c.summary) {
            case Summary::None:
                if (c.field.isEmpty())
                    it.text = c.text;
                else
                    setFieldValue(it, c, f);
                break;
            case Summary::GroupSum: {
                const auto [first, last] = ranges_.at(group);
                formats_.setValue(it, sumOf(rows_, table_.find(c.field), first, last), formats_.get(c.format));
                break;
            }
            default:
                p.deferred = c.summary;
                p.format = c.format;
                break;
            }
            break;
        case ControlKind::Line:
            it.kind = PageItem::Kind::Line;
            break;
        case ControlKind::Rectangle:
            it.kind = PageItem::Kind::Rectangle;
            break;
        case ControlKind::Barcode:
            it.kind = PageItem::Kind::Barcode;
            setFieldValue(it, c, f);
            it.numberFormat = -1;
            it.number = 0;
            it.bars = formats_.bars(c.symbology, it.text);
            it.caption = c.caption;
            break;
        case ControlKind::Subreport:
            break;
        }
        return p;
    }

    std::vector<Block> band(const Section& design, Band kind, int row, int group)
    {
        if (!design.visible)
            return {};
        Section section = design;
        const Fields& fields = rows_[row];
        BandContext ctx(kind, section, fields, nullptr);
        report_.format(ctx);
        if (!section.visible)
            return {};

        auto makeBlock = [&](int height) {
            Block b;
            b.height = height;
            b.band = kind;
            b.group = group;
            b.row = row;
            return b;
        };

        // The subreport control that received a report, if any.
        const Control* holder = nullptr;
        std::unique_ptr<Report> child;
        for (auto& [name, report] : ctx.subreports()) {
            const Control* c = std::as_const(section).find(name);
            if (c && c->kind == ControlKind::Subreport && c->visible && report) {
                holder = c;
                child = std::move(report);
                break;
            }
        }

        const QList<Control>& controls = std::as_const(section.controls);
        if (!holder) {
            Block b = makeBlock(section.height);
            b.items.reserve(controls.size());
            for (const Control& c : controls)
                if (c.visible && c.kind != ControlKind::Subreport)
                    b.items.push_back(item(c, fields, group));
            growToTexts(b, formats_.texts());
            b.breakAfter = section.newPageAfter;
            std::vector<Block> out;
            out.push_back(std::move(b));
            return out;
        }

        // The controls above the subreport, its bands laid into the flow, then
        // the controls below it.
        const int subTop = holder->top;
        const int subBottom = holder->top + holder->height;
        const int subLeft = holder->left;
        const int subHeight = holder->height;
        Block lead = makeBlock(subTop);
        Block trail = makeBlock(std::max(0, section.height - subBottom));
        for (const Control& c : controls) {
            if (!c.visible || c.kind == ControlKind::Subreport)
                continue;
            Placed p = item(c, fields, group);
            if (c.top >= subBottom) {
                p.top -= subBottom;
                trail.items.push_back(std::move(p));
            } else {
                lead.items.push_back(std::move(p));
            }
        }
        growToTexts(lead, formats_.texts());
        growToTexts(trail, formats_.texts());
        std::vector<Block> out;
        out.push_back(std::move(lead));

        child->read(db_);
        child->reportStart();
        Engine inner(db_, *child, formats_);
        int childHeight = 0;
        inner.forEachBlock([&](Block&& cb) {
            Block b = makeBlock(cb.height);
            b.items = std::move(cb.items);
            for (Placed& p : b.items) {
                p.item.x += subLeft;
                p.group = group;
            }
            childHeight += cb.height;
            out.push_back(std::move(b));
        });
        // The subreport keeps at least its designed height.
        if (childHeight < subHeight)
            out.push_back(makeBlock(subHeight - childHeight));
        if (trail.height > 0 || !trail.items.empty())
            out.push_back(std::move(trail));
        out.back().breakAfter = section.newPageAfter;
        return out;
    }

    // A page header or footer, with the page numbers filled in.
    std::vector<PageItem> pageBand(const Section& design, Band kind, int row, const PageInfo& info)
    {
        if (!design.visible || rows_.empty())
            return {};
        Section section = design;
        BandContext ctx(kind, section, rows_[row], &info);
        report_.format(ctx);
        if (!section.visible)
            return {};
        Block b;
        b.height = section.height;
        for (const Control& c : std::as_const(section.controls)) {
            if (!c.visible || c.kind == ControlKind::Subreport)
                continue;
            Placed p = item(c, rows_[row], 0);
            switch (c.summary) {
            case Summary::PageNumber: formats_.setValue(p.item, info.number, formats_.get(c.format)); break;
            case Summary::PageCount: formats_.setValue(p.item, info.count, formats_.get(c.format)); break;
            case Summary::PageInGroup: formats_.setValue(p.item, info.numberInGroup, formats_.get(c.format)); break;
            case Summary::PagesInGroup: formats_.setValue(p.item, info.countInGroup, formats_.get(c.format)); break;
            default: break;
            }
            b.items.push_back(std::move(p));
        }
        growToTexts(b, formats_.texts());
        std::vector<PageItem> out;
        out.reserve(b.items.size());
        for (Placed& p : b.items) {
            placeOnPage(p.item, p, 0);
            out.push_back(std::move(p.item));
        }
        return out;
    }

    // How much taller than designed a page band may grow (growToTexts) with
    // the values of any row: every page keeps that much room for it, so that
    // the pages are laid out once.
    int pageBandGrowth(const Section& design)
    {
        if (!design.visible || rows_.empty())
            return 0;
        std::vector<const Control*> fields;
        for (const Control& c : design.controls)
            if (c.visible && c.kind == ControlKind::Field && c.summary == Summary::None && !c.field.isEmpty())
                fields.push_back(&c);
        if (fields.empty())
            return 0;
        int most = 0;
        QStringList last;
        for (const Fields& row : rows_) {
            QStringList texts;
            for (const Control* c : fields)
                texts << row.text(c->field);
            if (texts == last)
                continue;
            last = texts;
            Block b;
            b.height = design.height;
            for (const Control& c : design.controls)
                if (c.visible && c.kind != ControlKind::Subreport)
                    b.items.push_back(item(c, row, 0));
            growToTexts(b, formats_.texts());
            most = std::max(most, b.height - design.height);
        }
        return most;
    }

    db::Database& db_;
    Report& report_;
    const std::vector<Fields>& rows_;
    const FieldTable& table_;
    const Layout& layout_;
    Formats& formats_;
    std::vector<std::pair<int, int>> ranges_; // first and last row of each group
};

// Places the bands as they come straight onto the document's pages; the
// page headers and footers and the page numbers follow once the pages are
// counted. Only a group kept together waits until its last band is laid out,
// and only the group header that repeats is kept aside as a copy. Where a row
// is taller than the room a page leaves it, the paper's pages cut it; from
// that row on, the pages of the workbook and the HTML file are laid out
// beside them with every row whole.
Document Engine::paginate()
{
    const PageSetup ps = report_.pageSetup();
    const int pageHeight = ps.pageHeight();
    const int headerHeight = layout_.pageHeader.visible ? layout_.pageHeader.height + pageBandGrowth(layout_.pageHeader) : 0;
    const int footerHeight = layout_.pageFooter.visible ? layout_.pageFooter.height + pageBandGrowth(layout_.pageFooter) : 0;
    const int bodyTop = ps.marginTop + headerHeight;
    const int bodyBottom = std::max(bodyTop + 1, pageHeight - ps.marginBottom - footerHeight);
    const bool keepTogether = layout_.group && layout_.group->keepTogether;

    Pager paper;
    paper.setup = ps;
    paper.bodyTop = bodyTop;
    paper.bodyBottom = bodyBottom;
    paper.footerTop = pageHeight - ps.marginBottom - footerHeight;
    paper.repeat = layout_.group ? layout_.group->repeat : Repeat::None;
    paper.bandRoom = layout_.pageHeader.controls.size() + layout_.pageFooter.controls.size();
    paper.firstPage.assign(ranges_.size(), -1);
    paper.lastPage.assign(ranges_.size(), -1);
    paper.doc.title = layout_.title;
    paper.doc.setup = ps;
    std::optional<Pager> whole;

    auto step = [&](Block& b, int groupHeight) {
        if (whole) {
            Block copy = b;
            whole->open(copy, groupHeight);
            whole->lay(copy, false);
        }
        paper.open(b, groupHeight);
        if (!whole && b.height > paper.room()) {
            Block copy = b;
            if (cutRow(copy, paper.room())) {
                whole.emplace(paper);
                copy = b;
                whole->lay(copy, false);
            }
        }
        paper.lay(b, true);
    };

    paper.newPage();
    if (keepTogether) {
        std::vector<Block> group;
        auto flush = [&] {
            int height = 0;
            for (const Block& b : group)
                height += b.height;
            for (size_t i = 0; i < group.size(); ++i)
                step(group[i], i == 0 && group[i].header ? height : -1);
            group.clear();
        };
        forEachBlock([&](Block&& b) {
            if (!group.empty() && group.front().group != b.group)
                flush();
            group.push_back(std::move(b));
        });
        flush();
    } else {
        forEachBlock([&](Block&& b) { step(b, -1); });
    }

    std::optional<Document> sheets;
    if (whole)
        sheets = finishPages(*whole, true);
    Document doc = finishPages(paper, false);
    doc.numberFormats = formats_.spreadsheetFormats();
    if (sheets) {
        sheets->numberFormats = doc.numberFormats;
        doc.wholeRows = std::make_shared<const Document>(std::move(*sheets));
    }
    return doc;
}

// The page numbers, and the page header and footer of every page. On pages
// whose rows stand whole, a page whose rows pass its body has its footer
// under them.
Document Engine::finishPages(Pager& pager, bool wholeRows)
{
    pager.finishPage();
    pager.header.clear();
    Document& doc = pager.doc;
    const int groups = static_cast<int>(ranges_.size());
    const int count = static_cast<int>(doc.pages.size());
    for (const Pager::Deferred& d : pager.deferred) {
        const int p = d.page;
        const int g = d.group;
        const bool known = g >= 0 && g < groups && pager.firstPage[g] >= 0;
        int n = 0;
        switch (d.summary) {
        case Summary::PageNumber: n = p + 1; break;
        case Summary::PageCount: n = count; break;
        case Summary::PageInGroup: n = known ? p - pager.firstPage[g] + 1 : p + 1; break;
        case Summary::PagesInGroup: n = known ? pager.lastPage[g] - pager.firstPage[g] + 1 : count; break;
        default: break;
        }
        formats_.setValue(doc.pages[p].items[d.index], n, formats_.get(d.format));
    }
    pager.deferred.clear();

    const PageSetup& ps = pager.setup;
    for (int p = 0; p < count; ++p) {
        const int g = pager.pageGroup[p];
        PageInfo info;
        info.number = p + 1;
        info.count = count;
        if (g >= 0 && g < groups && pager.firstPage[g] >= 0) {
            info.numberInGroup = p - pager.firstPage[g] + 1;
            info.countInGroup = pager.lastPage[g] - pager.firstPage[g] + 1;
        } else {
            info.numberInGroup = info.number;
            info.countInGroup = info.count;
        }
        std::vector<PageItem> top = pageBand(layout_.pageHeader, Band::PageHeader, pager.pageRow[p], info);
        std::vector<PageItem> bottom = pageBand(layout_.pageFooter, Band::PageFooter, pager.pageRow[p], info);
        if (top.empty() && bottom.empty())
            continue;
        // The page header first, then the flow, then the page footer.
        QList<PageItem>& items = doc.pages[p].items;
        const qsizetype flow = items.size();
        items.reserve(flow + static_cast<qsizetype>(top.size() + bottom.size()));
        for (PageItem& it : top) {
            it.x += ps.marginLeft;
            it.y += ps.marginTop;
            items.append(std::move(it));
        }
        std::rotate(items.begin(), items.begin() + flow, items.end());
        const int footerTop = wholeRows ? std::max(pager.footerTop, pager.pageFoot[p]) : pager.footerTop;
        for (PageItem& it : bottom) {
            it.x += ps.marginLeft;
            it.y += footerTop;
            items.append(std::move(it));
        }
    }
    return std::move(doc);
}

// ---- Report ----

Report::Report(QString name)
    : name_(std::move(name)), table_(std::make_shared<FieldTable>())
{
}

Report::~Report() = default;

void Report::setRecordSource(const QString& sql, const db::Params& params)
{
    sql_ = sql;
    params_ = params;
}

void Report::addField(const QString& name, const QString& column, Converter convert, const ValueFormat& format)
{
    table_->index.insert(name.toUpper(), static_cast<int>(fields_.size()));
    table_->formats.append(format);
    fields_.push_back({name, column.isEmpty() ? name : column, std::move(convert)});
}

void Report::declareField(const QString& name, const QString& column, Converter convert)
{
    addField(name, column, std::move(convert), ValueFormat());
}

void Report::declareField(const QString& name, const QString& column, const ValueFormat& format)
{
    if (format.isDate()) {
        addField(name, column, [format](const QVariant& v) { return v.isNull() ? QVariant() : QVariant(format.apply(v)); },
                 ValueFormat());
        return;
    }
    // A number stays a number; a text that holds one becomes one.
    addField(name, column,
             [](const QVariant& v) {
                 double d = 0;
                 if (isNumeric(v) || !toNumber(v, &d))
                     return v;
                 return QVariant(d);
             },
             format);
}

void Report::read(db::Database& db)
{
    rows_.clear();
    const int fieldCount = static_cast<int>(fields_.size());
    // Each row keeps its fields' values in their declared order and lets go
    // of the columns that feed no field.
    auto table = std::make_shared<FieldTable>(*table_);
    std::vector<int> columns;
    auto mapColumns = [&](const QStringList& names) {
        const int columnCount = static_cast<int>(names.size());
        for (const FieldDef& f : fields_) {
            int c = -1;
            for (int i = 0; i < columnCount && c < 0; ++i)
                if (names[i].compare(f.column, Qt::CaseInsensitive) == 0)
                    c = i;
            if (c < 0)
                throw DbError(QStringLiteral("The report %1 needs the column %2, which its query does not return.")
                                  .arg(name_, f.column));
            columns.push_back(c);
        }
    };
    // A value equal to the one above it in its column (a shipment's header
    // on each of its rows) is read once and shared.
    std::vector<QVariant> lastRaw(fieldCount);
    std::vector<QVariant> lastValue(fieldCount);
    std::vector<QVariant> values(fieldCount);
    auto addRow = [&](QVector<QVariant>&& row) {
        const bool first = rows_.empty();
        for (int i = 0; i < fieldCount; ++i) {
            const QVariant& raw = row.at(columns[i]);
            if (!first && raw.typeId() == lastRaw[i].typeId() && raw == lastRaw[i]) {
                values[i] = lastValue[i];
                continue;
            }
            values[i] = fields_[i].convert ? fields_[i].convert(raw) : raw;
            lastRaw[i] = raw;
            lastValue[i] = values[i];
        }
        // Exactly as many values as fields: a long report holds many rows.
        QVector<QVariant> kept(fieldCount);
        for (int i = 0; i < fieldCount; ++i)
            kept[i] = std::move(values[i]);
        rows_.emplace_back(table, std::move(kept));
    };
    db.readRows(sql_, params_, mapColumns, addRow);
}

bool Report::run(db::Database& db, widgets::Messages& messages)
{
    // A long report takes seconds to read and lay out, and its print or
    // export more: the busy cursor shows until the program is idle again.
    widgets::showBusyCursorUntilIdle();
    document_ = Document();
    reportStart();
    read(db);
    if (rows_.empty()) {
        messages.show(QString::fromLatin1(kNoData), widgets::Icon::Exclamation);
        return false;
    }
    Formats formats;
    Engine engine(db, *this, formats);
    document_ = engine.paginate();
    return true;
}

} // namespace vesk::reporting
