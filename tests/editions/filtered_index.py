"""Tells which filters of indexes SQL Server refuses in a filtered index.

Usage: filtered_index.py FILTERS.json
Reads a JSON list of {"filter": condition, "columns": [plain columns of the
table]} and prints, as JSON, one verdict a filter: null when SQL Server takes
it, else why not. What SQL Server takes: conditions joined by AND, each a
column compared with a constant, a column IS [NOT] NULL, or a column IN a
list of constants. The condition is parsed with sqlglot's T-SQL dialect.
"""
import json
import sys

try:
    import sqlglot
    from sqlglot import ErrorLevel, exp
except ImportError:
    sys.exit("sqlglot is not installed (Debian: python3-sqlglot; scripts/install-deps installs it)")

COMPARISONS = (exp.EQ, exp.NEQ, exp.GT, exp.GTE, exp.LT, exp.LTE)


def bare(e):
    while isinstance(e, exp.Paren):
        e = e.this
    return e


def constant(e):
    e = bare(e)
    if isinstance(e, exp.Neg):
        e = bare(e.this)
        return isinstance(e, exp.Literal) and not e.is_string
    return isinstance(e, (exp.Literal, exp.National))


def column(e, columns):
    e = bare(e)
    return isinstance(e, exp.Column) and not e.table and e.name.lower() in columns


def refusal(e, columns):
    e = bare(e)
    if isinstance(e, exp.And):
        return refusal(e.left, columns) or refusal(e.right, columns)
    if isinstance(e, exp.Or):
        return "OR"
    if isinstance(e, exp.Not) and isinstance(bare(e.this), exp.Is):
        e = bare(e.this)
    if isinstance(e, exp.Is):
        if column(e.this, columns) and isinstance(bare(e.expression), exp.Null):
            return None
        return "IS takes a column and NULL"
    if isinstance(e, exp.In):
        if column(e.this, columns) and e.expressions and all(constant(x) for x in e.expressions):
            return None
        return "IN takes a column and constants"
    if isinstance(e, COMPARISONS):
        if column(e.left, columns) and constant(e.right):
            return None
        return "a comparison takes a column of the table and a constant: " + e.sql(dialect="tsql")
    return "not a comparison: " + e.sql(dialect="tsql")


with open(sys.argv[1], encoding="utf-8") as f:
    filters = json.load(f)
verdicts = []
for item in filters:
    try:
        select = sqlglot.parse_one("SELECT 1 FROM t WHERE " + item["filter"], read="tsql", error_level=ErrorLevel.RAISE)
        where = select.args.get("where")
        verdicts.append(refusal(where.this, {c.lower() for c in item["columns"]}) if where else "no condition")
    except Exception as e:  # the parser's own error types differ by version
        verdicts.append("does not parse: " + ((str(e).splitlines() or [type(e).__name__])[0]))
json.dump(verdicts, sys.stdout)
