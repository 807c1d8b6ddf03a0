-- Tables of packing_advice, for SQL Server. Written by vesk_sqlserver_schema; do not edit by hand.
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

IF OBJECT_ID(N'dbo.tQA2_PACKING_ADVICE_MASTER', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tQA2_PACKING_ADVICE_MASTER (
        SHIP_NO varchar(20) NOT NULL,
        PA_DATE datetime NULL,
        CREATE_DATE datetime NULL,
        INVOICE_NO varchar(20) NULL,
        PA_SHIP_TO varchar(255) NULL,
        PA_SHIP_DATE date NULL,
        PA_CURRENCY varchar(10) NULL,
        PA_SO_NO varchar(30) NULL,
        PA_LINE varchar(20) NULL,
        PA_DEVICE_TYPE varchar(40) NULL,
        PA_TOTAL_ORDER_QTY int NULL,
        PA_HTS_CODE varchar(20) NULL,
        PA_ECCN varchar(20) NULL,
        PA_LICEN_NO varchar(30) NULL,
        DIMENSION_1 varchar(100) NULL,
        DIMENSION_2 varchar(100) NULL,
        DIMENSION_3 varchar(100) NULL,
        DIMENSION_4 varchar(100) NULL,
        BOX_1 varchar(10) NULL,
        BOX_2 varchar(10) NULL,
        BOX_3 varchar(10) NULL,
        BOX_4 varchar(10) NULL,
        VW_1 varchar(12) NULL,
        VW_2 varchar(12) NULL,
        VW_3 varchar(12) NULL,
        VW_4 varchar(12) NULL,
        USER_ID varchar(20) NULL
    );
END
GO
-- Rows with the same key: SELECT SHIP_NO, COUNT(*) FROM dbo.tQA2_PACKING_ADVICE_MASTER GROUP BY SHIP_NO HAVING COUNT(*) > 1;
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_PACKING_ADVICE_MASTER') AND name = N'UX_tQA2_PACKING_ADVICE_MASTER_SHIP_NO')
    CREATE UNIQUE INDEX UX_tQA2_PACKING_ADVICE_MASTER_SHIP_NO ON dbo.tQA2_PACKING_ADVICE_MASTER (SHIP_NO);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_PACKING_ADVICE_MASTER') AND name = N'IX_tQA2_PACKING_ADVICE_MASTER_CREATE_DATE')
    CREATE INDEX IX_tQA2_PACKING_ADVICE_MASTER_CREATE_DATE ON dbo.tQA2_PACKING_ADVICE_MASTER (CREATE_DATE);
GO

IF OBJECT_ID(N'dbo.tQA2_PACKING_ADVICE_DETAILS', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tQA2_PACKING_ADVICE_DETAILS (
        ID int IDENTITY(1,1) PRIMARY KEY,
        SHIP_NO varchar(20) NOT NULL,
        OUTER_BOX int NOT NULL,
        FR_INNER_CTNS varchar(10) NULL,
        TO_INNER_CTNS varchar(10) NULL,
        EMPTY varchar(10) NULL,
        LOT_NO varchar(40) NULL,
        QTY int NOT NULL,
        LOCATION varchar(30) NULL,
        SCAN_BY varchar(20) NULL,
        COO varchar(10) NULL
    );
END
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_PACKING_ADVICE_DETAILS') AND name = N'IX_tQA2_PACKING_ADVICE_DETAILS_SHIP_NO')
    CREATE INDEX IX_tQA2_PACKING_ADVICE_DETAILS_SHIP_NO ON dbo.tQA2_PACKING_ADVICE_DETAILS (SHIP_NO, OUTER_BOX);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_PACKING_ADVICE_DETAILS') AND name = N'IX_tQA2_PACKING_ADVICE_DETAILS_LOT_BOX')
    CREATE INDEX IX_tQA2_PACKING_ADVICE_DETAILS_LOT_BOX ON dbo.tQA2_PACKING_ADVICE_DETAILS (LOT_NO, OUTER_BOX);
GO

