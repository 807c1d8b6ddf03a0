#include "platform/reporting/report.h"

#include "platform/errors.h"
#include "platform/reporting/barcode.h"
#include "platform/reporting/formats.h"
#include "platform/widgets/messages.h"

#include <cmath>

namespace vesk::reporting {

// ---- Fields ----

bool Fields::has(const QString& name) const
{
    return index_ && index_->contains(name.toUpper());
}

QVariant Fields::value(const QString& name) const
{
    if (!index_)
        return QVariant();
    const auto it = index_->constFind(name.toUpper());
    return it == index_->constEnd() ? QVariant() : values_.at(it.value());
}

QString Fields::text(const QString& name) const
{
    return displayText(value(name));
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

// An item as laid out, before the page numbers are known.
struct Placed {
    PageItem item;
    Summary deferred = Summary::None;
    QString format;
    int group = 0;
};

// A piece of the flow that stays on one page: one band, or one part of a
// band that holds a subreport.
struct Block {
    int height = 0;
    std::vector<Placed> items; // x from the left margin, y from the block's top
    Band band = Band::Detail;
    int group = 0;
    int row = 0;
    bool breakAfter = false;
    bool header = false; // part of its group's header
};

QVariant sumOf(const std::vector<Fields>& rows, const QString& field, int first, int last)
{
    double total = 0;
    bool whole = true;
    for (int r = first; r <= last; ++r) {
        double d = 0;
        if (toNumber(rows[r].value(field), &d)) {
            total += d;
            if (d != std::floor(d))
                whole = false;
        }
    }
    if (whole && std::fabs(total) < 9e15)
        return QVariant(static_cast<qlonglong>(std::llround(total)));
    return QVariant(total);
}

QString pageNumberText(int n, const QString& format)
{
    return formatValue(QVariant(n), format);
}

} // namespace

class Engine {
public:
    Engine(db::Database& db, Report& report)
        : db_(db), report_(report), rows_(report.rows_), layout_(report.layout_)
    {
        computeGroups();
    }

    // Every band of the report in order.
    std::vector<Block> blocks()
    {
        std::vector<Block> out;
        auto append = [&](std::vector<Block>&& bs) {
            for (Block& b : bs)
                out.push_back(std::move(b));
        };
        for (int g = 0; g < static_cast<int>(ranges_.size()); ++g) {
            const auto [first, last] = ranges_[g];
            if (layout_.group) {
                std::vector<Block> header = band(layout_.group->header, Band::GroupHeader, first, g);
                for (Block& b : header)
                    b.header = true;
                append(std::move(header));
            }
            for (int r = first; r <= last; ++r)
                append(band(layout_.detail, Band::Detail, r, g));
            if (layout_.group)
                append(band(layout_.group->footer, Band::GroupFooter, last, g));
        }
        return out;
    }

