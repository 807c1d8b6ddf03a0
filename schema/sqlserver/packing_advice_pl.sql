-- Tables of packing_advice_pl, for SQL Server. Written by vesk_sqlserver_schema; do not edit by hand.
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

IF OBJECT_ID(N'dbo.tQA2_PACKING_ADVICE_MASTER2', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tQA2_PACKING_ADVICE_MASTER2 (
        id int IDENTITY(1,1) PRIMARY KEY,
        pl_no varchar(30) NOT NULL,
        date_created date NULL,
        date_modified date NULL,
        created_by varchar(20) NULL,
        modified_by varchar(20) NULL
    );
END
GO
-- Rows with the same key: SELECT pl_no, COUNT(*) FROM dbo.tQA2_PACKING_ADVICE_MASTER2 GROUP BY pl_no HAVING COUNT(*) > 1;
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_PACKING_ADVICE_MASTER2') AND name = N'UX_tQA2_PACKING_ADVICE_MASTER2_PL_NO')
    CREATE UNIQUE INDEX UX_tQA2_PACKING_ADVICE_MASTER2_PL_NO ON dbo.tQA2_PACKING_ADVICE_MASTER2 (pl_no);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_PACKING_ADVICE_MASTER2') AND name = N'IX_tQA2_PACKING_ADVICE_MASTER2_DATE_CREATED')
    CREATE INDEX IX_tQA2_PACKING_ADVICE_MASTER2_DATE_CREATED ON dbo.tQA2_PACKING_ADVICE_MASTER2 (date_created);
GO

IF OBJECT_ID(N'dbo.tQA2_PACKING_ADVICE_DETAILS2', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tQA2_PACKING_ADVICE_DETAILS2 (
        id int IDENTITY(1,1) PRIMARY KEY,
        pa_id int NOT NULL,
        carton_code varchar(20) NULL,
        outer_box_carton int NULL,
        total_inner_cartons int NULL,
        empty_box varchar(10) NULL,
        ship_lot_no varchar(40) NULL,
        cust_lot_no varchar(40) NULL,
        inner_box_qty int NOT NULL,
        length varchar(12) NULL,
        height varchar(12) NULL,
        width varchar(12) NULL,
        volume_weight varchar(12) NULL
    );
END
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_PACKING_ADVICE_DETAILS2') AND name = N'IX_tQA2_PACKING_ADVICE_DETAILS2_PA_ID')
    CREATE INDEX IX_tQA2_PACKING_ADVICE_DETAILS2_PA_ID ON dbo.tQA2_PACKING_ADVICE_DETAILS2 (pa_id);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID(N'dbo.tQA2_PACKING_ADVICE_DETAILS2') AND name = N'IX_tQA2_PACKING_ADVICE_DETAILS2_LOT_BOX')
    CREATE INDEX IX_tQA2_PACKING_ADVICE_DETAILS2_LOT_BOX ON dbo.tQA2_PACKING_ADVICE_DETAILS2 (ship_lot_no, outer_box_carton);
GO

