-- Tables of verification, for SQL Server. Written by vesk_sqlserver_schema; do not edit by hand.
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

IF OBJECT_ID(N'dbo.tQA2_QA2_DETAILS', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tQA2_QA2_DETAILS (
        ID int IDENTITY(1,1) PRIMARY KEY,
        SHIP_NO varchar(50) NOT NULL,
        OUTER_BOX int NOT NULL,
        BOX_ID varchar(50) NOT NULL,
        LOT_NO varchar(40) NULL,
        QTY int NOT NULL,
        SCAN_BY varchar(20) NULL,
        CREATE_DATE datetime NULL,
        RMA_NO varchar(1000) NULL,
        IS_RETURN bit NOT NULL DEFAULT 0
    );
END
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_QA2_DETAILS') AND name = N'IX_tQA2_QA2_DETAILS_SHIP_BOX')
    CREATE INDEX IX_tQA2_QA2_DETAILS_SHIP_BOX ON dbo.tQA2_QA2_DETAILS (SHIP_NO, OUTER_BOX);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_QA2_DETAILS') AND name = N'IX_tQA2_QA2_DETAILS_BOX_ID')
    CREATE INDEX IX_tQA2_QA2_DETAILS_BOX_ID ON dbo.tQA2_QA2_DETAILS (BOX_ID);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_QA2_DETAILS') AND name = N'IX_tQA2_QA2_DETAILS_CREATE_DATE')
    CREATE INDEX IX_tQA2_QA2_DETAILS_CREATE_DATE ON dbo.tQA2_QA2_DETAILS (CREATE_DATE);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_QA2_DETAILS') AND name = N'IX_tQA2_QA2_DETAILS_LOT_NO')
    CREATE INDEX IX_tQA2_QA2_DETAILS_LOT_NO ON dbo.tQA2_QA2_DETAILS (LOT_NO);
GO

IF OBJECT_ID(N'dbo.tQA2_SUMMARY', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tQA2_SUMMARY (
        SHIP_ID varchar(50) NOT NULL,
        OUTER_BOX int NOT NULL,
        LOT_NO varchar(40) NOT NULL,
        INNER_BOX_QTY int NOT NULL,
        TOTAL_INNER_BOX int NOT NULL,
        TOTAL_LOT_QTY int NOT NULL,
        TOTAL_OUTER_BOX_QTY int NOT NULL,
        INVOICE_NO varchar(20) NULL
    );
END
GO
-- Rows with the same key: SELECT SHIP_ID, OUTER_BOX, LOT_NO, INNER_BOX_QTY, COUNT(*) FROM dbo.tQA2_SUMMARY GROUP BY SHIP_ID, OUTER_BOX, LOT_NO, INNER_BOX_QTY HAVING COUNT(*) > 1;
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_SUMMARY') AND name = N'UX_tQA2_SUMMARY_KEY')
    CREATE UNIQUE INDEX UX_tQA2_SUMMARY_KEY ON dbo.tQA2_SUMMARY (SHIP_ID, OUTER_BOX, LOT_NO, INNER_BOX_QTY);
GO

IF OBJECT_ID(N'dbo.tQA2_pack_scan_setting', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tQA2_pack_scan_setting (
        cust_code varchar(10) NOT NULL,
        ship_id_start_index int NULL,
        ship_id_length int NULL,
        box_id_start_index int NULL,
        box_id_length int NULL,
        lot_no_start_index int NULL,
        lot_no_length int NULL,
        qty_prefix varchar(10) NULL,
        qty_start_index int NULL
    );
END
GO
-- Rows with the same key: SELECT cust_code, COUNT(*) FROM dbo.tQA2_pack_scan_setting GROUP BY cust_code HAVING COUNT(*) > 1;
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_pack_scan_setting') AND name = N'UX_tQA2_pack_scan_setting_cust_code')
    CREATE UNIQUE INDEX UX_tQA2_pack_scan_setting_cust_code ON dbo.tQA2_pack_scan_setting (cust_code);
GO