    Document paginate(const std::vector<Block>& blocks);

private:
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
            if (k != current) {
                ranges_.push_back({start, r - 1});
                start = r;
                current = k;
            }
        }
        ranges_.push_back({start, n - 1});
    }

    Placed item(const Control& c, const Fields& f, int group) const
    {
        Placed p;
        p.group = group;
        PageItem& it = p.item;
        it.x = c.left;
        it.y = c.top;
        it.width = c.width;
        it.height = c.height;
        it.font = c.font;
        it.align = c.align;
        switch (c.kind) {
        case ControlKind::Label:
            it.text = c.text;
            break;
        case ControlKind::Field:
            switch (c.summary) {
            case Summary::None:
                it.text = c.field.isEmpty() ? c.text : formatValue(f.value(c.field), c.format);
                break;
            case Summary::GroupSum: {
                const auto [first, last] = ranges_.at(group);
                it.text = formatValue(sumOf(rows_, c.field, first, last), c.format);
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
            it.text = formatValue(f.value(c.field), c.format);
            it.bars = encodeBarcode(c.symbology, it.text);
            break;
        case ControlKind::Subreport:
            break;
        }
        return p;
    }

    static void addItems(Block& b, const std::vector<Placed>& items, int dx, int dy)
    {
        for (Placed p : items) {
            p.item.x += dx;
            p.item.y += dy;
            b.items.push_back(std::move(p));
        }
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
            const Control* c = section.find(name);
            if (c && c->kind == ControlKind::Subreport && c->visible && report) {
                holder = c;
                child = std::move(report);
                break;
            }
        }

        if (!holder) {
            Block b = makeBlock(section.height);
            for (const Control& c : section.controls)
                if (c.visible && c.kind != ControlKind::Subreport)
                    b.items.push_back(item(c, fields, group));
            b.breakAfter = section.newPageAfter;
            return {std::move(b)};
        }

        // The controls above the subreport, its bands laid into the flow, then
        // the controls below it.
        const int subTop = holder->top;
        const int subBottom = holder->top + holder->height;
        Block lead = makeBlock(subTop);
        Block trail = makeBlock(std::max(0, section.height - subBottom));
        for (const Control& c : section.controls) {
            if (!c.visible || c.kind == ControlKind::Subreport)
                continue;
            Placed p = item(c, fields, group);
            if (c.top >= subBottom) {
                p.item.y -= subBottom;
                trail.items.push_back(std::move(p));
            } else {
                lead.items.push_back(std::move(p));
            }
        }
        std::vector<Block> out;
        out.push_back(std::move(lead));

        child->read(db_);
        child->reportStart();
        Engine inner(db_, *child);
        int childHeight = 0;
        for (Block& cb : inner.blocks()) {
            Block b = makeBlock(cb.height);
            addItems(b, cb.items, holder->left, 0);
            for (Placed& p : b.items)
                p.group = group;
            childHeight += cb.height;
            out.push_back(std::move(b));
        }
        // The subreport keeps at least its designed height.
        if (childHeight < holder->height)
            out.push_back(makeBlock(holder->height - childHeight));
        if (trail.height > 0 || !trail.items.empty())
            out.push_back(std::move(trail));
        out.back().breakAfter = section.newPageAfter;
        return out;
    }

    std::vector<Block> pageBand(const Section& design, Band kind, int row, const PageInfo& info)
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
        b.band = kind;
        b.row = row;
        for (const Control& c : section.controls) {
            if (!c.visible || c.kind == ControlKind::Subreport)
                continue;
            Placed p = item(c, rows_[row], 0);
            switch (c.summary) {
            case Summary::PageNumber: p.item.text = pageNumberText(info.number, c.format); break;
            case Summary::PageCount: p.item.text = pageNumberText(info.count, c.format); break;
            case Summary::PageInGroup: p.item.text = pageNumberText(info.numberInGroup, c.format); break;
            case Summary::PagesInGroup: p.item.text = pageNumberText(info.countInGroup, c.format); break;
            default: break;
            }
            p.deferred = Summary::None;
            b.items.push_back(std::move(p));
        }
        return {std::move(b)};
    }

    db::Database& db_;
    Report& report_;
    const std::vector<Fields>& rows_;
    const Layout& layout_;
    std::vector<std::pair<int, int>> ranges_; // first and last row of each group
};

