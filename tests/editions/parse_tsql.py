"""Parses T-SQL statements with sqlglot's T-SQL dialect.

Usage: parse_tsql.py STATEMENTS.json
Reads a JSON list of statement texts and prints, as JSON, the list of those
that do not parse, each with the parser's first line of complaint.
"""
import json
import sys

try:
    import sqlglot
    from sqlglot import ErrorLevel
except ImportError:
    sys.exit("sqlglot is not installed (Debian: python3-sqlglot; scripts/install-deps installs it)")

with open(sys.argv[1], encoding="utf-8") as f:
    statements = json.load(f)
failed = []
for sql in statements:
    try:
        sqlglot.parse(sql, read="tsql", error_level=ErrorLevel.RAISE)
    except Exception as e:  # the parser's own error types differ by version
        failed.append({"sql": sql, "error": (str(e).splitlines() or [type(e).__name__])[0]})
json.dump(failed, sys.stdout)
