-- Tables of master_data, for SQL Server. Written by vesk_sqlserver_schema; do not edit by hand.
-- Run in the program's database; run again after an upgrade, it adds the tables and indexes that are
-- missing and changes nothing else. The program never alters a production schema.
--
-- Before running it on a database in use:
-- - Each missing index is built offline over every row its table holds, which may be years of
--   rows: while it builds, every write to that table waits (the program's saves included).
--   Run it when the warehouse does not work.
-- - A UNIQUE index is not built while its table holds two rows with the same key: its CREATE
--   fails, the batches after it still run, and that index stays missing. The query in the
--   comment above each UNIQUE index lists such rows: settle them (keep one row of each key),
--   then run the script again.

IF OBJECT_ID(N'dbo.tQA2_DIMENSION_MASTER', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tQA2_DIMENSION_MASTER (
        code varchar(20) NOT NULL,
        NAME varchar(50) NOT NULL,
        cust_code varchar(10) NULL,
        LENGTH decimal(9, 2) NULL,
        WIDTH decimal(9, 2) NULL,
        HEIGHT decimal(9, 2) NULL,
        CONVERSION decimal(9, 2) NULL,
        VW AS (HEIGHT * (LENGTH * WIDTH) * 1.0 / NULLIF(CONVERSION, 0)),
        pack_method varchar(10) NULL,
        total_inner int NULL
    );
END
GO
-- Rows with the same key: SELECT code, COUNT(*) FROM dbo.tQA2_DIMENSION_MASTER GROUP BY code HAVING COUNT(*) > 1;
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_DIMENSION_MASTER') AND name = N'UX_tQA2_DIMENSION_MASTER_code')
    CREATE UNIQUE INDEX UX_tQA2_DIMENSION_MASTER_code ON dbo.tQA2_DIMENSION_MASTER (code);
GO
-- Rows with the same key: SELECT NAME, COUNT(*) FROM dbo.tQA2_DIMENSION_MASTER GROUP BY NAME HAVING COUNT(*) > 1;
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_DIMENSION_MASTER') AND name = N'UX_tQA2_DIMENSION_MASTER_NAME')
    CREATE UNIQUE INDEX UX_tQA2_DIMENSION_MASTER_NAME ON dbo.tQA2_DIMENSION_MASTER (NAME);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_DIMENSION_MASTER') AND name = N'IX_tQA2_DIMENSION_MASTER_cust_code')
    CREATE INDEX IX_tQA2_DIMENSION_MASTER_cust_code ON dbo.tQA2_DIMENSION_MASTER (cust_code);
GO

IF OBJECT_ID(N'dbo.tQA2_STDQTY_MASTER', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tQA2_STDQTY_MASTER (
        id int IDENTITY(1,1) PRIMARY KEY,
        cust_id varchar(10) NULL,
        pack_method varchar(10) NULL,
        pkg_group varchar(20) NULL,
        lead_count varchar(10) NULL,
        std_qty int NULL,
        no_of_qty varchar(10) NULL,
        qty_per_tray int NULL
    );
END
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_STDQTY_MASTER') AND name = N'IX_tQA2_STDQTY_MASTER_DEVICE')
    CREATE INDEX IX_tQA2_STDQTY_MASTER_DEVICE ON dbo.tQA2_STDQTY_MASTER (cust_id, pack_method, pkg_group, lead_count);
GO