Document Engine::paginate(const std::vector<Block>& blocks)
{
    const PageSetup& ps = layout_.page;
    const int pageHeight = ps.pageHeight();
    const int headerHeight = layout_.pageHeader.visible ? layout_.pageHeader.height : 0;
    const int footerHeight = layout_.pageFooter.visible ? layout_.pageFooter.height : 0;
    const int bodyTop = ps.marginTop + headerHeight;
    const int bodyBottom = std::max(bodyTop + 1, pageHeight - ps.marginBottom - footerHeight);
    const int groups = static_cast<int>(ranges_.size());
    const Repeat repeat = layout_.group ? layout_.group->repeat : Repeat::None;
    const bool keepTogether = layout_.group && layout_.group->keepTogether;

    std::vector<std::vector<int>> headerBlocks(groups);
    std::vector<int> groupHeight(groups, 0);
    for (int i = 0; i < static_cast<int>(blocks.size()); ++i) {
        if (blocks[i].header)
            headerBlocks[blocks[i].group].push_back(i);
        groupHeight[blocks[i].group] += blocks[i].height;
    }

    std::vector<std::vector<Placed>> pages;
    std::vector<int> pageGroup;
    std::vector<int> pageRow;
    std::vector<int> firstPage(groups, -1);
    std::vector<int> lastPage(groups, -1);
    int y = bodyTop;
    int headerOnPage = -1;
    bool used = false;

    auto newPage = [&] {
        pages.emplace_back();
        pageGroup.push_back(0);
        pageRow.push_back(0);
        y = bodyTop;
        headerOnPage = -1;
        used = false;
    };
    auto place = [&](const Block& b) {
        const int page = static_cast<int>(pages.size()) - 1;
        for (Placed p : b.items) {
            p.item.x += ps.marginLeft;
            p.item.y += y;
            pages.back().push_back(std::move(p));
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
    };

    newPage();
    bool pendingBreak = false;
    for (int i = 0; i < static_cast<int>(blocks.size()); ++i) {
        const Block& b = blocks[i];
        bool breakNow = pendingBreak;
        pendingBreak = false;
        const bool opensGroup = b.header && !headerBlocks[b.group].empty() && headerBlocks[b.group].front() == i;
        if (!breakNow && keepTogether && opensGroup && used && y + groupHeight[b.group] > bodyBottom
            && groupHeight[b.group] <= bodyBottom - bodyTop)
            breakNow = true;
        if (!breakNow && used && y + b.height > bodyBottom)
            breakNow = true;
        if (breakNow && used)
            newPage();
        const bool repeats = repeat == Repeat::OnAllPages || (repeat == Repeat::OnDetailPages && b.band == Band::Detail);
        if (!b.header && repeats && headerOnPage != b.group && firstPage[b.group] >= 0) {
            for (int h : headerBlocks[b.group])
                place(blocks[h]);
        }
        place(b);
        if (b.breakAfter)
            pendingBreak = true;
    }

    Document doc;
    doc.title = layout_.title;
    doc.setup = ps;
    const int count = static_cast<int>(pages.size());
    for (int p = 0; p < count; ++p) {
        const int g = pageGroup[p];
        PageInfo info;
        info.number = p + 1;
        info.count = count;
        if (g >= 0 && g < groups && firstPage[g] >= 0) {
            info.numberInGroup = p - firstPage[g] + 1;
            info.countInGroup = lastPage[g] - firstPage[g] + 1;
        } else {
            info.numberInGroup = info.number;
            info.countInGroup = info.count;
        }
        Page page;
        for (const Block& b : pageBand(layout_.pageHeader, Band::PageHeader, pageRow[p], info))
            for (const Placed& pl : b.items) {
                PageItem it = pl.item;
                it.x += ps.marginLeft;
                it.y += ps.marginTop;
                page.items.append(std::move(it));
            }
        for (Placed& pl : pages[p]) {
            if (pl.deferred != Summary::None) {
                const int gg = pl.group;
                const bool known = gg >= 0 && gg < groups && firstPage[gg] >= 0;
                int n = 0;
                switch (pl.deferred) {
                case Summary::PageNumber: n = p + 1; break;
                case Summary::PageCount: n = count; break;
                case Summary::PageInGroup: n = known ? p - firstPage[gg] + 1 : p + 1; break;
                case Summary::PagesInGroup: n = known ? lastPage[gg] - firstPage[gg] + 1 : count; break;
                default: break;
                }
                pl.item.text = pageNumberText(n, pl.format);
            }
            page.items.append(std::move(pl.item));
        }
        const int footerTop = pageHeight - ps.marginBottom - footerHeight;
        for (const Block& b : pageBand(layout_.pageFooter, Band::PageFooter, pageRow[p], info))
            for (const Placed& pl : b.items) {
                PageItem it = pl.item;
                it.x += ps.marginLeft;
                it.y += footerTop;
                page.items.append(std::move(it));
            }
        doc.pages.append(std::move(page));
    }
    return doc;
}

// ---- Report ----

Report::Report(QString name)
    : name_(std::move(name)), index_(std::make_shared<QHash<QString, int>>())
{
}

Report::~Report() = default;

void Report::setRecordSource(const QString& sql, const db::Params& params)
{
    sql_ = sql;
    params_ = params;
}

void Report::declareField(const QString& name, const QString& column, Converter convert)
{
    index_->insert(name.toUpper(), static_cast<int>(fields_.size()));
    fields_.push_back({name, column.isEmpty() ? name : column, std::move(convert)});
}

void Report::read(db::Database& db)
{
    rows_.clear();
    const db::RowSet rs = db.query(sql_, params_);
    std::vector<int> columns;
    columns.reserve(fields_.size());
    for (const FieldDef& f : fields_) {
        const int c = rs.column(f.column);
        if (c < 0)
            throw DbError(QStringLiteral("The report %1 needs the column %2, which its query does not return.")
                              .arg(name_, f.column));
        columns.push_back(c);
    }
    rows_.reserve(rs.size());
    std::shared_ptr<const QHash<QString, int>> index = index_;
    for (int r = 0; r < rs.size(); ++r) {
        QVector<QVariant> values(static_cast<int>(fields_.size()));
        for (int i = 0; i < static_cast<int>(fields_.size()); ++i) {
            const QVariant& v = rs.value(r, columns[i]);
            values[i] = fields_[i].convert ? fields_[i].convert(v) : v;
        }
        rows_.emplace_back(index, std::move(values));
    }
}

bool Report::run(db::Database& db, widgets::Messages& messages)
{
    document_ = Document();
    reportStart();
    read(db);
    if (rows_.empty()) {
        messages.show(QString::fromLatin1(kNoData), widgets::Icon::Exclamation);
        return false;
    }
    Engine engine(db, *this);
    document_ = engine.paginate(engine.blocks());
    return true;
}

} // namespace vesk::reporting
